/*
 * Hashes a parent number and a part, eight bytes at a time, over a seed drawn once per run, so a
 * hash compares only with others of the same run.
 */
#include "platform/ininodeslots.h"

#include <cstring>
#include <random>

namespace lumo {

namespace {

std::uint64_t Seed()
{
    static const std::uint64_t seed = [] {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }();
    return seed;
}

std::uint64_t Mix(std::uint64_t h)
{
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

} // namespace

std::uint64_t IniPartHash(std::uint32_t parent, std::string_view part)
{
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    std::uint64_t h = Mix(Seed() ^ parent) ^ part.size();
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= part.size(); i += sizeof(std::uint64_t)) {
        std::uint64_t word = 0;
        std::memcpy(&word, part.data() + i, sizeof word);
        h = Mix(h ^ word) * kMultiplier;
    }
    // Short tails are filled with zero bytes; the size mixed in at the start still tells "a" from
    // "a" and a zero byte.
    std::uint64_t tail = 0;
    if (i < part.size())
        std::memcpy(&tail, part.data() + i, part.size() - i);
    return Mix(h ^ tail);
}

} // namespace lumo
