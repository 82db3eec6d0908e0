#pragma once
// Firmware image files as a device's maker builds them: the magic word, then blocks of
// length, load word, data and a checksum that brings the block's sum to 0.
#include <cstdint>
#include <vector>

#include "comm/firmwareimage.h"

namespace lumo::sim {

using ImageBytes = std::vector<std::uint8_t>;

// One block: little-endian length, load word, the data, and the checksum.
ImageBytes MakeImageBlock(const ImageBytes& data, std::uint32_t loadWord = 0x01020304);
ImageBytes MakeFirmwareImage(const std::vector<ImageBytes>& blocks,
                             std::uint32_t magic = kFirmwareMagic);

} // namespace lumo::sim
