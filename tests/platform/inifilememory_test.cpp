// Reading a settings file takes room in proportion to the file, whatever its bytes: files made
// to cost the most per byte (a list of a million commas, keys nested a part every two bytes, a
// long section above many keys, ...) read with no more than a stated multiple of their size
// on the heap, read right; and a write never builds much more than its limit.
//
// The heap is counted through the sanitizers' allocator (the suite runs under the address and
// the thread sanitizer); a build without one has nothing to count with and skips.
#include "platform/inifile.h"
#include "platform/iniprofile.h"
#include "support/heapgrowth.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace lumo::testing {
namespace {

// The most a file may cost on the heap while it is read (parsed, and made a profile whose
// index is built), per byte of the file. The files here take 1 to 25 bytes a byte, and
// QSettings itself takes 30 for a list of commas. Reading used to take 200 bytes a byte for
// commas, and the square of the file for nested keys.
constexpr double kMaxHeapPerFileByte = 64;
// A key or a section of many parts (nested, or empty) is one string, and sections of many parts
// that share them, in one spelling or several, are a few: QSettings takes 5 bytes a byte for
// one, and reading them takes no more than three times that (a node each took 20 to 45).
constexpr double kMaxHeapPerFileByteOfManyParts = 15;
constexpr std::size_t kFileSize = 1u << 20;

// Lines of format with the numbers 0, 1, ... up to size.
std::string Numbered(const std::string& format, std::size_t size = kFileSize)
{
    std::string out;
    std::string line(format.size() + 16, '\0');
    for (unsigned i = 0; out.size() < size; ++i)
        out.append(line.data(), static_cast<std::size_t>(
                                    std::snprintf(line.data(), line.size(), format.c_str(), i)));
    return out;
}

// The files below are read only where the heap is counted.
#ifdef LUMO_HEAP_COUNTED
using test::PeakGrowth;

std::string Repeat(std::string_view piece, std::size_t size = kFileSize)
{
    std::string out;
    out.reserve(size);
    while (out.size() + piece.size() <= size)
        out += piece;
    return out;
}

// A name of small letters in the spelling of their case numbered i: a bit a letter, set for a
// capital.
std::string Spelling(std::string name, unsigned i)
{
    for (std::size_t letter = 0; letter < name.size(); ++letter) {
        if ((i >> letter & 1) != 0)
            name[letter] = static_cast<char>(name[letter] - 'a' + 'A');
    }
    return name;
}

// Sections of one name in every spelling of its letters' case.
constexpr unsigned kSpellings = 1u << 14;
std::string Spellings()
{
    std::string out;
    for (unsigned i = 0; i < kSpellings; ++i)
        out += "[" + Spelling("devicesdevices", i) + "\\x]\nk=" + std::to_string(i) + "\n";
    return out;
}

// A key of one name in every spelling but the first (all small letters), one a line.
std::string KeySpellings()
{
    std::string out;
    for (unsigned i = 1; i < kSpellings; ++i)
        out += Spelling("devicesdevices", i) + "=" + std::to_string(i) + "\n";
    return out;
}

std::string Capitals(std::string text)
{
    for (char& c : text)
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    return text;
}

// Sections "[b]", "[b\b]", "[b\b\b]", ... of up to kGrowingDepth parts, and again from one
// part, up to size.
constexpr std::size_t kGrowingDepth = 500;
std::string Growing(std::size_t size = kFileSize)
{
    std::string out;
    for (std::string start = "b";;
         start = start.size() < 2 * kGrowingDepth - 1 ? start + "\\b" : "b") {
        const std::string section = "[" + start + "]\nk=1\n";
        if (out.size() + section.size() > size)
            return out;
        out += section;
    }
}

std::size_t ListItems(const IniValue* value)
{
    std::size_t count = 0;
    IniListItems items(*value);
    IniListItem item;
    while (items.Next(item))
        ++count;
    return count;
}
#endif

TEST(IniFileMemory, AnyFileReadsInRoomInProportionToItsSize)
{
#ifndef LUMO_HEAP_COUNTED
    GTEST_SKIP() << "the heap is counted through a sanitizer's allocator; this build has none";
#else
    const std::size_t half = kFileSize / 2;
    const std::string longName(half, 'L');
    const std::string nested = Repeat("b\\", half);
    const std::string sharedStart(2000, 'p');
    const std::string quarter = Repeat("b\\", half / 2);
    // The same path without its last '\\'.
    const auto path = [](const std::string& section) {
        return section.substr(0, section.size() - 1);
    };
    struct Case
    {
        const char* what;
        std::string file;
        std::size_t values; // how many the file holds
        std::function<void(const IniValues&, const IniProfile&)> check;
        double most = kMaxHeapPerFileByte; // bytes of the heap a byte of the file
    };
    const Case cases[] = {
        {"a list of commas", "[a]\nk=" + Repeat(","), 1,
         [](const IniValues& values, const IniProfile& profile) {
             EXPECT_EQ(ListItems(values.Find("a/k")), kFileSize + 1);
             EXPECT_EQ(profile.GetString("A", "K", "?").size(), 2 * kFileSize);
         }},
        {"a key nested a part every two bytes", "[a]\n" + nested + "k=1\n", 1,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("a\\" + nested, "k", 0), 1);
         },
         kMaxHeapPerFileByteOfManyParts},
        {"a key of empty parts", "[a]\n" + Repeat("\\") + "k=1\n", 1,
         [](const IniValues& values, const IniProfile&) {
             EXPECT_NE(values.Find("a/" + Repeat("/") + "k"), nullptr);
         },
         kMaxHeapPerFileByteOfManyParts},
        {"a section nested a part every two bytes", "[" + nested + "c]\nk=1\n", 1,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt(nested + "c", "k", 0), 1);
             EXPECT_EQ(profile.GetInt("B\\" + nested + "C", "K", 0), 0) << "one part more";
             EXPECT_EQ(profile.SubSections("B\\b"), std::vector<std::string>{"b"});
         },
         kMaxHeapPerFileByteOfManyParts},
        // A section nested a part every two bytes that others share.
        {"two sections nested a part every two bytes that part at their last",
         "[" + nested + "x]\nk=1\n[" + nested + "y]\nk=2\n", 2,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt(nested + "x", "k", 0), 1);
             EXPECT_EQ(profile.GetInt(Capitals(nested) + "Y", "K", 0), 2);
             EXPECT_EQ(profile.SubSections(path(nested)), (std::vector<std::string>{"x", "y"}));
             EXPECT_EQ(profile.SubSections(path(quarter)), std::vector<std::string>{"b"});
         },
         kMaxHeapPerFileByteOfManyParts},
        {"a section nested a part every two bytes in two spellings",
         "[" + nested + "c]\nk=1\n[" + Capitals(nested) + "c]\nk=2\n", 2,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt(nested + "c", "k", 0), 2) << "the first spelling";
             EXPECT_EQ(profile.SubSections(path(quarter)), std::vector<std::string>{"B"});
         },
         kMaxHeapPerFileByteOfManyParts},
        {"two spellings of a nested section that differ in one part halfway",
         "[" + quarter + "C\\" + quarter + "c]\nk=1\n[" + quarter + "c\\" + quarter + "c]\nk=2\n",
         2,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt(quarter + "c\\" + quarter + "C", "K", 0), 1);
             EXPECT_EQ(profile.SubSections(quarter + "c"), std::vector<std::string>{"b"});
             EXPECT_EQ(profile.SubSections(path(quarter)), std::vector<std::string>{"C"});
         },
         kMaxHeapPerFileByteOfManyParts},
        {"a nested key and a nested section below it that spell a key alike",
         "[a\\" + quarter + "x]\n" + quarter + "k=1\n[a\\" + quarter + "x\\" +
             path(Capitals(quarter)) + "]\nk=2\n",
         2,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("a\\" + quarter + "x\\" + path(quarter), "k", 0), 2)
                 << "the first spelling";
         },
         kMaxHeapPerFileByteOfManyParts},
        {"a name in every spelling below a nested section, and a nested key that spells it",
         "[x]\n" + Repeat("A\\", half / 2) + Capitals("devicesdevices") + "=0\n[x\\" +
             path(Repeat("a\\", half / 2)) + "]\n" + KeySpellings(),
         kSpellings,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("X\\" + path(Repeat("a\\", half / 2)), "devicesdevices", -1),
                       0)
                 << "the first spelling";
         },
         kMaxHeapPerFileByteOfManyParts},
        {"sections of growing depth that share their starts", Growing(), kGrowingDepth,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("B\\b", "k", 0), 1);
             EXPECT_EQ(profile.SubSections("b\\B"), std::vector<std::string>{"b"});
         },
         kMaxHeapPerFileByteOfManyParts},
        {"many short keys", "[a]\n" + Numbered("k%06u=v\n"), (kFileSize - 4) / 10 + 1,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetString("a", "k012345", "?"), "v");
         }},
        {"many sections", Numbered("[s%06u]\nk=1\n"), kFileSize / 14 + 1,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("S012345", "k", 0), 1);
             EXPECT_EQ(profile.SubSections("").size(), kFileSize / 14 + 1);
         }},
        {"a long section above many keys", "[" + longName + "]\n" + Numbered("k%06u=x\n", half),
         half / 10 + 1,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetString(longName, "k000007", "?"), "x");
         }},
        {"a long section above keys of parts of their own",
         "[" + longName + "]\n" + Numbered("x%06u\\k=1\n", half), half / 12 + 1,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt(longName + "\\x000007", "k", 0), 1);
         }},
        {"long keys that start alike", Numbered(sharedStart + "%06u=1\n"),
         kFileSize / (sharedStart.size() + 9) + 1,
         [&](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("", sharedStart + "000003", 0), 1);
         }},
        {"a section in every spelling", Spellings(), kSpellings,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("devicesdevices\\x", "k", -1), kSpellings - 1)
                 << "the first spelling in QSettings' order";
         }},
        {"escapes", "k=" + Repeat("\\\\\\x41\\101\\t"), 1,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetString("", "k", ""), Repeat("\\AA\t", kFileSize / 12 * 4));
         }},
        {"quotes over many lines", "k=\"" + Repeat("line\n") + "\"", 1,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetString("", "k", ""), Repeat("line\n"));
         }},
        {"bytes beyond ASCII", "k=@ByteArray(" + Repeat("\xC3\xA4") + ")", 1,
         [](const IniValues&, const IniProfile& profile) {
             std::vector<std::uint8_t> bytes;
             EXPECT_TRUE(profile.GetBinary("", "k", bytes));
             EXPECT_EQ(bytes.size(), kFileSize / 2);
         }},
        {"a list of byte arrays", "k=" + Repeat("@ByteArray(\\xff),"), 1,
         [](const IniValues& values, const IniProfile&) {
             EXPECT_EQ(ListItems(values.Find("k")), kFileSize / 17 + 1);
         }},
        {"broken UTF-8", "k=" + Repeat("\xFF"), 1,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetString("", "k", ""), Repeat("\xEF\xBF\xBD", 3 * kFileSize));
         }},
        {"comments", Repeat(";") + "\n" + Repeat("; a comment\n") + "k=1\n", 1,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetInt("", "k", 0), 1);
         }},
        {"lines continued", "k=" + Repeat("x\\\n"), 1,
         [](const IniValues&, const IniProfile& profile) {
             EXPECT_EQ(profile.GetString("", "k", ""), std::string(kFileSize / 3, 'x'));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double size = static_cast<double>(c.file.size());
        IniValues values;
        const std::size_t parsed = PeakGrowth([&] { values = ParseIniFile(c.file); });
        EXPECT_LE(static_cast<double>(parsed), c.most * size)
            << "parsed: " << static_cast<double>(parsed) / size << " bytes a byte";
        EXPECT_EQ(values.Size(), c.values);
        std::optional<IniProfile> profile;
        const std::size_t held = PeakGrowth([&] {
            profile.emplace(c.file);
            profile->HasValue("a", "k");
        });
        EXPECT_LE(static_cast<double>(held), c.most * size)
            << "in a profile: " << static_cast<double>(held) / size << " bytes a byte";
        std::printf("%-50s %5.1f bytes a byte parsed, %5.1f in a profile\n", c.what,
                    static_cast<double>(parsed) / size, static_cast<double>(held) / size);
        c.check(values, *profile);
    }
#endif
}

