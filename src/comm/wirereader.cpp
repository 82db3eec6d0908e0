/*
 * Decodes fixed-width text fields into UTF-8 by way of the reader's bounded Bytes call.
 */
#include "comm/wirereader.h"

#include <algorithm>
#include <string_view>

#include "platform/textcodec.h"

namespace lumo {

bool WireReader::Text(std::size_t width, std::string* text)
{
    const auto field = Bytes(width);
    // Empty covers both a zero width and a field running past the data.
    if (field.empty() || field.back() != 0)
        return false;
    const auto end = std::find(field.begin(), field.end(), std::uint8_t{0});
    if (text)
        *text = Cp1252ToUtf8(std::string_view(reinterpret_cast<const char*>(field.data()),
                                              static_cast<std::size_t>(end - field.begin())));
    return true;
}

} // namespace lumo
