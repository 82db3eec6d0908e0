#pragma once
// The modal dialogs a main window opens for its own commands, one replaceable entry each, so that
// tests can put their own in.
#include <cstdint>
#include <functional>
#include <string_view>

#include <QString>

class QWidget;

namespace lumo {

class CDeviceLogin;
class CLUMDeviceList;

struct FrameDialogs
{
    // Change User: edits the user name and password of login for the device at address; with a
    // value name it may store the login there; a notice (when not empty) says why it is asked
    // for. True on OK (login then holds the new user).
    std::function<bool(QWidget* parent, CDeviceLogin& login, std::uint32_t address,
                       std::string_view valueName, const QString& notice)>
        changeUser;
    // Manage Logins over a temporary list of devices; stores logins under the value name.
    std::function<void(QWidget* parent, CLUMDeviceList& devices, std::string_view valueName)>
        manageLogins;
    // Send Changes for the device at address, or for every device with pending changes (0). The
    // caller disables every main window meanwhile and refreshes them afterwards.
    std::function<void(QWidget* parent, std::uint32_t address)> sendChanges;
    // Download Firmware opened for the device at address (0, or an address no device has: the
    // user picks the devices).
    std::function<void(QWidget* parent, std::uint32_t address)> downloadFirmware;
};

// The program's dialogs; every entry is set.
FrameDialogs& GetFrameDialogs();
// Puts the program's own dialogs back (tests).
void ResetFrameDialogs();

} // namespace lumo
