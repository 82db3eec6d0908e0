#pragma once
// What the catalog tree view needs of the main window that holds it. The main frame implements
// it (the names and signatures it shares with IFrameContext are meant to be one override);
// tests hand in a recording stand-in.
//
// Requests the view queues through PostToFrame, all from the context menu:
//   UWM_TEAR_DOWN_CHANNELS  wParam channel mask (one bit per channel of the device)  lParam 0
//   UWM_CLEAR_STATISTICS    wParam channel mask                        lParam 15 (all statistics)
//   UWM_REBOOT_DEVICE       wParam the device's address                lParam 0
//   UWM_DOWNLOAD_FIRMWARE   wParam the device's address                lParam 0
//   UWM_REMOVE_DEVICE       wParam the device's address                lParam 0
//   UWM_MANAGE_LOGINS       wParam a node handle: give it back to CLumeditTreeView::
//                           CollectDevices, which checks it is still in the catalog; never
//                           dereference it (the node may be gone when the request arrives)
// After "Sort Devices under this Catalog node": PostToAllFrames(UWM_PREFS_CHANGED, 1, 0).
// "Open in a New Window" and Shift-click: SetNewWindowDevice(key), then PostCommand(57613).
#include <cstdint>

#include <QString>

#include "platform/uwm.h"

namespace lumo {

class CLUMDevice;
class CLUMONode;

class ICatalogFrame
{
public:
    virtual ~ICatalogFrame() = default;

    // The user selected a device node (not when the view reselects an item itself): it becomes
    // the frame's current node and device, recorded for Back and Forward.
    virtual void NavigateTo(CLUMONode* node) = 0;
    // The device this main window shows, or null; the view only compares it.
    virtual CLUMDevice* GetCurrentDevice() const = 0;
    // The frame's login: whether it is logged in, and the rights the device granted.
    virtual bool IsLoggedIn() const = 0;
    virtual std::uint16_t GetLoginRights() const = 0;

    virtual void PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
    virtual void PostCommand(std::uint32_t commandId) = 0;
    // The device key the next new main window shows first (a program-wide value that the new
    // window takes and resets).
    virtual void SetNewWindowDevice(std::uint32_t key) = 0;

    // Tells the user about a problem the view met on its own (a catalog file that could not
    // be read).
    virtual void ReportCatalogProblem(const QString& text) = 0;
};

} // namespace lumo
