/*
 * Answers device protocol datagrams from a state held in memory. Start hands the device to a
 * responder, and each datagram goes through Handle, which records it, lets Answer choose a status
 * and part B, frames the reply and lets ApplyFaults spoil it. All of that happens under mutex_,
 * which also guards the state, faults, logs and sessions that tests read or change meanwhile.
 * Commands 0 and 1 work without a session; the others need a session byte that command 1 gave out.
 */
#include "simdevice.h"

#include <algorithm>
#include <chrono>
#include <string>

#include "model/scramble.h"
#include "simreplies.h"
#include "simudpresponder.h"

namespace lumo::sim {
namespace {

// Status codes a device answers with.
constexpr std::uint8_t kOk = 0;
constexpr std::uint8_t kSessionInvalid = 1;
constexpr std::uint8_t kBadLength = 2;
constexpr std::uint8_t kUnknownType = 3;
constexpr std::uint8_t kNoAccess = 6;
constexpr std::uint8_t kNoSessions = 7;
constexpr std::uint8_t kAuthFailed = 8;
constexpr std::uint8_t kBadHeader = 11;

// Masks of which one shared bit is enough: 0x10 satisfies all three, 0x02 satisfies read and
// write, 0x01 read only.
constexpr std::uint16_t kRead = 0x13, kWrite = 0x12, kAdmin = 0x10;

// A login field: 40 scrambled bytes then a 0; the text is what precedes the first 0.
bool LoginText(std::span<const std::uint8_t> field, std::string* text)
{
    if (field.size() != 41 || field[40] != 0)
        return false;
    const auto key = ScrambleKey();
    text->clear();
    // The 4-byte key repeats over the field. The ending 0 is looked for after unscrambling, and a
    // text that fills all 40 bytes is accepted without one.
    for (std::size_t i = 0; i < 40; ++i) {
        const char c = static_cast<char>(field[i] ^ key[i % 4]);
        if (c == 0)
            return true;
        text->push_back(c);
    }
    return true;
}

// The exact part B length for each command, which keeps the fixed offsets read in Answer within
// bounds. Login takes 82 bytes, two fields of 41; a length of 6 is a 32-bit value followed by a
// 16-bit one.
bool SizeFits(std::uint16_t command, std::size_t size)
{
    switch (command) {
    case 0:
    case 4:
    case 8:
    case 10:
    case 11:
        return size == 0;
    case 1:
        return size == 82;
    case 2:
    case 5:
        return size == 2;
    case 3:
    case 6:
    case 7:
        return size == 6;
    case 9:
        return size == 4;
    case 12:
        return size == 0 || size == 2;
    default:
        return false;
    }
}

std::uint16_t RightNeeded(std::uint16_t command)
{
    switch (command) {
    case 2:
    case 3:
    case 5:
    case 6:
        return kRead;
    case 4:
    case 11:
        return kAdmin;
    case 7:
    case 8:
    case 9:
    case 12:
        return kWrite;
    default:
        // No right needed: this lets any open session log out with command 10.
        return 0;
    }
}

} // namespace

SimDevice::SimDevice(SimDeviceState state) : state_(std::move(state)) {}

// Defined where SimUdpResponder is complete, as the unique_ptr needs to delete it. Stopping first
// ends the responder while the mutex and state it uses still exist.
SimDevice::~SimDevice()
{
    Stop();
}

bool SimDevice::Start(std::uint32_t address)
{
    // Starting again replaces a running responder.
    Stop();
    address_ = address;
    responder_ = std::make_unique<SimUdpResponder>(*this);
    if (!responder_->Start(address, kPort, OtherAddressOf(address), broadcast_)) {
        responder_.reset();
        return false;
    }
    return true;
}

void SimDevice::Stop()
{
    if (responder_) {
        responder_->Stop();
        responder_.reset();
    }
}

SimDeviceState SimDevice::GetState() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

// Replaces the state alone: faults, logs and open sessions stay, and a session keeps the rights it
// got at login.
void SimDevice::SetState(const SimDeviceState& state)
{
    std::lock_guard lock(mutex_);
    state_ = state;
}

void SimDevice::AddFault(SimFault kind, int command, int times, std::uint32_t value)
{
    std::lock_guard lock(mutex_);
    faults_.push_back({kind, command, times, value});
}

void SimDevice::ClearFaults()
{
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<SimReceived> SimDevice::Received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

bool SimDevice::WaitForRequests(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // Counts all datagrams since construction, malformed ones included, not just those arriving
    // during the wait.
    return received_cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                 [&] { return received_.size() >= count; });
}

SimActionLog SimDevice::Actions() const
{
    std::lock_guard lock(mutex_);
    return actions_;
}

bool SimDevice::HasSession(std::uint8_t sessionByte) const
{
    std::lock_guard lock(mutex_);
    return sessions_.count(sessionByte) != 0;
}

SimAnswer SimDevice::Handle(std::span<const std::uint8_t> datagram, std::uint32_t sender)
{
    SimAnswer answer;
    {
        std::lock_guard lock(mutex_);
        SimReceived entry;
        entry.sender = sender;
        entry.wellFormed = ReadSimRequest(datagram, &entry.request);
        received_.push_back(entry);
        // A datagram that does not frame has no command to answer.
        if (entry.wellFormed) {
            // Answer changes these two only for an error or a login; otherwise the reply carries
            // kOk and the request's own session byte.
            std::uint8_t status = kOk;
            std::uint8_t sessionByte = entry.request.sessionByte;
            const auto partB = Answer(entry.request, &status, &sessionByte);
            answer.datagram =
                MakeSimReply(status, sessionByte, entry.request.command,
                             status == kOk ? std::span(partB) : std::span<const std::uint8_t>());
            answer.send = true;
            // Faults touch only the reply. The command has already taken effect, so a dropped
            // login reply still leaves a session open.
            ApplyFaults(entry.request.command, answer);
        }
    }
    // Notified after the lock is released, so a woken waiter can take it at once.
    received_cv_.notify_all();
    return answer;
}

void SimDevice::ApplyFaults(std::uint16_t command, SimAnswer& answer)
{
    // Matching rules all apply, in the order added, each to the result of the one before.
    for (SimFaultRule& rule : faults_) {
        // A count of 0 is used up, a positive one goes down with each use, and a negative one
        // never runs out.
        if (rule.times == 0 || (rule.command != kAnyCommand && rule.command != command))
            continue;
        if (rule.times > 0)
            --rule.times;
        auto& d = answer.datagram;
        switch (rule.kind) {
        case SimFault::DropReply:
            answer.send = false;
            break;
        case SimFault::Status:
            // Keeps the session byte but drops part B, like a genuine error reply.
            d = MakeSimReply(static_cast<std::uint8_t>(rule.value), d[1], command, {});
            break;
        case SimFault::WrongEcho: {
            // A value of 0 means an offset of 1: command 5 is echoed as 6, high byte first.
            const std::uint16_t echo =
                static_cast<std::uint16_t>(command + (rule.value ? rule.value : 1));
            d[2] = static_cast<std::uint8_t>(echo >> 8);
            d[3] = static_cast<std::uint8_t>(echo);
            break;
        }
        case SimFault::Truncate:
            // Cuts at least one byte, and never more than the reply has.
            d.resize(d.size() - std::min<std::size_t>(d.size(), rule.value ? rule.value : 1));
            break;
        case SimFault::OtherAddress:
            answer.fromOtherAddress = true;
            break;
        }
    }
}

// Checks run from header to command, length, session and right, and the first failure sets the
// status. Command 13 without a session therefore gets kUnknownType, not kSessionInvalid.
std::vector<std::uint8_t> SimDevice::Answer(const SimRequest& r, std::uint8_t* status,
                                            std::uint8_t* sessionByte)
{
    const SimDeviceState& s = state_;
    const auto& b = r.partB;
    if (r.first != 0) {
        *status = kBadHeader;
        return {};
    }
    // Must precede SizeFits, which would reject an unknown command as a bad length.
    if (r.command > 12) {
        *status = kUnknownType;
        return {};
    }
    if (!SizeFits(r.command, b.size())) {
        *status = kBadLength;
        return {};
    }
    if (r.command == 0)
        return IdentifyPartB(s);
    if (r.command == 1) {
        std::string user, password;
        if (!LoginText(std::span(b).first(41), &user) ||
            !LoginText(std::span(b).subspan(41, 41), &password)) {
            *status = kAuthFailed;
            return {};
        }
        const auto account =
            std::find_if(s.accounts.begin(), s.accounts.end(), [&](const SimAccount& a) {
                // An account without bit 0x8000 cannot log in, even with the right password.
                return (a.rights & 0x8000) && a.user == user && a.password == password;
            });
        if (account == s.accounts.end()) {
            *status = kAuthFailed;
            return {};
        }
        // Checked after the password, so a wrong one gets kAuthFailed even when all sessions are
        // taken.
        if (sessions_.size() >= s.totalSessions) {
            *status = kNoSessions;
            return {};
        }
        const std::uint8_t session = nextSession_++;
        // Session bytes run from 0x41 to 0xFF and go on at 1; 0 is never given out.
        if (nextSession_ == 0)
            nextSession_ = 1;
        sessions_.insert(session);
        sessionRights_[session] = account->rights;
        *sessionByte = session;
        return LoginPartB(account->rights);
    }
    if (!sessions_.count(r.sessionByte)) {
        *status = kSessionInvalid;
        return {};
    }
    const std::uint16_t need = RightNeeded(r.command);
    // Rights of 0x02 pass for kRead (0x13) but give 0 against kAdmin (0x10), hence kNoAccess.
    if (need && !(sessionRights_[r.sessionByte] & need)) {
        *status = kNoAccess;
        return {};
    }
    switch (r.command) {
    case 2:
        return DeviceConfigPartB(s, ReadBE16(b, 0));
    case 3:
        return ChannelConfigPartB(s, ReadBE32(b, 0), ReadBE16(b, 4));
    case 4:
        return AuthTablePartB(s);
    case 5:
        return DeviceStatusPartB(s, ReadBE16(b, 0));
    case 6:
        return ChannelStatusPartB(s, ReadBE32(b, 0), ReadBE16(b, 4));
    case 7:
        // Logged for tests only; the reply repeats part B as received.
        actions_.clearedStatistics.emplace_back(ReadBE32(b, 0), ReadBE16(b, 4));
        return b;
    case 8:
        // Only counted: sessions stay open across a reboot.
        ++actions_.reboots;
        return {};
    case 9:
        actions_.tornDown.push_back(ReadBE32(b, 0));
        return b;
    case 10:
        ++actions_.logouts;
        // The entry in sessionRights_ stays but is not consulted, as the session check comes
        // first; a login given the same byte overwrites it.
        sessions_.erase(r.sessionByte);
        return {};
    case 11:
        return SnmpPartB(s);
    case 12:
        actions_.clearedPTCounters.push_back(b);
        return {};
    default:
        *status = kUnknownType;
        return {};
    }
}

} // namespace lumo::sim
