#pragma once
// What the device pages, the attribute grid and the dialogs need of the main window that shows
// them. The main frame implements it; tests hand in a stand-in. Editing code never includes
// the application's headers.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/uwm.h"

namespace lumo {

class CCriticalSection;
class CDlgBase;
class CDeviceLogin;
class CLUMDevice;
class CLUMDeviceList;
class CLumSettings;
class Profile;

class IFrameContext
{
public:
    virtual ~IFrameContext() = default;

    // The device this main window shows, or null. The device belongs to the device list;
    // read and write it under the device-list lock.
    virtual CLUMDevice* GetCurrentDevice() const = 0;
    // The list of every known device, whose lock is the device-list lock. Views and dialogs
    // reach it here rather than through the program-wide list, so each is given what it works
    // on.
    virtual CLUMDeviceList& GetDeviceList() const = 0;
    // The login used for the current device: rights, logged-in flag, status text.
    virtual CDeviceLogin& GetLoginState() = 0;
    virtual bool IsLoggedIn() const = 0;

    // "Windows\" + suffix for the first main window, "Windows_<index>\" + suffix for the
    // others: every saved layout of this window and of its grids and dialogs lives there.
    virtual std::string GetProfileSection(std::string_view suffix) const = 0;
    // The application profile.
    virtual Profile& GetProfile() const = 0;
    // The program's settings as this window's views, pages and dialogs read them (the channels
    // a grid shows, what a paste may write, whether columns may be sized); the application
    // hands them to the window. Editing code reads them nowhere else.
    virtual const CLumSettings& GetSettings() const = 0;

    // Queues a request to this main window (UWM_GRID_REFRESH, UWM_SHOW_DEVICE, ...).
    virtual void PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    // Queues a message to every open main window (UWM_DEVICE_CHANGED after an edit).
    virtual void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    // Queues a menu command to this main window, as if the user had chosen it.
    virtual void PostCommand(std::uint32_t commandId) = 0;
    // Copies the page's attribute groups of the current device into the program's attribute
    // clipboard (the Copy item of the page menu), which every window then offers to paste.
    virtual void CopyPage(CDlgBase& page) = 0;

    // Whether the application's attribute clipboard holds attributes copied from a grid (not a
    // whole-device copy), so that the attribute grid offers to paste them into a channel.
    virtual bool CanPasteIntoGrid() const { return false; }
};

// The lock to hold while reading or writing the frame's current device: the device-list lock
// of the frame's list. Without a frame there is no device to guard, and a lock of its own
// stands in.
CCriticalSection& DeviceListLock(const IFrameContext* frame);
// The frame's settings. Without a frame nothing was handed over, and the defaults stand in.
const CLumSettings& FrameSettings(const IFrameContext* frame);

} // namespace lumo
