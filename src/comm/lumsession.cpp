/*
 * Runs the UDP session as a state machine around one tick, deadline_: OnTimeout decides what to
 * send when it is reached, and OnReadable takes a reply and moves it. At most one request is
 * outstanding, described by awaiting_, resendsLeft_ and requestTarget_. Commands enter through
 * queue_ and are run by ExecuteCommand; with none queued, the session logs in, identifies or hands
 * over to RunPollScheduler. Parsed replies are applied to the device list after the session lock
 * is released. Public methods and the helpers they call lock lock_ again on the same thread, so it
 * has to be recursive.
 */
#include "comm/lumsession.h"

#include <algorithm>

#include "comm/devicechangemask.h"
#include "comm/sessionstatus.h"
#include "comm/udpprotocol.h"
#include "model/devicetypes.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// The sections every configuration poll asks for; the capabilities add the rest, and type 2
// alone polls keypanels on its channels.
constexpr std::uint16_t kDevCfgPolled = kDevCfgNetwork | kDevCfgEthernet;
constexpr std::uint16_t kChCfgPolled =
    kChCfgDestination | kChCfgCodingProfile | kChCfgDescription | kChCfgVad;

// Indexed by PollSlot, so the order here must follow the enum: identify and the two status polls,
// the two configuration polls, then SNMP and the authentication table.
constexpr TickMs kPollPeriod[CLUMSession::kPollSlotCount] = {
    CLUMSession::kFastPoll,   CLUMSession::kFastPoll,   CLUMSession::kFastPoll,
    CLUMSession::kConfigPoll, CLUMSession::kConfigPoll, CLUMSession::kSlowPoll,
    CLUMSession::kSlowPoll,
};

} // namespace

CLUMSession::CLUMSession(CLUMDeviceList& devices, const CLumSettings& settings)
    : devices_(&devices), settings_(&settings), deadline_(GetTickCount64())
{
    ResetPollTimers();
}

// Leaves deadline_ alone: the command is noticed when the session thread calls Resume, or at the
// next tick that finds no request outstanding.
void CLUMSession::QueueCommand(const EngineCommand& command)
{
    CAutoLock hold(lock_);
    queue_.push_back(command);
}

// The one place that clears paused_, so a session stopped by a refusal starts again only through
// here.
void CLUMSession::Resume()
{
    CAutoLock hold(lock_);
    paused_ = false;
    // A queued command must not cost the outstanding request one of its resends: it runs when
    // that request is answered or given up, unless it ends the session with the device.
    if (!awaiting_ || EndsSession())
        deadline_ = GetTickCount64();
}

// Returns a wait in milliseconds between 0 and kHorizon. The past-deadline test comes first so the
// subtraction cannot run below zero, and the cap keeps the result well inside an int.
int CLUMSession::GetTimeToNextTick() const
{
    CAutoLock hold(lock_);
    const TickMs now = GetTickCount64();
    if (deadline_ <= now)
        return 0;
    return static_cast<int>(std::min<TickMs>(deadline_ - now, kHorizon));
}

void CLUMSession::SetDeadline(TickMs ms)
{
    CAutoLock hold(lock_);
    deadline_ = GetTickCount64() + ms;
}

// Makes every slot due at once and puts identify first, because its reply supplies the
// capabilities and channel count from which the other polls are built.
void CLUMSession::ResetPollTimers()
{
    CAutoLock hold(lock_);
    const TickMs now = GetTickCount64();
    due_.fill(now);
    firmwareDue_ = now;
    nextPoll_ = kPollIdentify;
    nextPollDue_ = now;
}

bool CLUMSession::IsLoggedIn() const
{
    CAutoLock hold(lock_);
    return login_.IsLoggedIn();
}

CDeviceLogin CLUMSession::GetLogin() const
{
    CAutoLock hold(lock_);
    return login_;
}

std::uint32_t CLUMSession::GetDeviceKey() const
{
    CAutoLock hold(lock_);
    return deviceKey_;
}

bool CLUMSession::IsPaused() const
{
    CAutoLock hold(lock_);
    return paused_;
}

bool CLUMSession::IsAwaitingReply() const
{
    CAutoLock hold(lock_);
    return awaiting_;
}

