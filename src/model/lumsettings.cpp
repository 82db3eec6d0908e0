/*
 * Holds the program's settings in memory and moves them to and from a profile. Loading passes each
 * value through its setter, and turns directory entries into normalised paths whose folders are
 * created on the way; saving reads everything back through the getters. The booleans are
 * independent atomics, while the three directory strings share one mutex, so code touching those
 * strings directly must hold it. Until LoadSettings has run, the directories are empty and the
 * booleans have their member defaults.
 */
#include "model/lumsettings.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "model/devicetypes.h"
#include "model/textutil.h"
#include "platform/folders.h"
#include "platform/profile.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {

namespace {

// String table ids of the default folder names; the text is looked up during loading and joined to
// the data directory.
constexpr std::uint32_t kCatalogDirectoryNameId = IDS_CATALOG;
constexpr std::uint32_t kSetupsDirectoryNameId = IDS_SETUPS;
constexpr std::uint32_t kFirmwareDirectoryNameId = IDS_FIRMWARE;

bool ReadBool(const Profile& profile, const char* section, const char* name, bool defaultValue)
{
    // A stored number other than 0 reads as true, not just the 1 that SaveSettings writes.
    return profile.GetInt(section, name, defaultValue ? 1 : 0) != 0;
}

// "." and ".." parts removed, no trailing separator (the root excepted).
std::string Canonical(const std::string& path)
{
    if (path.empty())
        return path;
    // Normalising works on the text alone, without touching the disk or resolving symbolic links:
    // "/a/b/../c/" becomes "/a/c/", and the loop below then cuts it to "/a/c".
    std::string text = std::filesystem::path(path).lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

// Atomics and mutexes cannot be copied, so the members are built with their defaults and
// assignment then transfers the values; the new object has a mutex of its own.
CLumSettings::CLumSettings(const CLumSettings& other)
{
    *this = other;
}

CLumSettings& CLumSettings::operator=(const CLumSettings& other)
{
    // Needed for more than speed: on self-assignment the scoped_lock below would be given the same
    // non-recursive mutex twice.
    if (this == &other)
        return *this;
    // The booleans are copied one at a time without a common lock, so a setter running meanwhile
    // on other may show up in some of them and not in others.
    autoConnect_ = other.autoConnect_.load();
    hideSNMPConfig_ = other.hideSNMPConfig_.load();
    hideAuthTable_ = other.hideAuthTable_.load();
    allowRowHeightAdjust_ = other.allowRowHeightAdjust_.load();
    allowColWidthAdjust_ = other.allowColWidthAdjust_.load();
    hideLUMOWrenAuxChannel_ = other.hideLUMOWrenAuxChannel_.load();
    useDescriptions_ = other.useDescriptions_.load();
    showAllDevices_ = other.showAllDevices_.load();
    showByDeviceType_ = other.showByDeviceType_.load();
    showCollections_ = other.showCollections_.load();
    popupHelpID_ = other.popupHelpID_.load();
    launchHelp_ = other.launchHelp_.load();
    // Both mutexes are taken together with deadlock avoidance, so two threads assigning a to b and
    // b to a cannot block each other for good. The three directories are therefore copied as one
    // consistent set.
    std::scoped_lock lock(directoriesLock_, other.directoriesLock_);
    deviceCatalogDirectory_ = other.deviceCatalogDirectory_;
    deviceFilesDirectory_ = other.deviceFilesDirectory_;
    firmwareFilesDirectory_ = other.firmwareFilesDirectory_;
    return *this;
}

void CLumSettings::LoadSettings(const Profile& profile, std::string_view dataDirectory)
{
    SetAutoConnect(ReadBool(profile, kSettingsDevicesSection, "AutoConnect", true));
    SetHideSNMPConfig(ReadBool(profile, kSettingsDevicesSection, "HideSNMPConfig", true));
    SetHideAuthTable(ReadBool(profile, kSettingsDevicesSection, "HideAuthTable", true));
    SetAllowRowHeightAdjust(
        ReadBool(profile, kSettingsChannelsSection, "AllowRowHeightAdjust", true));
    SetAllowColWidthAdjust(
        ReadBool(profile, kSettingsChannelsSection, "AllowColWidthAdjust", true));
    // Every run starts with the auxiliary channel shown, whatever was stored.
    SetHideLUMOWrenAuxChannel(false);
    SetUseDescriptions(ReadBool(profile, kSettingsCatalogSection, "UseDescriptions", false));
    SetShowAllDevices(ReadBool(profile, kSettingsCatalogSection, "ShowAllDevices", true));
    SetShowByDeviceType(ReadBool(profile, kSettingsCatalogSection, "ShowByDeviceType", false));
    SetShowCollections(ReadBool(profile, kSettingsCatalogSection, "ShowCollections", false));
    SetPopupHelpID(ReadBool(profile, kSettingsApplicationSection, "PopupHelpID", false));
    SetLaunchHelp(ReadBool(profile, kSettingsApplicationSection, "LaunchHelp", true));

    // Yields the path to store for one directory entry and creates its folder. The path is
    // returned whatever came of the folder creation, so a directory that cannot be made still
    // remains the setting.
    const auto readDirectory = [&](const char* name, std::uint32_t defaultNameId) {
        const std::string defaultPath = JoinDirectory(dataDirectory, LoadStr(defaultNameId));
        std::string stored = profile.GetString(kSettingsDirectoriesSection, name, defaultPath);
        // An emptied value would put the files wherever the program was started from.
        if (stored.empty())
            stored = defaultPath;
        // Normalised before the folder is made, so the folder created and the path stored come
        // from the same text.
        const std::string path = Canonical(stored);
        MakeFolders(path);
        return path;
    };
    SetDeviceCatalogDirectory(readDirectory("DeviceCatalogDirectory", kCatalogDirectoryNameId));
    SetDeviceFilesDirectory(readDirectory("DeviceFilesDirectory", kSetupsDirectoryNameId));
    const std::string firmware = readDirectory("FirmwareFilesDirectory", kFirmwareDirectoryNameId);
    SetFirmwareFilesDirectory(firmware);

    std::error_code error;
    // The error_code overload reports failure as false instead of throwing, so when the firmware
    // directory could not be created the type folders are skipped and loading still completes.
    if (!firmware.empty() && std::filesystem::is_directory(firmware, error)) {
        for (unsigned type = 0; type < kDeviceTypeCount; ++type)
            MakeFolders(JoinDirectory(firmware, GetDeviceTypeName(type)));
    }
}

bool CLumSettings::SaveSettings(Profile& profile) const
{
    bool ok = true;
    const auto writeBool = [&](const char* section, const char* name, bool value) {
        // The write stands before "&& ok" so that it runs even after an earlier failure. If the
        // second of the fifteen writes fails, the other thirteen are still attempted and the
        // result stays false.
        ok = profile.WriteInt(section, name, value ? 1 : 0) && ok;
    };
    writeBool(kSettingsDevicesSection, "AutoConnect", IsAutoConnect());
    writeBool(kSettingsDevicesSection, "HideSNMPConfig", IsHideSNMPConfig());
    writeBool(kSettingsDevicesSection, "HideAuthTable", IsHideAuthTable());
    writeBool(kSettingsChannelsSection, "AllowRowHeightAdjust", GetAllowRowHeightAdjust());
    writeBool(kSettingsChannelsSection, "AllowColWidthAdjust", GetAllowColWidthAdjust());
    writeBool(kSettingsChannelsSection, "HideLUMOWrenAuxChannel", GetHideLUMOWrenAuxChannel());
    writeBool(kSettingsCatalogSection, "UseDescriptions", IsUseDescriptions());
    writeBool(kSettingsCatalogSection, "ShowAllDevices", IsShowAllDevices());
    writeBool(kSettingsCatalogSection, "ShowByDeviceType", IsShowByDeviceType());
    writeBool(kSettingsCatalogSection, "ShowCollections", IsShowCollections());
    writeBool(kSettingsApplicationSection, "PopupHelpID", IsPopupHelpID());
    writeBool(kSettingsApplicationSection, "LaunchHelp", IsLaunchHelp());
    // The getter returns a copy, so directoriesLock_ is already released while the profile is
    // being written. The order of write and "&& ok" matters here as above.
    ok = profile.WriteString(kSettingsDirectoriesSection, "DeviceCatalogDirectory",
                             GetDeviceCatalogDirectory()) &&
         ok;
    ok = profile.WriteString(kSettingsDirectoriesSection, "DeviceFilesDirectory",
                             GetDeviceFilesDirectory()) &&
         ok;
    ok = profile.WriteString(kSettingsDirectoriesSection, "FirmwareFilesDirectory",
                             GetFirmwareFilesDirectory()) &&
         ok;
    return ok;
}

bool CLumSettings::StoreText(std::string& field, std::string_view value)
{
    // Comparing and assigning under one lock keeps the result exact: of two threads storing the
    // same new text, only the first gets true. The field passed in must be one of the strings this
    // mutex guards.
    std::lock_guard lock(directoriesLock_);
    if (field == value)
        return false;
    field = value;
    return true;
}

std::string CLumSettings::GetDeviceCatalogDirectory() const
{
    std::lock_guard lock(directoriesLock_);
    // Returned by value because the copy is made while the lock is held; a reference would be read
    // after its release.
    return deviceCatalogDirectory_;
}

bool CLumSettings::SetDeviceCatalogDirectory(std::string_view value)
{
    // StoreText takes the mutex itself, and it is not recursive, so a setter must not lock it
    // first. The text is stored as given; only LoadSettings normalises paths and creates folders.
    return StoreText(deviceCatalogDirectory_, value);
}

std::string CLumSettings::GetDeviceFilesDirectory() const
{
    std::lock_guard lock(directoriesLock_);
    return deviceFilesDirectory_;
}

bool CLumSettings::SetDeviceFilesDirectory(std::string_view value)
{
    return StoreText(deviceFilesDirectory_, value);
}

std::string CLumSettings::GetFirmwareFilesDirectory() const
{
    std::lock_guard lock(directoriesLock_);
    return firmwareFilesDirectory_;
}

bool CLumSettings::SetFirmwareFilesDirectory(std::string_view value)
{
    return StoreText(firmwareFilesDirectory_, value);
}

CLumSettings& AppSettings()
{
    // Built on the first call, which the language makes thread-safe, and holding only the defaults
    // until LoadSettings is called on it.
    static CLumSettings settings;
    return settings;
}

} // namespace lumo
