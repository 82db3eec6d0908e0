// Lamps as (code, colour) results for known status words, and as painted: every state a row
// can show stands apart by lightness from the others and from the page, under light and dark
// palettes.
#include <functional>
#include <string>

#include <QHBoxLayout>
#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/statecolor.h"
#include "editing/lamps.h"
#include "editing/lampstrip.h"
#include "support/lightness.h"
#include "support/shots.h"

namespace lumo {
namespace {

constexpr COLORREF kOff = 0x00CFCFCF;

// One letter per lamp: G green, R red, N navy, P purple, o off, | the separator.
std::string Spell(const LampRow& row)
{
    std::string text;
    for (std::size_t i = 0, digit = 0; i < row.size(); ++i) {
        const Lamp& lamp = row[i];
        if (lamp.code == kLampSeparator) {
            EXPECT_EQ(lamp.color, kOff);
            text += '|';
            continue;
        }
        EXPECT_EQ(lamp.code, kLampFirstDigit + digit % 8) << "lamp " << i;
        ++digit;
        switch (lamp.color) {
        case kLampGreen:
            text += 'G';
            break;
        case kLampRed:
            text += 'R';
            break;
        case kLampNavy:
            text += 'N';
            break;
        case kLampPurple:
            text += 'P';
            break;
        case kOff:
            text += 'o';
            break;
        default:
            text += '?';
        }
    }
    return text;
}

struct ChannelCase
{
    const char* name;
    std::uint32_t mask1, mask2, mask3;
    unsigned count;
    const char* channels;
    const char* keypanels;
};

TEST(Lamps, ChannelLampsFromTheIndicatorMasks)
{
    const ChannelCase cases[] = {
        {"nothing active", 0xFF, 0xFF, 0, 8, "oooooooo", "oooooooo"},
        {"all active, none up", 0, 0, 0xFF, 8, "RRRRRRRR", "oooooooo"},
        {"channel 1 is bit 7", 0x80, 0x80, 0x80, 8, "Gooooooo", "Gooooooo"},
        {"channel 8 is bit 0", 0x01, 0x00, 0x03, 8, "ooooooRG", "oooooooo"},
        {"two channels use bits 7 and 6", 0x40, 0x80, 0xC0, 2, "RG", "Go"},
        {"bits below the two are ignored", 0x3F, 0x3F, 0x3F, 2, "oo", "oo"},
        {"sixteen: channel 1 is bit 15", 0x8001, 0x0001, 0x8001, 16, "Gooooooo|oooooooG",
         "oooooooo|oooooooG"},
        {"sixteen: bits 7 to 0 are channels 9 to 16", 0x00F0, 0x0000, 0x00FF, 16,
         "oooooooo|GGGGRRRR", "oooooooo|oooooooo"},
    };
    for (const ChannelCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelLamps lamps = BuildChannelLamps(c.mask1, c.mask2, c.mask3, c.count, kOff);
        EXPECT_EQ(Spell(lamps.channels), c.channels);
        EXPECT_EQ(Spell(lamps.keypanels), c.keypanels);
    }
}

TEST(Lamps, GpioLampsFromTheInputAndOutputBits)
{
    const GpioLamps lamps = BuildGpioLamps(0x81, 0x06, 8, kOff);
    EXPECT_EQ(Spell(lamps.inputs), "NooooooN") << "line 1 is bit 0";
    EXPECT_EQ(Spell(lamps.outputs), "oPPooooo");
    EXPECT_TRUE(BuildGpioLamps(0xFF, 0xFF, 0, kOff).inputs.empty()) << "no GPIO, no lamps";
}

TEST(Lamps, OffIsTheButtonFaceDarkenedWithoutWrapping)
{
    EXPECT_EQ(LampOffColor(RGB(0xEF, 0xEF, 0xEF)), RGB(0xCF, 0xCF, 0xCF));
    EXPECT_EQ(LampOffColor(RGB(0x10, 0x80, 0x20)), RGB(0x00, 0x60, 0x00));
}

// The page's layout hears of every change in the number of lamps, however the strip got its
// lamps: the page is then given the room for them.
TEST(LampStrip, ItsLayoutLearnsOfEveryChangeInTheNumberOfLamps)
{
    QWidget page;
    auto* layout = new QHBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* strip = new CLampStrip;
    layout->addWidget(strip);
    page.show();
    const QSize eight = strip->sizeHint();
    const LampRow sixteen = BuildChannelLamps(0, 0, 0, 16, kOff).channels;

    struct Step
    {
        const char* name;
        std::function<void()> change;
        bool wide; // room for the sixteen lamps, more than for the eight any strip has
    };
    const Step steps[] = {
        {"sixteen channels", [&] { strip->SetLamps(sixteen); }, true},
        {"cleared", [&] { strip->Clear(); }, false},
        {"appended one by one",
         [&] {
             for (const Lamp& lamp : sixteen)
                 strip->Append(lamp.code, lamp.color);
         },
         true},
        {"cleared again", [&] { strip->Clear(); }, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        EXPECT_EQ(page.sizeHint(), strip->sizeHint());
        EXPECT_EQ(strip->sizeHint().width() > eight.width(), step.wide);
    }
}

class PaintedLamps : public test::DesktopPaletteFirst,
                     public ::testing::TestWithParam<test::DesktopPalette>
{
};

// Each row shows every state it can: a lamp's fill (the colour most of its inside has) stands
// 3:1 apart from the other states' fills and, when lit, from the page; its ring stands 3:1
// apart from the page, so an off lamp shows too; its digit reads on its fill.
TEST_P(PaintedLamps, EveryStateStandsApartByLightness)
{
    const COLORREF off = LampOffColor(ReadOnlyColor());
    const ChannelLamps channels = BuildChannelLamps(0x80, 0x80, 0xC0, 8, off);
    const GpioLamps gpio = BuildGpioLamps(0x01, 0x01, 8, off);
    const struct
    {
        const char* name;
        const LampRow& lamps;
    } rows[] = {{"channels", channels.channels},
                {"keypanels", channels.keypanels},
                {"inputs", gpio.inputs},
                {"outputs", gpio.outputs},
                {"sixteen", BuildChannelLamps(0x8000, 0, 0xC000, 16, off).channels}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        CLampStrip strip;
        strip.setFont(LampFont(strip.font())); // as the pages give it
        strip.SetLamps(row.lamps);
        strip.resize(strip.sizeHint());
        const QImage image = strip.grab().toImage();
        test::SaveShot(QPixmap::fromImage(image),
                       QStringLiteral("lamps-%1-%2").arg(row.name, GetParam().name));
        const qreal ratio = image.devicePixelRatio();
        const COLORREF page = test::DominantColor(image, image.rect());
        std::map<COLORREF, COLORREF> fills; // the state's colour, its painted fill
        for (std::size_t i = 0; i < row.lamps.size(); ++i) {
            const test::PaintedDisc disc(strip.LampRect(i), ratio);
            EXPECT_GE(test::MostContrastTo(page, image, disc.Bounds(), disc.Edge(ratio)),
                      kMinStateContrast)
                << "the ring of lamp " << i;
            if (row.lamps[i].code == kLampSeparator)
                continue;
            const QRect inside = disc.Bounds().adjusted(2, 2, -2, -2);
            const COLORREF fill = test::DominantColor(image, inside, disc.Inside(2 * ratio));
            fills.emplace(row.lamps[i].color, fill);
            EXPECT_GE(test::MostContrastTo(fill, image, inside, disc.Inside(2 * ratio)),
                      kMinTextContrast)
                << "the digit of lamp " << i;
        }
        for (const auto& [state, fill] : fills) {
            if (state != off) {
                EXPECT_GE(ContrastRatio(fill, page), kMinStateContrast)
                    << std::hex << "lit " << state << " on the page";
            }
            for (const auto& [other, otherFill] : fills) {
                if (other != state) {
                    EXPECT_GE(ContrastRatio(fill, otherFill), kMinStateContrast)
                        << std::hex << state << " against " << other;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaintedLamps, ::testing::ValuesIn(test::kStatePalettes),
                         test::DesktopPaletteName);

} // namespace
} // namespace lumo
