#pragma once
// A whole fake device on one address: its UDP answers, the change-sending side and the
// firmware side, each with the fault switches of its own part. Its user table also holds the
// program's built-in login as an administrator, so the program logs in to it unasked.
#include <cstdint>

#include "simdevice.h"
#include "simfirmware.h"
#include "simtcpsend.h"

namespace lumo::sim {

// A sample state of the type whose last account is the program's built-in login with every
// right.
SimDeviceState MakeProgramLoginState(std::uint8_t type);

class SimStation
{
public:
    explicit SimStation(const SimDeviceState& state) : device_(state) {}
    ~SimStation() { Stop(); }
    SimStation(const SimStation&) = delete;
    SimStation& operator=(const SimStation&) = delete;

    // All three parts on address, or none of them.
    bool Start(std::uint32_t address);
    void Stop();

    std::uint32_t Address() const { return device_.Address(); }
    SimDevice& Device() { return device_; }
    const SimDevice& Device() const { return device_; }
    SimTcpSend& Send() { return send_; }
    const SimTcpSend& Send() const { return send_; }
    SimFirmwareServer& Firmware() { return firmware_; }

private:
    SimDevice device_;
    SimTcpSend send_{device_};
    SimFirmwareServer firmware_{device_};
};

} // namespace lumo::sim
