/*
 * Runs one set of checks against a store of integers, texts and byte blocks, addressed by section
 * path and name. Each test builds its own harness from the factory in its parameter, writes
 * through the profile the harness lends, and reads back at once or after Reopen to see what
 * reached storage. Reopen drops the old profile, so a reference taken before it must not be used
 * afterwards; the tests go on with the one it returns.
 */
#pragma once
// One behaviour for every Profile implementation: each test program instantiates this suite
// with its own harnesses (INSTANTIATE_TEST_SUITE_P(Name, ProfileSuite, Values(...))).
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/profile.h"

namespace lumo::testing {

class ProfileHarness
{
public:
    virtual ~ProfileHarness() = default;
    virtual Profile& Get() = 0;
    // Drops the profile and opens it again from its storage (persistence).
    virtual Profile& Reopen() = 0;
};

struct ProfileImpl
{
    // Becomes part of the test name when ProfileImplName is the name generator, so it must be
    // unique and made of letters, digits and underscores.
    const char* name;
    // Has to deliver an empty store: the listing of the root's subsections expects exactly the
    // sections its test wrote.
    std::unique_ptr<ProfileHarness> (*make)();
};

inline std::string ProfileImplName(const ::testing::TestParamInfo<ProfileImpl>& info)
{
    return info.param.name;
}

class ProfileSuite : public ::testing::TestWithParam<ProfileImpl>
{
protected:
    // Runs before each test on a new fixture, so no values are shared through the harness.
    void SetUp() override { harness_ = GetParam().make(); }
    Profile& P() { return harness_->Get(); }

    std::unique_ptr<ProfileHarness> harness_;
};

TEST_P(ProfileSuite, ValuesRoundTripAndPersist)
{
    const int ints[] = {0, 1, -1, INT_MAX, INT_MIN, 0x00C0FFFF};
    // Blanks at the ends, separators, quotes, backslashes and a line break are what a text-based
    // store could trim or misread; all must come back byte for byte.
    const std::string texts[] = {"",
                                 "plain",
                                 "  leading and trailing  ",
                                 "a=b;c#d\"e\"",
                                 "@ByteArray(x)",
                                 "back\\slash/and/slash",
                                 "line\nbreak",
                                 "\xC3\xA4\xE2\x82\xAC"};
    std::vector<std::vector<std::uint8_t>> blobs = {{}, {0}, {1, 2, 3, 0, 255}};
    std::vector<std::uint8_t> all;
    for (int b = 0; b < 256; ++b) {
        all.push_back(static_cast<std::uint8_t>(b));
    }
    blobs.push_back(all);

    Profile& p = P();
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        EXPECT_TRUE(p.WriteInt("Settings\\Ints", "I" + std::to_string(i), ints[i]));
    }
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        EXPECT_TRUE(p.WriteString("Settings\\Texts", "T" + std::to_string(i), texts[i]));
    }
    for (std::size_t i = 0; i < blobs.size(); ++i) {
        EXPECT_TRUE(p.WriteBinary("Settings\\Blobs", "B" + std::to_string(i), blobs[i]));
    }
    EXPECT_TRUE(p.WriteString("", "TopLevel", "top"));
    EXPECT_TRUE(p.WriteString("Recent File List", "File 1", "/home/u/a.lum"));

    // The same checks run twice, first on the live profile, then on one loaded from storage.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "written" : "reopened");
        Profile& q = pass == 0 ? P() : harness_->Reopen();
        for (std::size_t i = 0; i < std::size(ints); ++i) {
            // The default 42 is not among the written values, so a lost value cannot pass as a
            // stored one.
            EXPECT_EQ(q.GetInt("Settings\\Ints", "I" + std::to_string(i), 42), ints[i]);
        }
        for (std::size_t i = 0; i < std::size(texts); ++i) {
            EXPECT_EQ(q.GetString("Settings\\Texts", "T" + std::to_string(i), "dflt"), texts[i]);
        }
        for (std::size_t i = 0; i < blobs.size(); ++i) {
            // Filled beforehand to show that reading replaces the content instead of appending;
            // the empty block must leave it empty and still return true.
            std::vector<std::uint8_t> out = {9, 9};
            EXPECT_TRUE(q.GetBinary("Settings\\Blobs", "B" + std::to_string(i), out));
            EXPECT_EQ(out, blobs[i]);
        }
        EXPECT_EQ(q.GetString("", "TopLevel", ""), "top");
        EXPECT_EQ(q.GetString("Recent File List", "File 1", ""), "/home/u/a.lum");
    }
}

TEST_P(ProfileSuite, MissingValuesGiveTheDefault)
{
    Profile& p = P();
    p.WriteInt("A", "x", 1);
    EXPECT_EQ(p.GetInt("A", "y", 7), 7);
    EXPECT_EQ(p.GetInt("B", "x", -7), -7);
    EXPECT_EQ(p.GetString("A", "y", "d"), "d");
    std::vector<std::uint8_t> out = {5};
    EXPECT_FALSE(p.GetBinary("A", "y", out));
    // A failed read leaves the caller's buffer as it was.
    EXPECT_EQ(out, std::vector<std::uint8_t>{5});
    EXPECT_FALSE(p.HasValue("A", "y"));
    EXPECT_TRUE(p.HasValue("A", "x"));
}

