/*
 * Drives UDP and TCP sockets over loopback addresses through recorded network events. A test
 * selects the FD_ events it wants, waits with WaitForObjects, and EnumNetworkEvents hands over
 * what happened and clears it. An event is then not repeated until a matching call arms it again:
 * a receive for FD_READ, a send that would block for FD_WRITE. Next joins the wait and the
 * enumeration, and Quiet checks that nothing more is due. Ports are chosen by the system, so each
 * peer must be bound before its port is asked for.
 */
#include "platform/socket.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <sys/socket.h>

#include <gtest/gtest.h>

#include "platform/event.h"
#include "platform/wait.h"

namespace lumo {
namespace {

constexpr std::uint32_t kHost = 0x7F000001;     // 127.0.0.1
// A second loopback address, so that mixing up sender and receiver shows in the checks.
constexpr std::uint32_t kFakePeer = 0x7F000002; // 127.0.0.2
constexpr std::uint32_t kAllEvents = FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE | FD_ACCEPT;
// Milliseconds; an upper limit that is used up only when an expected event fails to come.
constexpr int kLong = 10'000;

// Waits for the socket's next network events; none on time-out.
NetworkEvents Next(Socket& socket, int timeoutMs = kLong)
{
    const WaitResult r = WaitForObjects({}, {&socket}, timeoutMs);
    if (r.status != WaitStatus::Socket) {
        return {};
    }
    return socket.EnumNetworkEvents();
}

// Waits up to 20 ms and takes any event it finds, so after a failed check that event is gone for
// later calls.
bool Quiet(Socket& socket)
{
    return Next(socket, 20).events == 0;
}

// Reads back the port the system picked for a bind to port 0. EXPECT is used because ASSERT cannot
// stand in a function that returns a value.
std::uint16_t PortOf(const Socket& socket)
{
    std::uint32_t address = 0;
    std::uint16_t port = 0;
    EXPECT_TRUE(socket.GetLocalAddress(address, port));
    return port;
}

class UdpPair : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(a_.Create(Socket::Type::Udp));
        ASSERT_TRUE(b_.Create(Socket::Type::Udp));
        ASSERT_TRUE(a_.Bind(kHost, 0));
        ASSERT_TRUE(b_.Bind(kFakePeer, 0));
        // Only the receiver selects events here; a test that wants events from a_ selects them
        // itself.
        b_.SelectEvents(FD_READ);
    }
    void SendToB(const std::string& text)
    {
        ASSERT_EQ(a_.SendTo(text.data(), text.size(), kFakePeer, PortOf(b_)),
                  static_cast<std::ptrdiff_t>(text.size()));
    }

    Socket a_, b_;
};

TEST_F(UdpPair, DatagramsArriveWithTheirSender)
{
    SendToB("ping");
    EXPECT_EQ(Next(b_).events, FD_READ);
    char buf[16] = {};
    std::uint32_t from = 0;
    std::uint16_t port = 0;
    ASSERT_EQ(b_.ReceiveFrom(buf, sizeof buf, &from, &port), 4);
    EXPECT_EQ(std::string(buf, 4), "ping");
    EXPECT_EQ(from, kHost);
    EXPECT_EQ(port, PortOf(a_));
    EXPECT_TRUE(Quiet(b_));
    // With the queue empty the call returns at once with -1 instead of blocking.
    EXPECT_EQ(b_.ReceiveFrom(buf, sizeof buf), -1);
    EXPECT_TRUE(b_.WouldBlock());
}

TEST_F(UdpPair, ReadIsReportedAgainOnlyAfterAReceive)
{
    SendToB("one");
    SendToB("two");
    EXPECT_EQ(Next(b_).events, FD_READ);
    EXPECT_TRUE(Quiet(b_)); // unread data does not make the wait spin
    char buf[16];
    ASSERT_EQ(b_.ReceiveFrom(buf, sizeof buf), 3);
    // Receiving "one" armed the event again, and "two" is still queued, so it is reported without
    // new traffic.
    EXPECT_EQ(Next(b_).events, FD_READ);
    ASSERT_EQ(b_.ReceiveFrom(buf, sizeof buf), 3);
    EXPECT_EQ(std::string(buf, 3), "two");
    EXPECT_TRUE(Quiet(b_));
}

