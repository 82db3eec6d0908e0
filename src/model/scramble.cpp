#include "model/scramble.h"

#include <cstddef>
#include <random>

namespace lumo {

std::array<std::uint8_t, 4> ScrambleKey()
{
    // Assembled from four byte constants at run time, not kept as a block of data.
    std::array<std::uint8_t, 4> key{};
    key[0] = 0x4C;
    key[1] = 0x9E;
    key[2] = 0x27;
    key[3] = 0xB3;
    return key;
}

void Scramble(std::span<std::uint8_t> bytes)
{
    const std::array<std::uint8_t, 4> key = ScrambleKey();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] ^= key[i % 4];
}

namespace {

std::mt19937& Generator()
{
    thread_local std::mt19937 generator{std::random_device{}()};
    return generator;
}

} // namespace

void FillRandom(std::span<std::uint8_t> bytes)
{
    // Every device holds six login and user fields of filler, and a send fills five more:
    // each draw of the generator gives four bytes instead of one.
    std::mt19937& generator = Generator();
    constexpr unsigned kBitsPerByte = 8;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint32_t word = static_cast<std::uint32_t>(generator());
        for (std::size_t k = 0; k < sizeof word && i < bytes.size(); ++k) {
            bytes[i++] = static_cast<std::uint8_t>(word);
            word >>= kBitsPerByte;
        }
    }
}

std::uint8_t RandomByte()
{
    std::uint8_t b = 0;
    FillRandom(std::span<std::uint8_t>(&b, 1));
    return b;
}

} // namespace lumo
