#pragma once
// Sends the pending changes of one device over TCP to its port 2100 and makes the device adopt
// them: a non-blocking state machine driven by a worker (CEngineWorker), one "CMD" frame at a
// time, each answered by an "ACK" or "NAK" frame with a status word. Progress and the outcome
// go into a CLUMProgressInfo.
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "comm/enginecommand.h"
#include "comm/engineworker.h"
#include "platform/autolock.h"
#include "platform/clock.h"
#include "platform/socket.h"

namespace lumo {

class CLUMDevice;
class CLUMProgressInfo;

enum SendEngineState : std::uint16_t
{
    kSendIdle = 0,
    kSendStarting = 1,
    kSendConnecting = 2,
    kSendSending = 3,
    kSendAwaitingReply = 4,
    kSendActivating = 5,
    kSendComplete = 6,
    kSendFailed = 7,
};

// Message types, sent in this order; one with nothing to send is skipped.
enum SendMessageType : std::uint16_t
{
    kSendGreeting = 0, // the device's, on connection
    kSendLogin = 1,
    kSendDevice = 2,
    kSendChannels = 3,
    kSendAuthTable = 4,
    kSendSnmp = 5,
    kSendCommit = 6,
    kSendFinish = 7,
};

// Texts of both TCP engines (string-table identifiers). A failure's progress text is
// kIdsEngineFailed around the failure's own text; its result word is that text's identifier.
constexpr std::uint32_t kIdsEngineFailed = 2086; // "Failed: %s"
constexpr std::uint32_t kIdsEngineConnecting = 2087;
constexpr std::uint32_t kIdsEngineAuthenticating = 2088;
constexpr std::uint32_t kIdsEngineFinishing = 2089;
constexpr std::uint32_t kIdsEngineComplete = 2090;
constexpr std::uint32_t kIdsCouldNotConnect = 2096;
constexpr std::uint32_t kIdsConnectionTerminated = 2097;
constexpr std::uint32_t kIdsFailedDuringSend = 2111;
constexpr std::uint32_t kIdsFailedWaitingForAck = 2112;
constexpr std::uint32_t kIdsAbortedByUser = 2113;
constexpr std::uint32_t kIdsInvalidState = 2114; // "invalid state: %u"
constexpr std::uint32_t kIdsDeviceStatus = 2131; // the reply's status text

// Builds "Failed: <inner>" from the string table.
std::string FormatEngineFailure(std::string_view inner);
// Builds "invalid state: <code>".
std::string FormatInvalidState(std::uint32_t code);

class CSendEngine final : public IEngine
{
public:
    static constexpr std::uint16_t kDevicePort = 2100;
    static constexpr std::size_t kFrameBufferSize = 8192;
    static constexpr std::size_t kReplySize = 11;
    static constexpr std::size_t kHeaderSize = 9;
    static constexpr std::uint32_t kTickMs = 100;
    static constexpr std::uint32_t kIdleTickMs = 10000;
    static constexpr std::uint32_t kConnectLimitMs = 10000;
    static constexpr std::uint32_t kReplyLimitMs = 30000;
    static constexpr std::uint32_t kActivatingTickMs = 1000;
    // A device that keeps answering Finish with busy is given up on after this long.
    static constexpr std::uint32_t kFinishBusyLimitMs = 30000;

    static constexpr std::size_t kLoginPayloadSize = 82;
    static constexpr std::size_t kAuthEntrySize = 125;
    static constexpr std::size_t kAuthTablePayloadSize = 625;
    static constexpr std::size_t kSnmpPayloadSize = 539;
    static constexpr std::size_t kTextFieldSize = 64;

    // progress: not owned; every report of the engine goes there.
    explicit CSendEngine(CLUMProgressInfo* progress);
    ~CSendEngine() override;
    CSendEngine(const CSendEngine&) = delete;
    CSendEngine& operator=(const CSendEngine&) = delete;

    // The device to send (a working copy whose change flags say what is pending; not owned)
    // and its row. Refused (false) unless the engine is idle, so a send under way never
    // continues with another device's data.
    bool SetDevice(CLUMDevice* device, std::uint32_t row);
    void PostCommand(const EngineCommand& command);
    // Sets the abort request unless the Commit message was built or an abort is requested
    // already; the caller queues an abort command only on true.
    bool RequestAbort();
    SendEngineState GetState();

    // IEngine.
    void SetSocketEvent(std::uint32_t mask) override;
    Socket* GetSocket() override { return &socket_; }
    void Resume() override;
    std::uint32_t GetTimeToNextTick() override;
    void OnNetworkEvents() override;
    void OnTick() override;
    EnginePhase GetPhase() override;
    EngineTarget GetTarget() override;
    void Reset() override;
    void Close() override;

    // The payload of one message type for a device; empty when it has nothing to send
    // (Commit and Finish are always empty). For tests and the benchmark.
    static std::vector<std::uint8_t> BuildPayload(const CLUMDevice& device, std::uint16_t type);

private:
    void TakeCommand();
    void ConnectStep();
    void SendStep();
    bool BuildFrame();
    bool ReadReply();
    bool DiscardStray();
    void JudgeReply();
    void Fail(std::uint32_t id, std::uint32_t value);
    void CloseSocket();
    void DueIn(std::uint32_t ms);

    void ReportPhase(std::uint32_t textId, std::uint32_t range);
    void ReportPosition(std::uint32_t position);
    void ReportEnd(const std::string& text, std::uint32_t result);

    CLUMProgressInfo* progress_;
    CLUMDevice* device_ = nullptr;
    std::uint32_t row_ = 0xFFFFFFFF;
    std::uint32_t address_ = 0;
    std::deque<EngineCommand> commands_;
    bool abortRequested_ = false;
    bool commitBegun_ = false;
    SendEngineState state_ = kSendIdle;
    std::uint16_t messageType_ = 0;
    std::uint16_t sequence_ = 0;
    TickMs nextTick_ = 0;
    std::uint32_t waitCounter_ = 0;
    bool writable_ = false;
    std::uint32_t eventMask_ = 0;
    Socket socket_;
    std::size_t frameLength_ = 0;
    std::size_t bytesSent_ = 0;
    std::size_t replyBytes_ = 0;
    TickMs finishBusySince_ = 0;
    bool finishBusy_ = false;
    mutable CCriticalSection lock_;

    std::array<std::uint8_t, kFrameBufferSize> frame_{};
    std::array<std::uint8_t, kReplySize> reply_{};
};

} // namespace lumo
