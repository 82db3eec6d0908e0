#pragma once
// Colours are kept as 0x00BBGGRR wherever they are stored, compared or computed, and turned
// into a toolkit colour only when drawing.
#include <cstdint>

namespace lumo {

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}
constexpr std::uint8_t GetRValue(COLORREF c)
{
    return static_cast<std::uint8_t>(c & 0xFF);
}
constexpr std::uint8_t GetGValue(COLORREF c)
{
    return static_cast<std::uint8_t>((c >> 8) & 0xFF);
}
constexpr std::uint8_t GetBValue(COLORREF c)
{
    return static_cast<std::uint8_t>((c >> 16) & 0xFF);
}

static_assert(RGB(255, 255, 192) == 0x00C0FFFF);

} // namespace lumo
