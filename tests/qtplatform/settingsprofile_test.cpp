#include "qtplatform/settingsprofile.h"

#include <sys/stat.h>

#include <cstdint>
#include <functional>

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include "platform/profile_suite.h"

namespace lumo::testing {
namespace {

class SettingsHarness final : public ProfileHarness
{
public:
    SettingsHarness() : path_(dir_.filePath("lumoedit.ini")) { Reopen(); }
    Profile& Get() override { return *profile_; }
    Profile& Reopen() override
    {
        profile_.reset(); // writes the file
        profile_ = std::make_unique<SettingsProfile>(path_);
        return *profile_;
    }

private:
    QTemporaryDir dir_;
    QString path_;
    std::unique_ptr<SettingsProfile> profile_;
};

INSTANTIATE_TEST_SUITE_P(Settings, ProfileSuite,
                         ::testing::Values(ProfileImpl{"Settings",
                                                       [] {
                                                           return std::unique_ptr<ProfileHarness>(
                                                               std::make_unique<SettingsHarness>());
                                                       }}),
                         ProfileImplName);

class SettingsProfileFile : public ::testing::Test
{
protected:
    QString Path() const { return dir_.filePath("lumoedit.ini"); }
    QTemporaryDir dir_;
};

TEST_F(SettingsProfileFile, SectionsAreSettingsGroups)
{
    {
        SettingsProfile profile(Path());
        profile.WriteInt("Devices\\Grid", "Width", 120);
        profile.WriteString("Paths", "a/b\\c%d", "x");
        EXPECT_EQ(profile.SettingsKey("devices\\grid", "WIDTH"), "Devices/Grid/Width");
        ASSERT_TRUE(profile.Flush());
    }
    // Another reader of the file sees plain groups and keys.
    QSettings raw(Path(), QSettings::IniFormat);
    EXPECT_EQ(raw.value("Devices/Grid/Width").toInt(), 120);
    EXPECT_EQ(raw.childGroups(), QStringList({"Devices", "Paths"}));
    raw.beginGroup("Paths");
    EXPECT_EQ(raw.childKeys(), QStringList({"a%2Fb%5Cc%25d"}));
}

TEST_F(SettingsProfileFile, AFileThatCannotBeWrittenIsReported)
{
    // The "directory" of the file is a file.
    const QString blocker = dir_.filePath("blocker");
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    SettingsProfile profile(blocker + "/lumoedit.ini");
    profile.WriteInt("A", "b", 1);
    EXPECT_FALSE(profile.Flush());
}

TEST_F(SettingsProfileFile, HandEditedListsReadAsText)
{
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Logins]\nNames=alpha, beta\nCount=3\nBad=3x\n");
    file.close();
    SettingsProfile profile(Path());
    EXPECT_EQ(profile.GetString("logins", "names", ""), "alpha, beta");
    EXPECT_EQ(profile.GetInt("Logins", "Count", 0), 3);
    EXPECT_EQ(profile.GetInt("Logins", "Bad", -1), -1);
    std::vector<std::uint8_t> out;
    EXPECT_FALSE(profile.GetBinary("Logins", "Count", out));
}

// The profile reads the names of a group from the file once; whatever is written or removed
// afterwards, through any spelling, is found as the registry would find it.
TEST_F(SettingsProfileFile, NamesWrittenOrRemovedAfterALookupAreFoundInAnySpelling)
{
    SettingsProfile profile(Path());
    EXPECT_EQ(profile.GetInt("Devices\\1_2_3_4", "Count", -1), -1);
    profile.WriteInt("devices\\1_2_3_4", "count", 7);
    profile.WriteInt("DEVICES\\1_2_3_4", "COUNT", 8);
    EXPECT_EQ(profile.GetInt("Devices\\1_2_3_4", "Count", -1), 8);
    EXPECT_EQ(profile.SettingsKey("Devices\\1_2_3_4", "Count"), "devices/1_2_3_4/count")
        << "one value, spelled as first written";

    EXPECT_TRUE(profile.DeleteSection("Devices"));
    profile.WriteInt("DEVICES\\5_6_7_8", "Count", 1);
    EXPECT_EQ(profile.SettingsKey("devices\\5_6_7_8", "count"), "DEVICES/5_6_7_8/Count")
        << "a section written again after its removal takes the new spelling";
}

// Start-up writes every general setting back at once; where the file holds them already, it
// is left as it is instead of being written again.
TEST_F(SettingsProfileFile, WritingWhatTheFileHoldsLeavesTheFileAlone)
{
    {
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[A]\nnumber=17\ntext=plain\nnumberAsText=5\nbytes=@ByteArray(ab)\n"
                   "list=x, y\n");
    }
    const auto fileId = [this] {
        struct stat info = {};
        return ::stat(QFile::encodeName(Path()).constData(), &info) == 0 ? info.st_ino : 0;
    };
    const std::uint8_t ab[] = {'a', 'b'};
    const std::uint8_t ac[] = {'a', 'c'};
    struct Case
    {
        const char* what;
        std::function<bool(Profile&)> write;
        bool rewritten;
    };
    const Case cases[] = {
        {"the same number", [](Profile& p) { return p.WriteInt("a", "NUMBER", 17); }, false},
        {"the same text", [](Profile& p) { return p.WriteString("A", "text", "plain"); }, false},
        {"a number written as text", [](Profile& p) { return p.WriteInt("A", "numberAsText", 5); },
         false},
        {"the same bytes", [&](Profile& p) { return p.WriteBinary("A", "bytes", ab); }, false},
        {"another number", [](Profile& p) { return p.WriteInt("A", "number", 18); }, true},
        {"bytes over text", [&](Profile& p) { return p.WriteBinary("A", "text", ab); }, true},
        {"other bytes", [&](Profile& p) { return p.WriteBinary("A", "bytes", ac); }, true},
        {"text over a list", [](Profile& p) { return p.WriteString("A", "list", "x, y"); }, true},
        {"a new value", [](Profile& p) { return p.WriteInt("A", "new", 0); }, true},
    };
    for (const Case& c : cases) {
        const QByteArray before = [this] {
            QFile file(Path());
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        const auto id = fileId();
        {
            SettingsProfile profile(Path());
            EXPECT_TRUE(c.write(profile)) << c.what;
            ASSERT_TRUE(profile.Flush());
        }
        EXPECT_EQ(fileId() != id, c.rewritten) << c.what;
        // Put back for the next case.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(before);
    }
}

TEST_F(SettingsProfileFile, WhatAnotherProgramWroteIsFoundOnceTheSettingsSynchronise)
{
    SettingsProfile profile(Path());
    profile.WriteInt("Own", "a", 1);
    ASSERT_TRUE(profile.Flush());
    EXPECT_EQ(profile.GetInt("Other", "x", -1), -1);

    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Own]\na=1\n\n[other]\nX=5\n");
    file.close();
    // A change makes the settings synchronise with their file from the event loop.
    profile.WriteInt("Own", "b", 2);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);

    EXPECT_EQ(profile.GetInt("Other", "x", -1), 5);
    EXPECT_EQ(profile.GetInt("Own", "b", -1), 2);
}

} // namespace
} // namespace lumo::testing
