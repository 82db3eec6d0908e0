/*
 * Turns the level-triggered readiness of poll() into network events that are each reported once.
 * SelectEvents stores the wanted mask, PollEvents derives from it and the connection state what to
 * wait for, Harvest records what poll() saw in pending_, and EnumNetworkEvents hands that out and
 * empties it. Two flags keep a ready socket from being reported over and over: recording FD_READ
 * or FD_ACCEPT clears readArmed_ until the next receive or accept call, and writeArmed_ is set
 * again by a send that would have blocked. Connect and Receive also record outcomes themselves,
 * without a poll().
 */
#include "platform/socket.h"

#include <bit>
#include <cerrno>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace lumo {

namespace {

sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}

void SplitAddress(const sockaddr_in& sa, std::uint32_t* address, std::uint16_t* port)
{
    if (address != nullptr) {
        *address = ntohl(sa.sin_addr.s_addr);
    }
    if (port != nullptr) {
        *port = ntohs(sa.sin_port);
    }
}

// Reading SO_ERROR also clears it, so the value must be used at once: a second call returns 0.
// When the query itself fails, its errno stands in for the socket's error.
int PendingSocketError(int fd)
{
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
        return errno;
    }
    return error;
}

// Errors that say nothing about the connection: after one of them a send is worth repeating later,
// and a receive must not be taken for a close.
bool IsTransient(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

int NetworkEvents::Error(std::uint32_t bit) const
{
    if (bit == 0) {
        return 0;
    }
    // The slot is the position of the lowest set bit: FD_ACCEPT (0x08) gives 3, FD_CLOSE (0x20)
    // gives 5, the last of the six. Bits beyond the array read as 0.
    const auto index = static_cast<std::size_t>(std::countr_zero(bit));
    return index < errors.size() ? errors[index] : 0;
}

Socket::~Socket()
{
    Close();
}

Socket::Socket(Socket&& other) noexcept
{
    *this = std::move(other);
}

Socket& Socket::operator=(Socket&& other) noexcept
{
    if (this != &other) {
        // The descriptor held so far is closed first, since overwriting fd_ would leak it. The
        // source ends up closed, with no mask and no pending events.
        Close();
        fd_ = std::exchange(other.fd_, -1);
        type_ = other.type_;
        state_ = std::exchange(other.state_, State::Closed);
        mask_ = std::exchange(other.mask_, 0);
        pending_ = std::exchange(other.pending_, NetworkEvents{});
        readArmed_ = other.readArmed_;
        writeArmed_ = other.writeArmed_;
        closeSeen_ = other.closeSeen_;
        lastError_ = other.lastError_;
    }
    return *this;
}

bool Socket::Create(Type type)
{
    // This also resets the mask and the armed flags, so events have to be selected again after
    // every Create.
    Close();
    const int kind = type == Type::Tcp ? SOCK_STREAM : SOCK_DGRAM;
    fd_ = ::socket(AF_INET, kind | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
        lastError_ = errno;
        return false;
    }
    type_ = type;
    state_ = State::Open;
    return true;
}

// Leaves lastError_ alone, so the reason for a failure can still be read after closing.
void Socket::Close()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    state_ = State::Closed;
    mask_ = 0;
    pending_ = NetworkEvents{};
    readArmed_ = true;
    writeArmed_ = false;
    closeSeen_ = false;
}

bool Socket::WouldBlock() const
{
    return lastError_ == EAGAIN || lastError_ == EWOULDBLOCK;
}

// Must run directly after the failed call, before anything else can change errno. Returning false
// lets callers write "call == 0 || Fail()".
bool Socket::Fail()
{
    lastError_ = errno;
    return false;
}

bool Socket::SetBroadcast(bool on)
{
    const int value = on ? 1 : 0;
    return ::setsockopt(fd_, SOL_SOCKET, SO_BROADCAST, &value, sizeof value) == 0 || Fail();
}

bool Socket::SetReuseAddress(bool on)
{
    const int value = on ? 1 : 0;
    return ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &value, sizeof value) == 0 || Fail();
}

