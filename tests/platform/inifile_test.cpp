// The settings file's form: what the program writes reads back as it was written, hand-edited
// files read as QSettings reads them, and any bytes at all read as some values that write and
// read back alike. (The tests of the Qt layer hold the form against QSettings itself.)
#include "platform/inifile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace lumo::testing {
namespace {

std::string Describe(IniValue::Kind kind, std::string_view text)
{
    switch (kind) {
    case IniValue::Kind::Text:
        return "text \"" + std::string(text) + "\"";
    case IniValue::Kind::Bytes:
        return "bytes " + std::string(text);
    case IniValue::Kind::Other:
        return "other " + std::string(text);
    case IniValue::Kind::List:
        break;
    }
    return "list in a list";
}

std::string Describe(const IniValue& value)
{
    if (value.kind() != IniValue::Kind::List)
        return Describe(value.kind(), value.text());
    std::string out = "list";
    IniListItems items(value);
    IniListItem item;
    while (items.Next(item))
        out += " [" + Describe(item.kind, item.text) + "]";
    return out;
}

std::string Describe(const IniValues& values)
{
    std::string out;
    for (const auto& [key, value] : values.Listed())
        out += key + " = " + Describe(*value) + "\n";
    return out;
}

IniValue Bytes(std::string_view bytes)
{
    return IniValue::OfBytes(bytes);
}

TEST(IniFile, ValuesAndKeysOfEveryKindReadBackAsWritten)
{
    std::string every;
    for (int c = 0; c < 256; ++c)
        every += static_cast<char>(c);
    const std::vector<std::string> texts = {
        "",
        "plain",
        "  leading and trailing  ",
        "\t",
        "a=b;c,d#e",
        "\"quoted\" and \\back\\slashes\\",
        std::string("nul\0"
                    "12 and after",
                    16),
        std::string("\x01"
                    "1f \x7f \x1b[0m",
                    10),
        "line\nbreak\r\nand\vmore\f\a\b",
        "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80 \xEF\xBF\xBF \xEE\x80\x80",
        "@ByteArray(not bytes)",
        "@@two",
        "@",
        "@Invalid()",
        "a, b, c",
        // QSettings writes it as it is, and reading drops a byte order mark that begins a value.
        "\xEF\xBB\xBF begins with a byte order mark",
    };
    const std::vector<std::string> names = {
        "a",      "Name With Spaces", "per%cent", "\xC3\x84nderung", "x=y;z",    "[section]",
        "\"q\"",  "\xF0\x9F\x98\x80", "general",  "General",         "%general", "@at",
        " edge ",
    };
    IniValues values;
    for (std::size_t i = 0; i < texts.size(); ++i)
        values.Set("Texts/" + std::to_string(i), IniValue::OfText(texts[i]));
    for (const std::string& name : names) {
        values.Set(name, IniValue::OfText(name));
        values.Set("Nested/" + name + "/" + name, Bytes(name));
    }
    values.Set("Bytes/every", Bytes(every));
    values.Set("Bytes/empty", Bytes(""));
    values.Set("Bytes/digits after an escape", Bytes(std::string("\x00"
                                                                 "12\xff"
                                                                 "ab",
                                                                 6)));

    const std::string file = FormatIniFile(values);
    const IniValues read = ParseIniFile(file);
    EXPECT_EQ(Describe(read), Describe(values)) << file;
    EXPECT_EQ(FormatIniFile(read), file);
}

// Files as people write them by hand, and as other tools leave them, read as QSettings reads
// them.
TEST(IniFile, HandEditedFilesReadAsQSettingsReadsThem)
{
    struct Case
    {
        const char* what;
        std::string file;
        std::string values; // Describe of what is read
    };
    const Case cases[] = {
        {"comments and blank lines", "; a comment\n\n[S]\n  ; indented comment\nk = v  \n\n",
         "S/k = text \"v\"\n"},
        {"a ';' outside quotes ends the value", "[S]\nk=a;b\nq=\"a;b\"\n",
         "S/k = text \"a\"\nS/q = text \"a;b\"\n"},
        {"quotes keep blanks and run over lines", "[S]\nk= \" x \" \nm=\"a\nb\"\n",
         "S/k = text \" x \"\nS/m = text \"a\nb\"\n"},
        {"a '\\' at the line's end continues it", "[S]\nk=one\\\n  two\n",
         "S/k = text \"one  two\"\n"},
        {"escapes", "[S]\nk=\\x41\\101\\t\\q\\\\\\\"\n", "S/k = text \"AA\t\\\"\"\n"},
        {"unquoted commas make a list", "[S]\nk=a , b,\"c, d\"\n",
         "S/k = list [text \"a\"] [text \"b\"] [text \"c, d\"]\n"},
        {"a list holding a value of another kind", "[S]\nk=@ByteArray(x), y\n",
         "S/k = list [bytes x] [text \"y\"]\n"},
        {"kinds the program never writes", "[S]\nr=@Rect(1 2 3 4)\ni=@Invalid()\nb=@Rect(1 2)\n",
         "S/b = text \"@Rect(1 2)\"\nS/i = other @Invalid()\nS/r = other @Rect(1 2 3 4)\n"},
        {"the top section and a section named General", "top=1\n[General]\nk=2\n[%General]\nk=3\n",
         "General/k = text \"3\"\nk = text \"2\"\ntop = text \"1\"\n"},
        {"a section named twice: the later value", "[S]\nk=1\n[T]\nk=2\n[S]\nk=3\nl=4\n",
         "S/k = text \"3\"\nS/l = text \"4\"\nT/k = text \"2\"\n"},
        {"nested sections and escaped keys", "[A\\B]\nC\\d=1\n[A]\nB\\C\\e%20f%U00E4=2\n",
         "A/B/C/d = text \"1\"\nA/B/C/e f\xC3\xA4 = text \"2\"\n"},
        {"Windows line ends and a byte order mark", "\xEF\xBB\xBFtop=1\r\n[S]\r\nk=v\r\n",
         "S/k = text \"v\"\ntop = text \"1\"\n"},
        {"lines without '=' and a section never closed", "junk\n[S\nk=v\n=empty key\n",
         "S/ = text \"empty key\"\nS/k = text \"v\"\n"},
        {"UTF-8 cut short", "[S]\nk=a\xC3\nm=\xFF\n",
         "S/k = text \"a\"\nS/m = text \"\xEF\xBF\xBD\"\n"},
        // The text after a quote, an escape or a comma goes on with a sequence cut short; where
        // it does not complete it, only its first byte goes with the U+FFFD.
        {"UTF-8 cut short by a quote, an escape or a comma",
         "c=\xF0\"\x9Fz\"\ne=\xE2\\t\x82z\nf=\xE2,\x82z\ng=\xF0\"\x9F\xC3\xA4\"\n"
         "h=\xC0\\t\x80z\ni=\xE2\\t\x82\xACz\nj=caf\xE9, \xB0x\n",
         "c = text \"\xEF\xBF\xBDz\"\ne = text \"\t\xEF\xBF\xBDz\"\n"
         "f = list [text \"\"] [text \"\xEF\xBF\xBDz\"]\ng = text \"\xEF\xBF\xBD\xC3\xA4\"\n"
         "h = text \"\xEF\xBF\xBD\t\xEF\xBF\xBDz\"\ni = text \"\t\xE2\x82\xACz\"\n"
         "j = list [text \"caf\"] [text \"\xEF\xBF\xBDx\"]\n"},
        {"a NUL ends the digits of a key's escape",
         std::string("%7\0B=1\n%\0"
                     "7B=2\n[s%U4\0zz]\nk=3\n",
                     28),
         std::string("\x07"
                     "B = text \"1\"\n%\0"
                     "7B = text \"2\"\ns\x04/k = text \"3\"\n",
                     46)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ParseIniFile(c.file)), c.values) << c.what;
}

// Whatever a file holds, what the program reads from it it writes in a form that reads back
// as the same values (for every key that can come back at all).
TEST(IniFile, AnyBytesReadAsValuesThatWriteAndReadBackAlike)
{
    const std::vector<std::string> pieces = {
        "[",
        "]",
        "=",
        "\n",
        "\r",
        ";",
        " ",
        "\t",
        "\"",
        "\\",
        ",",
        "a",
        "K",
        "%",
        "%U",
        "%4",
        "0",
        "x",
        "\\x",
        "\\0",
        "@ByteArray(",
        "@String(",
        "@Variant(",
        ")",
        "@@",
        "general",
        "%general",
        "@Invalid()",
        "@Rect(1 2 3 4)",
        "\xC3\xA4",
        "\xFF",
        "\xC3",
        "\xEF\xBB\xBF",
        std::string(1, '\0'),
        "/",
        "\\\n",
    };
    std::mt19937 random(20240611);
    for (int round = 0; round < 3000; ++round) {
        std::string file;
        const std::size_t count = random() % 60;
        for (std::size_t i = 0; i < count; ++i)
            file += pieces[random() % pieces.size()];
        IniValues read = ParseIniFile(file);
        read.EraseIf([](std::string_view key) { return !IsStableIniKey(key); });
        const std::string written = FormatIniFile(read);
        ASSERT_EQ(Describe(ParseIniFile(written)), Describe(read)) << "from: " << file;
    }
}

// A section's name can be half of the file, named once above its keys; the writer orders and
// groups the lines without going over the name again for each, so writing such a file takes
// about the time of writing one of plain keys of the same size (it took the square of the size).
TEST(IniFile, WritingALongSectionTakesTheTimeOfPlainKeys)
{
    constexpr std::size_t kSize = 512u << 10;
    const auto keysBelow = [](const std::string& section) {
        std::string file = "[" + section + "]\n";
        char line[32];
        for (unsigned i = 0; file.size() < kSize; ++i) {
            std::snprintf(line, sizeof line, "k%08u=1\n", i);
            file += line;
        }
        return file;
    };
    // The least of a few writes, so that a busy machine does not count.
    const auto writeTime = [](const std::string& file) {
        const IniValues values = ParseIniFile(file);
        auto least = std::chrono::steady_clock::duration::max();
        for (int i = 0; i < 3; ++i) {
            const auto start = std::chrono::steady_clock::now();
            const std::string written = FormatIniFile(values);
            least = std::min(least, std::chrono::steady_clock::now() - start);
            EXPECT_FALSE(written.empty());
        }
        return std::chrono::duration<double>(least).count();
    };
    const double longSection = writeTime(keysBelow(std::string(kSize / 2, 'L')));
    const double plain = writeTime(keysBelow("a"));
    EXPECT_LT(longSection, 4 * plain) << longSection << " s against " << plain << " s";
}

// The written form goes to its sink in pieces as it is made, never whole: the pieces make the
// same text, each far smaller than the file. A form too large is refused before any of it is
// made where its values alone pass the size, and otherwise once it would pass it, the sink
// having taken no more than the size.
TEST(IniFile, AWriteComesInPiecesAsItIsMade)
{
    class Pieces final : public IniFileSink
    {
    public:
        void Put(std::string_view piece) override
        {
            text += piece;
            largest = std::max(largest, piece.size());
            ++count;
        }
        std::string text;
        std::size_t largest = 0;
        std::size_t count = 0;
    };
    constexpr std::size_t kLimit = 1u << 20;
    constexpr std::size_t kRecord = 82;
    // Stored logins, a section and a record of bytes each: 1.4 MB written.
    IniValues logins;
    std::mt19937 random(7);
    for (unsigned device = 0; device < 5000; ++device) {
        std::string record(kRecord, '\0');
        for (char& byte : record)
            byte = static_cast<char>(random());
        logins.Set("Devices/10_0_" + std::to_string(device / 256) + "_" +
                       std::to_string(device % 256) + "/PsyclhsqzeidibJld7",
                   Bytes(record));
    }
    // Control characters are written as escapes of three bytes: the file is three times the
    // size of its values.
    IniValues escaped;
    for (unsigned key = 0; key < 1000; ++key)
        escaped.Set("a/k" + std::to_string(key), IniValue::OfText(std::string(1000, '\x01')));
    IniValues longValues;
    for (unsigned key = 0; key < 3; ++key)
        longValues.Set("b/k" + std::to_string(key), IniValue::OfText(std::string(kLimit / 2, 'v')));
    struct Case
    {
        const char* what;
        const IniValues& values;
        std::size_t limit;
        bool written;
        std::size_t mostPut;      // of a form too large
        const char* section = ""; // named as too large
    };
    const Case cases[] = {
        {"stored logins", logins, SIZE_MAX, true, 0},
        {"escapes found too large midway", escaped, 2 * kLimit, false, 2 * kLimit, "a"},
        {"values that pass the size themselves", longValues, kLimit, false, 0, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pieces pieces;
        FileSaveFailure failure;
        EXPECT_EQ(FormatIniFile(c.values, c.limit, pieces, &failure), c.written);
        if (c.written) {
            const std::string whole = FormatIniFile(c.values);
            EXPECT_EQ(pieces.text, whole);
            EXPECT_GT(pieces.count, 1u);
            EXPECT_LT(pieces.largest, whole.size() / 8) << "a piece of " << pieces.largest;
            continue;
        }
        EXPECT_LE(pieces.text.size(), c.mostPut);
        EXPECT_EQ(pieces.text.empty(), c.mostPut == 0) << "refused before any of it is made";
        EXPECT_EQ(FormatIniFile(c.values, c.limit), std::nullopt);
        EXPECT_GT(FormatIniFile(c.values).size(), c.limit);
        EXPECT_EQ(failure.tooLargeSection, c.section);
    }
}

// A written form too large for the size the program reads names the section whose lines, as
// written, take the most of it, as the file names it; where the file would pass the size even
// without that section's lines, it names none: the file holds too many keys.
TEST(IniFile, AWriteTooLargeNamesTheSectionThatMakesItSo)
{
    constexpr std::size_t kLimit = 1u << 20;
    const auto lines = [](const char* format, unsigned count) {
        std::string out;
        char line[64];
        for (unsigned i = 0; i < count; ++i)
            out.append(line, static_cast<std::size_t>(std::snprintf(line, sizeof line, format, i)));
        return out;
    };
    struct Case
    {
        const char* what;
        std::string file;
        std::string section; // empty: too many keys
    };
    const Case cases[] = {
        {"a long value beside many short keys",
         "[Login]\n" + lines("k%05u=x\n", 40000) + "[S]\nv=" + std::string(kLimit * 3 / 4, 'v') +
             "\n",
         "S"},
        {"a long section name above its keys, as a header names it",
         "[a\\" + std::string(kLimit / 64, 'L') + "]\n" + lines("k%03u=x\n", 100) +
             "[b]\nk=" + std::string(kLimit / 4, 'x') + "\n",
         "a\\" + std::string(kLimit / 64, 'L')},
        {"many small sections",
         "[Windows]\nEditGrid\\Configuration\\Columns=1,2,3,4,5,6,7,8\n" +
             lines("EditGrid\\Configuration\\Width%u=100\n", 20) + lines("[s%06u]\nk=1\n", 80000),
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const IniValues values = ParseIniFile(c.file);
        ASSERT_GT(FormatIniFile(values).size(), kLimit);
        FileSaveFailure failure;
        EXPECT_EQ(FormatIniFile(values, kLimit, &failure), std::nullopt);
        EXPECT_EQ(failure.tooLargeSection, c.section);
        EXPECT_EQ(failure.tooManyKeys, c.section.empty());
    }
}

} // namespace
} // namespace lumo::testing
