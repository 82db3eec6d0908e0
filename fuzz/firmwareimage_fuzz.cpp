// Firmware image files as they arrive from disk: the format check must never read past the
// buffer, must agree with a plain restatement of the format, and a file it accepts must take
// its CRC.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "comm/firmwareimage.h"
#include "model/crc16.h"

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

std::uint64_t Word(const std::uint8_t* p)
{
    return std::uint64_t{p[0]} | (std::uint64_t{p[1]} << 8) | (std::uint64_t{p[2]} << 16) |
           (std::uint64_t{p[3]} << 24);
}

// The format in wide arithmetic, block by block.
std::uint32_t Reference(const std::uint8_t* data, std::size_t size)
{
    if (size < 16)
        return lumo::kImageTooSmall;
    if (Word(data) == 0xFEEDFA42)
        return lumo::kImageWrongType;
    if (Word(data) != 0xDEADBE42)
        return lumo::kImageUnknownType;
    std::size_t at = 4;
    while (size - at >= 12) {
        const std::uint64_t length = Word(data + at);
        if (at + 12 + length > size)
            return lumo::kImageInvalidFormat;
        std::uint64_t sum = length + Word(data + at + 4);
        for (std::uint64_t i = 0; i < length; ++i)
            sum += data[at + 8 + i];
        sum += Word(data + at + 8 + length);
        if (sum % (std::uint64_t{1} << 32) != 0)
            return lumo::kImageBadChecksum;
        at += 12 + length;
    }
    return 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so the sanitizer sees any read past the end.
    std::vector<std::uint8_t> file(data, data + size);
    const std::uint32_t verdict = lumo::ValidateFirmwareImage(file.data(), file.size());
    Require(verdict == Reference(file.data(), file.size()));

    if (verdict == 0) {
        std::vector<std::uint8_t> withCrc(file);
        withCrc.resize(size + 3);
        const std::int32_t crc = lumo::Crc16Check(std::span<std::uint8_t>(withCrc), size, true);
        Require(crc >= 0);
        Require(lumo::Crc16Register(withCrc.data(), size + 2) == 0);
    }

    const auto total = static_cast<std::uint32_t>(size);
    std::uint32_t done = 0;
    int pieces = 0;
    while (done < total) {
        const std::uint32_t piece = lumo::FirmwarePieceSize(total, done);
        Require(piece > 0 && piece <= total - done);
        done += piece;
        Require(++pieces <= 200);
    }
    return 0;
}