bool Socket::Bind(std::uint32_t address, std::uint16_t port)
{
    const sockaddr_in sa = MakeAddress(address, port);
    return ::bind(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 || Fail();
}

// Being const, it leaves lastError_ unchanged on failure. After a bind to port 0 it gives the port
// the kernel picked.
bool Socket::GetLocalAddress(std::uint32_t& address, std::uint16_t& port) const
{
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&sa), &length) != 0 ||
        sa.sin_family != AF_INET) {
        return false;
    }
    SplitAddress(sa, &address, &port);
    return true;
}

bool Socket::Connect(std::uint32_t address, std::uint16_t port)
{
    // Only a freshly created TCP socket may connect. After a failed attempt the state is Failed,
    // so another try needs Create first.
    if (fd_ < 0 || type_ != Type::Tcp || state_ != State::Open) {
        lastError_ = fd_ < 0 ? EBADF : EISCONN;
        return false;
    }
    const sockaddr_in sa = MakeAddress(address, port);
    int rc = 0;
    do {
        rc = ::connect(fd_, reinterpret_cast<const sockaddr*>(&sa), sizeof sa);
    } while (rc != 0 && errno == EINTR);
    if (rc == 0) {
        state_ = State::Connected;
        // FD_WRITE is recorded right below; an armed flag would make the next poll() report it a
        // second time.
        writeArmed_ = false;
        Record(FD_CONNECT, 0);
        Record(FD_WRITE, 0);
        return true;
    }
    if (errno == EINPROGRESS) {
        state_ = State::Connecting;
        return true;
    }
    const int error = errno;
    // These mean that the call itself was not possible, so no event is recorded and the state
    // stays Open.
    if (error == EBADF || error == EISCONN || error == EALREADY || error == EAFNOSUPPORT ||
        error == ENOTSOCK) {
        lastError_ = error;
        return false;
    }
    // Refused, unreachable and the like: the outcome of the connection attempt.
    state_ = State::Failed;
    // A failed socket is no longer polled, so this recorded event is the only way the outcome
    // reaches the caller.
    Record(FD_CONNECT, error);
    return true;
}

bool Socket::Listen(int backlog)
{
    if (::listen(fd_, backlog) != 0) {
        return Fail();
    }
    state_ = State::Listening;
    readArmed_ = true;
    return true;
}

