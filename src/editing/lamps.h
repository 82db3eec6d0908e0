#pragma once
// The status lamps of the device pages as (code, colour) pairs: which symbol each lamp shows
// and in which colour, worked out from the device's status words without any painting. The
// codes are those of the program's symbol set: 0x8C to 0x93 the filled circled digits 1 to 8,
// 0x9E the dot between the first and the second eight channels.
#include <cstdint>
#include <vector>

#include "platform/colorref.h"

namespace lumo {

struct Lamp
{
    std::uint16_t code = 0;
    COLORREF color = 0;
    bool operator==(const Lamp&) const = default;
};

using LampRow = std::vector<Lamp>;

inline constexpr std::uint16_t kLampFirstDigit = 0x8C;
inline constexpr std::uint16_t kLampDigitCount = 8;
inline constexpr std::uint16_t kLampSeparator = 0x9E;

inline constexpr COLORREF kLampGreen = 0x00A000;
inline constexpr COLORREF kLampRed = 0x0000C0;
inline constexpr COLORREF kLampNavy = 0x800000;
inline constexpr COLORREF kLampPurple = 0x800080;

// A lamp that is off: the button face with each component darkened by 0x20 (never below 0).
COLORREF LampOffColor(COLORREF buttonFace);

// The colour a lamp of that colour is painted in on background. The colours above are kept
// where they stand apart by lightness (kMinStateContrast) from the background, from the off
// colour and from the other colours their row can show (channels: red and green, the
// keypanels' green being the channels'); where they do not (a dark palette), a lighter or
// darker variant of each stands in. Off is painted as it is.
COLORREF ShownLampColor(COLORREF color, COLORREF background);
// The ring around every lamp, and the separator dot: the off colour made to stand apart from
// the background, so that a lamp that is off shows as one too.
COLORREF LampRimColor(COLORREF background);

struct ChannelLamps
{
    LampRow channels;
    LampRow keypanels;
};

// One lamp per channel, channel 1 in the most significant bit in use (bit 7 for up to eight
// channels, else bit count - 1). mask3 marks a lamp active; an active channel lamp is green
// when mask1 has its bit, else red; an active keypanel lamp is green when mask2 has its bit.
ChannelLamps BuildChannelLamps(std::uint32_t mask1, std::uint32_t mask2, std::uint32_t mask3,
                               unsigned count, COLORREF off);

struct GpioLamps
{
    LampRow inputs;
    LampRow outputs;
};

// One lamp per GPIO line, line 1 in bit 0: inputs navy when set, outputs purple when set.
GpioLamps BuildGpioLamps(std::uint32_t inputs, std::uint32_t outputs, unsigned count, COLORREF off);

} // namespace lumo
