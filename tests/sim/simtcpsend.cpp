/*
 * Plays the device's end of the change-sending connection on one worker thread. Run waits for
 * socket events and calls Accept or Serve; Serve cuts the input into frames, Answer lets Handle
 * act on them and bends the result by the fault rules, and SendAnswer writes it out. Settings
 * frames are only checked and staged until a type 6 frame applies them to the device. The
 * conversation belongs to the worker, while the rules, recorded frames and counters are shared
 * with the test's thread under mutex_.
 */
#include "simtcpsend.h"

#include <chrono>

#include "platform/wait.h"
#include "simdevice.h"

namespace lumo::sim {
namespace {

constexpr std::uint16_t kOk = 0;
constexpr std::uint16_t kBadLength = 2;
constexpr std::uint16_t kUnknownType = 3;
constexpr std::uint16_t kNoAccess = 6;
constexpr std::uint16_t kAuthFailed = 8;
constexpr std::uint16_t kBusy = 13;

bool ApplyPayload(const SimFrame& frame, SimDeviceState& state)
{
    switch (frame.type) {
    case 2:
        return ApplySimDevicePayload(frame.payload, state);
    case 3:
        return ApplySimChannelsPayload(frame.payload, state);
    case 4:
        return ApplySimAuthTablePayload(frame.payload, state);
    case 5:
        return ApplySimSnmpPayload(frame.payload, state);
    default:
        return false;
    }
}

} // namespace

bool SimTcpSend::Start(std::uint32_t address, std::uint16_t port)
{
    // Ends an earlier run first, so a second Start cannot meet a worker still using the listener.
    Stop();
    if (!listener_.Create(Socket::Type::Tcp) || !listener_.SetReuseAddress(true) ||
        !listener_.Bind(address, port) || !listener_.Listen()) {
        listener_.Close();
        return false;
    }
    listener_.SelectEvents(FD_ACCEPT);
    return thread_.Start([this] { Run(); });
}

void SimTcpSend::Stop()
{
    // The worker must be gone before the sockets it uses are closed. A conversation cut off here
    // does not raise closed_.
    thread_.Stop();
    conversation_.socket.Close();
    listener_.Close();
}

void SimTcpSend::AddFault(SimSendFault kind, int type, int times, std::uint32_t value)
{
    std::lock_guard lock(mutex_);
    rules_.push_back({kind, type, times, value});
}

void SimTcpSend::ClearFaults()
{
    std::lock_guard lock(mutex_);
    rules_.clear();
}

std::vector<SimFrame> SimTcpSend::Frames() const
{
    std::lock_guard lock(mutex_);
    return frames_;
}

bool SimTcpSend::WaitForFrames(std::size_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    // The count covers all frames since construction, so frames that came before the call satisfy
    // the wait at once. False means the time ran out.
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return frames_.size() >= count; });
}

std::uint32_t SimTcpSend::Connections() const
{
    std::lock_guard lock(mutex_);
    return connections_;
}

std::uint32_t SimTcpSend::Commits() const
{
    std::lock_guard lock(mutex_);
    return commits_;
}

bool SimTcpSend::WaitForClosed(std::uint32_t count, int timeoutMs) const
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return closed_ >= count; });
}

bool SimTcpSend::TakeRule(SimSendFault kind, int type, std::uint32_t* value)
{
    std::lock_guard lock(mutex_);
    for (SimSendRule& rule : rules_) {
        // A rule with times 0 is spent but stays in the list; a negative count never runs down.
        // Among matching rules the one added first is used.
        if (rule.kind != kind || rule.times == 0 || (rule.type != kAnyType && rule.type != type))
            continue;
        if (rule.times > 0)
            --rule.times;
        if (value != nullptr)
            *value = rule.value;
        return true;
    }
    return false;
}

