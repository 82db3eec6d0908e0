#pragma once
// The fake device's UDP side: a socket on <address>:2100 served by a worker thread that
// waits on the socket and its stop event, hands each datagram to the device and sends the
// answer back, from the device's address or, when a fault asks, from its other address. With a
// broadcast address it also hears the datagrams sent there, shared with the other devices that
// listen on it, and answers them from its own address.
#include <cstdint>

#include "platform/socket.h"
#include "platform/workerthread.h"

namespace lumo::sim {

class SimDevice;

class SimUdpResponder
{
public:
    explicit SimUdpResponder(SimDevice& device) : device_(device) {}
    ~SimUdpResponder() { Stop(); }
    SimUdpResponder(const SimUdpResponder&) = delete;
    SimUdpResponder& operator=(const SimUdpResponder&) = delete;

    // broadcast 0: no broadcasts.
    bool Start(std::uint32_t address, std::uint16_t port, std::uint32_t otherAddress,
               std::uint32_t broadcast = 0);
    void Stop();

private:
    void Run();
    void Serve(Socket& from);

    SimDevice& device_;
    Socket socket_;
    Socket other_;
    Socket broadcast_;
    WorkerThread thread_;
};

} // namespace lumo::sim
