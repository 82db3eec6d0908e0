#include "model/scramble.h"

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
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& b : bytes)
        b = static_cast<std::uint8_t>(byte(Generator()));
}

std::uint8_t RandomByte()
{
    std::uint8_t b = 0;
    FillRandom(std::span<std::uint8_t>(&b, 1));
    return b;
}

} // namespace lumo
