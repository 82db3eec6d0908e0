// The profile as the settings file holds it: the file's contents for it, and another program's
// changes taken with the profile's own kept on top. (The profile's semantics: profile_suite.h,
// instantiated in memoryprofile_test.cpp, since one program can hold the suite only once.)
#include "platform/iniprofile.h"

#include <functional>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

namespace lumo::testing {
namespace {

TEST(IniProfile, SectionsAndNamesAsTheFileHoldsThem)
{
    IniProfile profile;
    profile.WriteInt("Settings\\Devices", "AutoConnect", 1);
    profile.WriteString("Paths", "a/b\\c%d", "x");
    profile.WriteInt("", "Top", 2);
    profile.WriteInt("DEVICES\\1_2_3_4", "n", 3);
    profile.WriteInt("devices\\5_6_7_8", "N", 4);
    EXPECT_EQ(profile.Take().contents, "[General]\nTop=2\n\n"
                                       "[DEVICES]\n1_2_3_4\\n=3\n5_6_7_8\\N=4\n\n"
                                       "[Paths]\na%252Fb%255Cc%2525d=x\n\n"
                                       "[Settings]\nDevices\\AutoConnect=1\n")
        << "a section takes the spelling it has; '/', '\\' and '%' in a name stay in it";
}

TEST(IniProfile, AFileSpellingANameTwiceReadsTheFirst)
{
    const IniProfile profile("[Logins]\nCount=1\ncount=2\n\n[logins]\nOther=3\n");
    EXPECT_EQ(profile.GetInt("LOGINS", "COUNT", 0), 1);
    EXPECT_EQ(profile.GetInt("logins", "other", 0), 3) << "each value in either spelling";
    EXPECT_EQ(profile.SubSections(""), std::vector<std::string>{"Logins"});
}

// A file as the program writes it names the first part of a section above its keys, and the
// rest of it on each key's line ("[Devices]" above "10_0_0_1\\Login=1"): those sections are
// found, listed, written into and removed in any spelling as the ones of their own lines are.
TEST(IniProfile, SectionsNamedOnTheKeysLinesAreSectionsInAnySpelling)
{
    IniProfile profile("[Devices]\n10_0_0_1\\Login=1\n10_0_0_1\\Deeper\\x=2\n"
                       "10_0_0_2\\Login=3\n[devices\\10_0_0_3]\nLogin=4\n");
    EXPECT_EQ(profile.SubSections("DEVICES"),
              (std::vector<std::string>{"10_0_0_1", "10_0_0_2", "10_0_0_3"}));
    EXPECT_EQ(profile.SubSections("devices\\10_0_0_1"), std::vector<std::string>{"Deeper"});
    EXPECT_EQ(profile.GetInt("Devices\\10_0_0_3", "login", 0), 4);
    EXPECT_EQ(profile.GetInt("DEVICES\\10_0_0_1\\deeper", "X", 0), 2);

    profile.WriteInt("DEVICES\\10_0_0_1", "Other", 5);
    profile.WriteInt("devices\\10_0_0_4", "Login", 6);
    EXPECT_EQ(profile.Take().contents,
              "[Devices]\n10_0_0_1\\Deeper\\x=2\n10_0_0_1\\Login=1\n10_0_0_1\\Other=5\n"
              "10_0_0_2\\Login=3\n10_0_0_4\\Login=6\n\n[devices]\n10_0_0_3\\Login=4\n")
        << "each section in the spelling it has";

    EXPECT_TRUE(profile.DeleteSection("devices\\10_0_0_1"));
    EXPECT_FALSE(profile.HasValue("Devices\\10_0_0_1", "Other"));
    EXPECT_FALSE(profile.HasValue("Devices\\10_0_0_1\\Deeper", "x"));
    EXPECT_EQ(profile.SubSections("Devices"),
              (std::vector<std::string>{"10_0_0_2", "10_0_0_3", "10_0_0_4"}));
}

// A section spelled in a header of its own and on the key lines of another spelling's header:
// once the header's values are gone, a value written beside those of the key lines lies in the
// header's section again, and the values of the key lines stay found beside it, each written
// once.
TEST(IniProfile, ValuesStayFoundAfterARemovalAndAWriteBeside)
{
    const std::string file = "[devices]\n10_0_0_1\\Name=Desk\n"
                             "[Devices\\10_0_0_1\\Channel]\nGain=1\n[Devices]\nX=1\n";
    const std::string written = "[Devices]\n10_0_0_1\\Login=x\nX=1\n\n"
                                "[devices]\n10_0_0_1\\Name=";
    struct Case
    {
        const char* what;
        std::function<bool(IniProfile&)> remove;
    };
    const Case cases[] = {
        {"the value",
         [](IniProfile& p) { return p.DeleteValue("devices\\10_0_0_1\\channel", "GAIN"); }},
        {"its section",
         [](IniProfile& p) { return p.DeleteSection("DEVICES\\10_0_0_1\\Channel"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IniProfile profile(file);
        ASSERT_TRUE(c.remove(profile));
        profile.WriteString("Devices\\10_0_0_1", "Login", "x");
        EXPECT_EQ(profile.GetString("devices\\10_0_0_1", "name", ""), "Desk");
        EXPECT_TRUE(profile.HasValue("Devices\\10_0_0_1", "LOGIN"));
        EXPECT_EQ(profile.Take().contents, written + "Desk\n");
        profile.WriteString("Devices\\10_0_0_1", "Name", "Booth");
        EXPECT_EQ(profile.Take().contents, written + "Booth\n") << "written once";
        EXPECT_EQ(IniProfile(profile.Take().contents).GetString("devices\\10_0_0_1", "name", ""),
                  "Booth")
            << "and read so at the next start";
    }
}

// A section of many parts that no other section shares is kept as one run of parts: it is
// found, listed, written into and removed within its parts in any spelling, as sections of a
// part a node are.
TEST(IniProfile, ASectionOfManyPartsIsASectionAtEachOfItsParts)
{
    IniProfile profile("[Devices\\10_0_0_1\\Channel\\Deep]\nGain=1\n[devices]\nX=1\n"
                       "[Devices]\n10_0_0_1\\Channel\\Other=3\n");
    const std::tuple<const char*, const char*, int> writes[] = {
        {"DEVICES\\10_0_0_1", "Login", 2}, {"devices\\10_0_0_1\\channel\\DEEP\\deeper", "z", 4}};
    for (const auto& [section, name, value] : writes)
        profile.WriteInt(section, name, value);
    const std::pair<const char*, std::vector<std::string>> listed[] = {
        {"devices", {"10_0_0_1"}},
        {"devices\\10_0_0_1", {"Channel"}},
        {"devices\\10_0_0_1\\CHANNEL", {"Deep"}},
        {"devices\\10_0_0_1\\CHANNEL\\deep", {"deeper"}},
    };
    for (const auto& [section, below] : listed)
        EXPECT_EQ(profile.SubSections(section), below) << section;
    // Written in the spelling each section has.
    EXPECT_EQ(profile.Take().contents,
              "[Devices]\n10_0_0_1\\Channel\\Deep\\Gain=1\n10_0_0_1\\Channel\\Deep\\deeper\\z=4\n"
              "10_0_0_1\\Channel\\Other=3\n10_0_0_1\\Login=2\n\n[devices]\nX=1\n");

    // Each value in any spelling; none a part further in or short of its own.
    struct Held
    {
        const char* section;
        const char* name;
        int value; // 0: not held, once the section "Devices\\10_0_0_1\\Channel" is removed
    };
    const Held held[] = {
        {"DEVICES\\10_0_0_1\\channel\\deep", "gain", 0},
        {"devices\\10_0_0_1\\channel\\deep\\Deeper", "Z", 0},
        {"devices\\10_0_0_1\\CHANNEL", "other", 0},
        {"devices\\10_0_0_1", "LOGIN", 2},
    };
    for (const Held& h : held)
        EXPECT_NE(profile.GetInt(h.section, h.name, 0), 0) << h.section << " " << h.name;
    EXPECT_FALSE(profile.HasValue("Devices\\10_0_0_1\\Channel", "Deep"));
    EXPECT_FALSE(profile.HasValue("Devices\\10_0_0_1\\Channel\\Deep\\Gain", "x"));
    EXPECT_TRUE(profile.DeleteSection("devices\\10_0_0_1\\CHANNEL"));
    for (const Held& h : held)
        EXPECT_EQ(profile.GetInt(h.section, h.name, 0), h.value) << h.section << " " << h.name;
}

// Sections of many parts that part from each other within their runs, in one spelling or in
// two, are found, listed, written into and removed in any spelling at each of their parts; the
// first spelling in QSettings' order ("DEVICES" before "Devices") is the one read and written.
TEST(IniProfile, SectionsOfManyPartsThatPartInAnySpellingAreSectionsAtEachOfTheirParts)
{
    IniProfile profile("[Devices\\10_0_0_1\\Channel\\Deep\\A]\nGain=1\n"
                       "[Devices\\10_0_0_1\\Channel\\Deep\\B]\nGain=2\n"
                       "[DEVICES\\10_0_0_1\\channel\\Deep\\a]\nGain=3\n[devices]\nX=1\n");
    const std::pair<const char*, std::vector<std::string>> listed[] = {
        {"devices", {"10_0_0_1"}},
        {"devices\\10_0_0_1", {"channel"}},
        {"devices\\10_0_0_1\\CHANNEL", {"Deep"}},
        {"devices\\10_0_0_1\\CHANNEL\\deep", {"a", "B"}},
    };
    for (const auto& [section, below] : listed)
        EXPECT_EQ(profile.SubSections(section), below) << section;
    EXPECT_EQ(profile.GetInt("devices\\10_0_0_1\\channel\\deep\\A", "gain", 0), 3);
    EXPECT_EQ(profile.GetInt("Devices\\10_0_0_1\\CHANNEL\\deep\\b", "GAIN", 0), 2);
    EXPECT_FALSE(profile.HasValue("Devices\\10_0_0_1\\Channel\\Deep", "A"));

    profile.WriteInt("devices\\10_0_0_1\\CHANNEL", "Level", 4);
    profile.WriteInt("devices\\10_0_0_1\\Channel\\Deep\\C", "Gain", 5);
    profile.WriteInt("Devices\\10_0_0_1\\Channel\\DEEP\\a", "gain", 6);
    EXPECT_EQ(
        profile.Take().contents,
        "[DEVICES]\n10_0_0_1\\channel\\Deep\\C\\Gain=5\n10_0_0_1\\channel\\Deep\\a\\Gain=6\n"
        "10_0_0_1\\channel\\Level=4\n\n"
        "[Devices]\n10_0_0_1\\Channel\\Deep\\A\\Gain=1\n10_0_0_1\\Channel\\Deep\\B\\Gain=2\n\n"
        "[devices]\nX=1\n");

    EXPECT_TRUE(profile.DeleteSection("devices\\10_0_0_1\\channel\\DEEP"));
    EXPECT_EQ(profile.Take().contents, "[DEVICES]\n10_0_0_1\\channel\\Level=4\n\n[devices]\nX=1\n");
    EXPECT_EQ(profile.SubSections("devices\\10_0_0_1\\channel"), std::vector<std::string>{});
}

// Another program wrote the file after the profile read it: its values count, and so do the
// profile's own changes that the file does not hold yet.
TEST(IniProfile, AnotherProgramsValuesAreTakenAndOwnChangesStayOnTop)
{
    IniProfile profile("[Own]\nkept=1\nchanged=1\ngone=1\n\n[Old]\nx=1\n");
    profile.WriteInt("Own", "changed", 2);
    const IniProfile::Snapshot written = profile.Take();
    profile.MarkSaved(written.revision);
    profile.WriteInt("Own", "later", 5);
    profile.DeleteValue("Own", "gone");
    profile.DeleteSection("Old");

    profile.Reload("[Own]\nkept=7\nchanged=2\ngone=1\nlater=0\n\n[Old]\nx=1\ny=2\n\n"
                   "[Other]\nnew=9\n");
    EXPECT_EQ(profile.GetInt("Own", "kept", 0), 7) << "another program's value";
    EXPECT_EQ(profile.GetInt("Other", "new", 0), 9) << "another program's value";
    EXPECT_EQ(profile.GetInt("Own", "later", 0), 5) << "an own change not yet in the file";
    EXPECT_FALSE(profile.HasValue("Own", "gone")) << "an own removal not yet in the file";
    EXPECT_FALSE(profile.HasValue("Old", "y")) << "an own removal not yet in the file";
    EXPECT_EQ(profile.Revision(), written.revision + 3);

    // Once the file holds them, a later file wins.
    profile.MarkSaved(profile.Take().revision);
    profile.Reload("[Own]\nlater=6\n");
    EXPECT_EQ(profile.GetInt("Own", "later", 0), 6);
    EXPECT_EQ(profile.GetInt("Own", "kept", 0), 0);
}

TEST(IniProfile, OnlyWhatChangesTheFileCountsAsAChange)
{
    IniProfile profile("[A]\nnumber=17\nbytes=@ByteArray(ab)\nlist=x, y\n");
    int told = 0;
    profile.SetChangeHandler([&told] { ++told; });
    const std::uint8_t ab[] = {'a', 'b'};
    profile.WriteInt("a", "NUMBER", 17);
    profile.WriteString("A", "number", "17");
    profile.WriteBinary("A", "bytes", ab);
    EXPECT_FALSE(profile.DeleteValue("A", "missing"));
    profile.DeleteSection("Missing");
    EXPECT_EQ(told, 0);
    EXPECT_EQ(profile.Revision(), 0u);

    profile.WriteString("A", "list", "x, y"); // a hand-edited list becomes a text
    profile.WriteInt("A", "number", 18);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(profile.Revision(), 2u);
}

// Start-up lists the stored logins of every device once; a section of many devices, some
// spelled twice, lists each device once.
TEST(IniProfile, SubSectionsOfManyDevicesListEachOnce)
{
    constexpr int kDevices = 10000;
    IniProfile profile;
    for (int i = 0; i < kDevices; ++i) {
        const std::string device =
            "10_0_" + std::to_string(i / 256) + "_" + std::to_string(i % 256);
        profile.WriteInt("Devices\\" + device, "Login", i);
        if (i % 100 == 0)
            profile.WriteInt("DEVICES\\" + device + "\\Deeper", "Login", i);
    }
    profile.WriteInt("Devices\\A_b", "Login", 1);
    profile.WriteInt("devices\\a_B", "Other", 1);
    const std::vector<std::string> listed = profile.SubSections("devices");
    ASSERT_EQ(listed.size(), static_cast<std::size_t>(kDevices) + 1);
    EXPECT_EQ(listed.front(), "10_0_0_0");
    EXPECT_EQ(listed.back(), "A_b");
    EXPECT_EQ(profile.SubSections("Devices\\10_0_0_0"), std::vector<std::string>{"Deeper"});
}

} // namespace
} // namespace lumo::testing