TEST_F(UdpPair, AnOversizedDatagramIsAFailedReceive)
{
    SendToB(std::string(100, 'x'));
    SendToB("next");
    EXPECT_EQ(Next(b_).events, FD_READ);
    char buf[10];
    // 100 bytes do not fit into 10. A plain recvfrom would cut the datagram and return success;
    // here the loss must show as an error.
    EXPECT_EQ(b_.ReceiveFrom(buf, sizeof buf), -1);
    EXPECT_EQ(b_.LastError(), EMSGSIZE);
    // The oversized datagram is gone; the next one is whole.
    EXPECT_EQ(b_.ReceiveFrom(buf, sizeof buf), 4);
    EXPECT_EQ(std::string(buf, 4), "next");
}

TEST_F(UdpPair, EnumeratingWithoutAWaitSeesWhatIsThere)
{
    SendToB("x");
    // The call looks at the socket itself, so no wait is needed first. The second call finds the
    // same unread datagram but has already reported it.
    EXPECT_EQ(b_.EnumNetworkEvents().events, FD_READ);
    EXPECT_EQ(b_.EnumNetworkEvents().events, 0u);
}

TEST_F(UdpPair, WriteIsReportedOnceAfterSelecting)
{
    a_.SelectEvents(FD_READ | FD_WRITE);
    EXPECT_EQ(Next(a_).events, FD_WRITE);
    EXPECT_TRUE(Quiet(a_));
}

TEST_F(UdpPair, BroadcastNeedsTheOption)
{
    // Only the refusal is tried: nothing may leave the loopback interface.
    const char byte = 0;
    EXPECT_EQ(a_.SendTo(&byte, 1, kBroadcastAddress, 9), -1);
    EXPECT_EQ(a_.LastError(), EACCES);
    EXPECT_TRUE(a_.SetBroadcast(true));
    int on = 0;
    socklen_t length = sizeof on;
    // Asks the kernel and not the wrapper, so it proves that the option was really set.
    ASSERT_EQ(::getsockopt(a_.Fd(), SOL_SOCKET, SO_BROADCAST, &on, &length), 0);
    EXPECT_EQ(on, 1);
}

TEST_F(UdpPair, EventsAreReportedBeforeSockets)
{
    Event command;
    SendToB("x");
    command.Set();
    // Both are ready and the event wins. This wait also resets it, so the same wait repeated below
    // gets to the socket, whose data nobody has enumerated yet.
    WaitResult r = WaitForObjects({&command}, {&b_}, kLong);
    EXPECT_EQ(r.status, WaitStatus::Event);
    r = WaitForObjects({&command}, {&b_}, kLong);
    EXPECT_EQ(r.status, WaitStatus::Socket);
    EXPECT_EQ(r.index, 0u);
    // A null entry is skipped, a_ has no events selected, and a time-out of 0 only polls.
    EXPECT_EQ(WaitForObjects({&command}, {nullptr, &a_}, 0).status, WaitStatus::Timeout);
}

