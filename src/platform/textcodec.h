#pragma once
// The 8-bit text of the wire and of stored logins is Windows-1252; the program holds UTF-8.
#include <string>
#include <string_view>

namespace lumo {

// Every byte maps to a character (the five undefined bytes map to U+0081, U+008D, ...).
std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 byte, and malformed UTF-8, become the replacement byte.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');
// Number of characters (code points) of a UTF-8 text; length limits count characters.
std::size_t Utf8Length(std::string_view utf8);

} // namespace lumo
