#pragma once
// Fake devices, each on a loopback address leased for it, kept until the test ends.
#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "sim/simdevice.h"
#include "support/leasedservers.h"

namespace lumo::test {

class LeasedSims : public LeasedServers<sim::SimDevice>
{
public:
    // Starts a fake device in that state; broadcast, when not 0, is the broadcast address it
    // answers discovery on.
    sim::SimDevice& Start(const sim::SimDeviceState& state, std::uint32_t broadcast = 0)
    {
        auto device = std::make_unique<sim::SimDevice>(state);
        if (broadcast != 0)
            device->SetBroadcastAddress(broadcast);
        EXPECT_TRUE(LeasedServers::Start(std::move(device))) << "no free loopback address";
        return Back();
    }
};

} // namespace lumo::test