// The written form names a section's parts below its first on every key's line, so a long
// section above many keys, read in room in proportion to the file, would be written as a file
// of the square of its size: a write that would pass its limit is refused before it is built.
TEST(IniFileMemory, AWriteThatWouldPassItsLimitIsRefusedBeforeItIsBuilt)
{
    constexpr std::size_t kLimit = 8u << 20;
    const std::size_t half = kFileSize / 2;
    const std::string squared =
        "[a\\" + std::string(half, 'L') + "]\n" + Numbered("k%06u=x\n", half);
    const IniProfile profile(squared);
    IniProfile::Snapshot snapshot;
    const auto take = [&] { snapshot = profile.Take(kLimit); };
#ifdef LUMO_HEAP_COUNTED
    const std::size_t peak = PeakGrowth(take);
    // The key lines counted up to the limit, and their list.
    EXPECT_LE(peak, 2 * kLimit) << peak << " bytes";
#else
    take();
#endif
    EXPECT_TRUE(snapshot.tooLarge);
    EXPECT_EQ(snapshot.contents, "");

    const IniProfile small("[a\\b]\nk=x\n");
    const IniProfile::Snapshot written = small.Take(kLimit);
    EXPECT_FALSE(written.tooLarge);
    EXPECT_EQ(written.contents, "[a]\nb\\k=x\n");
    EXPECT_TRUE(small.Take(written.contents.size() - 1).tooLarge) << "one byte too many";
}

} // namespace
} // namespace lumo::testing
