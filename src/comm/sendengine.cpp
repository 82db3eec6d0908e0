/*
 * Sends one device's changes as a sequence of framed messages, each of which must be answered
 * before the next goes out. SetDevice comes first, then a start command; Step does the work of the
 * current state, while OnConnected and OnReadable react to the socket. SendStep and BuildFrame
 * produce a message, JudgeReply checks its answer and selects the next one. The device speaks
 * first, so a connection begins by awaiting its greeting. messageType_ and sequence_ describe the
 * message under way, and a reply must echo both.
 */
#include "comm/sendengine.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "comm/lumprogressinfo.h"
#include "comm/sessionstatus.h"
#include "model/byteorder.h"
#include "model/lumdevice.h"
#include "model/lumsettings.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Internal inconsistencies, shown as "invalid state: %u"; the shared steps' codes are given to
// the base.
enum : std::uint32_t
{
    kCodeReplyOutOfOrder = 904,
    kCodeNothingToBuild = 1127,
    kCodeFrameTooLarge = 1135,
};

} // namespace

CSendEngine::CSendEngine(CLUMProgressInfo* progress, const CLumSettings& settings)
    : CTcpEngine(progress, kDevicePort,
                 {.noSocket = 632, .noEventMask = 640, .connectOutOfState = 663}),
      settings_(&settings)
{
}

bool CSendEngine::SetDevice(CLUMDevice* device, std::uint32_t row)
{
    CAutoLock hold(lock_);
    // Complete and Failed are refused as well: ResetState has to bring the engine back to idle
    // first.
    if (state_ != kSendIdle)
        return false;
    device_ = device;
    SetTargetDevice(device != nullptr ? device->GetIPAddress() : 0, row);
    return true;
}

bool CSendEngine::RequestAbort()
{
    CAutoLock hold(lock_);
    if (commitBegun_ || abortRequested_)
        return false;
    // BuildFrame also reads this flag before Commit, so the request counts even if the abort
    // command has not run yet.
    abortRequested_ = true;
    return true;
}

SendEngineState CSendEngine::GetState()
{
    CAutoLock hold(lock_);
    return state_;
}

EnginePhase CSendEngine::Phase() const
{
    switch (state_) {
    case kSendActivating:
        return EnginePhase::Finishing;
    case kSendComplete:
        return EnginePhase::Complete;
    case kSendFailed:
        return EnginePhase::Failed;
    // Idle lands here too, so Working alone does not mean that a send has started.
    default:
        return EnginePhase::Working;
    }
}

void CSendEngine::ResetState()
{
    device_ = nullptr;
    state_ = kSendIdle;
    messageType_ = 0;
    sequence_ = 0;
    replyBytes_ = 0;
    finishBusy_ = false;
}

void CSendEngine::StartMessages()
{
    messageType_ = 0;
    sequence_ = 0;
    // Length 0 means no frame is built, which makes the next SendStep build one.
    frameLength_ = 0;
    bytesSent_ = 0;
}

void CSendEngine::Step()
{
    switch (state_) {
    case kSendIdle:
    case kSendComplete:
    case kSendFailed:
        DueIn(kIdleTickMs);
        break;
    case kSendStarting:
        state_ = kSendConnecting;
        StartMessages();
        DueIn(0);
        break;
    case kSendConnecting:
        ConnectStep();
        break;
    case kSendSending:
        if (writable_)
            SendStep();
        else
            DueIn(kIdleTickMs);
        break;
    case kSendAwaitingReply:
        WaitStep(kReplyLimitMs, kIdsFailedWaitingForAck);
        break;
    case kSendActivating:
        // This state follows the reply to Commit or a busy reply to Finish, so the message sent
        // from here is Finish.
        if (writable_)
            SendStep();
        DueIn(kActivatingTickMs);
        break;
    }
}