void SimTcpSend::Run()
{
    while (!thread_.StopRequested()) {
        // The listener is always index 0 of the wait, so any other socket index means the
        // conversation.
        Socket* connection = conversation_.socket.IsOpen() ? &conversation_.socket : nullptr;
        const WaitResult woke =
            WaitForObjects({&thread_.WakeEvent()}, {&listener_, connection}, kInfinite);
        if (thread_.StopRequested() || woke.status != WaitStatus::Socket)
            continue;
        if (woke.index == 0)
            Accept();
        else
            Serve();
    }
}

void SimTcpSend::Accept()
{
    (void)listener_.EnumNetworkEvents();
    Socket accepted;
    if (!listener_.Accept(accepted))
        return;
    // Goes through EndConversation so that the replaced connection is counted in closed_.
    if (conversation_.socket.IsOpen())
        EndConversation(); // one conversation at a time: the newer one wins
    // A fresh conversation drops frames staged but not committed and starts the frame count for
    // CloseAfter again.
    conversation_ = Conversation{};
    conversation_.socket = std::move(accepted);
    conversation_.socket.SelectEvents(FD_READ | FD_CLOSE);
    {
        std::lock_guard lock(mutex_);
        ++connections_;
    }
    changed_.notify_all();
    // The greeting is an "ACK" with sequence and type 0, so a NoGreeting rule must be for type 0
    // or kAnyType to match.
    if (!TakeRule(SimSendFault::NoGreeting, 0) && !SendAll(MakeSimAck(0, 0, kOk)))
        EndConversation();
}

void SimTcpSend::EndConversation()
{
    conversation_.socket.Close();
    conversation_.input.clear();
    {
        std::lock_guard lock(mutex_);
        ++closed_;
    }
    changed_.notify_all();
}

void SimTcpSend::Serve()
{
    Conversation& c = conversation_;
    const NetworkEvents events = c.socket.EnumNetworkEvents();
    // Only noted here: frames that arrived ahead of the close are still read and handled below.
    bool closed = events.Has(FD_CLOSE);
    std::uint8_t buffer[4096];
    for (;;) {
        const std::ptrdiff_t n = c.socket.Receive(buffer, sizeof buffer);
        if (n > 0) {
            c.input.insert(c.input.end(), buffer, buffer + n);
            continue;
        }
        if (n == 0 || !c.socket.WouldBlock())
            closed = true;
        break;
    }
    // One read may bring several frames or part of one. Whole frames are handled in order and an
    // incomplete rest stays in input for the next call.
    for (;;) {
        const int size = SimFrameSize(c.input);
        if (size < 0) {
            closed = true; // not a frame: a device drops such a connection
            break;
        }
        if (size == 0)
            break;
        const SimFrame frame =
            ReadSimFrame(std::span(c.input.data(), static_cast<std::size_t>(size)));
        c.input.erase(c.input.begin(), c.input.begin() + size);
        {
            std::lock_guard lock(mutex_);
            // Recorded before it is answered, so WaitForFrames also sees frames that a rule leaves
            // unanswered.
            frames_.push_back(frame);
        }
        changed_.notify_all();
        bool close = false;
        const std::vector<std::uint8_t> answer = Answer(frame, &close);
        if (close || !SendAnswer(frame, answer)) {
            closed = true;
            break;
        }
    }
    if (closed)
        EndConversation();
}

std::vector<std::uint8_t> SimTcpSend::Answer(const SimFrame& frame, bool* close)
{
    Conversation& c = conversation_;
    ++c.frames;
    const int type = frame.type;
    std::uint32_t value = 0;
    {
        std::lock_guard lock(mutex_);
        // Not done by TakeRule, because here value is a condition: it must equal the number of
        // this frame in the conversation. The rule's type is not looked at.
        for (SimSendRule& rule : rules_) {
            if (rule.kind == SimSendFault::CloseAfter && rule.times != 0 &&
                rule.value == c.frames) {
                if (rule.times > 0)
                    --rule.times;
                *close = true;
                return {};
            }
        }
    }
    // Comes before Handle, so a silenced frame is neither staged nor committed.
    if (TakeRule(SimSendFault::Silent, type))
        return {};

    // The frame takes effect before the faults below change its answer: a commit answered with a
    // false status has still been applied.
    std::uint16_t status = Handle(frame);
    bool nak = status != kOk && status != kBusy;
    if (TakeRule(SimSendFault::Status, type, &value)) {
        status = static_cast<std::uint16_t>(value);
        nak = status >= 1 && status <= 12;
    }
    if (TakeRule(SimSendFault::Busy, type))
        status = kBusy;
    if (TakeRule(SimSendFault::NakText, type))
        nak = true;
    std::uint16_t sequence = frame.sequence;
    if (TakeRule(SimSendFault::WrongSequence, type))
        ++sequence;
    std::vector<std::uint8_t> answer = MakeSimAck(sequence, frame.type, status, nak);
    // The extra bytes lie outside the answer's length field: with value 3, 14 bytes go out while
    // the length still says 6.
    if (TakeRule(SimSendFault::Stray, type, &value))
        answer.insert(answer.end(), value, 0x5A);
    return answer;
}

