#include "model/scramble.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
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
    // Four bytes a step: every device holds six scrambled fields from the moment it is made.
    const std::array<std::uint8_t, 4> key = ScrambleKey();
    const std::size_t whole = bytes.size() - bytes.size() % key.size();
    for (std::size_t i = 0; i < whole; i += key.size()) {
        for (std::size_t k = 0; k < key.size(); ++k)
            bytes[i + k] ^= key[k];
    }
    for (std::size_t i = whole; i < bytes.size(); ++i)
        bytes[i] ^= key[i % key.size()];
}

namespace {

// Filler needs no strength, only to differ from field to field and from run to run: a
// splitmix64 sequence per thread, started from the system's random source, gives eight bytes
// a step. Every device holds six login and user fields of it, and a send fills five more.
class FillerSequence
{
public:
    FillerSequence()
    {
        std::random_device source;
        state_ = (std::uint64_t{source()} << 32) | source();
    }

    std::uint64_t Next()
    {
        state_ += 0x9E3779B97F4A7C15u;
        std::uint64_t z = state_;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

private:
    std::uint64_t state_ = 0;
};

} // namespace

void FillRandom(std::span<std::uint8_t> bytes)
{
    thread_local FillerSequence sequence;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::uint64_t word = sequence.Next();
        const std::size_t n = std::min(sizeof word, bytes.size() - done);
        std::memcpy(bytes.data() + done, &word, n);
        done += n;
    }
}

std::uint8_t RandomByte()
{
    std::uint8_t b = 0;
    FillRandom(std::span<std::uint8_t>(&b, 1));
    return b;
}

} // namespace lumo