// A disconnect clears the login flag before its logout is sent, so the flag alone would report
// idle too early. An outstanding identify does not count.
bool CLUMSession::IsLoggedOutAndIdle() const
{
    CAutoLock hold(lock_);
    return !login_.IsLoggedIn() && queue_.empty() && !(awaiting_ && LastCommand() == kCmdLogout);
}

// Looks at the front of the queue only: a disconnect queued behind a reboot waits for the reboot
// to be taken first. A login change is not listed, so it waits for the outstanding request. Reads
// queue_ without locking; the caller holds lock_.
bool CLUMSession::EndsSession() const
{
    if (queue_.empty())
        return false;
    const std::uint32_t kind = queue_.front().kind;
    return kind == kSessionChangeDevice || kind == kSessionConnect || kind == kSessionDisconnect;
}

bool CLUMSession::AutoConnect() const
{
    return settings_->IsAutoConnect();
}

// Takes one step per call and does not check deadline_ itself; the caller waits for
// GetTimeToNextTick to run out. The order of the tests is the priority: pause, session-ending
// command, outstanding request, queued command, login, identify, scheduled poll.
void CLUMSession::OnTimeout()
{
    CAutoLock hold(lock_);
    const TickMs now = GetTickCount64();
    if (paused_) {
        deadline_ = now + kIdleRecheck;
        return;
    }
    // A device change, or a disconnect (a closing view sends its logout at once), does not
    // wait for an outstanding reply.
    if (EndsSession()) {
        // Gives up the outstanding request, so a late answer to it is dropped by OnReadable
        // instead of being taken for the new state.
        awaiting_ = false;
        ExecuteCommand();
        return;
    }
    if (awaiting_) {
        // resendsLeft_ counts down from 5 for requests that are repeated and is -1 for identify
        // and logout. A poll sent at 0 s is resent at 2, 4, 6, 8 and 10 s and given up at 12 s
        // with the count at 0, which means the device is lost. At -1, silence changes no login
        // state.
        if (resendsLeft_ < 1) {
            awaiting_ = false;
            if (resendsLeft_ == 0) {
                if (LastCommand() == kCmdLogin)
                    NoteLoginFailure();
                // reconnect_ stays set here, so the next identify the device answers can start a
                // new login.
                if (login_.IsLoggedIn()) {
                    SetLoginState(false, kIdsDeviceNotPresent);
                    PostDeviceChanged(kChangeDescription);
                    PostDeviceRefresh();
                }
            }
            // The deadline stays in the past: the next step follows at once.
        } else {
            --resendsLeft_;
            ResendRequest();
        }
        return;
    }
    if (!queue_.empty()) {
        ExecuteCommand();
        return;
    }
    // No device is chosen yet. The long recheck costs no response time, since Resume pulls the
    // deadline in when a command arrives.
    if (deviceKey_ == 0) {
        deadline_ = now + kIdleRecheck;
        return;
    }
    requestTarget_ = deviceKey_;
    if (loginWanted_) {
        // While a login pause runs nothing is sent, not even an identify; the deadline goes
        // straight to the retry tick.
        if (now < loginRetryAt_) {
            deadline_ = loginRetryAt_;
            return;
        }
        // From here on a lost session may be reopened by HandleReply. loginWanted_ is cleared so
        // that one wish gives one login request; a refusal or a later identify sets it again.
        reconnect_ = true;
        loginWanted_ = false;
        ResetPollTimers();
        SendLogin();
    } else if (!login_.IsLoggedIn()) {
        SendIdentifyPoll();
        // OnReadable goes back to nextPollDue_ after a good reply, so an identify sent at 0 ms and
        // answered at 50 ms is followed by the next at 1000 ms, not at once.
        due_[kPollIdentify] = now + kFastPoll;
        nextPoll_ = kPollIdentify;
        nextPollDue_ = due_[kPollIdentify];
    } else {
        RunPollScheduler();
    }
}