TEST_P(ProfileSuite, SectionsAndNamesIgnoreCaseAndStrayBackslashes)
{
    Profile& p = P();
    p.WriteInt("Devices\\Grid", "Width", 120);
    EXPECT_EQ(p.GetInt("devices\\GRID", "width", 0), 120);
    // Leading, doubled and trailing backslashes drop out, so this spelling also means
    // Devices\Grid.
    EXPECT_EQ(p.GetInt("\\Devices\\\\Grid\\", "WIDTH", 0), 120);
    // Writing through another spelling replaces the value instead of adding one.
    p.WriteInt("DEVICES\\grid", "WIDTH", 130);
    EXPECT_EQ(p.GetInt("Devices\\Grid", "Width", 0), 130);
    // One entry, spelled as first written, although the last write used "grid".
    EXPECT_EQ(p.SubSections("Devices"), std::vector<std::string>{"Grid"});
}

TEST_P(ProfileSuite, ValuesReadAcrossKinds)
{
    Profile& p = P();
    p.WriteString("K", "num", "42");
    p.WriteString("K", "neg", "-5");
    p.WriteString("K", "word", "abc");
    p.WriteString("K", "huge", "99999999999");
    p.WriteInt("K", "int", 17);
    const std::uint8_t bytes[] = {1, 2};
    p.WriteBinary("K", "bin", bytes);

    EXPECT_EQ(p.GetInt("K", "num", 0), 42);
    EXPECT_EQ(p.GetInt("K", "neg", 0), -5);
    EXPECT_EQ(p.GetInt("K", "word", 3), 3);
    // 99999999999 does not fit an int; the default 3 is returned, not a clamped value.
    EXPECT_EQ(p.GetInt("K", "huge", 3), 3);
    EXPECT_EQ(p.GetString("K", "int", ""), "17");
    // Binary data converts to neither number nor text, so both reads fall back to their defaults.
    EXPECT_EQ(p.GetInt("K", "bin", 3), 3);
    EXPECT_EQ(p.GetString("K", "bin", "d"), "d");
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(p.GetBinary("K", "int", out));

    // Writing another kind replaces the value.
    p.WriteBinary("K", "int", bytes);
    EXPECT_TRUE(p.GetBinary("K", "int", out));
    EXPECT_EQ(out, (std::vector<std::uint8_t>{1, 2}));
}

TEST_P(ProfileSuite, DeleteValue)
{
    Profile& p = P();
    p.WriteInt("A", "x", 1);
    p.WriteInt("A", "y", 2);
    EXPECT_TRUE(p.DeleteValue("a", "X"));
    // True means that something was removed, so a second deletion returns false.
    EXPECT_FALSE(p.DeleteValue("A", "x"));
    EXPECT_FALSE(p.DeleteValue("Nowhere", "x"));
    EXPECT_FALSE(p.HasValue("A", "x"));
    EXPECT_EQ(p.GetInt("A", "y", 0), 2);
    // The removal must reach storage and not just the profile in memory.
    EXPECT_FALSE(harness_->Reopen().HasValue("A", "x"));
}

TEST_P(ProfileSuite, DeleteSectionTakesSubsectionsButNotSiblings)
{
    Profile& p = P();
    p.WriteInt("Logins", "Count", 2);
    p.WriteInt("Logins\\Site", "a", 1);
    p.WriteInt("Logins\\Site\\Deep", "b", 2);
    // LoginsOld and Logins2 begin with the same letters as the deleted section, so matching must
    // go by whole path parts and not by a bare text prefix.
    p.WriteInt("LoginsOld", "c", 3);
    p.WriteInt("Logins2\\Site", "d", 4);
    p.WriteInt("Other\\Logins", "e", 5);

    EXPECT_TRUE(p.DeleteSection("logins"));
    EXPECT_FALSE(p.HasValue("Logins", "Count"));
    EXPECT_FALSE(p.HasValue("Logins\\Site", "a"));
    EXPECT_FALSE(p.HasValue("Logins\\Site\\Deep", "b"));
    EXPECT_TRUE(p.HasValue("LoginsOld", "c"));
    EXPECT_TRUE(p.HasValue("Logins2\\Site", "d"));
    EXPECT_TRUE(p.HasValue("Other\\Logins", "e"));
    EXPECT_TRUE(p.SubSections("Logins").empty());

    // The root is never deleted wholesale.
    EXPECT_FALSE(p.DeleteSection(""));
    // A lone backslash reduces to the empty path, which is the root again.
    EXPECT_FALSE(p.DeleteSection("\\"));
    EXPECT_TRUE(p.HasValue("LoginsOld", "c"));

    Profile& q = harness_->Reopen();
    EXPECT_FALSE(q.HasValue("Logins\\Site", "a"));
    EXPECT_TRUE(q.HasValue("Other\\Logins", "e"));
}

TEST_P(ProfileSuite, SubSectionsListDirectChildrenOnly)
{
    Profile& p = P();
    p.WriteInt("Sites\\North", "a", 1);
    p.WriteInt("Sites\\North\\Hall", "a", 1);
    p.WriteInt("Sites\\south", "a", 1);
    p.WriteInt("Sites\\SOUTH", "b", 1);
    // Sites\West holds no value itself and exists only through Room, yet it must be listed.
    p.WriteInt("Sites\\West\\Room", "a", 1);
    p.WriteInt("Top", "a", 1);
    p.WriteInt("", "root", 1);

    // North, south, West is the order without regard to case; plain byte order would put West
    // before south. The two spellings of south give one entry, the first.
    EXPECT_EQ(p.SubSections("sites"), (std::vector<std::string>{"North", "south", "West"}));
    EXPECT_EQ(p.SubSections("Sites\\North"), std::vector<std::string>{"Hall"});
    EXPECT_TRUE(p.SubSections("Sites\\North\\Hall").empty());
    EXPECT_TRUE(p.SubSections("Missing").empty());
    // The value written directly in the root does not show up as a section.
    EXPECT_EQ(p.SubSections(""), (std::vector<std::string>{"Sites", "Top"}));
}

} // namespace lumo::testing
