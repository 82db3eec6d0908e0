#include "editing/lamps.h"

#include <algorithm>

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

} // namespace

COLORREF LampOffColor(COLORREF buttonFace)
{
    return RGB(Darken(GetRValue(buttonFace)), Darken(GetGValue(buttonFace)),
               Darken(GetBValue(buttonFace)));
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