void CLUMSession::OnReadable()
{
    // Filled under the session lock but used after the block ends, because applying it takes the
    // device-list lock, which must not be requested while the session lock is held.
    Applied applied;
    {
        CAutoLock hold(lock_);
        std::uint32_t sender = 0;
        // Read before awaiting_ is tested, so that a datagram nobody waits for is still taken off
        // the socket.
        const ReplyOutcome outcome = ReceiveReply(&sender);
        if (!awaiting_ || outcome == kReplyOtherCommand)
            return;
        // Datagrams from anyone but the device asked cost nothing, not even a resend.
        if (sender != requestTarget_)
            return;
        replySender_ = sender;
        if (outcome == kReplyBadFrame) {
            FailedAttempt();
            return;
        }
        // Both values are set before the reply is handled because the handlers override them:
        // FailedAttempt may set awaiting_ again, and a login or logout reply moves the deadline to
        // now. With a command queued, the next step does not wait for the poll tick.
        deadline_ = queue_.empty() ? nextPollDue_ : GetTickCount64();
        awaiting_ = false;
        if (outcome == kReplyGood)
            applied = HandleReply();
        else
            OnStatusReply(GetReplyHeader().status, GetReplyHeader().commandEcho);
    }
    if (applied.record != nullptr)
        ApplyRecord(applied);
}

// Returns the record to apply together with its command, or an empty Applied when the reply
// changes no listed device or could not be parsed.
CLUMSession::Applied CLUMSession::HandleReply()
{
    const std::uint16_t command = GetReplyHeader().commandEcho;
    switch (command) {
    case kCmdIdentify: {
        if (!identify_.ParseFrom(GetReplyData(), replySender_, GetReplyHeader().lenA > 0)) {
            PostActivity(kActivityBadReply);
            FailedAttempt();
            return {};
        }
        const DiscoveryData data = identify_.GetData();
        // RunPollScheduler chooses its sections from these three values, so each identify reply
        // also refreshes what later polls ask for.
        deviceType_ = data.deviceType;
        capabilities_ = data.capabilities;
        channelCount_ = data.channelCount;
        // A device that answers again after its session was lost is logged in at the next tick,
        // provided automatic connection is switched on.
        if (reconnect_ && !login_.IsLoggedIn())
            loginWanted_ = AutoConnect();
        return {&identify_, command};
    }
    case kCmdLogin:
        OnLoginReply();
        return {};
    case kCmdDeviceConfig:
    case kCmdChannelConfig:
    case kCmdAuthTable:
    case kCmdDeviceStatus:
    case kCmdChannelStatus:
    case kCmdSnmpConfig:
        return ParseDataReply(command);
    case kCmdLogout:
        // Overrides the poll tick set by OnReadable, so a login or device change waiting behind
        // the logout goes ahead immediately.
        deadline_ = GetTickCount64();
        [[fallthrough]];
    default: {
        // Acknowledgements: a wrong size shows on the activity light only.
        std::size_t size = 0;
        if (FixedReplySize(command, &size) && GetReplyData().size() != size)
            PostActivity(kActivityBadReply);
        return {};
    }
    }
}

// A reply its record cannot parse is treated like a missing one: FailedAttempt leads to a resend
// from the remaining count, and nothing is applied.
CLUMSession::Applied CLUMSession::ParseDataReply(std::uint16_t command)
{
    const auto partB = GetReplyData();
    // Each data reply has its record, which parses it.
    const auto parse = [&](auto& record) -> CLUMInfo* {
        return record.ParseFrom(partB, replySender_) ? &record : nullptr;
    };
    CLUMInfo* record = nullptr;
    switch (command) {
    case kCmdDeviceConfig:
        record = parse(deviceConfig_);
        break;
    case kCmdChannelConfig:
        record = parse(channelConfig_);
        break;
    case kCmdAuthTable:
        record = parse(authTable_);
        break;
    case kCmdDeviceStatus:
        record = parse(deviceStatus_);
        break;
    case kCmdChannelStatus:
        record = parse(channelStatus_);
        break;
    case kCmdSnmpConfig:
        record = parse(snmpConfig_);
        break;
    default:
        break;
    }
    if (record == nullptr) {
        PostActivity(kActivityBadReply);
        FailedAttempt();
        return {};
    }
    return {record, command};
}

