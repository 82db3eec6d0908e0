/*
 * Packs and unpacks the big-endian messages of the fake device. A request or reply is a four-byte
 * head, then parts A and B, each behind a 16-bit length.
 */
#include "simwire.h"

#include <algorithm>

namespace lumo::sim {

void SimBytes::Text(std::string_view text8, std::size_t width)
{
    // Keeps one byte for the terminator: "abcde" in a width of 4 becomes "abc" and a zero.
    const std::size_t count = std::min(text8.size(), width - 1);
    for (std::size_t i = 0; i < width; ++i)
        U8(i < count ? static_cast<std::uint8_t>(text8[i]) : 0);
}

void SimBytes::Unterminated(std::string_view text8, std::size_t width)
{
    // Repeats the text to fill the field without a zero: "ab" in a width of 5 gives "ababa".
    for (std::size_t i = 0; i < width; ++i)
        U8(text8.empty() ? 'x' : static_cast<std::uint8_t>(text8[i % text8.size()]));
}

std::uint16_t ReadBE16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Does not check bounds; at + 1 must lie within bytes.
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t ReadBE32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t{ReadBE16(bytes, at)} << 16 | ReadBE16(bytes, at + 2);
}

bool ReadSimRequest(std::span<const std::uint8_t> datagram, SimRequest* request)
{
    if (datagram.size() < 8)
        return false;
    const std::size_t lenA = ReadBE16(datagram, 4);
    // Makes sure the length of part B is there before it is read.
    if (6 + lenA + 2 > datagram.size())
        return false;
    const std::size_t lenB = ReadBE16(datagram, 6 + lenA);
    // The sizes must match exactly: parts of 3 and 2 bytes need 13 in all.
    if (datagram.size() != 8 + lenA + lenB)
        return false;
    request->first = datagram[0];
    request->sessionByte = datagram[1];
    request->command = ReadBE16(datagram, 2);
    request->partA.assign(datagram.begin() + 6, datagram.begin() + 6 + lenA);
    request->partB.assign(datagram.begin() + 8 + lenA, datagram.end());
    return true;
}

std::vector<std::uint8_t> MakeSimReply(std::uint8_t status, std::uint8_t sessionByte,
                                       std::uint16_t command, std::span<const std::uint8_t> partB,
                                       std::span<const std::uint8_t> partA)
{
    SimBytes out;
    out.U8(status);
    out.U8(sessionByte);
    out.U16(command);
    out.U16(static_cast<std::uint16_t>(partA.size()));
    out.Raw(partA);
    out.U16(static_cast<std::uint16_t>(partB.size()));
    out.Raw(partB);
    return out.Take();
}

} // namespace lumo::sim
