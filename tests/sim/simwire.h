#pragma once
// The fake device's own reading of request datagrams and writing of reply datagrams, written
// from the protocol description and independent of the program's framing code, so that a
// framing mistake on either side shows up in the end-to-end tests.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace lumo::sim {

// Appends big-endian values to a growing datagram.
class SimBytes
{
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v >> 8));
        U8(static_cast<std::uint8_t>(v));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v >> 16));
        U16(static_cast<std::uint16_t>(v));
    }
    void Raw(std::span<const std::uint8_t> bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // An 8-bit text in a field of `width` bytes, cut to width - 1 and padded with zeros.
    void Text(std::string_view text8, std::size_t width);
    // A field filled entirely by the text's bytes, without a terminator (a broken field).
    void Unterminated(std::string_view text8, std::size_t width);

    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

struct SimRequest
{
    std::uint8_t first = 0;
    std::uint8_t sessionByte = 0;
    std::uint16_t command = 0;
    std::vector<std::uint8_t> partA;
    std::vector<std::uint8_t> partB;
};

// A request as a device reads it: 8 bytes at least, part A inside the datagram, and exactly
// lenA + lenB + 8 bytes in all.
bool ReadSimRequest(std::span<const std::uint8_t> datagram, SimRequest* request);

std::vector<std::uint8_t> MakeSimReply(std::uint8_t status, std::uint8_t sessionByte,
                                       std::uint16_t command, std::span<const std::uint8_t> partB,
                                       std::span<const std::uint8_t> partA = {});

std::uint16_t ReadBE16(std::span<const std::uint8_t> bytes, std::size_t at);
std::uint32_t ReadBE32(std::span<const std::uint8_t> bytes, std::size_t at);

} // namespace lumo::sim
