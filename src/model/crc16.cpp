/*
 * Runs a table-driven CRC one byte at a time and uses it both to verify a block and to seal one.
 * Both uses rest on one property: data followed by its own register bytes, low byte first, brings
 * the register to 0. The span overload adds the bounds tests and leaves the actual append to the
 * pointer overload.
 */
#include "model/crc16.h"

#include <array>

namespace lumo {
namespace {

struct CrcTables
{
    std::array<std::uint8_t, 256> first{};  // low bytes of the table CRC of each index
    std::array<std::uint8_t, 256> second{}; // high bytes
};

// Index 1, shifted right eight times with 0xA001 mixed in whenever a 1 bit drops out, ends as
// 0xC0C1 and is stored as 0xC1 and 0xC0.
constexpr CrcTables MakeTables()
{
    CrcTables tables;
    for (unsigned index = 0; index < 256; ++index) {
        unsigned crc = index;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        tables.first[index] = static_cast<std::uint8_t>(crc);
        tables.second[index] = static_cast<std::uint8_t>(crc >> 8);
    }
    return tables;
}

constexpr CrcTables kTables = MakeTables();

// Spot checks against the published Modbus tables.
static_assert(kTables.first[1] == 0xC1 && kTables.second[1] == 0xC0);
static_assert(kTables.first[2] == 0x81 && kTables.second[2] == 0xC1);
static_assert(kTables.first[255] == 0x40 && kTables.second[255] == 0x40);

} // namespace

std::uint16_t Crc16Register(const std::uint8_t* data, std::size_t length)
{
    std::uint8_t first = 0x53;
    std::uint8_t second = 0xE5;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t index = data[i] ^ first;
        // This must run before second is replaced, because it takes in the old high byte.
        first = kTables.first[index] ^ second;
        second = kTables.second[index];
    }
    return static_cast<std::uint16_t>(first | (second << 8));
}

std::int32_t Crc16Check(std::uint8_t* data, std::size_t length, bool append)
{
    const std::uint16_t reg = Crc16Register(data, length);
    if (reg == 0)
        return 0;
    if (!append)
        return 1;
    data[length] = static_cast<std::uint8_t>(reg);
    data[length + 1] = static_cast<std::uint8_t>(reg >> 8);
    return Crc16Check(data, length + 2, false) == 0 ? 1 : -1;
}

std::int32_t Crc16Check(std::span<std::uint8_t> buffer, std::size_t length, bool append)
{
    if (length > buffer.size())
        return -1;
    if (Crc16Register(buffer.data(), length) == 0)
        return 0;
    if (!append)
        return 1;
    // length cannot exceed the size here, so the subtraction does not wrap.
    if (buffer.size() - length < 2)
        return -1;
    return Crc16Check(buffer.data(), length, true);
}

} // namespace lumo
