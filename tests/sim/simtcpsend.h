#pragma once
// The fake device's side of change sending: a TCP listener on <address>:2100 that greets each
// connection, answers every "CMD" frame with "ACK" (or "NAK") echoing its sequence and type,
// checks the login against the device's accounts, stages what the messages carry and, on the
// Commit, applies it to the device's state, so the next UDP poll shows the new values.
// Switches make it misbehave the way tests need.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/socket.h"
#include "platform/workerthread.h"
#include "simsendframes.h"

namespace lumo::sim {

class SimDevice;

enum class SimSendFault
{
    Status,        // the answer carries status `value` (1 to 12 as "NAK", others as "ACK")
    Busy,          // the answer carries status 13
    NakText,       // the answer reads "NAK" with its normal status
    WrongSequence, // the answer echoes sequence + 1
    Silent,        // no answer
    CloseAfter,    // the connection is closed on receiving frame number `value` (from 1)
    NoGreeting,    // no greeting on connection
    Stray,         // `value` extra bytes follow the answer
    Split,         // the answer goes in two pieces, the first `value` bytes, then the rest
                   // a moment later
};

constexpr int kAnyType = -1;

struct SimSendRule
{
    SimSendFault kind = SimSendFault::Status;
    int type = kAnyType;
    int times = -1; // answers still to affect; -1 for all
    std::uint32_t value = 0;
};

class SimTcpSend
{
public:
    static constexpr std::uint16_t kPort = 2100;

    explicit SimTcpSend(SimDevice& device) : device_(device) {}
    ~SimTcpSend() { Stop(); }
    SimTcpSend(const SimTcpSend&) = delete;
    SimTcpSend& operator=(const SimTcpSend&) = delete;

    // Listens on address:port (127.0.0.2 and up).
    bool Start(std::uint32_t address, std::uint16_t port = kPort);
    void Stop();

    void AddFault(SimSendFault kind, int type = kAnyType, int times = -1, std::uint32_t value = 0);
    void ClearFaults();

    // Every frame received, over all connections, in order.
    std::vector<SimFrame> Frames() const;
    bool WaitForFrames(std::size_t count, int timeoutMs) const;
    std::uint32_t Connections() const;
    // Commits applied to the device's state.
    std::uint32_t Commits() const;
    // Waits until `count` connections have ended (closed by either side).
    bool WaitForClosed(std::uint32_t count, int timeoutMs) const;

private:
    struct Conversation
    {
        Socket socket;
        std::vector<std::uint8_t> input;
        std::vector<SimFrame> staged;
        std::uint32_t frames = 0;
        bool loggedIn = false;
    };

    void Run();
    void Accept();
    void Serve();
    void EndConversation();
    // The answer to one frame; empty for none. Sets *close to end the connection.
    std::vector<std::uint8_t> Answer(const SimFrame& frame, bool* close);
    std::uint16_t Handle(const SimFrame& frame);
    // Takes one use of the first rule of that kind matching the type.
    bool TakeRule(SimSendFault kind, int type, std::uint32_t* value = nullptr);
    bool SendAll(std::span<const std::uint8_t> bytes);
    bool SendAnswer(const SimFrame& frame, const std::vector<std::uint8_t>& answer);

    SimDevice& device_;
    Socket listener_;
    Conversation conversation_;
    WorkerThread thread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<SimSendRule> rules_;
    std::vector<SimFrame> frames_;
    std::uint32_t connections_ = 0;
    std::uint32_t closed_ = 0;
    std::uint32_t commits_ = 0;
};

} // namespace lumo::sim
