/*
 * Converts IPv4 addresses between 32-bit values and text. Both formatters share one octet writer
 * and differ in the separator and in how they treat 0. Parsing goes through a strict reader that
 * accepts the whole text or nothing.
 */
#include "model/ipaddress.h"

#include <array>

namespace lumo {
namespace {

std::string JoinOctets(std::uint32_t address, char separator)
{
    std::string text;
    text.reserve(kMaxIPAddressTextLength);
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned octet = (address >> shift) & 0xFFu;
        if (octet >= 100)
            text.push_back(static_cast<char>('0' + octet / 100));
        // Testing the whole octet, not its tens digit, keeps inner zeros: 105 gives 1, 0, 5, while
        // 7 gives a single digit.
        if (octet >= 10)
            text.push_back(static_cast<char>('0' + octet / 10 % 10));
        text.push_back(static_cast<char>('0' + octet % 10));
        if (shift != 0)
            text.push_back(separator);
    }
    return text;
}

// Asks for at least three dots; text with more passes here and is refused by ParseDottedQuad.
bool HasThreeDots(std::string_view text)
{
    std::size_t from = 0;
    for (int dot = 0; dot < 3; ++dot) {
        const std::size_t found = text.find('.', from);
        if (found == std::string_view::npos)
            return false;
        from = found + 1;
    }
    return true;
}

// Four fields of one to three decimal digits, each at most 255; leading zeros are decimal,
// never octal.
bool ParseDottedQuad(std::string_view text, std::uint32_t& address)
{
    std::uint32_t value = 0;
    std::size_t pos = 0;
    for (int field = 0; field < 4; ++field) {
        if (field != 0) {
            if (pos >= text.size() || text[pos] != '.')
                return false;
            ++pos;
        }
        unsigned octet = 0;
        std::size_t digits = 0;
        // Stopping at three digits keeps octet at 999 or less, so it cannot overflow. A fourth
        // digit stays unread and fails the test for the dot or the end of text.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && digits < 3) {
            octet = octet * 10 + static_cast<unsigned>(text[pos] - '0');
            ++pos;
            ++digits;
        }
        if (digits == 0 || octet > 255)
            return false;
        value = (value << 8) | octet;
    }
    if (pos != text.size())
        return false;
    address = value;
    return true;
}

} // namespace

std::string FormatIPAddress(std::uint32_t address)
{
    return JoinOctets(address, '.');
}

std::uint32_t ParseIPAddress(std::string_view text)
{
    if (text.empty())
        return 0;
    if (!HasThreeDots(text))
        return kInvalidIPAddress;
    std::uint32_t address = 0;
    return ParseDottedQuad(text, address) ? address : kInvalidIPAddress;
}

std::uint32_t ParseIPAddress(std::string& text)
{
    if (text.empty()) {
        text = FormatIPAddress(0);
        return 0;
    }
    // The explicit string_view selects the other overload; passing text itself would call this
    // function again without end. Invalid text is left as typed.
    return ParseIPAddress(std::string_view(text));
}

std::string FormatAddressKey(std::uint32_t address)
{
    if (address == 0)
        return {};
    return JoinOctets(address, '_');
}

} // namespace lumo
