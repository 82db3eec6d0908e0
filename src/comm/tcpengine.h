#pragma once
// What the change-sending and the firmware engines share: the command queue, the tick clock,
// one non-blocking TCP connection with its network events, the connect step, and the failure
// and report steps. Each engine keeps its own states and says what its steps do; the base
// calls every hook under the engine's lock.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "comm/enginecommand.h"
#include "comm/engineworker.h"
#include "platform/autolock.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "res/stringids.h"

namespace lumo {

class CLUMProgressInfo;

// Builds "Failed: <inner>" from the string table.
std::string FormatEngineFailure(std::string_view inner);
// Builds "invalid state: <code>".
std::string FormatInvalidState(std::uint32_t code);

class CTcpEngine : public IEngine
{
public:
    static constexpr std::uint32_t kTickMs = 100;
    static constexpr std::uint32_t kIdleTickMs = 10000;
    static constexpr std::uint32_t kConnectLimitMs = 10000;

    ~CTcpEngine() override;
    CTcpEngine(const CTcpEngine&) = delete;
    CTcpEngine& operator=(const CTcpEngine&) = delete;

    void PostCommand(const EngineCommand& command);

    // IEngine.
    void SetSocketEvent(std::uint32_t mask) final;
    Socket* GetSocket() final { return &socket_; }
    void Resume() final;
    std::uint32_t GetTimeToNextTick() final;
    void OnNetworkEvents() final;
    void OnTick() final;
    EnginePhase GetPhase() final;
    EngineTarget GetTarget() final;
    void Reset() final;
    void Close() override;

protected:
    // Internal inconsistencies of the shared steps, each engine with its own "invalid state"
    // codes.
    struct InvalidStateCodes
    {
        std::uint32_t noSocket;
        std::uint32_t noEventMask;
        std::uint32_t connectOutOfState;
    };

    // progress: not owned; every report of the engine goes there.
    CTcpEngine(CLUMProgressInfo* progress, std::uint16_t port, InvalidStateCodes codes);

    // The engine's hooks.
    virtual EnginePhase Phase() const = 0;
    virtual bool IsConnecting() const = 0;
    virtual void RunCommand(const EngineCommand& command) = 0;
    // A tick with no command queued.
    virtual void Step() = 0;
    virtual void OnConnected() = 0;
    // Data has arrived; false when the engine has failed or finished with it.
    virtual bool OnReadable() = 0;
    // Marks the engine failed; the socket is closed and the failure reported after it.
    virtual void EnterFailed() = 0;
    // Back to idle after the shared state is reset.
    virtual void ResetState() = 0;
    // The connection is going: per-connection counters start again.
    virtual void OnSocketClosed() {}
    // The text a failure shows inside "Failed: %s".
    virtual std::string FailureText(std::uint32_t id, std::uint32_t value);

    // The device to work on next, also told to the progress record.
    void SetTargetDevice(std::uint32_t address, std::uint32_t row);
    // The next tick ms from now.
    void DueIn(std::uint32_t ms);
    // The next tick of a paced step: ms after the deadline of the tick that runs now, so a late
    // tick does not push the ones after it back.
    void DuePaced(std::uint32_t ms);
    // Opens the connection, then counts its time until FD_CONNECT or the limit.
    void ConnectStep();
    // Counts a tick of waiting for the device's answer: a failure with failId past limitMs.
    void WaitStep(std::uint32_t limitMs, std::uint32_t failId);
    // Sends what the socket takes of data: the count, or -1 when nothing went (the engine then
    // waits for FD_WRITE, or has failed with failId).
    std::ptrdiff_t SendSome(const std::uint8_t* data, std::size_t size, std::uint32_t failId);
    void Fail(std::uint32_t id, std::uint32_t value = 0);
    // A failure whose inner text is already made; result is the progress record's result word.
    void FailWith(const std::string& inner, std::uint32_t result);
    void CloseSocket();

    void ReportPhase(std::uint32_t textId, std::uint32_t range);
    void ReportPosition(std::uint32_t position);
    void ReportEnd(const std::string& text, std::uint32_t result);

    CLUMProgressInfo* progress_;
    std::uint32_t row_ = 0xFFFFFFFF;
    std::uint32_t address_ = 0;
    std::deque<EngineCommand> commands_;
    std::uint32_t waitCounter_ = 0;
    bool writable_ = false;
    Socket socket_;
    mutable CCriticalSection lock_;

private:
    void ShutSocket();

    const std::uint16_t port_;
    const InvalidStateCodes codes_;
    // Deadlines on the steady clock, in microseconds: whole milliseconds would round every
    // paced tick and add the rounding up.
    TickUs nextTick_ = 0;
    TickUs tickDeadline_ = 0; // of the tick that runs now
    std::uint32_t eventMask_ = 0;
};

} // namespace lumo
