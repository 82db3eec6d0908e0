// Lamps as (code, colour) results for known status words, without painting.
#include <string>

#include <gtest/gtest.h>

#include "editing/lamps.h"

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

} // namespace
} // namespace lumo
