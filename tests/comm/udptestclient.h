#pragma once
// A bare UDP endpoint on 127.0.0.1 for end-to-end tests: frames a request, sends it to a fake
// device and waits (on the socket, with a limit) for the reply datagram.
#include <cstdint>
#include <vector>

#include "comm/udprequest.h"
#include "platform/socket.h"
#include "platform/wait.h"
#include "support/waitlimits.h"

namespace lumo::test {

struct Received
{
    std::vector<std::uint8_t> datagram;
    std::uint32_t sender = 0;
};

class UdpTestClient
{
public:
    UdpTestClient()
    {
        ok_ = socket_.Create(Socket::Type::Udp) && socket_.Bind(kLoopbackAddress, 0);
        socket_.SelectEvents(FD_READ);
    }

    bool Ok() const { return ok_; }

    bool Send(std::uint32_t address, std::uint8_t sessionByte, const UdpRequest& request)
    {
        UdpDatagram datagram;
        if (!FrameRequest(sessionByte, request, &datagram))
            return false;
        return socket_.SendTo(datagram.bytes.data(), datagram.length, address, kDevicePort) ==
               static_cast<std::ptrdiff_t>(datagram.length);
    }

    // The next datagram, or false when none arrived within timeoutMs.
    bool Receive(Received* out, int timeoutMs = kEventWaitMs)
    {
        for (;;) {
            std::vector<std::uint8_t> buffer(kMaxDatagram);
            const auto got = socket_.ReceiveFrom(buffer.data(), buffer.size(), &out->sender);
            if (got >= 0) {
                buffer.resize(static_cast<std::size_t>(got));
                out->datagram = std::move(buffer);
                return true;
            }
            if (!socket_.WouldBlock())
                return false;
            const WaitResult woke = WaitForObjects({}, {&socket_}, timeoutMs);
            if (woke.status != WaitStatus::Socket)
                return false;
            socket_.EnumNetworkEvents();
        }
    }

    bool Exchange(std::uint32_t address, std::uint8_t sessionByte, const UdpRequest& request,
                  Received* out, int timeoutMs = kEventWaitMs)
    {
        return Send(address, sessionByte, request) && Receive(out, timeoutMs);
    }

private:
    Socket socket_;
    bool ok_ = false;
};

} // namespace lumo::test
