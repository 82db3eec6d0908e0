#pragma once
// One thread per program run that keeps the presence of every known device up to date: it
// sends an identify request to one listed device at a time (at least 200 ms apart), takes the
// identify replies of all devices, applies each to its device under the device-list lock and
// tells every main window when a device changed.
#include <cstdint>

#include "comm/lumdiscoveryinfo.h"
#include "comm/lumsessionbase.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/workerthread.h"

namespace lumo {

class CFrameList;
class CLUMDeviceList;

class CPresencePoller
{
public:
    static constexpr TickMs kMinSpacing = 200;
    static constexpr int kMaxWaitMs = 20000;

    // Null arguments: the global device list and the program's frame list.
    explicit CPresencePoller(CLUMDeviceList* devices = nullptr, CFrameList* frames = nullptr);
    ~CPresencePoller();
    CPresencePoller(const CPresencePoller&) = delete;
    CPresencePoller& operator=(const CPresencePoller&) = delete;

    bool Start();
    // Raises the stop flag, wakes the thread and joins it.
    void Stop();
    bool IsRunning() const { return thread_.IsRunning(); }
    // Makes the next poll due at once (devices were added); the 200 ms spacing still holds.
    void WakePresencePoller();

    // The steps of the thread, also driven by tests that move a fake clock themselves.
    bool Open();
    void Close();
    int GetTimeout() const;
    void OnWake();
    void OnReadable();
    void OnTimeout();
    Socket* GetSocket() { return protocol_.GetSocket(); }
    std::uint32_t GetNextAddress() const { return nextAddress_; }
    TickMs GetNextDue() const { return nextDue_; }

private:
    void Run();
    // Asks the list for the next device and keeps the spacing to the last request.
    void ScheduleNext(TickMs earliest);

    CLUMDeviceList* devices_;
    CFrameList* frames_;
    CLUMSessionBase protocol_;
    CLUMDiscoveryInfo record_;
    std::uint32_t nextAddress_ = 0;
    TickMs nextDue_ = 0;
    bool sentAny_ = false;
    TickMs lastSent_ = 0;
    Event wake_{false};
    WorkerThread thread_;
};

} // namespace lumo
