#pragma once
// A fake device for end-to-end tests: a device state and a UDP responder on <address>:2100
// that answers the UDP device protocol from that state, on a thread of its own. Tests start
// devices on addresses leased from tests/support/loopbacklease.h only.
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <vector>

#include "simdevicestate.h"
#include "simfaults.h"
#include "simwire.h"

namespace lumo::sim {

class SimUdpResponder;

// What the device did on requests, for tests to check.
struct SimActionLog
{
    std::uint32_t reboots = 0;
    std::uint32_t logouts = 0;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> clearedStatistics; // channels, mask
    std::vector<std::uint32_t> tornDown;                                    // channel masks
    std::vector<std::vector<std::uint8_t>> clearedPTCounters;               // part B as sent
};

struct SimReceived
{
    SimRequest request;
    std::uint32_t sender = 0;
    bool wellFormed = false;
};

// How the responder must send one answer.
struct SimAnswer
{
    std::vector<std::uint8_t> datagram;
    bool send = false;
    bool fromOtherAddress = false;
};

class SimDevice
{
public:
    static constexpr std::uint16_t kPort = 2100;

    explicit SimDevice(SimDeviceState state = MakeSampleState());
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    // Binds <address>:2100 (host order, a leased loopback address) and starts answering. The
    // other address, for replies from elsewhere, is the same with 100 added to the last octet.
    bool Start(std::uint32_t address);
    void Stop();
    // Before Start: the device also answers what is sent to this broadcast address (the
    // loopback broadcast 127.255.255.255 in tests), shared with other devices; 0 for none.
    void SetBroadcastAddress(std::uint32_t broadcast) { broadcast_ = broadcast; }
    std::uint32_t Address() const { return address_; }
    std::uint32_t OtherAddress() const { return OtherAddressOf(address_); }
    static std::uint32_t OtherAddressOf(std::uint32_t address)
    {
        return (address & 0xFFFFFF00u) | ((address + 100) & 0xFFu);
    }

    // The state, read and changed under the device's lock.
    SimDeviceState GetState() const;
    void SetState(const SimDeviceState& state);
    template <typename F> void Modify(F change)
    {
        std::lock_guard lock(mutex_);
        change(state_);
    }

    void AddFault(SimFault kind, int command = kAnyCommand, int times = kAlways,
                  std::uint32_t value = 0);
    void ClearFaults();

    // Every datagram received, in order.
    std::vector<SimReceived> Received() const;
    // Waits until at least `count` datagrams arrived; false after timeoutMs.
    bool WaitForRequests(std::size_t count, int timeoutMs) const;
    SimActionLog Actions() const;
    bool HasSession(std::uint8_t sessionByte) const;

    // The device's answer to one datagram from `sender` (used by the responder; tests may
    // call it directly).
    SimAnswer Handle(std::span<const std::uint8_t> datagram, std::uint32_t sender);

private:
    std::vector<std::uint8_t> Answer(const SimRequest& request, std::uint8_t* status,
                                     std::uint8_t* sessionByte);
    void ApplyFaults(std::uint16_t command, SimAnswer& answer);

    mutable std::mutex mutex_;
    mutable std::condition_variable received_cv_;
    SimDeviceState state_;
    std::vector<SimFaultRule> faults_;
    std::vector<SimReceived> received_;
    SimActionLog actions_;
    std::set<std::uint8_t> sessions_;
    std::map<std::uint8_t, std::uint16_t> sessionRights_;
    std::uint8_t nextSession_ = 0x41;
    std::uint32_t address_ = 0;
    std::uint32_t broadcast_ = 0;
    std::unique_ptr<SimUdpResponder> responder_;
};

// 127.0.0.n in host order.
constexpr std::uint32_t LoopbackAddress(std::uint8_t n)
{
    return 0x7F000000u | n;
}

} // namespace lumo::sim
