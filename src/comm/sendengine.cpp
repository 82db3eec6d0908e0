#include "comm/sendengine.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "comm/lumprogressinfo.h"
#include "comm/sessionstatus.h"
#include "model/byteorder.h"
#include "model/lumdevice.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Replaces the first occurrence of `marker` in the string-table text `id`.
std::string FillIn(std::uint32_t id, std::string_view marker, std::string_view value)
{
    std::string text(LoadStr(id));
    const std::size_t at = text.find(marker);
    if (at == std::string::npos)
        return text;
    text.replace(at, marker.size(), value);
    return text;
}

} // namespace

std::string FormatEngineFailure(std::string_view inner)
{
    return FillIn(kIdsEngineFailed, "%s", inner);
}

std::string FormatInvalidState(std::uint32_t code)
{
    return FillIn(kIdsInvalidState, "%u", std::to_string(code));
}

CSendEngine::CSendEngine(CLUMProgressInfo* progress)
    : progress_(progress), nextTick_(GetTickCount64())
{
}

CSendEngine::~CSendEngine()
{
    CAutoLock hold(lock_);
    CloseSocket();
    commands_.clear();
}

bool CSendEngine::SetDevice(CLUMDevice* device, std::uint32_t row)
{
    CAutoLock hold(lock_);
    if (state_ != kSendIdle)
        return false;
    device_ = device;
    row_ = row;
    address_ = device != nullptr ? device->GetIPAddress() : 0;
    if (progress_ != nullptr) {
        CAutoLock record(progress_->GetLock());
        progress_->SetDeviceId(address_);
        ProgressData data = progress_->Values();
        data.deviceIndex = row;
        progress_->SetData(data);
    }
    return true;
}

void CSendEngine::PostCommand(const EngineCommand& command)
{
    CAutoLock hold(lock_);
    commands_.push_back(command);
}

bool CSendEngine::RequestAbort()
{
    CAutoLock hold(lock_);
    if (commitBegun_ || abortRequested_)
        return false;
    abortRequested_ = true;
    return true;
}

SendEngineState CSendEngine::GetState()
{
    CAutoLock hold(lock_);
    return state_;
}

void CSendEngine::SetSocketEvent(std::uint32_t mask)
{
    CAutoLock hold(lock_);
    eventMask_ = mask;
}

void CSendEngine::Resume()
{
    CAutoLock hold(lock_);
    nextTick_ = GetTickCount64();
}

std::uint32_t CSendEngine::GetTimeToNextTick()
{
    CAutoLock hold(lock_);
    const TickMs now = GetTickCount64();
    if (nextTick_ <= now)
        return 0;
    return static_cast<std::uint32_t>(std::min<TickMs>(nextTick_ - now, 0xFFFFFFFFu));
}

EnginePhase CSendEngine::GetPhase()
{
    CAutoLock hold(lock_);
    switch (state_) {
    case kSendActivating:
        return EnginePhase::Finishing;
    case kSendComplete:
        return EnginePhase::Complete;
    case kSendFailed:
        return EnginePhase::Failed;
    default:
        return EnginePhase::Working;
    }
}

EngineTarget CSendEngine::GetTarget()
{
    CAutoLock hold(lock_);
    return {row_, address_};
}

void CSendEngine::Reset()
{
    CAutoLock hold(lock_);
    if (progress_ != nullptr)
        progress_->TakeUpdate(nullptr);
    device_ = nullptr;
    row_ = 0xFFFFFFFF;
    address_ = 0;
    commands_.clear();
    state_ = kSendIdle;
    messageType_ = 0;
    sequence_ = 0;
    nextTick_ = GetTickCount64();
    waitCounter_ = 0;
    writable_ = false;
    CloseSocket();
    replyBytes_ = 0;
    finishBusy_ = false;
}

void CSendEngine::Close()
{
    CAutoLock hold(lock_);
    CloseSocket();
}

void CSendEngine::DueIn(std::uint32_t ms)
{
    nextTick_ = GetTickCount64() + ms;
}

