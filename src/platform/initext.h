#pragma once
// Text as the settings file holds it and as Qt reads it. Qt holds text as UTF-16 and reads
// UTF-8 with a U+FFFD for each byte of a malformed sequence; the file's escapes give UTF-16
// units, and a lone half of a surrogate pair, which UTF-8 cannot hold, becomes U+FFFD here.
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

inline constexpr char16_t kByteOrderMarkCharacter = 0xFEFF;
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF"; // its UTF-8
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// Appends UTF-8 text as UTF-16; every byte of a malformed sequence gives U+FFFD.
void AppendUtf8AsUtf16(std::string_view text, std::u16string& out);
std::u16string Utf8ToUtf16(std::string_view text);
// As Qt decodes a piece of the file: a byte order mark at its start is dropped.
std::u16string FileTextToUtf16(std::string_view text);
// The code point that starts at index i, moving i past it; a lone surrogate gives U+FFFD.
char32_t NextUtf16CodePoint(std::u16string_view text, std::size_t& i);
std::string Utf16ToUtf8(std::u16string_view text);
// Text as valid UTF-8: each byte of a malformed sequence becomes U+FFFD.
std::string ValidUtf8(std::string_view text);

bool StartsWith(std::u16string_view text, std::u16string_view prefix);
// The blanks of C's isspace.
bool IsAsciiSpace(char16_t c);
bool IsHexDigit(char16_t c);
// The value of a hexadecimal digit, or -1.
int HexDigitValue(char16_t c);
// digits hexadecimal digits of value, from the alphabet given ("0123456789ABCDEF").
void AppendHex(std::string& out, std::uint32_t value, int digits, const char* alphabet);

} // namespace lumo
