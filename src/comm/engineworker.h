#pragma once
// The worker loop that drives one TCP engine (change sending or firmware download) for a
// dialog: it waits on the dialog's command event and the engine's socket until the engine's
// next tick, lets the engine act, copies a changed progress record into the dialog's working
// copy of the device, and reports the engine's outcome as posted messages. The dialog only
// queues commands, signals the command event and shows what arrives.
#include <cstdint>

#include "platform/event.h"
#include "platform/socket.h"
#include "platform/uwm.h"
#include "platform/workerthread.h"

namespace lumo {

class CLUMDeviceList;
class CLUMProgressInfo;
class MessageSink;

// Where an engine stands, as its dialog cares.
enum class EnginePhase
{
    Working,   // idle, or on its way
    Finishing, // the device is adopting what it received
    Complete,
    Failed
};

// The device an engine works on: its row in the dialog and its IPv4 address.
struct EngineTarget
{
    std::uint32_t row = 0xFFFFFFFF;
    std::uint32_t address = 0;
};

// What the worker needs of an engine. Every operation but the socket is called under the
// engine's own lock; the socket belongs to the worker thread, which alone waits on it and
// lets the engine use it.
class IEngine
{
public:
    virtual ~IEngine() = default;
    // The network events (FD_* bits) the engine selects on the sockets it makes.
    virtual void SetSocketEvent(std::uint32_t mask) = 0;
    virtual Socket* GetSocket() = 0;
    virtual void Resume() = 0;
    virtual std::uint32_t GetTimeToNextTick() = 0;
    virtual void OnNetworkEvents() = 0;
    virtual void OnTick() = 0;
    virtual EnginePhase GetPhase() = 0;
    virtual EngineTarget GetTarget() = 0;
    virtual void Reset() = 0;
    virtual void Close() = 0;
};

// The three outcome messages a dialog receives, each with (row, IPv4 address).
struct EngineMessages
{
    std::uint32_t finishing;
    std::uint32_t complete;
    std::uint32_t failed;
};

inline constexpr EngineMessages kSendEngineMessages{UWM_SEND_ACTIVATING, UWM_SEND_COMPLETE,
                                                    UWM_SEND_FAILED};
inline constexpr EngineMessages kDownloadEngineMessages{UWM_DOWNLOAD_FINISHING, UWM_DOWNLOAD_DONE,
                                                        UWM_DOWNLOAD_FAILED};

inline constexpr std::uint32_t kEngineSocketEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE;

class CEngineWorker
{
public:
    // workingCopies: the dialog's devices by row, under the list's own lock; null when the
    // dialog keeps none. Everything given must outlive the worker.
    CEngineWorker(IEngine& engine, CLUMProgressInfo& progress, MessageSink& sink,
                  EngineMessages messages, CLUMDeviceList* workingCopies);
    ~CEngineWorker();
    CEngineWorker(const CEngineWorker&) = delete;
    CEngineWorker& operator=(const CEngineWorker&) = delete;

    // False when it runs already or the thread could not start.
    bool Start();
    // Raises the stop flag, wakes the loop and joins; the engine's connection is closed by
    // then. Idempotent.
    void Stop();
    bool IsRunning() const { return thread_.IsRunning(); }

    // The dialog signals this after queuing a command to the engine.
    void Signal() { command_.Set(); }
    Event& CommandEvent() { return command_; }

private:
    void Run();
    void AfterWake();

    IEngine& engine_;
    CLUMProgressInfo& progress_;
    MessageSink& sink_;
    EngineMessages messages_;
    CLUMDeviceList* workingCopies_;
    Event command_{false};
    WorkerThread thread_;
};

} // namespace lumo
