/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, and supplies the character
 * tests and hexadecimal output that escapes need. Neither direction reports failure: what cannot
 * be decoded becomes U+FFFD and the rest still goes through. No state is kept between calls, so a
 * sequence split over two calls is not joined.
 */
#include "platform/initext.h"

#include "platform/utf8.h"

namespace lumo {

namespace {

constexpr char16_t kHighSurrogates = 0xD800;
constexpr char16_t kLowSurrogates = 0xDC00;
constexpr char16_t kSurrogatesEnd = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool IsSurrogate(char16_t unit)
{
    return unit >= kHighSurrogates && unit <= kSurrogatesEnd;
}

bool IsHighSurrogate(char16_t unit)
{
    return unit >= kHighSurrogates && unit < kLowSurrogates;
}

bool IsLowSurrogate(char16_t unit)
{
    return unit >= kLowSurrogates && unit <= kSurrogatesEnd;
}

void AppendUtf16(std::u16string& out, char32_t codePoint)
{
    if (codePoint < kFirstSupplementary) {
        out += static_cast<char16_t>(codePoint);
        return;
    }
    // The 20 bits left are split in halves: U+1F600 gives offset 0xF600, so 0xD800 + 0x3D and
    // 0xDC00 + 0x200, the pair D83D DE00.
    const char32_t offset = codePoint - kFirstSupplementary;
    out += static_cast<char16_t>(kHighSurrogates + (offset >> 10));
    out += static_cast<char16_t>(kLowSurrogates + (offset & 0x3FF));
}

} // namespace

void AppendUtf8AsUtf16(std::string_view text, std::u16string& out)
{
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint = 0;
        // The loop ends only because pos moves on after a malformed byte too.
        if (!NextUtf8CodePoint(text, pos, codePoint))
            codePoint = kReplacementCharacter;
        AppendUtf16(out, codePoint);
    }
}

std::u16string Utf8ToUtf16(std::string_view text)
{
    std::u16string out;
    // Enough for any input: no UTF-8 sequence gives more units than it has bytes.
    out.reserve(text.size());
    AppendUtf8AsUtf16(text, out);
    return out;
}

std::u16string FileTextToUtf16(std::string_view text)
{
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    return Utf8ToUtf16(text);
}

char32_t NextUtf16CodePoint(std::u16string_view text, std::size_t& i)
{
    // i must be below text.size(); nothing checks it here.
    const char16_t unit = text[i++];
    if (IsHighSurrogate(unit) && i < text.size() && IsLowSurrogate(text[i])) {
        const char16_t low = text[i++];
        return kFirstSupplementary + ((static_cast<char32_t>(unit) - kHighSurrogates) << 10) +
               (low - kLowSurrogates);
    }
    // A high half without its low one takes only itself, so the unit after it is read afresh by
    // the next call.
    return IsSurrogate(unit) ? kReplacementCharacter : unit;
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    std::string out;
    // Only a first guess, as one unit can take three bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();)
        AppendUtf8CodePoint(out, NextUtf16CodePoint(text, i));
    return out;
}

std::string ValidUtf8(std::string_view text)
{
    std::size_t pos = 0;
    char32_t codePoint = 0;
    bool valid = true;
    while (valid && pos < text.size())
        valid = NextUtf8CodePoint(text, pos, codePoint);
    // Valid text is copied as it is; only malformed text pays for the round trip.
    return valid ? std::string(text) : Utf16ToUtf8(Utf8ToUtf16(text));
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix)
{
    // substr stops at the end of text, so a text shorter than prefix compares unequal.
    return text.substr(0, prefix.size()) == prefix;
}

bool IsAsciiSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

int HexDigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

void AppendHex(std::string& out, std::uint32_t value, int digits, const char* alphabet)
{
    // Highest digit first, with leading zeros: 0x1F in 4 digits gives "001F". Bits above the
    // digits asked for are lost, and more than 8 digits would shift past the value's 32 bits.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += alphabet[(value >> shift) & 0xF];
}

} // namespace lumo
