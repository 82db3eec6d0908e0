#pragma once
// IPv4 addresses are held as unsigned 32-bit values in host order, the first octet of the
// dotted text in the high byte. All functions are safe on any thread.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumo {

// What ParseIPAddress gives for text that is not an address (also 255.255.255.255).
inline constexpr std::uint32_t kInvalidIPAddress = 0xFFFFFFFFu;
// Characters of the longest dotted text, "255.255.255.255": where an address is typed, no
// more is taken.
inline constexpr std::size_t kMaxIPAddressTextLength = 15;

// Dotted-decimal text; 0 gives "0.0.0.0".
std::string FormatIPAddress(std::uint32_t address);

// An empty text is replaced by "0.0.0.0" and gives 0. A text with fewer than three dots, or
// that is not four decimal octets 0 to 255 separated by dots (nothing else, no blanks),
// gives kInvalidIPAddress.
std::uint32_t ParseIPAddress(std::string& text);
// The same without replacing an empty text.
std::uint32_t ParseIPAddress(std::string_view text);

// "%u_%u_%u_%u" of the octets, high octet first; 0 gives an empty text. Names a device's
// profile section and its setup-file folder.
std::string FormatAddressKey(std::uint32_t address);

} // namespace lumo