void CLUMSession::OnLoginReply()
{
    std::uint16_t rights = 0;
    if (!ParseLoginReply(GetReplyData(), &rights)) {
        PostActivity(kActivityBadReply);
        FailedAttempt();
        return;
    }
    // The result is taken before SetLoginState, which stores the same rights again and ignores
    // what that call returns. It decides whether the windows are told of a full change or of the
    // description only.
    const bool changed = login_.SetRights(rights, true);
    SetLoginState(true, rights);
    PostDeviceChanged(changed ? kChangeAll : kChangeDescription);
    PostDeviceRefresh();
    // BuildRequest frames later requests with this byte, so it has to be stored before the next
    // poll is built.
    sessionByte_ = GetReplyHeader().sessionByte;
    loginFailures_ = 0;
    loginRetryAt_ = 0;
    deadline_ = GetTickCount64();
}

void CLUMSession::OnStatusReply(std::uint8_t status, std::uint16_t command)
{
    const TickMs now = GetTickCount64();
    // The session is gone either way after a logout; an identify needs no session at all.
    if (command == kCmdLogout) {
        deadline_ = now;
        return;
    }
    if (command == kCmdIdentify) {
        FailedAttempt();
        return;
    }
    switch (status) {
    // A poll refused this way leads to a login at once, since no retry pause is noted. If the
    // login itself was refused, loginRetryAt_ lies ahead and OnTimeout waits for it although the
    // deadline is now. This login does not depend on automatic connection.
    case kStatusSessionInvalid:
        if (command == kCmdLogin)
            NoteLoginFailure();
        loginWanted_ = true;
        SetLoginState(false, SessionStatusTextId(status));
        PostDeviceChanged(kChangeDescription);
        deadline_ = now;
        break;
    // Pausing stops all traffic until Resume. reconnect_ is kept, so after that an answered
    // identify may log in again; the authentication failure below clears it, and then a new
    // connect or login command is needed.
    case kStatusNoSessions:
        paused_ = true;
        SetLoginState(false, SessionStatusTextId(status));
        PostDeviceChanged(kChangeDescription);
        PostSessionStatus(status, 0);
        break;
    case kStatusAuthFailed:
        paused_ = true;
        SetLoginState(false, SessionStatusTextId(status));
        reconnect_ = false;
        PostDeviceChanged(kChangeDescription);
        PostSessionStatus(status, 0);
        break;
    // Any other status counts as no answer. If it keeps coming until the resends are used up,
    // OnTimeout marks the device as not present.
    default:
        FailedAttempt();
        break;
    }
}

void CLUMSession::FailedAttempt()
{
    const TickMs now = GetTickCount64();
    // Marking the request as outstanding with an expired deadline makes OnTimeout resend it at
    // once, or give it up when the count is 0.
    if (resendsLeft_ >= 0) {
        awaiting_ = true;
        deadline_ = now;
        return;
    }
    // Identify and logout are never resent; asking again at once would go round at the
    // device's reply speed.
    awaiting_ = false;
    deadline_ = LastCommand() == kCmdLogout ? now : std::max(nextPollDue_, now);
}

// Doubles the pause with each failure in a row: 1000, 2000, 4000, 8000, then 10000 ms from the
// fifth on. The loop stops once the limit is reached, so a large failure count cannot overflow the
// delay.
void CLUMSession::NoteLoginFailure()
{
    TickMs delay = kFirstLoginRetry;
    for (std::uint32_t i = 0; i < loginFailures_ && delay < kLastLoginRetry; ++i)
        delay *= 2;
    ++loginFailures_;
    loginRetryAt_ = GetTickCount64() + std::min(delay, kLastLoginRetry);
}

// Runs without the session lock held by the caller; the posting methods take it themselves.
void CLUMSession::ApplyRecord(const Applied& applied)
{
    const std::uint32_t key = applied.record->GetDeviceId();
    std::uint16_t groups = 0;
    std::uint16_t channels = 0;
    std::uint32_t changed = 0;
    {
        // Lookup and update share one hold of the list lock, so the device found cannot leave the
        // list in between.
        CAutoLock list(devices_->GetLock());
        changed = applied.record->ApplyTo(devices_->FindByKey(key), &groups, &channels);
    }
    // Polls that bring no new values post nothing to the frames, while the own window hears of
    // each applied reply.
    if (changed != 0)
        PostToAllFrames(UWM_DEVICE_CHANGED, key,
                        static_cast<LPARAM>(MakeDeviceChangeMask(groups, channels)));
    PostToOwnWindow(UWM_INFO_RECORD, key, applied.command);
}

