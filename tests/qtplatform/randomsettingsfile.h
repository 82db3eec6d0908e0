#pragma once
// Settings files as people and other tools may leave them, made at random from a seed: sections
// and keys in several spellings and with escapes, values with quotes (over lines too), commas,
// C escapes, text beyond ASCII and broken UTF-8, lines continued with '\', comments, a byte
// order mark, the "@" forms of QSettings (@ByteArray, @String, @Rect, @Size, @Point, @Invalid,
// @Variant, @DateTime), lines that are no key at all, and line ends of every kind; now and then
// with names from a few, in several spellings of their case.
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace lumo::test {

class RandomSettingsFile
{
public:
    explicit RandomSettingsFile(std::uint64_t seed) : random_(seed) {}

    std::string Next()
    {
        // Now and then a file of headers and keys alone of few names, each in several spellings
        // of its case: sections named in headers and on key lines of their twins' headers, below
        // and beside each other.
        twins_ = Chance(2);
        std::string file = Chance(10) ? "\xEF\xBB\xBF" : "";
        const int lines = Between(0, 24);
        for (int i = 0; i < lines; ++i)
            file += Line() + LineEnd();
        if (Chance(4))
            file += Line(); // the last line without its end
        return file;
    }

private:
    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    // True about once in n times.
    bool Chance(int n) { return Between(1, n) == 1; }
    template <std::size_t N> std::string Pick(const std::string_view (&choices)[N])
    {
        return std::string(choices[static_cast<std::size_t>(Between(0, N - 1))]);
    }

    std::string LineEnd()
    {
        static constexpr std::string_view kEnds[] = {"\n", "\n", "\n", "\n", "\r\n", "\r", "\n\r"};
        return Pick(kEnds);
    }

    std::string Blanks()
    {
        static constexpr std::string_view kBlanks[] = {"", "", "", " ", "  ", "\t", " \t "};
        return Pick(kBlanks);
    }

    // One part of a section's or a key's name, as the file spells it.
    std::string Part()
    {
        static constexpr std::string_view kTwins[] = {"devices", "Devices", "a", "A"};
        if (twins_)
            return Pick(kTwins);
        static constexpr std::string_view kParts[] = {
            "a",
            "A",
            "Key",
            "key",
            "KEY",
            "Devices",
            "devices",
            "DEVICES",
            "1_2_3_4",
            "General",
            "general",
            "%General",
            "%general",
            "x y",
            "%20",
            "%25",
            "%U00E4",
            "%U20AC",
            "%2F",
            "%5C",
            "%2f",
            "%zz",
            "%",
            "%U12",
            // A NUL in an escape's digits.
            std::string_view("%7\0B", 4),
            std::string_view("%U00\0"
                             "41",
                             7),
            std::string_view("%\0"
                             "41",
                             4),
            "\xC3\xA4",
            "\xE2\x82\xAC",
            "\xF0\x9F\x98\x80",
            "@",
            "@@",
            "#",
            ".",
            "-",
            "_",
            "\xFF",
            "\xC3",
            "+",
            "MiXeD",
            "mixed",
            "=",
            "\"q\"",
            "[x]",
        };
        std::string part = Pick(kParts);
        if (Chance(3))
            part += Pick(kParts);
        return part;
    }

    // Parts joined by '\' (or '/'), now and then with an empty part or blanks around; of twins,
    // more of them, so that paths part from each other past many parts, in one spelling or in
    // another.
    std::string Path()
    {
        std::string path = Part();
        const int more = twins_ ? Between(0, 6) : Chance(2) ? 0 : Between(1, 2);
        for (int i = 0; i < more; ++i)
            path += (Chance(6) ? "/" : "\\") + (Chance(12) ? std::string() : Part());
        if (Chance(15))
            path = "\\" + path;
        if (Chance(15))
            path += "\\";
        return Blanks() + path + Blanks();
    }

    // A piece of a value as it stands in the file.
    std::string Piece()
    {
        static constexpr std::string_view kPieces[] = {
            "x",
            "hello world",
            "42",
            "-7",
            "C:\\\\Program Files\\\\LUMO",
            "  padded  ",
            "\"a, b; c = d\"",
            "\"quoted\nover lines\"",
            "\"open quote",
            "\"\"",
            "a, b,c ,  d",
            ",",
            "a,",
            ",,",
            "\\n",
            "\\t",
            "\\r",
            "\\x41",
            "\\x4142",
            "\\x",
            "\\101",
            "\\0",
            "\\01",
            "\\\\",
            "\\\"",
            "\\q",
            "\\xd800",
            "\\xfeff",
            "\\x1F600",
            "\xC3\xA4",
            "\xE2\x82\xAC",
            "\xF0\x9F\x98\x80",
            "\xFF",
            "\xC3",
            "\xE2\x82",
            // Bytes that go on with a sequence that a quote, an escape or a comma cut short.
            "\x9Fz",
            "\x82",
            "\x80\x80",
            "\xA4\xC3\xA4",
            "\xEF\xBB\xBF",
            "one\\\n two",
            "one\\\r\n two",
            "a;comment",
            "a=b",
            "@ByteArray(bytes)",
            "@ByteArray(\\0\\x1\\xff\\xab1)",
            "@ByteArray(\xC3\xA4\xE2\x82\xAC)",
            "@ByteArray()",
            "@ByteArray(",
            "@String(a\\0b)",
            "@String(text)",
            "@Rect(1 2 3 4)",
            "@Rect(1 2)",
            "@Size(1 2)",
            "@Point(3 4)",
            "@Point(3)",
            "@Invalid()",
            "@@x",
            "@",
            "@x",
            "@ByteArray(x), y, @Rect(1 2 3 4)",
            "@@a, b",
        };
        return Pick(kPieces);
    }

    std::string Value()
    {
        // Kinds whose data QSettings reads as a QDataStream: only as a whole value or item,
        // since data that other pieces make up can read as anything at all.
        static constexpr std::string_view kStreamed[] = {"@Variant(\\0\\0\\0\\0\\0)", "@DateTime()",
                                                         "a, @DateTime()"};
        if (Chance(15))
            return Blanks() + Pick(kStreamed) + Blanks();
        std::string value = Blanks();
        const int pieces = Between(0, 4);
        for (int i = 0; i < pieces; ++i)
            value += Piece() + (Chance(4) ? Blanks() : "");
        return value;
    }

    std::string Line()
    {
        if (twins_) // headers and keys alone, with plain values
            return Chance(3) ? "[" + Path() + "]" : Path() + "=" + std::to_string(Between(0, 9));
        switch (Between(0, 13)) {
        case 0:
        case 1: {
            const std::string name = Path();
            if (Chance(10))
                return "[" + name; // never closed
            return Blanks() + "[" + name + "]" + (Chance(10) ? " junk" : "");
        }
        case 2:
            return Blanks() + ";" + Value();
        case 3:
            return Blanks();
        case 4:
            return Chance(2) ? "junk without an equals sign" : Part();
        case 5:
            return "=" + Value();
        default:
            return Path() + "=" + Value();
        }
    }

    std::mt19937_64 random_;
    bool twins_ = false;
};

} // namespace lumo::test
