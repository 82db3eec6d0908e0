#pragma once
// Walking and building UTF-8 text one code point at a time.
#include <cstddef>
#include <string>
#include <string_view>

namespace lumo {

// Decodes the code point at pos and moves pos past it. A malformed sequence (overlong,
// surrogate, past U+10FFFF, cut short) gives false and moves pos one byte on.
bool NextUtf8CodePoint(std::string_view text, std::size_t& pos, char32_t& codePoint);
// Appends a code point (at most U+10FFFF) as UTF-8.
void AppendUtf8CodePoint(std::string& out, char32_t codePoint);

} // namespace lumo
