// Adding devices to the catalog of every main window (Add Devices, Open).
#include "app/lumeditapp.h"
#include "app/mainframe.h"
#include "comm/lumdiscoveryinfo.h"

namespace lumo {

void CMainFrame::AddDevices(std::span<const CLUMDiscoveryInfo> records)
{
    if (records.empty())
        return;
    // Sent, not posted: every window has its nodes before the catalog is written. The file is
    // written whole, so one save after the last device holds them all.
    for (const CLUMDiscoveryInfo& record : records) {
        std::uint32_t added = 0;
        frames_.SendToAllFrames(UWM_DEVICE_ADDED, reinterpret_cast<WPARAM>(&record),
                                reinterpret_cast<LPARAM>(&added));
    }
    SaveCatalogAfterChange();
    if (CLumeditApp* app = CLumeditApp::Instance())
        app->WakePresencePoller();
}

void CMainFrame::AddDevice(const CLUMDiscoveryInfo& record)
{
    AddDevices(std::span(&record, 1));
}

} // namespace lumo
