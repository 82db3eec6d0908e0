#include "editing/lamps.h"

#include <algorithm>
#include <map>
#include <span>
#include <utility>
#include <vector>

#include "controls/statecolor.h"
#include "controls/textcontrast.h"

namespace lumo {
namespace {

constexpr int kOffDarkening = 0x20;
constexpr unsigned kMaskBits = 32;

std::uint8_t Darken(std::uint8_t component)
{
    return static_cast<std::uint8_t>(std::max(0, component - kOffDarkening));
}

std::uint16_t DigitCode(unsigned lamp)
{
    return static_cast<std::uint16_t>(kLampFirstDigit + lamp % kLampDigitCount);
}

// The colours one row of lamps can show besides off. A colour is shown the same in every row
// it appears in, so the keypanels' green is the channels'.
constexpr COLORREF kChannelColors[] = {kLampRed, kLampGreen};
constexpr COLORREF kInputColors[] = {kLampNavy};
constexpr COLORREF kOutputColors[] = {kLampPurple};
constexpr std::span<const COLORREF> kRowColors[] = {kChannelColors, kInputColors, kOutputColors};

std::span<const COLORREF> RowColorsOf(const COLORREF& color)
{
    for (std::span<const COLORREF> row : kRowColors) {
        if (std::find(row.begin(), row.end(), color) != row.end())
            return row;
    }
    return {&color, 1};
}

COLORREF ComputeShownLampColor(COLORREF color, COLORREF background)
{
    const COLORREF off = LampOffColor(background);
    const std::span<const COLORREF> colors = RowColorsOf(color);
    std::vector<COLORREF> row(colors.begin(), colors.end());
    // The colour nearest to off moves first and least; each next one keeps apart from those
    // before it as well.
    std::sort(row.begin(), row.end(), [off](COLORREF a, COLORREF b) {
        return ContrastRatio(a, off) < ContrastRatio(b, off);
    });
    std::vector<COLORREF> apart{background, off};
    for (COLORREF design : row) {
        const COLORREF shown = DistinctColor(design, apart);
        if (design == color)
            return shown;
        apart.push_back(shown);
    }
    return color;
}

} // namespace

COLORREF LampOffColor(COLORREF buttonFace)
{
    return RGB(Darken(GetRValue(buttonFace)), Darken(GetGValue(buttonFace)),
               Darken(GetBValue(buttonFace)));
}

COLORREF ShownLampColor(COLORREF color, COLORREF background)
{
    if (color == LampOffColor(background))
        return color;
    // Painting asks for every lamp on every paint; the answer depends on these two alone.
    static std::map<std::pair<COLORREF, COLORREF>, COLORREF> shown;
    const auto key = std::make_pair(color, background);
    auto found = shown.find(key);
    if (found == shown.end())
        found = shown.emplace(key, ComputeShownLampColor(color, background)).first;
    return found->second;
}

COLORREF LampRimColor(COLORREF background)
{
    // The ring is thin: its edges blend with the page, so it is given the contrast of text.
    return DistinctColor(LampOffColor(background), {background}, kMinTextContrast);
}

ChannelLamps BuildChannelLamps(std::uint32_t mask1, std::uint32_t mask2, std::uint32_t mask3,
                               unsigned count, COLORREF off)
{
    ChannelLamps lamps;
    count = std::min(count, kMaskBits);
    // Devices with up to eight channels keep channel 1 in bit 7 even when they have fewer.
    const unsigned topBit = count <= kLampDigitCount ? kLampDigitCount - 1 : count - 1;
    for (unsigned i = 0; i < count; ++i) {
        if (i == kLampDigitCount) {
            lamps.channels.push_back({kLampSeparator, off});
            lamps.keypanels.push_back({kLampSeparator, off});
        }
        const std::uint16_t code = DigitCode(i);
        const std::uint32_t bit = 1u << (topBit - i);
        if ((mask3 & bit) != 0) {
            lamps.channels.push_back({code, (mask1 & bit) != 0 ? kLampGreen : kLampRed});
            lamps.keypanels.push_back({code, (mask2 & bit) != 0 ? kLampGreen : off});
        } else {
            lamps.channels.push_back({code, off});
            lamps.keypanels.push_back({code, off});
        }
    }
    return lamps;
}

GpioLamps BuildGpioLamps(std::uint32_t inputs, std::uint32_t outputs, unsigned count, COLORREF off)
{
    GpioLamps lamps;
    count = std::min(count, kMaskBits);
    for (unsigned i = 0; i < count; ++i) {
        const std::uint32_t bit = 1u << i;
        const std::uint16_t code = DigitCode(i);
        lamps.inputs.push_back({code, (inputs & bit) != 0 ? kLampNavy : off});
        lamps.outputs.push_back({code, (outputs & bit) != 0 ? kLampPurple : off});
    }
    return lamps;
}

} // namespace lumo
