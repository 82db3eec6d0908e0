/*
 * Runs one engine on its own thread. Each pass sleeps until a command, socket activity or the
 * engine's next tick, makes one matching call into the engine, and then publishes what changed.
 * Progress goes out before the outcome, so the dialog sees the last figures before the message
 * that ends a device.
 */
#include "comm/engineworker.h"

#include <algorithm>
#include <climits>

#include "comm/lumprogressinfo.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "platform/messagesink.h"
#include "platform/wait.h"

namespace lumo {

CEngineWorker::CEngineWorker(IEngine& engine, CLUMProgressInfo& progress, MessageSink& sink,
                             EngineMessages messages, CLUMDeviceList* workingCopies)
    : engine_(engine), progress_(progress), sink_(sink), messages_(messages),
      workingCopies_(workingCopies)
{
}

CEngineWorker::~CEngineWorker()
{
    // The thread runs on this object's members, so it must be joined before they are destroyed.
    Stop();
}

bool CEngineWorker::Start()
{
    if (thread_.IsRunning())
        return false;
    return thread_.Start([this] { Run(); });
}

void CEngineWorker::Stop()
{
    thread_.Stop();
}

void CEngineWorker::Run()
{
    // Set before the first pass, since the engine applies the mask to the sockets it makes later.
    engine_.SetSocketEvent(kEngineSocketEvents);
    while (!thread_.StopRequested()) {
        const std::uint32_t due = engine_.GetTimeToNextTick();
        // Without the clamp, a delay above INT_MAX would turn negative in the cast: 0xFFFFFFFF
        // would become -1.
        const int timeout = static_cast<int>(std::min<std::uint32_t>(due, INT_MAX));
        const WaitResult woke =
            WaitForObjects({&thread_.WakeEvent(), &command_}, {engine_.GetSocket()}, timeout);
        // The wake event also ends the wait, so the flag is tested again before the engine is
        // given anything more to do.
        if (thread_.StopRequested())
            break;
        switch (woke.status) {
        case WaitStatus::Event:
            engine_.Resume();
            break;
        case WaitStatus::Socket:
            engine_.OnNetworkEvents();
            break;
        case WaitStatus::Timeout:
            engine_.OnTick();
            break;
        case WaitStatus::Failed:
            if (TimeoutAfterFailedWait(timeout))
                engine_.OnTick();
            break;
        }
        AfterWake();
    }
    // Closed on this thread, the one that waits on the socket, so no wait can be using it.
    engine_.Close();
}

void CEngineWorker::AfterWake()
{
    ProgressData report;
    if (progress_.TakeUpdate(&report)) {
        if (workingCopies_ != nullptr) {
            CAutoLock hold(workingCopies_->GetLock());
            // The row may have no device in the list; the progress message is posted even then.
            if (CLUMDevice* device = workingCopies_->GetAt(report.deviceIndex))
                progress_.ApplyTo(device, nullptr, nullptr);
        }
        sink_.PostMessage(UWM_ENGINE_PROGRESS, report.deviceIndex, progress_.GetDeviceId());
    }

    // Taken before Reset, so that the messages below name the device that was just handled.
    const EngineTarget target = engine_.GetTarget();
    switch (engine_.GetPhase()) {
    case EnginePhase::Working:
        break;
    case EnginePhase::Finishing:
        // The engine is not reset here, so this message is posted again on each wake while the
        // phase lasts.
        sink_.PostMessage(messages_.finishing, target.row, target.address);
        break;
    case EnginePhase::Complete:
        // Reset before the post: the dialog answers the post by giving the engine its next
        // device, which an engine that has not been reset yet would refuse.
        engine_.Reset();
        sink_.PostMessage(messages_.complete, target.row, target.address);
        break;
    case EnginePhase::Failed:
        engine_.Reset();
        sink_.PostMessage(messages_.failed, target.row, target.address);
        break;
    }
}

} // namespace lumo