void CSendEngine::OnTick()
{
    CAutoLock hold(lock_);
    if (!commands_.empty()) {
        DueIn(0);
        TakeCommand();
        return;
    }
    switch (state_) {
    case kSendIdle:
    case kSendComplete:
    case kSendFailed:
        DueIn(kIdleTickMs);
        break;
    case kSendStarting:
        state_ = kSendConnecting;
        messageType_ = 0;
        sequence_ = 0;
        frameLength_ = 0;
        bytesSent_ = 0;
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
        DueIn(kTickMs);
        waitCounter_ += kTickMs;
        if (waitCounter_ > kReplyLimitMs)
            Fail(kIdsFailedWaitingForAck, 0);
        else
            ReportPosition(waitCounter_);
        break;
    case kSendActivating:
        if (writable_)
            SendStep();
        DueIn(kActivatingTickMs);
        break;
    }
}

void CSendEngine::TakeCommand()
{
    const EngineCommand command = commands_.front();
    commands_.pop_front();
    switch (command.kind) {
    case kEngineStart:
        // Without a device there is nothing to send and no row to report to.
        if (state_ != kSendIdle || device_ == nullptr)
            return;
        state_ = kSendStarting;
        messageType_ = 0;
        sequence_ = 0;
        frameLength_ = 0;
        bytesSent_ = 0;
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
        Fail(kIdsAbortedByUser, 0);
        return;
    default:
        return;
    }
}

void CSendEngine::ConnectStep()
{
    if (!socket_.IsOpen()) {
        if (eventMask_ == 0 || !socket_.Create(Socket::Type::Tcp)) {
            Fail(kIdsCouldNotConnect, 0);
            return;
        }
        socket_.SelectEvents(eventMask_);
        if (!socket_.Connect(address_, kDevicePort)) {
            Fail(kIdsCouldNotConnect, 0);
            return;
        }
        waitCounter_ = 0;
        ReportPhase(kIdsEngineConnecting, kConnectLimitMs);
    } else {
        waitCounter_ += kTickMs;
        if (waitCounter_ > kConnectLimitMs) {
            Fail(kIdsCouldNotConnect, 0);
            return;
        }
    }
    DueIn(kTickMs);
    ReportPosition(waitCounter_);
}

void CSendEngine::OnNetworkEvents()
{
    CAutoLock hold(lock_);
    if (state_ == kSendComplete || state_ == kSendFailed) {
        if (socket_.IsOpen())
            (void)socket_.EnumNetworkEvents();
        return;
    }
    if (!socket_.IsOpen()) {
        Fail(kIdsInvalidState, 632);
        return;
    }
    if (eventMask_ == 0) {
        Fail(kIdsInvalidState, 640);
        return;
    }
    const NetworkEvents events = socket_.EnumNetworkEvents();
    if (events.Has(FD_CONNECT)) {
        if (state_ != kSendConnecting) {
            Fail(kIdsInvalidState, 663);
            return;
        }
        if (events.Error(FD_CONNECT) != 0) {
            Fail(kIdsCouldNotConnect, 0);
            return;
        }
        // The wait counter runs on: the greeting must come within the reply limit of the
        // start of the connect.
        DueIn(0);
        state_ = kSendAwaitingReply;
        messageType_ = 0;
        sequence_ = 0;
        frameLength_ = 0;
        bytesSent_ = 0;
        replyBytes_ = 0;
    }
    if (events.Has(FD_READ) && !ReadReply())
        return;
    if (events.Has(FD_CLOSE)) {
        if (state_ != kSendComplete)
            Fail(kIdsConnectionTerminated, 0);
        return;
    }
    if (events.Has(FD_WRITE)) {
        writable_ = true;
        DueIn(0);
    }
}

