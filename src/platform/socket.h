#pragma once
// Non-blocking UDP and TCP sockets that report network events the way the design expects
// them: a worker selects the events it wants, waits on the socket together with its events
// (wait.h), then asks which network events happened and with which error.
//
// - FD_CONNECT: once per Connect(), with the connect's result (0 or an errno value);
// - FD_WRITE: after a successful connect, once after SelectEvents on a ready socket, and after
//   a send that would have blocked, when room is back; never merely because the socket could
//   be written;
// - FD_READ: when data or a datagram is waiting; reported again only after the next receive;
// - FD_CLOSE: once, when the peer closed (error 0) or the connection failed (its error);
//   also when a receive returned 0 or failed;
// - FD_ACCEPT: a listening socket has a connection waiting; again after the next Accept().
// A socket is used by one thread at a time. Addresses are IPv4 as a 32-bit number in host
// order (127.0.0.1 is 0x7F000001); ports in host order.
#include <array>
#include <cstddef>
#include <cstdint>

namespace lumo {

constexpr std::uint32_t FD_READ = 0x01;
constexpr std::uint32_t FD_WRITE = 0x02;
constexpr std::uint32_t FD_ACCEPT = 0x08;
constexpr std::uint32_t FD_CONNECT = 0x10;
constexpr std::uint32_t FD_CLOSE = 0x20;

constexpr std::uint32_t kLoopbackAddress = 0x7F000001;
constexpr std::uint32_t kBroadcastAddress = 0xFFFFFFFF;

struct NetworkEvents
{
    std::uint32_t events = 0;
    // Errors by event bit position (FD_READ at 0 ... FD_CLOSE at 5): 0 or an errno value.
    std::array<int, 6> errors{};

    bool Has(std::uint32_t bit) const { return (events & bit) != 0; }
    int Error(std::uint32_t bit) const;
};

class Socket
{
public:
    enum class Type
    {
        Udp,
        Tcp
    };

    Socket() = default;
    ~Socket();
    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    // Opens a non-blocking socket; closes any previous one.
    bool Create(Type type);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    Type GetType() const { return type_; }
    // errno of the last failed call (EWOULDBLOCK for a call that would have blocked).
    int LastError() const { return lastError_; }
    bool WouldBlock() const;

    bool SetBroadcast(bool on);
    bool SetReuseAddress(bool on);
    bool Bind(std::uint32_t address, std::uint16_t port);
    bool GetLocalAddress(std::uint32_t& address, std::uint16_t& port) const;

    // TCP client. True when the connection is under way or made; its outcome always arrives
    // as FD_CONNECT (even a refusal the kernel knows at once). False only for a call that
    // cannot start (no socket, already connected).
    bool Connect(std::uint32_t address, std::uint16_t port);
    bool IsConnected() const { return state_ == State::Connected; }

    // TCP server.
    bool Listen(int backlog = 8);
    bool Accept(Socket& connection, std::uint32_t* address = nullptr,
                std::uint16_t* port = nullptr);

    // TCP data. Send returns the bytes taken or -1; Receive the bytes read, 0 when the peer
    // closed, or -1.
    std::ptrdiff_t Send(const void* data, std::size_t size);
    std::ptrdiff_t Receive(void* buffer, std::size_t size);

    // UDP datagrams. A datagram larger than the buffer is discarded and reported as a failed
    // receive (-1, EMSGSIZE), never as a cut-off datagram.
    std::ptrdiff_t SendTo(const void* data, std::size_t size, std::uint32_t address,
                          std::uint16_t port);
    std::ptrdiff_t ReceiveFrom(void* buffer, std::size_t size, std::uint32_t* address = nullptr,
                               std::uint16_t* port = nullptr);

    // The network events to report (FD_* bits). Selecting arms FD_WRITE once on a socket that
    // can already send.
    void SelectEvents(std::uint32_t mask);
    std::uint32_t SelectedEvents() const { return mask_; }
    // Reports and forgets the network events that happened since the last call, looking at
    // the socket once more first, so it is right even without a wait before it.
    NetworkEvents EnumNetworkEvents();

    // For the wait: the poll() events this socket waits for now (0: nothing to wait for),
    // turning what poll() saw into network events, and whether any are unreported.
    short PollEvents() const;
    void Harvest(short revents);
    bool HasPendingEvents() const { return (pending_.events & mask_) != 0; }

private:
    enum class State
    {
        Closed,
        Open,
        Connecting,
        Connected,
        Listening,
        Failed
    };

    void Record(std::uint32_t bit, int error);
    void SeeClose(int error);
    void HarvestConnected(short revents);
    bool Fail();

    int fd_ = -1;
    Type type_ = Type::Udp;
    State state_ = State::Closed;
    std::uint32_t mask_ = 0;
    NetworkEvents pending_;
    bool readArmed_ = true;
    bool writeArmed_ = false;
    bool closeSeen_ = false;
    int lastError_ = 0;
};

} // namespace lumo