void CLUMSession::ExecuteCommand()
{
    CAutoLock hold(lock_);
    // The default is to go on at once. Commands that send something move the deadline ahead to
    // their reply timeout.
    deadline_ = GetTickCount64();
    if (queue_.empty())
        return;
    EngineCommand command = std::move(queue_.front());
    queue_.pop_front();
    switch (command.kind) {
    case kSessionChangeDevice:
    case kSessionConnect:
        if (login_.IsLoggedIn()) {
            SetLoginState(false, kIdsChangingDevice);
            PostDeviceChanged(kChangeDescription);
            // Must happen before deviceKey_ changes. The logout goes to the old device, and its
            // answer is accepted because OnReadable compares the sender with requestTarget_, not
            // with the new key.
            requestTarget_ = deviceKey_;
            SendLogout();
        }
        PostDeviceRefresh();
        ResetPollTimers();
        deviceKey_ = command.a;
        // Forgets the old device's abilities, so that no section or channel is requested from the
        // new one before its identify reply is in.
        capabilities_ = 0;
        deviceType_ = 0xFF;
        channelCount_ = 0;
        if (command.login) {
            login_ = *command.login;
            // Applied after the copy, so a login passed in as logged in still starts logged out.
            SetLoginState(false, kIdsChangingDevice);
            PostDeviceChanged(kChangeDescription);
        }
        // Connect logs in regardless of the setting; a device change does so only with automatic
        // connection on and without kChangeDeviceNoLogin.
        loginWanted_ =
            command.kind == kSessionConnect || (command.b != kChangeDeviceNoLogin && AutoConnect());
        // Reconnecting belonged to the previous device's login.
        reconnect_ = false;
        loginFailures_ = 0;
        loginRetryAt_ = 0;
        break;
    case kSessionChangeLogin:
        // The device's session of the old login is closed before the new login opens one.
        if (login_.IsLoggedIn() && deviceKey_ != 0) {
            requestTarget_ = deviceKey_;
            SendLogout();
        }
        if (command.login) {
            login_ = *command.login;
            SetLoginState(false, kIdsChangingDevice);
            PostDeviceChanged(kChangeDescription);
        }
        loginWanted_ = true;
        loginFailures_ = 0;
        loginRetryAt_ = 0;
        break;
    case kSessionDisconnect:
        // Cleared even when not logged in: identify polls continue after a disconnect, and an
        // answer would otherwise log in again.
        reconnect_ = false;
        loginWanted_ = false;
        if (login_.IsLoggedIn()) {
            SetLoginState(false, kIdsUserChoice);
            PostDeviceChanged(kChangeDescription);
            PostDeviceRefresh();
            requestTarget_ = deviceKey_;
            SendLogout();
        }
        break;
    case kSessionReboot:
        requestTarget_ = deviceKey_;
        RebootDevice();
        break;
    case kSessionClearStatistics:
        requestTarget_ = deviceKey_;
        ClearStatistics(command.a, static_cast<std::uint16_t>(command.b));
        break;
    case kSessionTearDownChannels:
        requestTarget_ = deviceKey_;
        TearDownChannels(command.a);
        break;
    case kSessionRefresh:
        ResetPollTimers();
        break;
    case kSessionClearPTCounters:
        requestTarget_ = deviceKey_;
        ClearPTCounters(command.a);
        break;
    default:
        break;
    }
}