class TcpLink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(listener_.Create(Socket::Type::Tcp));
        ASSERT_TRUE(listener_.SetReuseAddress(true));
        ASSERT_TRUE(listener_.Bind(kFakePeer, 0));
        ASSERT_TRUE(listener_.Listen());
        listener_.SelectEvents(FD_ACCEPT);
    }

    // Connects client_ to the listener and accepts server_.
    void Connect()
    {
        ASSERT_TRUE(client_.Create(Socket::Type::Tcp));
        // Selected before connecting, because the outcome is delivered as an event.
        client_.SelectEvents(kAllEvents);
        // True means only that the attempt has started; success or refusal follows with
        // FD_CONNECT.
        ASSERT_TRUE(client_.Connect(kFakePeer, PortOf(listener_)));
        const NetworkEvents e = Next(client_);
        // The first FD_WRITE comes together with FD_CONNECT, in one enumeration.
        ASSERT_EQ(e.events, FD_CONNECT | FD_WRITE);
        ASSERT_EQ(e.Error(FD_CONNECT), 0);
        EXPECT_TRUE(client_.IsConnected());
        ASSERT_EQ(Next(listener_).events, FD_ACCEPT);
        std::uint32_t from = 0;
        ASSERT_TRUE(listener_.Accept(server_, &from));
        EXPECT_EQ(from, kHost);
        server_.SelectEvents(FD_READ | FD_CLOSE);
        EXPECT_TRUE(Quiet(client_));
    }

    void ServerSend(const std::string& text)
    {
        ASSERT_EQ(server_.Send(text.data(), text.size()), static_cast<std::ptrdiff_t>(text.size()));
    }

    // Gives an empty string both for the end of the stream and for a failure, so it suits only
    // checks that expect text.
    std::string ClientReceive()
    {
        char buf[256];
        const std::ptrdiff_t n = client_.Receive(buf, sizeof buf);
        return n > 0 ? std::string(buf, static_cast<std::size_t>(n)) : std::string();
    }

    Socket listener_, client_, server_;
};

TEST_F(TcpLink, ConnectWithoutListenerReportsItsError)
{
    // A bound port nobody listens on refuses at once.
    Socket bound;
    ASSERT_TRUE(bound.Create(Socket::Type::Tcp));
    ASSERT_TRUE(bound.Bind(kFakePeer, 0));
    ASSERT_TRUE(client_.Create(Socket::Type::Tcp));
    client_.SelectEvents(kAllEvents);
    // Starting succeeds even here; the refusal arrives with the event.
    ASSERT_TRUE(client_.Connect(kFakePeer, PortOf(bound)));
    const NetworkEvents e = Next(client_);
    EXPECT_EQ(e.events, FD_CONNECT);
    EXPECT_EQ(e.Error(FD_CONNECT), ECONNREFUSED);
    EXPECT_FALSE(client_.IsConnected());
    EXPECT_TRUE(Quiet(client_));
    EXPECT_FALSE(client_.Connect(kFakePeer, PortOf(bound))); // one attempt per socket
}

TEST_F(TcpLink, DataThenCloseInThatOrder)
{
    Connect();
    ServerSend("hello");
    EXPECT_EQ(Next(client_).events, FD_READ);
    EXPECT_EQ(ClientReceive(), "hello");
    ServerSend("last words");
    // Data and close are now both pending. FD_READ must come first, and FD_CLOSE only once the
    // data has been read.
    server_.Close();
    EXPECT_EQ(Next(client_).events, FD_READ);
    EXPECT_EQ(ClientReceive(), "last words");
    const NetworkEvents e = Next(client_);
    EXPECT_EQ(e.events, FD_CLOSE);
    EXPECT_EQ(e.Error(FD_CLOSE), 0);
    EXPECT_TRUE(Quiet(client_)); // reported once, no hang-up spinning
    char byte;
    // 0 marks the orderly end of the stream, unlike -1 for a failure.
    EXPECT_EQ(client_.Receive(&byte, 1), 0);
    EXPECT_TRUE(Quiet(client_));
}

TEST_F(TcpLink, UnreadDataDoesNotHideTheClose)
{
    Connect();
    ServerSend("ignored");
    EXPECT_EQ(Next(client_).events, FD_READ);
    server_.Close();
    // FD_READ was already reported and no receive has armed it again, so the close must come
    // through instead of waiting behind the unread data.
    EXPECT_EQ(Next(client_).events, FD_CLOSE);
    EXPECT_EQ(ClientReceive(), "ignored"); // still readable after the close
    EXPECT_TRUE(Quiet(client_));
}

