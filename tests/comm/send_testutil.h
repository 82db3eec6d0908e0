#pragma once
// Shared by the change-sending tests: a device as the send dialog hands it to the engine, a
// fake device with its TCP side, and a driver that runs the engine the way its worker does but
// on a fake clock, so time-outs take no real time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/engineworker.h"
#include "comm/lumprogressinfo.h"
#include "comm/sendengine.h"
#include "model/lumdevice.h"
#include "platform/clock.h"
#include "platform/wait.h"
#include "sim/simdevice.h"
#include "sim/simtcpsend.h"
#include "support/loopbacklease.h"

namespace lumo::test {

// A working copy of a device of the given type at `address`, with the login admin/secret and
// nothing pending.
inline std::unique_ptr<CLUMDevice> MakeSendDevice(std::uint32_t address, std::uint8_t type)
{
    const sim::SimDeviceState s = sim::MakeSampleState(type);
    auto device = std::make_unique<CLUMDevice>();
    device->SetIPAddress(address);
    device->SetType(type);
    device->SetChannelCount(s.channelCount);
    device->SetPortCount(s.portCount);
    device->SetGPIOCount(s.gpioCount);
    device->SetCapabilities(s.capabilities);
    CLoginEntry* login = device->GetLogin();
    login->SetUser("admin", false);
    login->SetPassword("secret", false);
    login->SetRights(0x801F, false);
    return device;
}

// A fake device answering UDP and the change-sending TCP side on one address.
struct SendSim
{
    explicit SendSim(std::uint8_t type = 0) : device(sim::MakeSampleState(type)) {}

    // Starts the device and its change server on a leased address; 0 when none would do.
    std::uint32_t Start()
    {
        lease = test::AllocateLoopbackAddress(
            [this](std::uint32_t address) { return device.Start(address) && tcp.Start(address); });
        return lease.Address();
    }

    test::LoopbackLease lease;
    sim::SimDevice device;
    sim::SimTcpSend tcp{device};
};

// Runs the engine as its worker would: network events as they come; when the socket stays
// quiet for quietMs (real time) the fake clock jumps to the engine's next tick. `step` runs
// before every round (to abort or look at the engine mid-way).
inline SendEngineState Drive(CSendEngine& engine, FakeClock& clock,
                             const std::function<void()>& step = {}, int quietMs = 50)
{
    engine.SetSocketEvent(kEngineSocketEvents);
    for (int round = 0; round < 200000; ++round) {
        if (step)
            step();
        const SendEngineState state = engine.GetState();
        if (state == kSendComplete || state == kSendFailed)
            return state;
        const std::uint32_t due = engine.GetTimeToNextTick();
        const WaitResult woke = WaitForObjects({}, {engine.GetSocket()}, due == 0 ? 0 : quietMs);
        if (woke.status == WaitStatus::Socket) {
            engine.OnNetworkEvents();
            continue;
        }
        clock.Advance(due);
        engine.OnTick();
    }
    ADD_FAILURE() << "the engine never ended";
    return engine.GetState();
}

// Big-endian bytes for expected payloads.
struct Bytes
{
    std::vector<std::uint8_t> v;
    Bytes& U8(std::uint32_t x)
    {
        v.push_back(static_cast<std::uint8_t>(x));
        return *this;
    }
    Bytes& U16(std::uint32_t x) { return U8(x >> 8).U8(x); }
    Bytes& U32(std::uint32_t x) { return U16(x >> 16).U16(x); }
    Bytes& Text(const std::string& text, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            U8(i < text.size() && i + 1 < width ? static_cast<std::uint8_t>(text[i]) : 0);
        return *this;
    }
};

} // namespace lumo::test
