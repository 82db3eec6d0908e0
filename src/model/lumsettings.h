#pragma once
// The program's general settings with their defaults, read from and written to the
// application profile (Software\Rzmyzg\LUMOedit). The running program's copy is AppSettings():
// the application object loads and saves it and hands it to every main window, which hands it
// on to its views, pages and dialogs and they to the session and the engines; only the
// application names it. The boolean getters may be read from any thread.
#include <atomic>
#include <mutex>
#include <string>
#include <string_view>

namespace lumo {

class Profile;

inline constexpr char kCompanyKey[] = "Rzmyzg";
inline constexpr char kProfileName[] = "LUMOedit";

inline constexpr char kSettingsDevicesSection[] = "Settings\\Devices";
inline constexpr char kSettingsChannelsSection[] = "Settings\\Channels";
inline constexpr char kSettingsCatalogSection[] = "Settings\\Catalog";
inline constexpr char kSettingsApplicationSection[] = "Settings\\Application";
inline constexpr char kSettingsDirectoriesSection[] = "Settings\\Directories";

class CLumSettings
{
public:
    CLumSettings() = default;
    CLumSettings(const CLumSettings& other);
    CLumSettings& operator=(const CLumSettings& other);

    // Reads every value with its default ("HideLUMOWrenAuxChannel" always starts off), then
    // stores each directory in canonical form and creates it when missing, and in the firmware
    // directory one folder per device type. The default directories lie in dataDirectory (the
    // program hands the user's data directory); a directory stored in the profile is kept,
    // unless it is empty, which gives the default as a missing one does.
    void LoadSettings(const Profile& profile, std::string_view dataDirectory);
    // Writes the twelve booleans as 0 or 1, then the three directories. False when any write
    // failed.
    bool SaveSettings(Profile& profile) const;

    // Every setter returns true when the stored value changed.
    bool IsAutoConnect() const { return autoConnect_; }
    bool SetAutoConnect(bool value) { return Store(autoConnect_, value); }
    bool IsHideSNMPConfig() const { return hideSNMPConfig_; }
    bool SetHideSNMPConfig(bool value) { return Store(hideSNMPConfig_, value); }
    bool IsHideAuthTable() const { return hideAuthTable_; }
    bool SetHideAuthTable(bool value) { return Store(hideAuthTable_, value); }
    bool GetAllowRowHeightAdjust() const { return allowRowHeightAdjust_; }
    bool SetAllowRowHeightAdjust(bool value) { return Store(allowRowHeightAdjust_, value); }
    bool GetAllowColWidthAdjust() const { return allowColWidthAdjust_; }
    bool SetAllowColWidthAdjust(bool value) { return Store(allowColWidthAdjust_, value); }
    bool GetHideLUMOWrenAuxChannel() const { return hideLUMOWrenAuxChannel_; }
    bool SetHideLUMOWrenAuxChannel(bool value) { return Store(hideLUMOWrenAuxChannel_, value); }
    bool IsUseDescriptions() const { return useDescriptions_; }
    bool SetUseDescriptions(bool value) { return Store(useDescriptions_, value); }
    bool IsShowAllDevices() const { return showAllDevices_; }
    bool SetShowAllDevices(bool value) { return Store(showAllDevices_, value); }
    bool IsShowByDeviceType() const { return showByDeviceType_; }
    bool SetShowByDeviceType(bool value) { return Store(showByDeviceType_, value); }
    bool IsShowCollections() const { return showCollections_; }
    bool SetShowCollections(bool value) { return Store(showCollections_, value); }
    bool IsPopupHelpID() const { return popupHelpID_; }
    bool SetPopupHelpID(bool value) { return Store(popupHelpID_, value); }
    bool IsLaunchHelp() const { return launchHelp_; }
    bool SetLaunchHelp(bool value) { return Store(launchHelp_, value); }

    std::string GetDeviceCatalogDirectory() const;
    bool SetDeviceCatalogDirectory(std::string_view value);
    std::string GetDeviceFilesDirectory() const;
    bool SetDeviceFilesDirectory(std::string_view value);
    std::string GetFirmwareFilesDirectory() const;
    bool SetFirmwareFilesDirectory(std::string_view value);

private:
    static bool Store(std::atomic<bool>& field, bool value)
    {
        return field.exchange(value) != value;
    }
    bool StoreText(std::string& field, std::string_view value);

    std::atomic<bool> autoConnect_{true};
    std::atomic<bool> hideSNMPConfig_{true};
    std::atomic<bool> hideAuthTable_{true};
    std::atomic<bool> allowRowHeightAdjust_{true};
    std::atomic<bool> allowColWidthAdjust_{true};
    std::atomic<bool> hideLUMOWrenAuxChannel_{false};
    std::atomic<bool> useDescriptions_{false};
    std::atomic<bool> showAllDevices_{true};
    std::atomic<bool> showByDeviceType_{false};
    std::atomic<bool> showCollections_{false};
    std::atomic<bool> popupHelpID_{false};
    std::atomic<bool> launchHelp_{true};

    mutable std::mutex directoriesLock_;
    std::string deviceCatalogDirectory_;
    std::string deviceFilesDirectory_;
    std::string firmwareFilesDirectory_;
};

// The running program's settings, one object for the whole run like the device list. Safe to
// read from any thread (the session reads IsAutoConnect, the send engine
// GetHideLUMOWrenAuxChannel); the user-interface thread loads and changes them. Only the
// application object names it; tests may set values directly and should put them back.
CLumSettings& AppSettings();

} // namespace lumo
