#include "platform/inikey.h"

#include <algorithm>
#include <cstdint>

#include "platform/initext.h"
#include "platform/utf8.h"

namespace lumo {

namespace {

constexpr char kUpperHex[] = "0123456789ABCDEF";

// The number of a key's "%XX" or "%UXXXX" escape, read as leniently as QSettings reads it
// (blanks around it, a '+', a "0x"); QSettings reads the digits as a C string, so a NUL ends
// them.
bool ParseEscapeNumber(std::u16string_view digits, std::uint32_t& number)
{
    digits = digits.substr(0, digits.find(u'\0'));
    std::size_t i = 0;
    while (i < digits.size() && IsAsciiSpace(digits[i]))
        ++i;
    if (i < digits.size() && digits[i] == u'+')
        ++i;
    if (i + 2 < digits.size() && digits[i] == u'0' &&
        (digits[i + 1] == u'x' || digits[i + 1] == u'X') && IsHexDigit(digits[i + 2]))
        i += 2;
    const std::size_t start = i;
    number = 0;
    for (; i < digits.size() && IsHexDigit(digits[i]); ++i)
        number = (number << 4) | static_cast<std::uint32_t>(HexDigitValue(digits[i]));
    if (i == start)
        return false;
    while (i < digits.size() && IsAsciiSpace(digits[i]))
        ++i;
    return i == digits.size();
}

bool IsKeyCharacter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'_' || c == u'-' || c == u'.';
}

// The place of a code point in UTF-16 order: those from U+E000 to U+FFFF come after every code
// point beyond U+FFFF, whose first unit is a surrogate (U+D800 to U+DBFF).
std::uint32_t Utf16Rank(char32_t codePoint)
{
    constexpr char32_t kAfterSurrogates = 0xE000;
    constexpr char32_t kFirstSupplementary = 0x10000;
    constexpr std::uint32_t kAboveAll = 0x110000;
    return codePoint >= kAfterSurrogates && codePoint < kFirstSupplementary ? codePoint + kAboveAll
                                                                            : codePoint;
}

} // namespace

std::string ParseIniKey(std::string_view text)
{
    constexpr int kShortDigits = 2;
    constexpr int kLongDigits = 4;
    const auto plain = [](char c) { return static_cast<unsigned char>(c) < 0x80 && c != '%'; };
    if (std::all_of(text.begin(), text.end(), plain)) {
        std::string key(text);
        std::replace(key.begin(), key.end(), '\\', '/');
        return key;
    }
    const std::u16string decoded = FileTextToUtf16(text);
    std::u16string key;
    key.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size();) {
        const char16_t c = decoded[i];
        if (c == u'\\') {
            key += u'/';
            ++i;
            continue;
        }
        if (c != u'%' || i + 1 == decoded.size()) {
            key += c;
            ++i;
            continue;
        }
        // "%XX" or "%UXXXX"; anything else keeps the '%' as it is.
        const bool wide = decoded[i + 1] == u'U';
        const std::size_t first = i + (wide ? 2 : 1);
        const std::size_t digits = wide ? kLongDigits : kShortDigits;
        std::uint32_t unit = 0;
        if (first + digits > decoded.size() ||
            !ParseEscapeNumber(std::u16string_view(decoded).substr(first, digits), unit)) {
            key += u'%';
            ++i;
            continue;
        }
        key += static_cast<char16_t>(unit);
        i = first + digits;
    }
    return Utf16ToUtf8(key);
}

std::string FormatIniKey(std::string_view key)
{
    constexpr std::uint32_t kLastShort = 0xFF;
    std::string out;
    out.reserve(key.size());
    for (const char16_t c : Utf8ToUtf16(key)) {
        if (c == u'/') {
            out += '\\';
        } else if (IsKeyCharacter(c)) {
            out += static_cast<char>(c);
        } else if (c <= kLastShort) {
            out += '%';
            AppendHex(out, c, 2, kUpperHex);
        } else {
            out += "%U";
            AppendHex(out, c, 4, kUpperHex);
        }
    }
    return out;
}

bool IniKeyLess::operator()(std::string_view a, std::string_view b) const
{
    const auto [inA, inB] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (inB == b.end())
        return false;
    if (inA == a.end())
        return true;
    // Byte order is code point order; only the code points that differ are compared anew.
    const auto continues = [](char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; };
    const std::size_t differ = static_cast<std::size_t>(inA - a.begin());
    std::size_t start = differ;
    while (start > 0 && continues(a[start]) && continues(b[start]))
        --start;
    std::size_t posA = start;
    std::size_t posB = start;
    char32_t codeA = 0;
    char32_t codeB = 0;
    if (NextUtf8CodePoint(a, posA, codeA) && NextUtf8CodePoint(b, posB, codeB) &&
        Utf16Rank(codeA) != Utf16Rank(codeB))
        return Utf16Rank(codeA) < Utf16Rank(codeB);
    return static_cast<unsigned char>(a[differ]) < static_cast<unsigned char>(b[differ]);
}

} // namespace lumo