TEST_F(TcpLink, AResetIsACloseWithItsError)
{
    Connect();
    // Lingering switched on with a time of zero makes close send a reset instead of an orderly
    // end.
    const linger abort{1, 0};
    ASSERT_EQ(::setsockopt(server_.Fd(), SOL_SOCKET, SO_LINGER, &abort, sizeof abort), 0);
    server_.Close();
    const NetworkEvents e = Next(client_);
    EXPECT_EQ(e.events, FD_CLOSE);
    EXPECT_EQ(e.Error(FD_CLOSE), ECONNRESET);
    EXPECT_TRUE(Quiet(client_));
}

TEST_F(TcpLink, WriteIsReportedAfterASendThatWouldBlock)
{
    Connect();
    const std::vector<char> chunk(64 * 1024, 'z');
    std::size_t sent = 0;
    // Fills the buffers of both ends until a send would block, which is what arms FD_WRITE. Sends
    // may be partial, so the accepted bytes are added up. The 256 MiB limit ends the test if that
    // never happens.
    for (;;) {
        const std::ptrdiff_t n = client_.Send(chunk.data(), chunk.size());
        if (n < 0) {
            ASSERT_TRUE(client_.WouldBlock()) << client_.LastError();
            break;
        }
        sent += static_cast<std::size_t>(n);
        ASSERT_LT(sent, 256u * 1024 * 1024);
    }
    EXPECT_TRUE(Quiet(client_)); // still full: nothing to report
    // The peer drains everything; room comes back.
    std::vector<char> sink(256 * 1024);
    std::size_t received = 0;
    bool writable = false;
    while (received < sent) {
        // The index counts within the socket list, so 1 is the client. Its FD_WRITE may come at
        // any point while the server drains, or only after the loop; the flag records which.
        const WaitResult r = WaitForObjects({}, {&server_, &client_}, kLong);
        ASSERT_EQ(r.status, WaitStatus::Socket);
        if (r.index == 1) {
            EXPECT_EQ(client_.EnumNetworkEvents().events, FD_WRITE);
            writable = true;
            continue;
        }
        ASSERT_TRUE(server_.EnumNetworkEvents().Has(FD_READ));
        std::ptrdiff_t n;
        // Reads until nothing is left, so that later data is reported as a new FD_READ.
        while ((n = server_.Receive(sink.data(), sink.size())) > 0) {
            received += static_cast<std::size_t>(n);
        }
    }
    if (!writable) {
        EXPECT_EQ(Next(client_).events, FD_WRITE);
    }
    EXPECT_TRUE(Quiet(client_)); // once, not for as long as it can write
}

TEST_F(TcpLink, SendingToAClosedPeerFailsWithoutASignal)
{
    Connect();
    server_.Close();
    EXPECT_EQ(Next(client_).events, FD_CLOSE);
    const char data[1024] = {};
    std::ptrdiff_t n = 0;
    // The first sends may still succeed, because the kernel accepts data before the peer's reset
    // arrives. A SIGPIPE raised by a later one would end the whole test program.
    for (int i = 0; i < 100 && n >= 0; ++i) {
        n = client_.Send(data, sizeof data);
    }
    EXPECT_EQ(n, -1);
    EXPECT_TRUE(client_.LastError() == EPIPE || client_.LastError() == ECONNRESET)
        << client_.LastError();
}

TEST_F(TcpLink, SocketsMoveWithTheirState)
{
    Connect();
    ServerSend("x");
    Socket moved(std::move(client_));
    EXPECT_FALSE(client_.IsOpen());
    // Nothing was selected on the new object, so the event shows that the selection moved along
    // with the descriptor.
    EXPECT_EQ(Next(moved).events, FD_READ);
}

} // namespace
} // namespace lumo
