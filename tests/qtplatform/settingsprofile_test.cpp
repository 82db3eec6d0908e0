#include "qtplatform/settingsprofile.h"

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

} // namespace
} // namespace lumo::testing
