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

#include "comm/tcpengine.h"
#include "res/stringids.h"

namespace lumo {

class CLUMDevice;
class CLUMProgressInfo;
class CLumSettings;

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
constexpr std::uint32_t kIdsEngineFailed = IDS_FAILED; // "Failed: %s"
constexpr std::uint32_t kIdsEngineConnecting = IDS_CONNECTING;
constexpr std::uint32_t kIdsEngineAuthenticating = IDS_AUTHENTICATING;
constexpr std::uint32_t kIdsEngineFinishing = IDS_FINISHING;
constexpr std::uint32_t kIdsEngineComplete = IDS_COMPLETE;
constexpr std::uint32_t kIdsCouldNotConnect = IDS_COULD_NOT_CONNECT_TO_DEVICE;
constexpr std::uint32_t kIdsConnectionTerminated = IDS_CONNECTION_TERMINATED;
constexpr std::uint32_t kIdsFailedDuringSend = IDS_FAILED_DURING_FILE_SEND;
constexpr std::uint32_t kIdsFailedWaitingForAck = IDS_FAILED_WAITING_FOR_ACKNOWLEDGEMENT;
constexpr std::uint32_t kIdsAbortedByUser = IDS_ABORTED_BY_USER;
constexpr std::uint32_t kIdsInvalidState = IDS_INVALID_STATE; // "invalid state: %u"
constexpr std::uint32_t kIdsDeviceStatus = 2131;              // the reply's status text

class CSendEngine final : public CTcpEngine
{
public:
    static constexpr std::uint16_t kDevicePort = 2100;
    static constexpr std::size_t kFrameBufferSize = 8192;
    static constexpr std::size_t kReplySize = 11;
    static constexpr std::size_t kHeaderSize = 9;
    static constexpr std::uint32_t kReplyLimitMs = 30000;
    static constexpr std::uint32_t kActivatingTickMs = 1000;
    // A device that keeps answering Finish with busy is given up on after this long.
    static constexpr std::uint32_t kFinishBusyLimitMs = 30000;

    static constexpr std::size_t kLoginPayloadSize = 82;
    static constexpr std::size_t kAuthEntrySize = 125;
    static constexpr std::size_t kAuthTablePayloadSize = 625;
    static constexpr std::size_t kSnmpPayloadSize = 539;
    static constexpr std::size_t kTextFieldSize = 64;

    // progress: not owned; every report of the engine goes there. settings: where
    // "HideLUMOWrenAuxChannel" is read as each message is built; must outlive the engine.
    CSendEngine(CLUMProgressInfo* progress, const CLumSettings& settings);

    // The device to send (a working copy whose change flags say what is pending; not owned)
    // and its row. Refused (false) unless the engine is idle, so a send under way never
    // continues with another device's data.
    bool SetDevice(CLUMDevice* device, std::uint32_t row);
    // Sets the abort request unless the Commit message was built or an abort is requested
    // already; the caller queues an abort command only on true.
    bool RequestAbort();
    SendEngineState GetState();

    // The payload of one message type for a device; empty when it has nothing to send
    // (Commit and Finish are always empty). Channels past the visible count are never sent.
    // For tests and the benchmark.
    static std::vector<std::uint8_t> BuildPayload(const CLUMDevice& device, std::uint16_t type,
                                                  bool hideKeypanelAux);

private:
    // CTcpEngine.
    EnginePhase Phase() const override;
    bool IsConnecting() const override { return state_ == kSendConnecting; }
    void RunCommand(const EngineCommand& command) override;
    void Step() override;
    void OnConnected() override;
    bool OnReadable() override;
    void EnterFailed() override;
    void ResetState() override;
    void OnSocketClosed() override;
    std::string FailureText(std::uint32_t id, std::uint32_t value) override;

    void StartMessages();
    void SendStep();
    bool BuildFrame();
    bool DiscardStray();
    void JudgeReply();

    const CLumSettings* settings_;
    CLUMDevice* device_ = nullptr;
    bool abortRequested_ = false;
    bool commitBegun_ = false;
    SendEngineState state_ = kSendIdle;
    std::uint16_t messageType_ = 0;
    std::uint16_t sequence_ = 0;
    std::size_t frameLength_ = 0;
    std::size_t bytesSent_ = 0;
    std::size_t replyBytes_ = 0;
    TickMs finishBusySince_ = 0;
    bool finishBusy_ = false;

    std::array<std::uint8_t, kFrameBufferSize> frame_{};
    std::array<std::uint8_t, kReplySize> reply_{};
};

} // namespace lumo
