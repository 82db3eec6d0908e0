/*
 * Encodes UTF-8 text into fixed-width, zero-padded fields.
 */
#include "comm/wirewriter.h"

#include <algorithm>
#include <string>

#include "platform/textcodec.h"

namespace lumo {

void WireWriter::Text(std::string_view utf8, std::size_t width)
{
    if (width == 0 || !Room(width))
        return;
    const std::string bytes = Utf8ToCp1252(utf8);
    // One byte is kept for the terminator: width 65 holds at most 64 characters.
    const std::size_t count = std::min(bytes.size(), width - 1);
    std::copy_n(reinterpret_cast<const std::uint8_t*>(bytes.data()), count, &buffer_[pos_]);
    std::fill_n(&buffer_[pos_ + count], width - count, std::uint8_t{0});
    pos_ += width;
}

} // namespace lumo
