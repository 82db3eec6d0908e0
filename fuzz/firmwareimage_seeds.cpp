// Firmware image files as a maker builds them: one or more blocks, the smallest and an empty
// block, and the magic of the other image kind.
#include <cstdint>
#include <vector>

#include "fuzzseeds.h"
#include "sim/simimage.h"

namespace {

std::vector<std::uint8_t> Data(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 31);
    return out;
}

} // namespace

void WriteSeeds()
{
    using namespace lumo;
    using fuzzseeds::Seed;
    Seed("one_block", sim::MakeFirmwareImage({sim::MakeImageBlock(Data(200, 1))}));
    Seed("smallest", sim::MakeFirmwareImage({sim::MakeImageBlock({})}));
    Seed("three_blocks", sim::MakeFirmwareImage({sim::MakeImageBlock(Data(64, 2), 0x8C000000),
                                                 sim::MakeImageBlock(Data(1, 3), 0x8C000040),
                                                 sim::MakeImageBlock(Data(300, 4), 0x8C001000)}));
    Seed("other_kind", sim::MakeFirmwareImage({sim::MakeImageBlock(Data(16, 5))}, 0xFEEDFA42));
}
