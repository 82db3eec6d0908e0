/*
 * Converts between UTF-8 bytes and code points without keeping state between calls: a caller walks
 * a text by handing the same pos back until it reaches the end. The decoder turns surrogates away,
 * while the encoder writes whatever value it is given.
 */
#include "platform/utf8.h"

#include <cstdint>

namespace lumo {

// pos must be below text.size(), since the lead byte is read unchecked. On false, codePoint keeps
// its old value.
bool NextUtf8CodePoint(std::string_view text, std::size_t& pos, char32_t& codePoint)
{
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byteAt(pos);
    if (lead < 0x80) {
        codePoint = lead;
        ++pos;
        return true;
    }
    std::size_t length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        value = lead & 0x07;
        minimum = 0x10000;
    }
    // length is still 0 when the lead is a stray continuation byte or 0xF8 and above.
    bool wellFormed = length != 0 && text.size() - pos >= length;
    for (std::size_t i = 1; wellFormed && i < length; ++i) {
        wellFormed = (byteAt(pos + i) & 0xC0) == 0x80;
        // For the bytes E2 82 AC, value goes from 0x2 to 0x82 to 0x20AC.
        value = (value << 6) | (byteAt(pos + i) & 0x3F);
    }
    // minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (!wellFormed || value < minimum || value > 0x10FFFF ||
        (value >= 0xD800 && value <= 0xDFFF)) {
        // Skipping one byte, not length, lets a valid character right after a broken lead still be
        // found.
        ++pos;
        return false;
    }
    codePoint = value;
    pos += length;
    return true;
}

void AppendUtf8CodePoint(std::string& out, char32_t codePoint)
{
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (codePoint >> 18));
        out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

} // namespace lumo
