#pragma once
// Big-endian writing into a fixed buffer. A write that does not fit fails the writer and
// stores nothing, so a builder can write a whole layout and test Ok() once.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumo {

class WireWriter
{
public:
    explicit WireWriter(std::span<std::uint8_t> buffer) : buffer_(buffer) {}

    bool Ok() const { return ok_; }
    std::size_t Size() const { return pos_; }

    void U8(std::uint8_t value)
    {
        if (Room(1))
            buffer_[pos_++] = value;
    }

    void U16(std::uint16_t value)
    {
        if (!Room(2))
            return;
        buffer_[pos_++] = static_cast<std::uint8_t>(value >> 8);
        buffer_[pos_++] = static_cast<std::uint8_t>(value);
    }

    void U32(std::uint32_t value)
    {
        if (!Room(4))
            return;
        for (int shift = 24; shift >= 0; shift -= 8)
            buffer_[pos_++] = static_cast<std::uint8_t>(value >> shift);
    }

    void Bytes(std::span<const std::uint8_t> bytes)
    {
        if (!Room(bytes.size()))
            return;
        for (std::uint8_t b : bytes)
            buffer_[pos_++] = b;
    }

    void Zeros(std::size_t count)
    {
        if (!Room(count))
            return;
        for (std::size_t i = 0; i < count; ++i)
            buffer_[pos_++] = 0;
    }

    // A fixed-width field: the UTF-8 text as 8-bit characters, cut to width - 1, then zeros.
    void Text(std::string_view utf8, std::size_t width);

private:
    bool Room(std::size_t count)
    {
        if (!ok_ || count > buffer_.size() - pos_) {
            ok_ = false;
            return false;
        }
        return true;
    }

    std::span<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace lumo
