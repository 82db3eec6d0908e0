/*
 * Builds a one-block firmware image in memory from a size and a seed, and writes bytes to a file.
 */
#include "sim/simfirmwareimage.h"

#include <cstdio>

#include "comm/firmwareimage.h"

namespace lumo::sim {

std::vector<std::uint8_t> MakeFirmwareImage(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> out;
    out.reserve(size);
    auto put = [&out](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    constexpr std::size_t kFraming = 16; // magic, length, word and the check word
    // A size below 16 still yields the 16 framing bytes, with an empty block.
    const auto length = static_cast<std::uint32_t>(size < kFraming ? 0 : size - kFraming);
    put(kFirmwareMagic);
    put(length);
    put(0);
    std::uint32_t sum = length;
    for (std::uint32_t i = 0; i < length; ++i) {
        // The shifted term keeps the pattern from repeating every 256 bytes.
        const auto byte = static_cast<std::uint8_t>(seed + i * 11 + (i >> 7));
        out.push_back(byte);
        sum += byte;
    }
    // Unsigned wrap-around gives the complement: size 17 with seed 3 sums to 1 + 3 = 4 and stores
    // 0xFFFFFFFC.
    put(0u - sum);
    return out;
}

bool WriteFirmwareFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closed even after a short write; buffered bytes may fail only here.
    return std::fclose(file) == 0 && written;
}

} // namespace lumo::sim
