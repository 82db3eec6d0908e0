/*
 * Answers UDP requests on a worker thread. Run waits on the main and the optional broadcast
 * socket, and Serve empties the one that woke it, passing each datagram to the device and sending
 * back what it returns.
 */
#include "simudpresponder.h"

#include <vector>

#include "platform/wait.h"
#include "simdevice.h"

namespace lumo::sim {

bool SimUdpResponder::Start(std::uint32_t address, std::uint16_t port, std::uint32_t otherAddress,
                            std::uint32_t broadcast)
{
    if (!socket_.Create(Socket::Type::Udp) || !socket_.Bind(address, port))
        return false;
    // Port 0 lets the system choose, so answers from here differ from the request's target in port
    // as well.
    if (!other_.Create(Socket::Type::Udp) || !other_.Bind(otherAddress, 0))
        return false;
    if (broadcast != 0) {
        // Address reuse lets several fake devices bind the same broadcast address and port.
        if (!broadcast_.Create(Socket::Type::Udp) || !broadcast_.SetReuseAddress(true) ||
            !broadcast_.Bind(broadcast, port))
            return false;
        broadcast_.SelectEvents(FD_READ);
    }
    socket_.SelectEvents(FD_READ);
    return thread_.Start([this] { Run(); });
}

void SimUdpResponder::Stop()
{
    // Run and Serve use the sockets, so the thread ends before they close.
    thread_.Stop();
    socket_.Close();
    other_.Close();
    broadcast_.Close();
}

void SimUdpResponder::Run()
{
    Socket* const broadcast = broadcast_.IsOpen() ? &broadcast_ : nullptr;
    while (!thread_.StopRequested()) {
        const WaitResult woke =
            WaitForObjects({&thread_.WakeEvent()}, {&socket_, broadcast}, kInfinite);
        if (woke.status != WaitStatus::Socket)
            continue;
        Serve(woke.index == 0 ? socket_ : broadcast_);
    }
}

void SimUdpResponder::Serve(Socket& from)
{
    // One byte more than the largest datagram, so an oversized request is seen as such.
    std::vector<std::uint8_t> buffer(4005);
    from.EnumNetworkEvents();
    for (;;) {
        std::uint32_t sender = 0;
        std::uint16_t senderPort = 0;
        const auto got = from.ReceiveFrom(buffer.data(), buffer.size(), &sender, &senderPort);
        if (got < 0)
            break;
        const SimAnswer answer =
            device_.Handle(std::span(buffer.data(), static_cast<std::size_t>(got)), sender);
        if (answer.send) {
            // A broadcast request is also answered through socket_, which gives the answer the
            // device's own source address.
            Socket& out = answer.fromOtherAddress ? other_ : socket_;
            out.SendTo(answer.datagram.data(), answer.datagram.size(), sender, senderPort);
        }
    }
}

} // namespace lumo::sim