bool CSendEngine::ReadReply()
{
    if (state_ != kSendAwaitingReply)
        return DiscardStray();
    if (replyBytes_ >= kReplySize)
        replyBytes_ = 0; // never a receive of nothing: POSIX reads that as end of stream
    const std::ptrdiff_t n = socket_.Receive(reply_.data() + replyBytes_, kReplySize - replyBytes_);
    if (n < 0) {
        if (socket_.WouldBlock())
            return true;
        Fail(kIdsFailedWaitingForAck, 0);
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
    if (n == 0 || (n < 0 && socket_.WouldBlock()))
        return true;
    Fail(kIdsFailedWaitingForAck, 0);
    return false;
}

void CSendEngine::JudgeReply()
{
    replyBytes_ = 0; // consumed: the next reply starts afresh
    const std::uint8_t* r = reply_.data();
    const bool known = std::memcmp(r, "ACK", 3) == 0 || std::memcmp(r, "NAK", 3) == 0;
    if (!known || GetU16BE(r + 3) != 6 || GetU16BE(r + 5) != sequence_ ||
        GetU16BE(r + 7) != messageType_) {
        Fail(kIdsFailedWaitingForAck, 0);
        return;
    }
    const std::uint16_t status = GetU16BE(r + 9);
    if (status != kStatusSuccess && status != kStatusBusy) {
        Fail(kIdsDeviceStatus, status);
        return;
    }
    DueIn(0);
    if (messageType_ <= kSendCommit) {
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
            if (!finishBusy_) {
                finishBusy_ = true;
                finishBusySince_ = now;
            } else if (now - finishBusySince_ >= kFinishBusyLimitMs) {
                Fail(kIdsFailedWaitingForAck, 0);
                return;
            }
            state_ = kSendActivating;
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
    Fail(kIdsInvalidState, 904);
}

void CSendEngine::SendStep()
{
    if (frameLength_ == 0) {
        ReportPhase(kIdsEngineAuthenticating, 10000);
        if (!BuildFrame())
            return;
    }
    const std::ptrdiff_t n = socket_.Send(frame_.data() + bytesSent_, frameLength_ - bytesSent_);
    if (n < 0) {
        if (socket_.WouldBlock()) {
            writable_ = false;
            DueIn(kIdleTickMs);
            return;
        }
        Fail(kIdsFailedDuringSend, 0);
        return;
    }
    bytesSent_ += static_cast<std::size_t>(n);
    if (bytesSent_ < frameLength_) {
        DueIn(0);
        return;
    }
    waitCounter_ = 0;
    state_ = kSendAwaitingReply;
    replyBytes_ = 0;
    DueIn(kTickMs);
    ReportPhase(kIdsEngineFinishing, kReplyLimitMs);
}

bool CSendEngine::BuildFrame()
{
    std::vector<std::uint8_t> payload;
    for (;;) {
        if (messageType_ > kSendFinish || device_ == nullptr) {
            Fail(kIdsInvalidState, 1127);
            return false;
        }
        if (messageType_ == kSendCommit) {
            if (abortRequested_) {
                Fail(kIdsAbortedByUser, 0);
                return false;
            }
            commitBegun_ = true;
            break;
        }
        if (messageType_ == kSendFinish)
            break;
        payload = BuildPayload(*device_, messageType_);
        if (!payload.empty())
            break;
        ++messageType_;
    }
    if (payload.size() + kHeaderSize > frame_.size()) {
        Fail(kIdsInvalidState, 1127);
        return false;
    }
    std::uint8_t* p = frame_.data();
    std::memcpy(p, "CMD", 3);
    PutU16BE(p + 3, static_cast<std::uint16_t>(payload.size() + 4));
    PutU16BE(p + 5, sequence_);
    PutU16BE(p + 7, messageType_);
    std::copy(payload.begin(), payload.end(), p + kHeaderSize);
    frameLength_ = payload.size() + kHeaderSize;
    bytesSent_ = 0;
    return true;
}

void CSendEngine::Fail(std::uint32_t id, std::uint32_t value)
{
    state_ = kSendFailed;
    messageType_ = 0;
    sequence_ = 0;
    CloseSocket();
    std::string inner;
    if (id == kIdsInvalidState)
        inner = FormatInvalidState(value);
    else if (id == kIdsDeviceStatus)
        inner = std::string(SessionStatusText(value));
    else
        inner = std::string(LoadStr(id));
    ReportEnd(FormatEngineFailure(inner), id);
}

void CSendEngine::CloseSocket()
{
    frameLength_ = 0;
    bytesSent_ = 0;
    waitCounter_ = 0;
    replyBytes_ = 0;
    writable_ = false;
    if (socket_.IsOpen()) {
        (void)socket_.EnumNetworkEvents();
        socket_.SelectEvents(0);
        socket_.Close();
    }
}

void CSendEngine::ReportPhase(std::uint32_t textId, std::uint32_t range)
{
    if (progress_ != nullptr)
        progress_->Report(1, std::string(LoadStr(textId)), 0, range, row_, 0);
}

void CSendEngine::ReportPosition(std::uint32_t position)
{
    if (progress_ == nullptr)
        return;
    CAutoLock record(progress_->GetLock());
    const ProgressData& data = progress_->Values();
    progress_->Report(1, data.text, position, data.value2, row_, data.value3);
}

void CSendEngine::ReportEnd(const std::string& text, std::uint32_t result)
{
    if (progress_ != nullptr)
        progress_->Report(0, text, 0, 0xFFFFFFFF, row_, result);
}

} // namespace lumo
