#pragma once
// The fake device's UDP side: a socket on <address>:2100 served by a worker thread that
// waits on the socket and its stop event, hands each datagram to the device and sends the
// answer back, from the device's address or, when a fault asks, from its other address.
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

    bool Start(std::uint32_t address, std::uint16_t port, std::uint32_t otherAddress);
    void Stop();

private:
    void Run();

    SimDevice& device_;
    Socket socket_;
    Socket other_;
    WorkerThread thread_;
};

} // namespace lumo::sim
