/*
 * Polls the listed devices one by one and applies their identify replies. Run waits on the stop
 * event, the wake event and the socket together and hands each result to OnWake, OnReadable or
 * OnTimeout. Requests go out from OnTimeout alone, at the address and time ScheduleNext chose. A
 * reply is matched to its device by responder address, so it need not come from the device polled
 * last.
 */
#include "comm/presencepoller.h"

#include <algorithm>

#include "comm/devicechangemask.h"
#include "comm/framelist.h"
#include "model/lumdevicelist.h"
#include "platform/wait.h"

namespace lumo {

CPresencePoller::CPresencePoller(CLUMDeviceList* devices, CFrameList* frames)
    : devices_(devices != nullptr ? devices : &GlobalDeviceList()),
      frames_(frames != nullptr ? frames : &GlobalFrameList())
{
}

CPresencePoller::~CPresencePoller()
{
    // The thread is joined first, so the socket is not closed while Run may still be waiting on
    // it.
    Stop();
    Close();
}

bool CPresencePoller::Start()
{
    return thread_.Start([this] { Run(); });
}

void CPresencePoller::Stop()
{
    thread_.Stop();
}

void CPresencePoller::WakePresencePoller()
{
    wake_.Set();
}

bool CPresencePoller::Open()
{
    const bool opened = protocol_.OpenSessionSocket(FD_READ);
    sentAny_ = false;
    ScheduleNext(0);
    return opened;
}

void CPresencePoller::Close()
{
    protocol_.CloseSocket();
}

int CPresencePoller::GetTimeout() const
{
    const TickMs now = GetTickCount64();
    // A long wait is cut: a poll due in 50000 ms gives 20000, and OnTimeout then finds it is not
    // due yet and the loop waits again.
    if (nextDue_ <= now)
        return 0;
    return static_cast<int>(std::min<TickMs>(nextDue_ - now, kMaxWaitMs));
}

void CPresencePoller::ScheduleNext(TickMs earliest)
{
    TickMs due = 0;
    nextAddress_ = devices_->GetNextPoll(due);
    // With the last request at 1000 and the list asking for 1100, the poll is due at 1200.
    if (sentAny_)
        earliest = std::max(earliest, lastSent_ + kMinSpacing);
    nextDue_ = std::max(due, earliest);
}

void CPresencePoller::OnWake()
{
    // Devices may have been added: ask the list again, and make the poll due now, but never
    // closer than the spacing to the last request.
    const TickMs now = GetTickCount64();
    TickMs due = 0;
    nextAddress_ = devices_->GetNextPoll(due);
    // The list's own due time is ignored here. With the last request at 1000, a wake at 1050 gives
    // 1200 and one at 1500 gives 1500.
    nextDue_ = sentAny_ ? std::max(now, lastSent_ + kMinSpacing) : now;
}

void CPresencePoller::OnReadable()
{
    if (!protocol_.ParseIdentifyInto(&record_))
        return;
    const DiscoveryData data = record_.GetData();
    const std::uint32_t address = data.responderAddress;
    bool changed = false;
    {
        CAutoLock list(devices_->GetLock());
        CLUMDevice* device = devices_->FindByKey(address);
        if (device == nullptr)
            return;
        changed = device->MarkSeen(GetTickCount64());
        // ApplyIdentity stands left of ||, so it runs even when MarkSeen already reported a
        // change.
        changed = device->ApplyIdentity(data) || changed;
    }
    if (changed) {
        frames_->PostToAllFrames(UWM_DEVICE_CHANGED, address,
                                 static_cast<LPARAM>(kChangeDescription));
        frames_->PostToAllFrames(UWM_DEVICE_REFRESH, address, 0);
    }
}

void CPresencePoller::OnTimeout()
{
    const TickMs now = GetTickCount64();
    if (now < nextDue_)
        return;
    if (nextAddress_ != 0) {
        const std::uint32_t address = nextAddress_;
        bool gone = false;
        {
            CAutoLock list(devices_->GetLock());
            // Looked up again, because the device may have left the list since it was scheduled;
            // then nothing is sent.
            if (CLUMDevice* device = devices_->FindByKey(address)) {
                gone = device->MarkPolled(now);
                protocol_.SendIdentify(address);
                sentAny_ = true;
                lastSent_ = now;
            }
        }
        if (gone)
            frames_->PostToAllFrames(UWM_DEVICE_REFRESH, address, 0);
    }
    // The spacing applies even when nothing was sent, so an empty list does not make the loop
    // spin.
    ScheduleNext(now + kMinSpacing);
}

void CPresencePoller::Run()
{
    Open();
    while (!thread_.StopRequested()) {
        const int timeout = GetTimeout();
        const WaitResult woke =
            WaitForObjects({&thread_.WakeEvent(), &wake_}, {GetSocket()}, timeout);
        if (thread_.StopRequested())
            break;
        switch (woke.status) {
        case WaitStatus::Event:
            // Index 0 is the thread's own event, which the stop check above answers; only index 1
            // asks for a new schedule.
            if (woke.index == 1)
                OnWake();
            break;
        case WaitStatus::Socket:
            OnReadable();
            break;
        case WaitStatus::Timeout:
            OnTimeout();
            break;
        case WaitStatus::Failed:
            if (TimeoutAfterFailedWait(timeout))
                OnTimeout();
            break;
        }
    }
    Close();
}

} // namespace lumo
