#pragma once
// Fake devices, each on a loopback address leased for it, kept until the test ends.
#include <cstddef>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "sim/simdevice.h"
#include "support/loopbacklease.h"

namespace lumo::test {

class LeasedSims
{
public:
    // Starts a fake device in that state; broadcast, when not 0, is the broadcast address it
    // answers discovery on.
    sim::SimDevice& Start(const sim::SimDeviceState& state, std::uint32_t broadcast = 0)
    {
        auto device = std::make_unique<sim::SimDevice>(state);
        if (broadcast != 0)
            device->SetBroadcastAddress(broadcast);
        LoopbackLease lease = StartOnLoopback(*device);
        EXPECT_TRUE(lease);
        started_.push_back({std::move(device), std::move(lease)});
        return *started_.back().device;
    }

    sim::SimDevice& At(std::size_t index) { return *started_.at(index).device; }
    const sim::SimDevice& At(std::size_t index) const { return *started_.at(index).device; }
    std::size_t Count() const { return started_.size(); }
    void Clear() { started_.clear(); }

private:
    struct Started
    {
        std::unique_ptr<sim::SimDevice> device;
        LoopbackLease lease;
    };
    std::vector<Started> started_;
};

} // namespace lumo::test
