#pragma once
// Bounded big-endian reading of a received datagram. Every read checks the bytes left first;
// a read past the end fails the reader and yields 0, so a parser can read a whole layout and
// test Ok() once, without a byte outside the buffer ever being touched.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace lumo {

class WireReader
{
public:
    explicit WireReader(std::span<const std::uint8_t> data) : data_(data) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return ok_ && pos_ == data_.size(); }

    bool Has(std::size_t count) const { return ok_ && count <= data_.size() - pos_; }

    std::uint8_t U8()
    {
        if (!Has(1))
            return Fail();
        return data_[pos_++];
    }

    std::uint16_t U16()
    {
        if (!Has(2))
            return Fail();
        const std::uint16_t value =
            static_cast<std::uint16_t>((data_[pos_] << 8) | data_[pos_ + 1]);
        pos_ += 2;
        return value;
    }

    std::uint32_t U32()
    {
        if (!Has(4))
            return Fail();
        const std::uint32_t value = (std::uint32_t{data_[pos_]} << 24) |
                                    (std::uint32_t{data_[pos_ + 1]} << 16) |
                                    (std::uint32_t{data_[pos_ + 2]} << 8) | data_[pos_ + 3];
        pos_ += 4;
        return value;
    }

    void Skip(std::size_t count)
    {
        if (!Has(count)) {
            Fail();
            return;
        }
        pos_ += count;
    }

    // The next `count` bytes, or an empty span (and a failed reader) when they are not there.
    std::span<const std::uint8_t> Bytes(std::size_t count)
    {
        if (!Has(count)) {
            Fail();
            return {};
        }
        auto out = data_.subspan(pos_, count);
        pos_ += count;
        return out;
    }

    // A fixed-width text field of 8-bit characters. It counts only when its last byte is 0;
    // otherwise the reader moves past it, `text` is untouched and the result is false.
    // The text ends at the first 0 byte and is handed over as UTF-8.
    bool Text(std::size_t width, std::string* text);

private:
    std::uint8_t Fail()
    {
        ok_ = false;
        return 0;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

} // namespace lumo