// Sends the slot chosen on the previous run, then chooses the next one, so nextPollDue_ is known
// before the reply comes in.
void CLUMSession::RunPollScheduler()
{
    const TickMs now = GetTickCount64();
    const bool multiPT = lumo::SupportsMultiplePT(capabilities_);
    const bool passThrough = lumo::HasPassThrough(capabilities_);
    const bool gpio = lumo::HasGPIO(capabilities_);
    switch (nextPoll_) {
    case kPollIdentify:
        SendIdentifyPoll();
        break;
    case kPollDeviceConfig: {
        std::uint16_t sections = kDevCfgPolled;
        if (multiPT)
            sections |= kDevCfgPorts;
        else if (passThrough)
            sections |= kDevCfgPassThrough;
        if (gpio)
            sections |= kDevCfgGpio;
        RequestDeviceConfig(sections);
        break;
    }
    case kPollChannelConfig: {
        std::uint16_t sections = kChCfgPolled;
        if (deviceType_ == 2)
            sections |= kChCfgPolling;
        if (lumo::CanAdjustGains(capabilities_))
            sections |= kChCfgGains;
        // A device without channels has nothing to answer with: asking would only get a
        // rejected reply and, after the resends, lose the device.
        if (channelCount_ != 0)
            RequestChannelConfig(ChannelMaskOf(channelCount_), sections);
        else
            deadline_ = now;
        break;
    }
    case kPollAuthTable:
        RequestAuthTable();
        break;
    case kPollDeviceStatus: {
        std::uint16_t sections = multiPT ? kDevStPorts : passThrough ? kDevStPort0 : 0;
        if (gpio)
            sections |= kDevStGpio;
        // The firmware section rides on the one-second status poll, but is added only when its own
        // ten-second tick has passed.
        if (firmwareDue_ < now) {
            sections |= kDevStFirmware;
            firmwareDue_ = now + kSlowPoll;
        }
        RequestDeviceStatus(sections);
        break;
    }
    case kPollChannelStatus:
        if (channelCount_ != 0)
            RequestChannelStatus(ChannelMaskOf(channelCount_), kChStAll);
        else
            deadline_ = now;
        break;
    case kPollSnmpConfig:
        if (lumo::SupportsSNMP(capabilities_))
            RequestSNMPConfig();
        else
            deadline_ = now;
        break;
    default:
        break;
    }

    std::uint32_t best = kPollIdentify;
    // Slots due beyond the horizon are ignored. The strict comparison keeps the lower slot on
    // equal ticks, so device status goes before channel status.
    TickMs bestDue = now + kHorizon;
    for (std::uint32_t slot = kPollIdentify; slot < kPollSlotCount; ++slot) {
        if (due_[slot] < bestDue) {
            best = slot;
            bestDue = due_[slot];
        }
    }
    // The period counts from when the slot goes out, not from when it was chosen, or a slot
    // chosen ahead of its tick would be due again the moment it was sent.
    due_[best] = std::max(now, bestDue) + kPollPeriod[best];
    // With now at 10000, a one-second slot due at 10400 is next due at 11400. One overdue since
    // 9000 becomes due at 11000, so missed polls are not made up in a burst.
    nextPoll_ = best;
    nextPollDue_ = bestDue;
    // A poll the login has no right to sent nothing: wait for the next one's tick.
    if (!awaiting_)
        deadline_ = std::max(now, nextPollDue_);
}

// The caller sets requestTarget_ first. A command without the right or the session is dropped, not
// kept for later.
void CLUMSession::SendRequest(const UdpRequest& request, bool allowed)
{
    CAutoLock hold(lock_);
    const TickMs now = GetTickCount64();
    // Device actions and polls need a session and the login's right.
    if (!allowed || !login_.IsLoggedIn()) {
        deadline_ = now;
        return;
    }
    BuildRequest(request);
    Send(requestTarget_);
    // The result of Send is not looked at: a failed send is handled like a lost datagram, by
    // timeout and resend.
    awaiting_ = true;
    resendsLeft_ = kResends;
    deadline_ = now + kReplyTimeout;
}

void CLUMSession::RequestDeviceConfig(std::uint16_t sections)
{
    SendRequest(MakeDeviceConfigRequest(sections), login_.CanRead());
}

void CLUMSession::RequestChannelConfig(std::uint32_t channels, std::uint16_t sections)
{
    SendRequest(MakeChannelConfigRequest(channels, sections), login_.CanRead());
}

// For a login without administrator rights this sends nothing, and the scheduler moves on to the
// next slot.
void CLUMSession::RequestAuthTable()
{
    SendRequest(MakeAuthTableRequest(), login_.IsAdmin());
}

