/*
 * Assembles firmware images from separately built blocks, so a test can choose their number,
 * contents and load words.
 */
#include "simimage.h"

namespace lumo::sim {
namespace {

void PutLE(ImageBytes& out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

} // namespace

ImageBytes MakeImageBlock(const ImageBytes& data, std::uint32_t loadWord)
{
    ImageBytes out;
    const auto length = static_cast<std::uint32_t>(data.size());
    PutLE(out, length);
    PutLE(out, loadWord);
    out.insert(out.end(), data.begin(), data.end());
    std::uint32_t sum = length + loadWord;
    for (std::uint8_t byte : data)
        sum += byte;
    // For data 1, 2 and the default load word the sum is 0x01020309, so 0xFEFDFCF7 is stored.
    PutLE(out, 0u - sum);
    return out;
}

// Blocks are joined unchecked, so a deliberately damaged one passes through.
ImageBytes MakeFirmwareImage(const std::vector<ImageBytes>& blocks, std::uint32_t magic)
{
    ImageBytes out;
    PutLE(out, magic);
    for (const ImageBytes& block : blocks)
        out.insert(out.end(), block.begin(), block.end());
    return out;
}

} // namespace lumo::sim
