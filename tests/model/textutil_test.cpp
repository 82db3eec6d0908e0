/*
 * Checks the text helpers mostly through small tables of input and expected output. The helpers
 * join paths, look up a string, split name and value text into two lists, and print numbers with
 * units. Splitting and number reading meet in one test, where TextToInt reads the values that
 * SplitPairs produced.
 */
#include "model/textutil.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/numtext.h"

namespace lumo {
namespace {

// Paths are joined with '/' (the drive-relative "C:" form has no meaning here).
TEST(MakePath, JoinsDirectoryNameAndExtension)
{
    struct Case
    {
        const char* directory;
        const char* name;
        const char* extension;
        const char* path;
    };
    // An empty extension adds no dot, and a dot already in the name is kept: "dir", "a.b" and ""
    // give "dir/a.b".
    const Case cases[] = {
        {"", "x", "", "x"},
        {"", "x", "lmn", "x.lmn"},
        {"/home/u/setups", "x", "lmn", "/home/u/setups/x.lmn"},
        {"/home/u/setups/", "x", "lmn", "/home/u/setups/x.lmn"},
        {"/", "Catalog", "lmc", "/Catalog.lmc"},
        {"dir", "a.b", "", "dir/a.b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakePath(c.directory, c.name, c.extension), c.path);
}

TEST(JoinDirectory, AddsOneSeparatorWhereNoneIs)
{
    EXPECT_EQ(JoinDirectory("/opt/lumo", "SETUPS"), "/opt/lumo/SETUPS");
    EXPECT_EQ(JoinDirectory("/opt/lumo/", "SETUPS"), "/opt/lumo/SETUPS");
    EXPECT_EQ(JoinDirectory("", "SETUPS"), "SETUPS");
}

TEST(FindStringInList, FindsFirstExactMatch)
{
    // The leading space and the letter case both count. "b" stands at 1 and 3, and the lookup must
    // give 1.
    const std::vector<std::string> list = {" LUMO-Rook", "b", "B", "b"};
    EXPECT_EQ(FindStringInList(list, " LUMO-Rook"), 0);
    EXPECT_EQ(FindStringInList(list, "b"), 1);
    EXPECT_EQ(FindStringInList(list, "B"), 2);
    EXPECT_EQ(FindStringInList(list, "LUMO-Rook"), -1);
    EXPECT_EQ(FindStringInList({}, ""), -1);
}

TEST(SplitPairs, SplitsNamesAndValues)
{
    struct Case
    {
        std::string text;
        std::vector<std::string> names;
        std::vector<std::string> values;
        bool result;
    };
    // Each '\n' ends a pair. The last '\r' in a line starts the value and stays in it, so
    // "a\rb\r7" gives the name "a\rb" and the value "\r7". A '\r' at the very start does not
    // split. A line without a split gets "-1", and text after the last '\n' is dropped. The result
    // is true in the rows where at least one line was split.
    const Case cases[] = {
        {"A\r1\nB\n", {"A", "B"}, {"\r1", "-1"}, true},
        {"", {}, {}, false},
        {"no line feed", {}, {}, false},
        {"A\r1\ntail\r2", {"A"}, {"\r1"}, true},
        {"\r5\n", {"\r5"}, {"-1"}, false},
        {"a\rb\r7\n", {"a\rb"}, {"\r7"}, true},
        {"\n\n", {"", ""}, {"-1", "-1"}, false},
        {"x\r\n", {"x"}, {"\r"}, true},
        {" LUMO-Rook\r0\n LUMO-Finch\r2\n", {" LUMO-Rook", " LUMO-Finch"}, {"\r0", "\r2"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> names;
        std::vector<std::string> values;
        EXPECT_EQ(SplitPairs(c.text, names, values), c.result);
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(values, c.values);
    }
}

TEST(SplitPairs, ValuesReadAsNumbersAndListsAreAppended)
{
    // The lists start with one entry, so the new values land at 1 and 2.
    std::vector<std::string> names = {"kept"};
    std::vector<std::string> values = {"0"};
    ASSERT_TRUE(SplitPairs("A\r1\nB\n", names, values));
    ASSERT_EQ(values.size(), 3u);
    EXPECT_EQ(names.front(), "kept");
    EXPECT_EQ(TextToInt(values[1]), 1);
    EXPECT_EQ(TextToInt(values[2]), -1);
}

TEST(FormatNumbers, UnsignedAndMillisecondsWithUnits)
{
    EXPECT_EQ(FormatUnsigned(0), "-");
    EXPECT_EQ(FormatUnsigned(0, "ms"), "-");
    EXPECT_EQ(FormatUnsigned(7), "7");
    EXPECT_EQ(FormatUnsigned(4294967295u, "bps"), "4294967295 bps");
    EXPECT_EQ(FormatMs(0, "s"), "-");
    // Only a zero input gives "-"; one millisecond rounds to "0.0".
    EXPECT_EQ(FormatMs(1), "0.0");
    EXPECT_EQ(FormatMs(1500, "s"), "1.5 s");
    EXPECT_EQ(FormatMs(1250), "1.2") << "%.1f rounds half to even on exact binary values";
    EXPECT_EQ(FormatMs(1950), "1.9") << "1.95 is just below in binary, as printf sees it";
    EXPECT_EQ(FormatMs(4294967295u), "4294967.3");
    // A zero side loses its unit while the other side keeps it.
    EXPECT_EQ(FormatUnsignedRange(0, 12, "ms"), "- / 12 ms");
    EXPECT_EQ(FormatUnsignedRange(3, 4), "3 / 4");
    EXPECT_EQ(FormatMsRange(2500, 0, "s"), "2.5 s / -");
}

} // namespace
} // namespace lumo