void CSendEngine::RunCommand(const EngineCommand& command)
{
    switch (command.kind) {
    case kEngineStart:
        // Without a device there is nothing to send and no row to report to.
        if (state_ != kSendIdle || device_ == nullptr)
            return;
        state_ = kSendStarting;
        StartMessages();
        replyBytes_ = 0;
        abortRequested_ = false;
        commitBegun_ = false;
        finishBusy_ = false;
        return;
    case kEngineAbort:
        // Once the Commit is under way the device must be allowed to finish; there is
        // nothing to abort while idle.
        if (commitBegun_ || state_ == kSendIdle || state_ == kSendComplete || state_ == kSendFailed)
            return;
        Fail(kIdsAbortedByUser);
        return;
    default:
        return;
    }
}

void CSendEngine::OnConnected()
{
    // The wait counter runs on: the greeting must come within the reply limit of the start of
    // the connect.
    state_ = kSendAwaitingReply;
    // Type 0 and sequence 0 are what JudgeReply then expects the greeting to carry.
    StartMessages();
    replyBytes_ = 0;
}

bool CSendEngine::OnReadable()
{
    if (state_ != kSendAwaitingReply)
        return DiscardStray();
    if (replyBytes_ >= kReplySize)
        replyBytes_ = 0; // never a receive of nothing: POSIX reads that as end of stream
    // Only the rest of this reply is requested: after 4 bytes the next receive asks for 7. Bytes
    // beyond the reply stay in the socket.
    const std::ptrdiff_t n = socket_.Receive(reply_.data() + replyBytes_, kReplySize - replyBytes_);
    if (n < 0) {
        if (socket_.WouldBlock())
            return true;
        Fail(kIdsFailedWaitingForAck);
        return false;
    }
    if (n == 0)
        return true; // the peer closed; its FD_CLOSE decides
    replyBytes_ += static_cast<std::size_t>(n);
    if (replyBytes_ < kReplySize)
        return true;
    JudgeReply();
    return state_ != kSendFailed;
}

bool CSendEngine::DiscardStray()
{
    // Bytes while nothing is awaited are no answer to anything; they are read (so later
    // data is reported again) and end the conversation.
    std::array<std::uint8_t, 64> scratch{};
    const std::ptrdiff_t n = socket_.Receive(scratch.data(), scratch.size());
    // An orderly close or an empty socket is not stray data, so neither fails the send here.
    if (n == 0 || (n < 0 && socket_.WouldBlock()))
        return true;
    Fail(kIdsFailedWaitingForAck);
    return false;
}

void CSendEngine::JudgeReply()
{
    replyBytes_ = 0; // consumed: the next reply starts afresh
    const std::uint8_t* r = reply_.data();
    // The 11 bytes are a 3-byte tag, then length, sequence, type and status as big-endian words.
    // The length of 6 covers the last three words. ACK and NAK are both accepted as tags; the
    // status word decides the outcome.
    const bool known = std::memcmp(r, "ACK", 3) == 0 || std::memcmp(r, "NAK", 3) == 0;
    if (!known || GetU16BE(r + 3) != 6 || GetU16BE(r + 5) != sequence_ ||
        GetU16BE(r + 7) != messageType_) {
        Fail(kIdsFailedWaitingForAck);
        return;
    }
    const std::uint16_t status = GetU16BE(r + 9);
    // Busy passes this test. Up to Commit it advances the send just as success does; only Finish
    // treats it differently.
    if (status != kStatusSuccess && status != kStatusBusy) {
        Fail(kIdsDeviceStatus, status);
        return;
    }
    DueIn(0);
    if (messageType_ <= kSendCommit) {
        // The state is chosen before the type advances. A reply to Login (1) leads to type 2 in
        // kSendSending; a reply to Commit (6) leads to type 7 in kSendActivating.
        state_ = messageType_ == kSendCommit ? kSendActivating : kSendSending;
        ++messageType_;
        ++sequence_;
        frameLength_ = 0;
        bytesSent_ = 0;
        return;
    }
    if (messageType_ == kSendFinish) {
        if (status == kStatusBusy) {
            const TickMs now = GetTickCount64();
            // The limit counts from the first busy answer, not the latest. If that came at 5000, a
            // busy answer at 34999 still leads to another Finish and one at 35000 fails the send.
            if (!finishBusy_) {
                finishBusy_ = true;
                finishBusySince_ = now;
            } else if (now - finishBusySince_ >= kFinishBusyLimitMs) {
                Fail(kIdsFailedWaitingForAck);
                return;
            }
            state_ = kSendActivating;
            // The repeated Finish keeps its type but takes a new sequence number, so the cleared
            // length must force a new frame.
            ++sequence_;
            frameLength_ = 0;
            bytesSent_ = 0;
            DueIn(kActivatingTickMs);
            return;
        }
        state_ = kSendComplete;
        ReportEnd(std::string(LoadStr(kIdsEngineComplete)), 0);
        return;
    }
    Fail(kIdsInvalidState, kCodeReplyOutOfOrder);
}

