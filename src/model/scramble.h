#pragma once
// User names and passwords are never held in clear: byte i of a field is XORed with byte
// i mod 4 of one key. The same key serves memory, stored logins, setup files and the wire, so
// changing it breaks all of them.
#include <array>
#include <cstdint>
#include <span>

namespace lumo {

std::array<std::uint8_t, 4> ScrambleKey();

// XORs byte i of bytes with key byte (i mod 4); applying it twice restores the bytes.
void Scramble(std::span<std::uint8_t> bytes);

// Filler behind scrambled texts; any source of random bytes serves.
void FillRandom(std::span<std::uint8_t> bytes);
std::uint8_t RandomByte();

} // namespace lumo
