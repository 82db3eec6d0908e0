/*
 * Checks the conversion between Windows-1252 and UTF-8 in both directions and the counting of
 * characters. Going to UTF-8 loses nothing, since each of the 256 bytes has a character of its
 * own. The way back can fail: a valid character without a byte becomes one replacement, while
 * malformed input gives one for each bad byte.
 */
#include "platform/textcodec.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(TextCodec, KnownCharacters)
{
    struct Case
    {
        // A std::string and not a plain pointer, so that the row with a zero byte inside keeps its
        // full length.
        std::string cp1252;
        std::string utf8;
    } const cases[] = {
        {"abc", "abc"},
        {"\x80", "\xE2\x82\xAC"}, // euro sign
        {"\x8A", "\xC5\xA0"},     // S caron
        {"\x99", "\xE2\x84\xA2"}, // trade mark
        {"\x9F", "\xC5\xB8"},     // Y diaeresis
        {"\xA0", "\xC2\xA0"},     // no-break space
        {"\xE4\xF6\xFC\xDF", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"},
        {"\xFF", "\xC3\xBF"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
    }
}

TEST(TextCodec, EveryByteSurvivesARoundTripIncludingUndefinedOnes)
{
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<char>(b));
    }
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8Length(utf8), 256u);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
    // Windows-1252 assigns no character to these five bytes. They become the control character of
    // the same number, so 0x81 turns into C2 81 and can be turned back.
    for (char undefined : {'\x81', '\x8D', '\x8F', '\x90', '\x9D'}) {
        const auto b = static_cast<unsigned char>(undefined);
        const std::string expected = {static_cast<char>(0xC2), static_cast<char>(b)};
        EXPECT_EQ(Cp1252ToUtf8(std::string(1, undefined)), expected);
    }
}

TEST(TextCodec, UnmappableAndMalformedInputBecomesTheReplacement)
{
    struct Case
    {
        std::string utf8;
        std::string expected;
    } const cases[] = {
        {"\xE4\xB8\xAD", "?"},        // CJK character
        {"\xF0\x9F\x98\x80x", "?x"},  // emoji
        {"\xC2\x80", "?"},            // C1 control 0x80 has no byte (the euro sign has it)
        {"\xC3", "?"},                // truncated
        {"\xC3(", "?("},              // bad continuation
        {"\xC0\xAF", "??"},           // overlong
        {"\xED\xA0\x80", "???"},      // surrogate
        {"\xF4\x90\x80\x80", "????"}, // beyond U+10FFFF
        {"\xFF", "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The three-byte CJK character gives one "?", the three bytes of the surrogate give three.
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected);
    }
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD", '_'), "_");
}

TEST(TextCodec, LengthCountsCharacters)
{
    EXPECT_EQ(Utf8Length(""), 0u);
    EXPECT_EQ(Utf8Length("abc"), 3u);
    // Two, three and four bytes, nine in all, count as three characters.
    EXPECT_EQ(Utf8Length("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
    EXPECT_EQ(Utf8Length("\xE2\x82"), 2u); // each stray byte counts once
}

} // namespace
} // namespace lumo
