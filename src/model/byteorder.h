#pragma once
// Integers in device messages travel big-endian (high byte first).
#include <cstdint>

namespace lumo {

// Writes value high byte first at position; returns the position behind it.
inline std::uint8_t* PutU16BE(std::uint8_t* position, std::uint16_t value)
{
    position[0] = static_cast<std::uint8_t>(value >> 8);
    position[1] = static_cast<std::uint8_t>(value);
    return position + 2;
}

inline std::uint8_t* PutU32BE(std::uint8_t* position, std::uint32_t value)
{
    position[0] = static_cast<std::uint8_t>(value >> 24);
    position[1] = static_cast<std::uint8_t>(value >> 16);
    position[2] = static_cast<std::uint8_t>(value >> 8);
    position[3] = static_cast<std::uint8_t>(value);
    return position + 4;
}

inline std::uint16_t GetU16BE(const std::uint8_t* position)
{
    return static_cast<std::uint16_t>((position[0] << 8) | position[1]);
}

inline std::uint32_t GetU32BE(const std::uint8_t* position)
{
    return (std::uint32_t{position[0]} << 24) | (std::uint32_t{position[1]} << 16) |
           (std::uint32_t{position[2]} << 8) | std::uint32_t{position[3]};
}

} // namespace lumo