void CLUMSession::RequestDeviceStatus(std::uint16_t sections)
{
    SendRequest(MakeDeviceStatusRequest(sections), login_.CanRead());
}

void CLUMSession::RequestChannelStatus(std::uint32_t channels, std::uint16_t sections)
{
    SendRequest(MakeChannelStatusRequest(channels, sections), login_.CanRead());
}

void CLUMSession::ClearStatistics(std::uint32_t channels, std::uint16_t statistics)
{
    SendRequest(MakeClearStatisticsRequest(channels, statistics), login_.CanWrite());
}

void CLUMSession::RebootDevice()
{
    SendRequest(MakeRebootRequest(), login_.CanWrite());
}

void CLUMSession::TearDownChannels(std::uint32_t channels)
{
    SendRequest(MakeTearDownChannelsRequest(channels), login_.CanWrite());
}

void CLUMSession::RequestSNMPConfig()
{
    SendRequest(MakeSnmpConfigRequest(), login_.IsAdmin());
}

// An invalid port is passed on as a missing right, so SendRequest drops the request but still sets
// the deadline.
void CLUMSession::ClearPTCounters(std::uint32_t port)
{
    UdpRequest request;
    const bool valid = MakeClearPTCountersRequest(port, &request);
    SendRequest(request, valid && login_.CanWrite());
}

// Does not go through SendRequest, which would refuse it because no session is open yet.
void CLUMSession::SendLogin()
{
    CAutoLock hold(lock_);
    const auto user = login_.GetUserRaw();
    const auto password = login_.GetPasswordRaw().first(kLoginFieldWidth);
    BuildRequest(MakeLoginRequest(user, password));
    Send(requestTarget_);
    awaiting_ = true;
    resendsLeft_ = kResends;
    deadline_ = GetTickCount64() + kReplyTimeout;
}

// Not resent, because the schedule repeats it every second anyway.
void CLUMSession::SendIdentifyPoll()
{
    CAutoLock hold(lock_);
    BuildRequest(MakeIdentifyRequest(false));
    Send(requestTarget_);
    awaiting_ = true;
    resendsLeft_ = -1;
    deadline_ = GetTickCount64() + kShortReplyTimeout;
}

// Sent once with the short timeout, so a silent device holds up a close or device change for about
// a second.
void CLUMSession::SendLogout()
{
    CAutoLock hold(lock_);
    BuildRequest(MakeLogoutRequest());
    Send(requestTarget_);
    awaiting_ = true;
    resendsLeft_ = -1;
    deadline_ = GetTickCount64() + kShortReplyTimeout;
}

// Sends the bytes still in the send buffer, so no other request may be built while one is
// outstanding.
void CLUMSession::ResendRequest()
{
    CAutoLock hold(lock_);
    Send(requestTarget_);
    awaiting_ = true;
    deadline_ = GetTickCount64() + kReplyTimeout;
}

// value has two meanings: the access rights when logging in, a string resource id when logging
// out. The messages carry deviceKey_, so a device change calls this before replacing the key.
void CLUMSession::SetLoginState(bool loggedIn, std::uint32_t value)
{
    CAutoLock hold(lock_);
    if (loggedIn) {
        login_.SetLoggedIn(true);
        login_.SetRights(static_cast<AccessRights>(value), true);
        PostToAllFrames(UWM_LOGGED_IN, deviceKey_, static_cast<LPARAM>(value));
    } else {
        login_.SetLoggedIn(false);
        login_.SetStatusText(LoadStr(value));
        PostToOwnWindow(UWM_LOGGED_OUT, deviceKey_, static_cast<LPARAM>(value));
    }
}

void CLUMSession::PostDeviceChanged(std::uint16_t groups)
{
    PostToAllFrames(UWM_DEVICE_CHANGED, deviceKey_,
                    static_cast<LPARAM>(MakeDeviceChangeMask(groups, 0xFFFF)));
}

void CLUMSession::PostDeviceRefresh()
{
    PostToAllFrames(UWM_DEVICE_REFRESH, deviceKey_, 0);
}

} // namespace lumo
