/*
 * Checks that the program settings load from a profile, fall back to defaults and are saved again.
 * Each fixture test prepares an in-memory profile, calls LoadSettings with a scratch directory as
 * the program directory, and then looks at the getters, the saved values and the directories on
 * disk. The table of boolean settings drives both the first-run test and the round-trip test, so a
 * row added there is checked in both.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "model/devicetypes.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "support/scratchdirectory.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

struct SettingsTest : ::testing::Test
{
    MemoryProfile profile;
    test::ScratchDirectory temp{"lumo-settings"};
    // Members are initialised in declaration order, so temp has to stand before program, which
    // takes its path.
    std::string program = temp.Path().string();

    // With an empty path the tests would build names such as "/CATALOG" and work at the root of
    // the file system.
    void SetUp() override { ASSERT_FALSE(program.empty()); }
};

struct BoolValue
{
    const char* section;
    const char* name;
    // Kept as an int because the profile stores these settings as integers.
    int defaultValue;
};

const BoolValue kBools[] = {
    {"Settings\\Devices", "AutoConnect", 1},
    {"Settings\\Devices", "HideSNMPConfig", 1},
    {"Settings\\Devices", "HideAuthTable", 1},
    {"Settings\\Channels", "AllowRowHeightAdjust", 1},
    {"Settings\\Channels", "AllowColWidthAdjust", 1},
    {"Settings\\Channels", "HideLUMOWrenAuxChannel", 0},
    {"Settings\\Catalog", "UseDescriptions", 0},
    {"Settings\\Catalog", "ShowAllDevices", 1},
    {"Settings\\Catalog", "ShowByDeviceType", 0},
    {"Settings\\Catalog", "ShowCollections", 0},
    {"Settings\\Application", "PopupHelpID", 0},
    {"Settings\\Application", "LaunchHelp", 1},
};

TEST_F(SettingsTest, FirstRunWritesDefaultsAndMakesTheDirectories)
{
    CLumSettings settings;
    settings.LoadSettings(profile, program);
    ASSERT_TRUE(settings.SaveSettings(profile));

    for (const BoolValue& v : kBools) {
        ASSERT_TRUE(profile.HasValue(v.section, v.name)) << v.name;
        // The fallback of -1 is neither 0 nor 1, so a missing value cannot pass for a stored
        // default.
        EXPECT_EQ(profile.GetInt(v.section, v.name, -1), v.defaultValue) << v.name;
    }
    const struct
    {
        const char* name;
        const char* folder;
    } directories[] = {{"DeviceCatalogDirectory", "CATALOG"},
                       {"DeviceFilesDirectory", "SETUPS"},
                       {"FirmwareFilesDirectory", "FIRMWARE"}};
    for (const auto& d : directories) {
        const std::string path = profile.GetString("Settings\\Directories", d.name, "");
        EXPECT_EQ(path, program + "/" + d.folder);
        EXPECT_TRUE(fs::is_directory(path)) << path;
    }
    EXPECT_EQ(settings.GetFirmwareFilesDirectory(), program + "/FIRMWARE");
    // The firmware directory also gets one subfolder per device type, named after the type.
    for (unsigned type = 0; type < kDeviceTypeCount; ++type)
        EXPECT_TRUE(fs::is_directory(program + "/FIRMWARE/" + GetDeviceTypeName(type)));
}

TEST_F(SettingsTest, StoredValuesRoundTripButTheAuxChannelStartsShown)
{
    // Each setting is stored as the opposite of its default: a default of 1 becomes 0 and a
    // default of 0 becomes 7. Using 7 shows that a nonzero value other than 1 also reads as true.
    for (const BoolValue& v : kBools)
        profile.WriteInt(v.section, v.name, v.defaultValue != 0 ? 0 : 7);
    CLumSettings settings;
    settings.LoadSettings(profile, program);
    EXPECT_FALSE(settings.IsAutoConnect());
    EXPECT_FALSE(settings.IsHideSNMPConfig());
    EXPECT_FALSE(settings.IsHideAuthTable());
    EXPECT_FALSE(settings.GetAllowRowHeightAdjust());
    EXPECT_FALSE(settings.GetAllowColWidthAdjust());
    // This one was stored as 7 like the other settings that are off by default, yet it loads as
    // false.
    EXPECT_FALSE(settings.GetHideLUMOWrenAuxChannel());
    EXPECT_TRUE(settings.IsUseDescriptions());
    EXPECT_FALSE(settings.IsShowAllDevices());
    EXPECT_TRUE(settings.IsShowByDeviceType());
    EXPECT_TRUE(settings.IsShowCollections());
    EXPECT_TRUE(settings.IsPopupHelpID());
    EXPECT_FALSE(settings.IsLaunchHelp());

    ASSERT_TRUE(settings.SaveSettings(profile));
    for (const BoolValue& v : kBools) {
        // Saving normalises the values: UseDescriptions went in as 7 and comes out as 1,
        // AutoConnect stays 0, and the aux channel setting is written as 0 over its stored 7.
        const int expected =
            std::string(v.name) == "HideLUMOWrenAuxChannel" ? 0 : (v.defaultValue != 0 ? 0 : 1);
        EXPECT_EQ(profile.GetInt(v.section, v.name, -1), expected) << v.name;
    }

    CLumSettings copy(settings);
    // The setter returns whether the value changed, so the same call gives true and then false.
    // The original keeps its own value.
    EXPECT_TRUE(copy.SetHideLUMOWrenAuxChannel(true));
    EXPECT_FALSE(copy.SetHideLUMOWrenAuxChannel(true));
    EXPECT_FALSE(settings.GetHideLUMOWrenAuxChannel());
    EXPECT_EQ(copy.GetDeviceFilesDirectory(), settings.GetDeviceFilesDirectory());
}

TEST_F(SettingsTest, DirectoriesAreCanonicalAndAFileIsNoDirectory)
{
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // settings load.
    std::ofstream(program + "/plainfile") << "x";
    profile.WriteString("Settings\\Directories", "DeviceCatalogDirectory",
                        program + "/a/./b/../cat/");
    profile.WriteString("Settings\\Directories", "DeviceFilesDirectory", program + "/plainfile");
    CLumSettings settings;
    // The trailing slash on the program directory must not turn up as a double slash in the
    // default paths checked below.
    settings.LoadSettings(profile, program + "/");
    EXPECT_EQ(settings.GetDeviceCatalogDirectory(), program + "/a/cat");
    EXPECT_TRUE(fs::is_directory(program + "/a/cat"));
    // The path is reduced before anything is created: "/a/./b/../cat/" becomes "/a/cat", so b is
    // not made on the way.
    EXPECT_FALSE(fs::exists(program + "/a/b"));
    // A path that names a regular file is kept as the setting, and the file itself is left as it
    // was.
    EXPECT_EQ(settings.GetDeviceFilesDirectory(), program + "/plainfile");
    EXPECT_TRUE(fs::is_regular_file(program + "/plainfile"));
    EXPECT_EQ(settings.GetFirmwareFilesDirectory(), program + "/FIRMWARE");
}

// An emptied directory in the settings file would make the paths relative to wherever the
// program was started from: it reads as the default, as a missing one does, and is stored so.
TEST_F(SettingsTest, AnEmptyStoredDirectoryGivesTheDefault)
{
    const struct
    {
        const char* name;
        const char* folder;
        // A pointer to the getter lets one loop compare the loaded value, the directory on disk
        // and the saved value for each row.
        std::string (CLumSettings::*get)() const;
    } directories[] = {
        {"DeviceCatalogDirectory", "CATALOG", &CLumSettings::GetDeviceCatalogDirectory},
        {"DeviceFilesDirectory", "SETUPS", &CLumSettings::GetDeviceFilesDirectory},
        {"FirmwareFilesDirectory", "FIRMWARE", &CLumSettings::GetFirmwareFilesDirectory},
    };
    for (const auto& d : directories)
        profile.WriteString("Settings\\Directories", d.name, "");
    CLumSettings settings;
    settings.LoadSettings(profile, program);
    ASSERT_TRUE(settings.SaveSettings(profile));
    for (const auto& d : directories) {
        const std::string expected = program + "/" + d.folder;
        EXPECT_EQ((settings.*d.get)(), expected) << d.name;
        EXPECT_TRUE(fs::is_directory(expected)) << d.name;
        EXPECT_EQ(profile.GetString("Settings\\Directories", d.name, ""), expected) << d.name;
    }
    for (unsigned type = 0; type < kDeviceTypeCount; ++type)
        EXPECT_TRUE(fs::is_directory(program + "/FIRMWARE/" + GetDeviceTypeName(type)));
}

TEST(SettingsSetterTest, SettersReportChanges)
{
    CLumSettings settings;
    // A new object already has this setting off, so setting it to false is no change.
    EXPECT_FALSE(settings.SetUseDescriptions(false));
    EXPECT_TRUE(settings.SetUseDescriptions(true));
    EXPECT_TRUE(settings.SetFirmwareFilesDirectory("/x"));
    EXPECT_FALSE(settings.SetFirmwareFilesDirectory("/x"));
}

} // namespace
} // namespace lumo
