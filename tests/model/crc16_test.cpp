/*
 * Checks the 16-bit CRC against known answers and the big-endian helpers against fixed bytes.
 * Crc16Check returns 0 when a block ends in its own CRC, 1 when it does not, and in the span form
 * -1 when the request does not fit the buffer. In append mode a block that fails the check gets
 * two CRC bytes written behind it, low byte first, so checking the longer block then gives 0.
 */
#include "model/crc16.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/byteorder.h"

namespace lumo {
namespace {

std::vector<std::uint8_t> Bytes(const std::string& text)
{
    return {text.begin(), text.end()};
}

// The two bytes stand in the order they are appended: for "abc", 0x82 and then 0x16, from a
// register of 0x1682.
struct CrcCase
{
    std::vector<std::uint8_t> data;
    std::uint8_t first;
    std::uint8_t second;
};

std::vector<std::uint8_t> Counting()
{
    std::vector<std::uint8_t> data(256);
    for (std::size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(i);
    return data;
}

// Expected bytes from a bit-by-bit reference (reflected 0xA001, register 0xE553).
const CrcCase kCases[] = {
    {{}, 0x53, 0xE5},
    {Bytes("abc"), 0x82, 0x16},
    {{0x00}, 0xA5, 0x3D},
    {Bytes("123456789"), 0x1B, 0x3F},
    {{0xFF, 0xFF, 0xFF, 0xFF}, 0x01, 0x27},
    {Counting(), 0x77, 0xF4},
};

TEST(Crc16, KnownAnswersAppendAndCheck)
{
    for (const CrcCase& c : kCases) {
        SCOPED_TRACE(c.data.size());
        // Without data the register keeps its start value: 0x53 | 0xE5 << 8 is 0xE553.
        EXPECT_EQ(Crc16Register(c.data.data(), c.data.size()), c.first | (c.second << 8));

        std::vector<std::uint8_t> buffer = c.data;
        // Room for the CRC, filled with 0xEE so that an unwanted write shows.
        buffer.resize(c.data.size() + 2, 0xEE);
        EXPECT_EQ(Crc16Check(buffer.data(), c.data.size(), false), 1);
        EXPECT_EQ(buffer[c.data.size()], 0xEE) << "a check without append writes nothing";

        // Still returns 1: the result describes the block as it was before the append.
        EXPECT_EQ(Crc16Check(buffer.data(), c.data.size(), true), 1);
        EXPECT_EQ(buffer[c.data.size()], c.first);
        EXPECT_EQ(buffer[c.data.size() + 1], c.second);
        // Running the CRC on over its own two bytes, low byte first, brings the register to zero.
        EXPECT_EQ(Crc16Check(buffer.data(), buffer.size(), false), 0);

        // Exists for the empty case too, where the buffer holds just the two CRC bytes.
        buffer[0] ^= 0x01;
        EXPECT_EQ(Crc16Check(buffer.data(), buffer.size(), false), 1) << "a flipped bit fails";
    }
}

TEST(Crc16, BlockThatAlreadyChecksIsLeftAlone)
{
    std::vector<std::uint8_t> buffer = {'a', 'b', 'c', 0x82, 0x16, 0xEE, 0xEE};
    // The five bytes are "abc" and its CRC, so the check passes and append has nothing to add.
    EXPECT_EQ(Crc16Check(buffer.data(), 5, true), 0);
    EXPECT_EQ(buffer[5], 0xEE);
    EXPECT_EQ(buffer[6], 0xEE);
}

TEST(Crc16, SpanFormRefusesAnAppendWithoutRoom)
{
    std::array<std::uint8_t, 4> buffer = {'a', 'b', 'c', 0xEE};
    // Three bytes of data and two of CRC need five, but the buffer has four. The call is refused
    // before anything is written.
    EXPECT_EQ(Crc16Check(std::span<std::uint8_t>(buffer), 3, true), -1);
    EXPECT_EQ(buffer[3], 0xEE);
    EXPECT_EQ(Crc16Check(std::span<std::uint8_t>(buffer), 5, false), -1) << "length past buffer";
    EXPECT_EQ(Crc16Check(std::span<std::uint8_t>(buffer), 3, false), 1);

    // Exactly five bytes, the smallest buffer that takes the append.
    std::array<std::uint8_t, 5> roomy = {'a', 'b', 'c', 0, 0};
    EXPECT_EQ(Crc16Check(std::span<std::uint8_t>(roomy), 3, true), 1);
    EXPECT_EQ(roomy[3], 0x82);
    EXPECT_EQ(roomy[4], 0x16);
    EXPECT_EQ(Crc16Check(std::span<std::uint8_t>(roomy), 5, true), 0);
}

TEST(ByteOrder, PacksAndReadsHighByteFirst)
{
    std::array<std::uint8_t, 8> buffer{};
    std::uint8_t* p = PutU16BE(buffer.data(), 0x1234);
    // Each Put call returns the position behind what it wrote, so calls can be chained: offsets 2,
    // 6 and 8 here.
    EXPECT_EQ(p, buffer.data() + 2);
    p = PutU32BE(p, 0xDEADBEEF);
    EXPECT_EQ(p, buffer.data() + 6);
    p = PutU16BE(p, 0x00FF);
    EXPECT_EQ(p, buffer.data() + 8);
    const std::array<std::uint8_t, 8> expected = {0x12, 0x34, 0xDE, 0xAD, 0xBE, 0xEF, 0x00, 0xFF};
    EXPECT_EQ(buffer, expected);
    EXPECT_EQ(GetU16BE(buffer.data()), 0x1234);
    EXPECT_EQ(GetU32BE(buffer.data() + 2), 0xDEADBEEFu);
    EXPECT_EQ(GetU16BE(buffer.data() + 6), 0x00FF);
}

} // namespace
} // namespace lumo
