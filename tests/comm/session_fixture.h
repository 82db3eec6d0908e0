#pragma once
// A session driven the way its thread drives it, but on a fake clock: the test decides when
// time passes, and every request goes to a fake device on a leased loopback address.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "comm/enginecommand.h"
#include "comm/framelist.h"
#include "comm/lumsession.h"
#include "model/devicelogin.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/clock.h"
#include "platform/wait.h"
#include "sim/simdevice.h"
#include "support/loopbacklease.h"
#include "support/recordingsink.h"
#include "support/waitlimits.h"

namespace lumo::test {

inline CDeviceLogin MakeLogin(const char* user, const char* password)
{
    CDeviceLogin login;
    login.SetUser(user, false);
    login.SetPassword(password, false);
    return login;
}

inline EngineCommand Command(std::uint32_t kind, std::uint32_t a = 0, std::uint32_t b = 0,
                             std::optional<CDeviceLogin> login = std::nullopt)
{
    return EngineCommand{kind, a, b, std::move(login)};
}

// A request as the device saw it, with the fake tick at which the session sent it.
struct Sent
{
    TickMs tick = 0;
    std::uint16_t command = 0;
    std::uint32_t device = 0;
    std::vector<std::uint8_t> partB;
};

// The session's own window; it also counts the datagrams the session reported as sent,
// which clearing the recorded posts does not reset.
class OwnWindow : public RecordingSink
{
public:
    bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == UWM_TRANSFER_ACTIVITY && wParam == kActivitySent)
            ++sent_;
        return RecordingSink::PostMessage(message, wParam, lParam);
    }
    std::size_t Sent() const { return sent_.load(); }

private:
    std::atomic<std::size_t> sent_{0};
};

class SessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.SetAutoConnect(true);
        deviceLease = StartOnLoopback(device);
        deviceAddress = deviceLease.Address();
        ASSERT_NE(deviceAddress, 0u);
        frames.RegisterFrame(&frame);
        session.SetNotifySink(&own);
        session.SetFrameList(&frames);
        ASSERT_TRUE(session.OpenSessionSocket());
        AddDevice(deviceAddress);
    }

    void AddDevice(std::uint32_t address)
    {
        auto added = std::make_unique<CLUMDevice>();
        added->SetIPAddress(address);
        devices.Add(std::move(added));
    }

    // What a form view does: queue, then the command event makes the thread resume.
    void Queue(EngineCommand command)
    {
        session.QueueCommand(command);
        session.Resume();
    }

    void Connect()
    {
        Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")));
        Settle();
        ASSERT_TRUE(session.IsLoggedIn());
    }

    // Runs what is due and takes every answer, until the session waits for time to pass.
    // Every request it sends must be answered (use Expire for dropped ones).
    // Requests of the commands in `unanswered` are left waiting for time to pass.
    void Settle(const std::set<std::uint16_t>& unanswered = {}, int maxSteps = 200)
    {
        for (int step = 0; step < maxSteps; ++step) {
            if (session.GetTimeToNextTick() == 0) {
                session.OnTimeout();
                Collect();
                continue;
            }
            if (!session.IsAwaitingReply())
                return;
            if (!log_.empty() && unanswered.count(log_.back().command) != 0)
                return;
            if (!WaitReadable(kEventWaitMs)) {
                ADD_FAILURE() << "no answer to an awaited request";
                return;
            }
            session.OnReadable();
        }
        ADD_FAILURE() << "the session never waits for time to pass";
    }

    // Time passes without an answer: the clock moves to the session's deadline.
    void Expire()
    {
        clock.Advance(static_cast<TickMs>(session.GetTimeToNextTick()));
        session.OnTimeout();
        Collect();
    }

    // Moves the clock deadline by deadline, settling at each, until `until`.
    void RunUntil(TickMs until, const std::set<std::uint16_t>& unanswered = {})
    {
        Settle(unanswered);
        while (clock.Now() + static_cast<TickMs>(session.GetTimeToNextTick()) <= until) {
            clock.Advance(static_cast<TickMs>(session.GetTimeToNextTick()));
            Settle(unanswered);
        }
    }

    // Stamps the requests the devices received with the fake tick at which they were sent:
    // waits until the devices have seen every datagram the session reported as sent.
    void Collect()
    {
        const std::size_t sends = SentCount();
        sim::SimDevice* devicesSeen[2] = {&device, other_};
        const auto deadline = std::chrono::steady_clock::now() + kEventWait;
        for (int waited = 0; std::chrono::steady_clock::now() < deadline; ++waited) {
            std::size_t received = 0;
            for (sim::SimDevice* d : devicesSeen)
                received += d ? d->Received().size() : 0;
            if (received >= sends)
                break;
            sim::SimDevice& late = other_ && waited % 2 ? *other_ : device;
            late.WaitForRequests(late.Received().size() + 1, 10);
        }
        for (sim::SimDevice* d : devicesSeen) {
            if (!d)
                continue;
            const auto all = d->Received();
            std::size_t& seen = d == &device ? seen_ : seenOther_;
            for (std::size_t i = seen; i < all.size(); ++i)
                log_.push_back(
                    {clock.Now(), all[i].request.command, d->Address(), all[i].request.partB});
            seen = all.size();
        }
    }

    std::size_t SentCount() const { return own.Sent(); }

    // The requests sent since the last call.
    std::vector<Sent> NewRequests()
    {
        Collect();
        std::vector<Sent> fresh(log_.begin() + static_cast<std::ptrdiff_t>(returned_), log_.end());
        returned_ = log_.size();
        return fresh;
    }
    // Only those to one device.
    static std::vector<Sent> To(const std::vector<Sent>& sent, std::uint32_t address)
    {
        std::vector<Sent> to;
        for (const Sent& s : sent)
            if (s.device == address)
                to.push_back(s);
        return to;
    }
    void WatchOther(sim::SimDevice* other) { other_ = other; }

    bool WaitReadable(int timeoutMs)
    {
        return WaitForObjects({}, {session.GetSocket()}, timeoutMs).status == WaitStatus::Socket;
    }

    static std::vector<std::uint16_t> Commands(const std::vector<Sent>& sent)
    {
        std::vector<std::uint16_t> commands;
        for (const Sent& s : sent)
            commands.push_back(s.command);
        return commands;
    }

    FakeClock clock;
    ScopedClock useClock{clock};
    // The fake device's address (leased, so it varies).
    LoopbackLease deviceLease;
    std::uint32_t deviceAddress = 0;
    CLUMDeviceList devices;
    CLumSettings settings;
    CFrameList frames;
    OwnWindow own;       // the session's own main window
    RecordingSink frame; // every main window (one here)
    sim::SimDevice device;
    CLUMSession session{devices, settings};

private:
    sim::SimDevice* other_ = nullptr;
    std::vector<Sent> log_;
    std::size_t returned_ = 0;
    std::size_t seen_ = 0;
    std::size_t seenOther_ = 0;
};

} // namespace lumo::test