std::uint16_t SimTcpSend::Handle(const SimFrame& frame)
{
    Conversation& c = conversation_;
    switch (frame.type) {
    case 1: {
        std::string user;
        std::string password;
        if (!ReadSimLogin(frame.payload, &user, &password))
            return kBadLength;
        const SimDeviceState state = device_.GetState();
        for (const SimAccount& account : state.accounts) {
            // Only accounts with bit 0x8000 can match, and the first match decides. It needs 0x02
            // or 0x10 in its rights, or the answer is kNoAccess.
            if ((account.rights & 0x8000) == 0 || account.user != user ||
                account.password != password)
                continue;
            if ((account.rights & 0x12) == 0)
                return kNoAccess;
            c.loggedIn = true;
            return kOk;
        }
        return kAuthFailed;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
        // Tried on a throwaway copy, since a malformed payload may leave the state half written.
        SimDeviceState trial = device_.GetState();
        if (!ApplyPayload(frame, trial))
            return kBadLength;
        c.staged.push_back(frame);
        return kOk;
    }
    case 6: {
        const std::vector<SimFrame> staged = std::move(c.staged);
        c.staged.clear();
        // Replays the frames in order of arrival on the device's current state, so a later frame
        // wins over an earlier one. Nothing can be refused here, because the checks depend on the
        // payload alone and passed at staging.
        device_.Modify([&](SimDeviceState& state) {
            for (const SimFrame& f : staged)
                ApplyPayload(f, state);
        });
        {
            std::lock_guard lock(mutex_);
            ++commits_;
        }
        changed_.notify_all();
        return kOk;
    }
    case 7:
        return kOk;
    default:
        return kUnknownType;
    }
}

bool SimTcpSend::SendAnswer(const SimFrame& frame, const std::vector<std::uint8_t>& answer)
{
    if (answer.empty())
        return true;
    std::uint32_t first = 0;
    // A first piece of 4 splits an 11-byte answer into 4 and 7. A size that leaves either piece
    // empty sends the answer whole, though the rule has been used.
    if (!TakeRule(SimSendFault::Split, frame.type, &first) || first == 0 || first >= answer.size())
        return SendAll(answer);
    const std::span<const std::uint8_t> bytes(answer);
    if (!SendAll(bytes.first(first)))
        return false;
    // A slow network: the rest follows after the first piece has had time to arrive alone.
    if (WaitForObjects({&thread_.WakeEvent()}, {}, 20).status == WaitStatus::Event)
        return false;
    return SendAll(bytes.subspan(first));
}

bool SimTcpSend::SendAll(std::span<const std::uint8_t> bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const std::ptrdiff_t n =
            conversation_.socket.Send(bytes.data() + sent, bytes.size() - sent);
        // A full send buffer is retried after a millisecond; another error, or the stop event,
        // gives up.
        if (n < 0) {
            if (!conversation_.socket.WouldBlock())
                return false;
            // Answers are a few bytes; a full send buffer means the peer stopped reading.
            if (WaitForObjects({&thread_.WakeEvent()}, {}, 1).status == WaitStatus::Event)
                return false;
            continue;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace lumo::sim