void CSendEngine::SendStep()
{
    // A frame already begun is continued, not rebuilt: if 200 of 500 bytes were taken, the next
    // call sends from byte 200.
    if (frameLength_ == 0) {
        ReportPhase(kIdsEngineAuthenticating, 10000);
        if (!BuildFrame())
            return;
    }
    const std::ptrdiff_t n =
        SendSome(frame_.data() + bytesSent_, frameLength_ - bytesSent_, kIdsFailedDuringSend);
    if (n < 0)
        return;
    bytesSent_ += static_cast<std::size_t>(n);
    if (bytesSent_ < frameLength_) {
        DueIn(0);
        return;
    }
    // Restarted once the whole frame is out, so the time spent sending does not count against the
    // reply limit.
    waitCounter_ = 0;
    state_ = kSendAwaitingReply;
    replyBytes_ = 0;
    DueIn(kTickMs);
    ReportPhase(kIdsEngineFinishing, kReplyLimitMs);
}

bool CSendEngine::BuildFrame()
{
    std::vector<std::uint8_t> payload;
    // Skips types with an empty payload. The loop ends at Commit at the latest, since Commit and
    // Finish are sent without one.
    for (;;) {
        if (messageType_ > kSendFinish || device_ == nullptr) {
            Fail(kIdsInvalidState, kCodeNothingToBuild);
            return false;
        }
        if (messageType_ == kSendCommit) {
            if (abortRequested_) {
                Fail(kIdsAbortedByUser);
                return false;
            }
            // Set before the first byte of Commit goes out; from here on RequestAbort and the
            // abort command have no effect.
            commitBegun_ = true;
            break;
        }
        if (messageType_ == kSendFinish)
            break;
        payload = BuildPayload(*device_, messageType_, settings_->GetHideLUMOWrenAuxChannel());
        if (!payload.empty())
            break;
        // Only the type advances, so sequence numbers have no gaps: if types 3 to 5 are empty
        // after type 2 with sequence 2, Commit goes out as type 6 with sequence 3.
        ++messageType_;
    }
    // Checked before anything is copied; with the 9-byte header, 8183 payload bytes are the most
    // that fit.
    if (payload.size() + kHeaderSize > frame_.size()) {
        Fail(kIdsInvalidState, kCodeFrameTooLarge);
        return false;
    }
    std::uint8_t* p = frame_.data();
    std::memcpy(p, "CMD", 3);
    // The length counts the sequence and type words plus the payload, not the tag or itself. A
    // login payload of 82 bytes gives 86 in a frame of 91 bytes.
    PutU16BE(p + 3, static_cast<std::uint16_t>(payload.size() + 4));
    PutU16BE(p + 5, sequence_);
    PutU16BE(p + 7, messageType_);
    std::copy(payload.begin(), payload.end(), p + kHeaderSize);
    frameLength_ = payload.size() + kHeaderSize;
    bytesSent_ = 0;
    return true;
}

void CSendEngine::EnterFailed()
{
    state_ = kSendFailed;
    messageType_ = 0;
    sequence_ = 0;
}

std::string CSendEngine::FailureText(std::uint32_t id, std::uint32_t value)
{
    // For this identifier the text comes from the device's status word in value; the base class
    // words the other failures.
    if (id == kIdsDeviceStatus)
        return std::string(SessionStatusText(value));
    return CTcpEngine::FailureText(id, value);
}

void CSendEngine::OnSocketClosed()
{
    // A partly sent frame or partly received reply must not carry over into the next connection.
    frameLength_ = 0;
    bytesSent_ = 0;
    replyBytes_ = 0;
}

} // namespace lumo
