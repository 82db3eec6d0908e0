// Adding a device to the catalog of every main window (Add Devices, Open).
#include "app/lumeditapp.h"
#include "app/mainframe.h"
#include "comm/lumdiscoveryinfo.h"

namespace lumo {

void CMainFrame::AddDevice(const CLUMDiscoveryInfo& record)
{
    // Sent, not posted: every window has its nodes before the catalog is written.
    std::uint32_t added = 0;
    frames_.SendToAllFrames(UWM_DEVICE_ADDED, reinterpret_cast<WPARAM>(&record),
                            reinterpret_cast<LPARAM>(&added));
    SaveCatalogAfterChange();
    if (CLumeditApp* app = CLumeditApp::Instance())
        app->WakePresencePoller();
}

} // namespace lumo
