// UTF-8 one code point at a time: every malformed form is refused byte by byte.
#include <string>

#include <gtest/gtest.h>

#include "platform/utf8.h"

namespace lumo {
namespace {

// The code points read from a text, malformed bytes as U+FFFD.
std::u32string Decode(std::string_view text)
{
    std::u32string out;
    // The loop has no step of its own: NextUtf8CodePoint moves pos on, by a single byte when it
    // refuses, and the loop ends only because of that.
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t codePoint = 0;
        out += NextUtf8CodePoint(text, pos, codePoint) ? codePoint : U'\uFFFD';
    }
    return out;
}

TEST(Utf8, DecodesWellFormedAndRefusesMalformedSequences)
{
    struct Case
    {
        const char* title;
        std::string text;
        std::u32string expected;
    };
    // A refused sequence yields one U+FFFD per byte, and reading resumes right after the refused
    // byte. So in "\xC3(" the bracket survives.
    const Case cases[] = {
        {"ascii and every length", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         U"a\u00E9\u20AC\U0001F600"},
        {"overlong slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"overlong three bytes", "\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"cut at the end", "x\xE2\x82", U"x\uFFFD\uFFFD"},
        {"bad continuation", "\xC3(", U"\uFFFD("},
        {"stray continuation and lead", "\x80\xFF", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(Decode(c.text), c.expected);
    }
}

TEST(Utf8, EncodingDecodesBackForEveryLength)
{
    // The smallest and largest code point of each encoded length: U+007F takes one byte and U+0080
    // two, U+07FF two and U+0800 three, U+FFFF three and U+10000 four.
    for (char32_t codePoint :
         {U'\0', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uFFFF', U'\U00010000', U'\U0010FFFF'}) {
        // Starts empty for each code point, because encoding appends.
        std::string text;
        AppendUtf8CodePoint(text, codePoint);
        EXPECT_EQ(Decode(text), std::u32string(1, codePoint));
    }
}

} // namespace
} // namespace lumo
