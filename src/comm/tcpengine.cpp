/*
 * Drives one TCP connection by ticks and network events. The worker waits until the next deadline
 * and calls OnTick, which runs one queued command or a step of the engine; socket events reach
 * OnNetworkEvents, which passes them to the hooks and makes the next tick due. Both work under the
 * engine lock. A failure takes one path: the engine is marked failed, the socket closed, the end
 * reported. The event mask must be set before a connection is opened.
 */
#include "comm/tcpengine.h"

#include <algorithm>
#include <string>

#include "comm/lumprogressinfo.h"
#include "res/stringtable.h"

namespace lumo {

std::string FormatEngineFailure(std::string_view inner)
{
    return FillIn(LoadStr(IDS_FAILED), "%s", inner);
}

std::string FormatInvalidState(std::uint32_t code)
{
    return FillIn(LoadStr(IDS_INVALID_STATE), "%u", std::to_string(code));
}

CTcpEngine::CTcpEngine(CLUMProgressInfo* progress, std::uint16_t port, InvalidStateCodes codes)
    : progress_(progress), port_(port), codes_(codes), nextTick_(GetTickMicros())
{
}

CTcpEngine::~CTcpEngine()
{
    // The engine's own hooks are gone by now: only the socket is left to close.
    CAutoLock hold(lock_);
    ShutSocket();
}

void CTcpEngine::PostCommand(const EngineCommand& command)
{
    CAutoLock hold(lock_);
    // Queuing does not move the deadline; Resume makes the next tick, and with it the command, due
    // immediately.
    commands_.push_back(command);
}

void CTcpEngine::SetSocketEvent(std::uint32_t mask)
{
    CAutoLock hold(lock_);
    // The mask is only stored here and reaches the socket when ConnectStep opens the next
    // connection.
    eventMask_ = mask;
}

void CTcpEngine::Resume()
{
    CAutoLock hold(lock_);
    nextTick_ = GetTickMicros();
}

std::uint32_t CTcpEngine::GetTimeToNextTick()
{
    CAutoLock hold(lock_);
    const TickUs now = GetTickMicros();
    if (nextTick_ <= now)
        return 0;
    // Rounded up: a wait of whole milliseconds never ends before the deadline.
    const TickUs ms = (nextTick_ - now + kMicrosPerMs - 1) / kMicrosPerMs;
    return static_cast<std::uint32_t>(std::min<TickUs>(ms, 0xFFFFFFFFu));
}

EnginePhase CTcpEngine::GetPhase()
{
    CAutoLock hold(lock_);
    return Phase();
}

EngineTarget CTcpEngine::GetTarget()
{
    CAutoLock hold(lock_);
    return {row_, address_};
}

void CTcpEngine::Reset()
{
    CAutoLock hold(lock_);
    if (progress_ != nullptr)
        progress_->TakeUpdate(nullptr);
    row_ = 0xFFFFFFFF;
    address_ = 0;
    commands_.clear();
    nextTick_ = GetTickMicros();
    // The socket goes before ResetState, so the OnSocketClosed hook still sees the engine's old
    // state.
    CloseSocket();
    ResetState();
}

void CTcpEngine::Close()
{
    CAutoLock hold(lock_);
    CloseSocket();
}

void CTcpEngine::SetTargetDevice(std::uint32_t address, std::uint32_t row)
{
    row_ = row;
    address_ = address;
    if (progress_ == nullptr)
        return;
    CAutoLock record(progress_->GetLock());
    progress_->SetDeviceId(address);
    // The whole record is read, changed and stored under its lock, so the other fields keep their
    // values and no report slips in between.
    ProgressData data = progress_->Values();
    data.deviceIndex = row;
    progress_->SetData(data);
}

void CTcpEngine::DueIn(std::uint32_t ms)
{
    nextTick_ = GetTickMicros() + TickUs{ms} * kMicrosPerMs;
}

// With a period of 100 ms and a deadline of 1000 ms, a tick that runs at 1030 puts the next at
// 1100, not 1130. One that runs at 1350 gets 1250 instead of 1100: the next tick is due at once,
// but the earlier lost time is given up.
void CTcpEngine::DuePaced(std::uint32_t ms)
{
    const TickUs period = TickUs{ms} * kMicrosPerMs;
    const TickUs now = GetTickMicros();
    // A tick more than a period late (the machine was busy) gives up the time beyond that
    // period instead of catching it up in a burst of back-to-back ticks.
    const TickUs earliest = now > period ? now - period : 0;
    nextTick_ = std::max(tickDeadline_ + period, earliest);
}

void CTcpEngine::OnTick()
{
    CAutoLock hold(lock_);
    // A tick run before its deadline (a wake for another reason) paces from now.
    tickDeadline_ = std::min(nextTick_, GetTickMicros());
    if (commands_.empty()) {
        Step();
        return;
    }
    // Copied before the pop, which destroys the queued element.
    const EngineCommand command = commands_.front();
    commands_.pop_front();
    // Set before the command runs, so that a command can choose a later deadline; otherwise the
    // next tick follows directly.
    DueIn(0);
    RunCommand(command);
}

void CTcpEngine::ConnectStep()
{
    if (!socket_.IsOpen()) {
        // Without network events the engine would never hear of its connection.
        if (eventMask_ == 0 || !socket_.Create(Socket::Type::Tcp)) {
            Fail(IDS_COULD_NOT_CONNECT_TO_DEVICE);
            return;
        }
        // Events are selected before connecting, so the outcome is reported as FD_CONNECT.
        socket_.SelectEvents(eventMask_);
        if (!socket_.Connect(address_, port_)) {
            Fail(IDS_COULD_NOT_CONNECT_TO_DEVICE);
            return;
        }
        waitCounter_ = 0;
        ReportPhase(IDS_CONNECTING, kConnectLimitMs);
    } else {
        waitCounter_ += kTickMs;
        // The counter starts at 0 when the socket opens and grows by 100 a tick. It passes the
        // limit of 10000 on the 101st later tick, a little over ten seconds if the ticks are on
        // time.
        if (waitCounter_ > kConnectLimitMs) {
            Fail(IDS_COULD_NOT_CONNECT_TO_DEVICE);
            return;
        }
    }
    DueIn(kTickMs);
    ReportPosition(waitCounter_);
}

void CTcpEngine::WaitStep(std::uint32_t limitMs, std::uint32_t failId)
{
    // The wait continues by default; only a counter above the limit ends it, so reaching exactly
    // limitMs still waits.
    DueIn(kTickMs);
    waitCounter_ += kTickMs;
    if (waitCounter_ > limitMs)
        Fail(failId);
    else
        ReportPosition(waitCounter_);
}

std::ptrdiff_t CTcpEngine::SendSome(const std::uint8_t* data, std::size_t size,
                                    std::uint32_t failId)
{
    const std::ptrdiff_t sent = socket_.Send(data, size);
    if (sent >= 0)
        return sent;
    if (socket_.WouldBlock()) {
        // Nothing can be sent until FD_WRITE sets the flag again and makes a tick due, so the
        // deadline is moved far off instead of polling.
        writable_ = false;
        DueIn(kIdleTickMs);
    } else {
        Fail(failId);
    }
    return -1;
}

void CTcpEngine::OnNetworkEvents()
{
    CAutoLock hold(lock_);
    const EnginePhase phase = Phase();
    if (phase == EnginePhase::Complete || phase == EnginePhase::Failed) {
        // Read and dropped, so the worker's wait does not report them again.
        if (socket_.IsOpen())
            (void)socket_.EnumNetworkEvents();
        return;
    }
    if (!socket_.IsOpen()) {
        Fail(IDS_INVALID_STATE, codes_.noSocket);
        return;
    }
    if (eventMask_ == 0) {
        Fail(IDS_INVALID_STATE, codes_.noEventMask);
        return;
    }
    // Reading the events also clears them, so all of them must be handled from this one copy. Data
    // is handled before the close, because a device may send its last answer and hang up within
    // the same report.
    const NetworkEvents events = socket_.EnumNetworkEvents();
    if (events.Has(FD_CONNECT)) {
        if (!IsConnecting()) {
            Fail(IDS_INVALID_STATE, codes_.connectOutOfState);
            return;
        }
        if (events.Error(FD_CONNECT) != 0) {
            Fail(IDS_COULD_NOT_CONNECT_TO_DEVICE);
            return;
        }
        // As with commands, the deadline is set first so that OnConnected can replace it.
        DueIn(0);
        OnConnected();
    }
    if (events.Has(FD_READ)) {
        if (events.Error(FD_READ) != 0) {
            Fail(IDS_ERROR_RECEIVING_FROM_DEVICE);
            return;
        }
        // The engine has failed or is done with the connection, so the remaining events no longer
        // matter.
        if (!OnReadable())
            return;
    }
    if (events.Has(FD_CLOSE)) {
        // A device may hang up as soon as it has given its last answer.
        if (Phase() != EnginePhase::Complete)
            Fail(IDS_CONNECTION_TERMINATED);
        return;
    }
    if (events.Has(FD_WRITE)) {
        if (events.Error(FD_WRITE) != 0) {
            Fail(IDS_ERROR_SENDING_TO_DEVICE);
            return;
        }
        writable_ = true;
        DueIn(0);
    }
}

std::string CTcpEngine::FailureText(std::uint32_t id, std::uint32_t value)
{
    if (id == IDS_INVALID_STATE)
        return FormatInvalidState(value);
    return std::string(LoadStr(id));
}

void CTcpEngine::Fail(std::uint32_t id, std::uint32_t value)
{
    FailWith(FailureText(id, value), id);
}

void CTcpEngine::FailWith(const std::string& inner, std::uint32_t result)
{
    // The state changes first, so the OnSocketClosed hook already finds the engine failed, and the
    // report comes last, when nothing is left open.
    EnterFailed();
    CloseSocket();
    ReportEnd(FormatEngineFailure(inner), result);
}

// Also calls the engine's hook, which is why the destructor uses ShutSocket instead: derived parts
// no longer exist there.
void CTcpEngine::CloseSocket()
{
    waitCounter_ = 0;
    writable_ = false;
    OnSocketClosed();
    ShutSocket();
}

void CTcpEngine::ShutSocket()
{
    // Closing forgets the socket's unreported network events and its selection with it:
    // looking for more events first would only cost every connection a system call.
    socket_.Close();
}

void CTcpEngine::ReportPhase(std::uint32_t textId, std::uint32_t range)
{
    if (progress_ != nullptr)
        progress_->Report(1, std::string(LoadStr(textId)), 0, range, row_, 0);
}

void CTcpEngine::ReportPosition(std::uint32_t position)
{
    if (progress_ == nullptr)
        return;
    // Text, range and third value are taken from the last report and sent again with the new
    // position. The record's lock is held across both, so that they cannot change in between.
    CAutoLock record(progress_->GetLock());
    const ProgressData& data = progress_->Values();
    progress_->Report(1, data.text, position, data.value2, row_, data.value3);
}

void CTcpEngine::ReportEnd(const std::string& text, std::uint32_t result)
{
    if (progress_ != nullptr)
        progress_->Report(0, text, 0, 0xFFFFFFFF, row_, result);
}

} // namespace lumo
