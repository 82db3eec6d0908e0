#pragma once
// Text of catalog names and descriptions: UTF-8 in memory and in the file, compared as the
// tree sorts them.
#include <cstddef>
#include <string>
#include <string_view>

namespace lumo {

// The longest name or description kept from a catalog file, in characters.
inline constexpr std::size_t kMaxCatalogTextLength = 255;

// Text from a file made safe to keep and to write again, and read back the same: invalid UTF-8
// becomes U+FFFD, other control characters are dropped, runs of white space become one blank
// (none at either end, as the XML reader collapses them) and the text is cut to maxLength
// characters.
std::string CleanCatalogText(std::string_view text, std::size_t maxLength = kMaxCatalogTextLength);

// The UTF-16 code units of a UTF-8 text (invalid sequences give U+FFFD).
std::u16string ToUtf16(std::string_view text);

// Compares two UTF-8 texts by their UTF-16 code units, case-sensitively: negative, 0 or
// positive.
int CompareUtf16(std::string_view a, std::string_view b);

} // namespace lumo