bool Socket::Accept(Socket& connection, std::uint32_t* address, std::uint16_t* port)
{
    // Armed before the call, so that even an accept that finds nothing lets the next connection be
    // reported.
    readArmed_ = true;
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    int fd = -1;
    do {
        fd =
            ::accept4(fd_, reinterpret_cast<sockaddr*>(&sa), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return Fail();
    }
    // The target is replaced only once a connection has been accepted; a failed accept leaves it
    // untouched. It starts with an empty mask, and selecting FD_WRITE on it then arms that event,
    // as it is already connected.
    connection.Close();
    connection.fd_ = fd;
    connection.type_ = Type::Tcp;
    connection.state_ = State::Connected;
    SplitAddress(sa, address, port);
    return true;
}

std::ptrdiff_t Socket::Send(const void* data, std::size_t size)
{
    ssize_t n = 0;
    do {
        // Without MSG_NOSIGNAL, sending to a peer that has closed would raise SIGPIPE, which by
        // default ends the process.
        n = ::send(fd_, data, size, MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        lastError_ = errno;
        if (IsTransient(lastError_)) {
            // Only a send that took nothing arms FD_WRITE. After a short count, say 3000 of 8000
            // bytes, the caller has to go on sending until it gets -1, or no event will announce
            // room.
            writeArmed_ = true;
        }
        return -1;
    }
    return n;
}

std::ptrdiff_t Socket::Receive(void* buffer, std::size_t size)
{
    readArmed_ = true;
    ssize_t n = 0;
    do {
        n = ::recv(fd_, buffer, size, 0);
    } while (n < 0 && errno == EINTR);
    // A receive into an empty buffer also returns 0, which says nothing about the peer, hence the
    // size check.
    if (n == 0 && size > 0) {
        SeeClose(0);
    } else if (n < 0) {
        lastError_ = errno;
        if (!IsTransient(lastError_)) {
            SeeClose(lastError_);
        }
        return -1;
    }
    return n;
}

std::ptrdiff_t Socket::SendTo(const void* data, std::size_t size, std::uint32_t address,
                              std::uint16_t port)
{
    const sockaddr_in sa = MakeAddress(address, port);
    ssize_t n = 0;
    do {
        n = ::sendto(fd_, data, size, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&sa),
                     sizeof sa);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        lastError_ = errno;
        if (IsTransient(lastError_)) {
            writeArmed_ = true;
        }
        return -1;
    }
    return n;
}

std::ptrdiff_t Socket::ReceiveFrom(void* buffer, std::size_t size, std::uint32_t* address,
                                   std::uint16_t* port)
{
    readArmed_ = true;
    sockaddr_in sa{};
    socklen_t length = sizeof sa;
    ssize_t n = 0;
    do {
        // MSG_TRUNC makes the kernel return the datagram's real length.
        n = ::recvfrom(fd_, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr*>(&sa), &length);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        lastError_ = errno;
        return -1;
    }
    // A 700-byte datagram read into 512 bytes gives n = 700 and ends here; the buffer has been
    // written to, but the address outputs have not.
    if (static_cast<std::size_t>(n) > size) {
        lastError_ = EMSGSIZE;
        return -1;
    }
    SplitAddress(sa, address, port);
    return n;
}

void Socket::SelectEvents(std::uint32_t mask)
{
    mask_ = mask;
    readArmed_ = true;
    // A TCP socket still connecting needs no arming, since Harvest records FD_WRITE itself when
    // the connection is made.
    if ((mask & FD_WRITE) != 0 && (type_ == Type::Udp || state_ == State::Connected)) {
        writeArmed_ = true;
    }
}

void Socket::Record(std::uint32_t bit, int error)
{
    pending_.events |= bit;
    const auto index = static_cast<std::size_t>(std::countr_zero(bit));
    if (index < pending_.errors.size()) {
        pending_.errors[index] = error;
    }
}

void Socket::SeeClose(int error)
{
    // The first close wins, so a later receive error cannot replace its error. Datagram sockets
    // are left out because an empty datagram also makes Receive see 0.
    if (closeSeen_ || type_ != Type::Tcp) {
        return;
    }
    closeSeen_ = true;
    Record(FD_CLOSE, error);
}

short Socket::PollEvents() const
{
    if (fd_ < 0) {
        return 0;
    }
    short events = 0;
    switch (state_) {
    case State::Connecting:
        // poll() signals the end of a non-blocking connect as writability, whether it succeeded or
        // not, and whatever the mask holds.
        return POLLOUT;
    case State::Listening:
        return readArmed_ && (mask_ & FD_ACCEPT) != 0 ? POLLIN : 0;
    case State::Connected:
        // A hang-up stays true for good, so once the close is recorded, asking for it or for input
        // again would wake every wait at once.
        if (!closeSeen_) {
            events |= POLLRDHUP;
            if (readArmed_ && (mask_ & FD_READ) != 0) {
                events |= POLLIN;
            }
        }
        break;
    case State::Open:
        if (type_ != Type::Udp) {
            return 0; // an unconnected TCP socket reports a hang-up to poll()
        }
        if (readArmed_ && (mask_ & FD_READ) != 0) {
            events |= POLLIN;
        }
        break;
    case State::Closed:
    case State::Failed:
        return 0;
    }
    if (writeArmed_ && (mask_ & FD_WRITE) != 0) {
        events |= POLLOUT;
    }
    return events;
}

void Socket::Harvest(short revents)
{
    if (fd_ < 0 || revents == 0) {
        return;
    }
    if ((revents & POLLNVAL) != 0) {
        lastError_ = EBADF;
        return;
    }
    switch (state_) {
    case State::Connecting:
        if ((revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
            // Writability alone does not tell success from failure; the socket's pending error
            // does.
            const int error = PendingSocketError(fd_);
            if (error == 0) {
                state_ = State::Connected;
                Record(FD_CONNECT, 0);
                Record(FD_WRITE, 0);
            } else {
                state_ = State::Failed;
                Record(FD_CONNECT, error);
            }
        }
        return;
    case State::Listening:
        if ((revents & POLLIN) != 0 && readArmed_) {
            // With several connections queued, this gives one event; each Accept arms the flag
            // again, and the next poll() reports the one after.
            readArmed_ = false;
            Record(FD_ACCEPT, 0);
        }
        return;
    case State::Connected:
        HarvestConnected(revents);
        return;
    case State::Open:
        if ((revents & POLLERR) != 0) {
            // ICMP errors on a datagram socket are not a network event; clearing them keeps
            // poll() from reporting them again.
            (void)PendingSocketError(fd_);
        }
        if ((revents & POLLIN) != 0 && readArmed_ && (mask_ & FD_READ) != 0) {
            readArmed_ = false;
            Record(FD_READ, 0);
        }
        break;
    case State::Closed:
    case State::Failed:
        return;
    }
    // Only the Open state gets here, which in practice means UDP; the other states have returned
    // above.
    if ((revents & POLLOUT) != 0 && writeArmed_) {
        writeArmed_ = false;
        Record(FD_WRITE, 0);
    }
}

void Socket::HarvestConnected(short revents)
{
    // Handled before the close checks, whose early returns would otherwise drop it.
    if ((revents & POLLOUT) != 0 && writeArmed_) {
        writeArmed_ = false;
        Record(FD_WRITE, 0);
    }
    if (closeSeen_ || (revents & (POLLIN | POLLRDHUP | POLLHUP | POLLERR)) == 0) {
        return;
    }
    const bool readable = readArmed_ && (mask_ & FD_READ) != 0;
    if ((revents & (POLLRDHUP | POLLHUP | POLLERR)) == 0) {
        // Readable without a hang-up: data is waiting, and a look at it would cost every
        // answer a system call.
        if (readable) {
            readArmed_ = false;
            Record(FD_READ, 0);
        }
        return;
    }
    // The peer is gone: whether data is left decides between FD_READ and FD_CLOSE.
    char probe = 0;
    ssize_t n = 0;
    do {
        // MSG_PEEK leaves the byte in the queue for the caller's own Receive.
        n = ::recv(fd_, &probe, 1, MSG_PEEK | MSG_DONTWAIT);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
        // Data first; the close is reported once it has been read, unless nobody reads it.
        if (readable) {
            readArmed_ = false;
            Record(FD_READ, 0);
        } else {
            SeeClose(0);
        }
    } else if (n == 0) {
        SeeClose(0);
    } else if (!IsTransient(errno)) {
        SeeClose(errno);
    } else if ((revents & (POLLHUP | POLLERR)) != 0) {
        // poll() saw a failure but the receive found none. If the socket's error has already been
        // consumed, ECONNRESET keeps the close from looking like an orderly one with error 0.
        const int error = PendingSocketError(fd_);
        SeeClose(error != 0 ? error : ECONNRESET);
    }
}

NetworkEvents Socket::EnumNetworkEvents()
{
    // A wait has just looked when events are pending; looking again could turn unread data
    // of a closing peer into a premature close.
    const short wanted = HasPendingEvents() ? short(0) : PollEvents();
    if (wanted != 0) {
        pollfd p{fd_, wanted, 0};
        // A timeout of 0 only looks and never waits.
        if (::poll(&p, 1, 0) == 1) {
            Harvest(p.revents);
        }
    }
    NetworkEvents result = pending_;
    // Only the event bits are filtered; errors may still hold values of unselected events, so test
    // Has before Error.
    result.events &= mask_;
    // Unselected events are dropped here too, so selecting them afterwards does not bring them
    // back.
    pending_ = NetworkEvents{};
    return result;
}

} // namespace lumo
