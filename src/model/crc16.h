#pragma once
// The CRC-16 of firmware images: the Modbus CRC (reflected polynomial 0xA001) with the register
// started at 0xE553. A block that carries its CRC checks to 0.
#include <cstddef>
#include <cstdint>
#include <span>

namespace lumo {

// The register after running over data: the first register byte (written first when appended)
// in the low half, the second in the high half.
std::uint16_t Crc16Register(const std::uint8_t* data, std::size_t length);

// 0 when the register ends at 0 (the data ended in a valid CRC). Otherwise, without append, 1
// (the check failed); with append, the two register bytes are written behind the data (the
// buffer must have room for length + 2 bytes) and the result is 1 when the block now checks,
// else -1.
std::int32_t Crc16Check(std::uint8_t* data, std::size_t length, bool append);

// As above over the first length bytes of buffer; an append that would not fit in buffer (or a
// length beyond it) writes nothing and gives -1.
std::int32_t Crc16Check(std::span<std::uint8_t> buffer, std::size_t length, bool append);

} // namespace lumo
