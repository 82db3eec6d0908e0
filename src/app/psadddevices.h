#pragma once
// Add Devices: the modal sheet over a main window whose pages add devices to the catalog of
// every main window, found by a broadcast identify (Search) or typed by address (Add). While
// it is open it broadcasts at once and every 15 s and reads the answers on the user-interface
// thread as its discovery socket becomes readable.
#include <cstdint>
#include <memory>
#include <vector>

#include "comm/lumdiscoveryinfo.h"
#include "comm/lumsessionbase.h"
#include "controls/helpsheet.h"
#include "controls/wndtimer.h"

class QSocketNotifier;

namespace lumo {

class CLumSettings;
class CMainFrame;
class CPPAddDevice;
class CPPFindDevices;

class CPSAddDevices : public CHelpSheet
{
    Q_OBJECT

public:
    static constexpr int kBroadcastIntervalMs = 15000;

    explicit CPSAddDevices(CMainFrame* mainFrame);
    ~CPSAddDevices() override;

    // Broadcast for kBroadcastAddress, else asked directly; the answer of the address asked
    // directly goes to the Add page.
    void SendIdentify(std::uint32_t address);
    // Through the main window into the catalog of every main window: the pages hand their
    // devices over while they apply, and all of them go in together once every page applied.
    void AddDevice(const CLUMDiscoveryInfo& record);

    // The page shown last (0 Add, 1 Search), where the next sheet opens.
    static void SetLastPage(int index);
    static int GetLastPage();

    // The settings of the main window the sheet was opened from (the defaults without one).
    const CLumSettings& GetSettings() const;
    CPPAddDevice* GetAddPage() const { return m_addPage; }
    CPPFindDevices* GetFindPage() const { return m_findPage; }
    const CWndTimer& GetTimer() const { return m_timer; }
    bool IsDiscoveryOpen() const;
    // The discovery socket's local port (0 while closed), where answers arrive.
    std::uint16_t GetDiscoveryPort();

    void accept() override;
    void done(int result) override;

protected:
    // Opens the discovery socket of the session (tests make it fail).
    virtual bool OpenDiscoverySocket(CLUMSessionBase& session);

    void showEvent(QShowEvent* event) override;

private:
    void StartDiscovery();
    void StopDiscovery();
    void ReportSocketFailure();
    void OnTimerTick(int identifier);
    void OnSocketReadable();

    CPPAddDevice* m_addPage;
    CPPFindDevices* m_findPage;
    CWndTimer m_timer;
    CLUMSessionBase m_discovery;
    CMainFrame* m_mainFrame;
    std::vector<CLUMDiscoveryInfo> m_adding;
    // Declared after the session: goes before the socket it watches is closed.
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::uint32_t m_asked = 0; // the address last asked directly, 0 for none
    bool m_started = false;
};

} // namespace lumo
