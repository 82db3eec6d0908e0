/*
 * Decodes UTF-8 one code point at a time through TakeCodePoint, which removes what it returns from
 * the front of the view, and builds from that either cleaned UTF-8 or UTF-16. Comparison converts
 * both texts to UTF-16 first, so its order is that of code units and not of code points.
 */
#include "app/catalog/catalogtext.h"

#include <algorithm>
#include <cstdint>

#include "platform/utf8.h"

namespace lumo {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The next code point, U+FFFD for a malformed byte.
char32_t TakeCodePoint(std::string_view& text)
{
    std::size_t pos = 0;
    char32_t codePoint = 0;
    if (!NextUtf8CodePoint(text, pos, codePoint))
        codePoint = kReplacement;
    text.remove_prefix(pos);
    return codePoint;
}

bool IsBlank(char32_t value)
{
    return value == ' ' || (value >= '\t' && value <= '\r');
}

bool IsControl(char32_t value)
{
    return value < 0x20 || value == 0x7F;
}

} // namespace

std::string CleanCatalogText(std::string_view text, std::size_t maxLength)
{
    std::string out;
    out.reserve(std::min(text.size(), maxLength * 4));
    std::size_t kept = 0;
    bool pendingBlank = false;
    while (!text.empty() && kept < maxLength) {
        const char32_t codePoint = TakeCodePoint(text);
        // Tested before IsControl, since tab to carriage return would pass as controls too and
        // vanish instead of becoming a blank.
        if (IsBlank(codePoint)) {
            pendingBlank = kept != 0;
            continue;
        }
        if (IsControl(codePoint))
            continue;
        if (pendingBlank) {
            // A blank needs room for the character after it: with maxLength 3, "ab cd" ends as
            // "ab", not as "ab ".
            if (kept + 1 >= maxLength)
                break;
            out += ' ';
            ++kept;
        }
        pendingBlank = false;
        AppendUtf8CodePoint(out, codePoint);
        ++kept;
    }
    return out;
}

std::u16string ToUtf16(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const char32_t codePoint = TakeCodePoint(text);
        if (codePoint < 0x10000) {
            out += static_cast<char16_t>(codePoint);
        } else {
            // U+1F600 gives offset 0xF600, so the pair 0xD83D 0xDE00.
            const char32_t offset = codePoint - 0x10000;
            out += static_cast<char16_t>(0xD800 + (offset >> 10));
            out += static_cast<char16_t>(0xDC00 + (offset & 0x3FF));
        }
    }
    return out;
}

int CompareUtf16(std::string_view a, std::string_view b)
{
    const int order = ToUtf16(a).compare(ToUtf16(b));
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

} // namespace lumo
