// The presence poller: pacing, presence going absent and coming back, wakes, and its thread.
#include <chrono>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "comm/devicechangemask.h"
#include "comm/framelist.h"
#include "comm/presencepoller.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/clock.h"
#include "platform/wait.h"
#include "session_fixture.h"
#include "sim/simdevice.h"
#include "support/recordingsink.h"
#include "support/waitlimits.h"

namespace lumo::test {
namespace {

// One identify request as a device saw it, with the fake tick of the poll.
struct Poll
{
    TickMs tick;
    std::uint32_t device;
};

class PollerTest : public ::testing::Test
{
protected:
    void SetUp() override { frames.RegisterFrame(&frame); }

    // A fake device on a leased address, listed or not.
    std::uint32_t StartDevice(bool listed = true)
    {
        sims.push_back(std::make_unique<sim::SimDevice>());
        leases.push_back(test::StartOnLoopback(*sims.back()));
        const std::uint32_t address = leases.back().Address();
        EXPECT_NE(address, 0u);
        if (listed)
            List(address);
        return address;
    }

    void List(std::uint32_t address)
    {
        auto device = std::make_unique<CLUMDevice>();
        device->SetIPAddress(address);
        devices.Add(std::move(device));
    }

    std::size_t ReceivedByAll() const
    {
        std::size_t count = 0;
        for (const auto& s : sims)
            count += s->Received().size();
        return count;
    }

    // One pass as the thread makes it, on the fake clock: the clock moves to the next poll,
    // the poll goes out, and the answer (when a fake device is there) is taken.
    void NextPoll(bool answered = true)
    {
        clock.Advance(static_cast<TickMs>(poller.GetTimeout()));
        const std::uint32_t address = poller.GetNextAddress();
        poller.OnTimeout();
        if (address == 0)
            return;
        polls.push_back({clock.Now(), address});
        if (answered &&
            WaitForObjects({}, {poller.GetSocket()}, kEventWaitMs).status == WaitStatus::Socket) {
            poller.OnReadable();
        }
    }

    bool Present(std::uint32_t address)
    {
        CAutoLock hold(devices.GetLock());
        return devices.FindByKey(address)->IsPresent();
    }

    FakeClock clock;
    ScopedClock useClock{clock};
    CLUMDeviceList devices;
    CFrameList frames;
    RecordingSink frame;
    std::vector<test::LoopbackLease> leases;
    std::vector<std::unique_ptr<sim::SimDevice>> sims;
    CPresencePoller poller{&devices, &frames};
    std::vector<Poll> polls;
};

TEST_F(PollerTest, PollsEachDeviceInTurnAtLeast200msApart)
{
    const std::uint32_t a = StartDevice();
    const std::uint32_t b = StartDevice();
    const std::uint32_t c = StartDevice();
    ASSERT_TRUE(poller.Open());
    for (int i = 0; i < 9; ++i)
        NextPoll();
    ASSERT_EQ(polls.size(), 9u);
    for (std::size_t i = 1; i < polls.size(); ++i)
        EXPECT_GE(polls[i].tick - polls[i - 1].tick, CPresencePoller::kMinSpacing) << i;
    EXPECT_EQ(polls[0].device, a);
    EXPECT_EQ(polls[1].device, b);
    EXPECT_EQ(polls[2].device, c);
    // Present devices come round every 2000 ms.
    EXPECT_EQ(polls[6].device, a);
    EXPECT_EQ(polls[7].tick - polls[4].tick, 2000u);
    for (const std::uint32_t address : {a, b, c})
        EXPECT_TRUE(Present(address));
    // Each device's identity was applied under the list's lock and announced.
    EXPECT_TRUE(frame.WaitFor(UWM_DEVICE_CHANGED, b, kChangeDescription));
    EXPECT_TRUE(frame.WaitFor(UWM_DEVICE_REFRESH, b, 0));
    CAutoLock hold(devices.GetLock());
    EXPECT_EQ(devices.FindByKey(c)->GetDescription(), sims[2]->GetState().name);
}

TEST_F(PollerTest, AbsentAfterThreeUnansweredPollsAndBackOnAReply)
{
    const std::uint32_t address = StartDevice();
    ASSERT_TRUE(poller.Open());
    NextPoll();
    EXPECT_TRUE(Present(address));

    sims[0]->AddFault(sim::SimFault::DropReply);
    NextPoll(false);
    NextPoll(false);
    EXPECT_TRUE(Present(address));
    frame.Clear();
    NextPoll(false);
    EXPECT_FALSE(Present(address));
    EXPECT_EQ(frame.Messages(), (std::vector<PostedMessage>{{UWM_DEVICE_REFRESH, address, 0}}))
        << "the poll that made it absent tells the windows";
    ASSERT_EQ(polls.size(), 4u);
    // (The poll after the first answer was planned while the device still counted absent.)
    for (std::size_t i = 2; i < polls.size(); ++i)
        EXPECT_EQ(polls[i].tick - polls[i - 1].tick, 2000u) << "present devices: every 2 s";

    // Absent devices are asked every 10000 ms; the device is back and answers.
    sims[0]->ClearFaults();
    frame.Clear();
    NextPoll();
    EXPECT_EQ(polls[4].tick - polls[3].tick, 10000u);
    EXPECT_TRUE(Present(address));
    EXPECT_TRUE(frame.WaitFor(UWM_DEVICE_CHANGED, address, kChangeDescription));
    EXPECT_TRUE(frame.WaitFor(UWM_DEVICE_REFRESH, address, 0));
}

TEST_F(PollerTest, WakeAsksForTheNextDeviceAgainAndKeepsTheSpacing)
{
    const std::uint32_t first = StartDevice();
    ASSERT_TRUE(poller.Open());
    NextPoll();
    EXPECT_EQ(poller.GetNextAddress(), first);

    // A device added by the wizard; the wake comes 50 ms after the last request.
    const std::uint32_t added = StartDevice();
    clock.Advance(50);
    poller.OnWake();
    EXPECT_EQ(poller.GetNextAddress(), added);
    EXPECT_EQ(poller.GetNextDue(), polls.back().tick + CPresencePoller::kMinSpacing);
    NextPoll();
    EXPECT_EQ(polls.back().device, added);
    EXPECT_EQ(polls.back().tick - polls[0].tick, CPresencePoller::kMinSpacing);

    // Waking over and over never sends faster than one request per 200 ms.
    for (int i = 0; i < 5; ++i) {
        poller.OnWake();
        NextPoll();
    }
    for (std::size_t i = 1; i < polls.size(); ++i)
        EXPECT_GE(polls[i].tick - polls[i - 1].tick, CPresencePoller::kMinSpacing);
}

TEST_F(PollerTest, EmptyListSendsNothingAndWaitsTheLongestTime)
{
    ASSERT_TRUE(poller.Open());
    EXPECT_EQ(poller.GetNextAddress(), 0u);
    EXPECT_EQ(poller.GetTimeout(), CPresencePoller::kMaxWaitMs);
    NextPoll();
    EXPECT_TRUE(polls.empty());
    EXPECT_EQ(poller.GetTimeout(), CPresencePoller::kMaxWaitMs);
}

TEST_F(PollerTest, ReplyOfADeviceNoLongerListedChangesNothing)
{
    const std::uint32_t address = StartDevice();
    ASSERT_TRUE(poller.Open());
    clock.Advance(static_cast<TickMs>(poller.GetTimeout()));
    poller.OnTimeout();
    ASSERT_TRUE(sims[0]->WaitForRequests(1, kEventWaitMs));
    devices.Remove(address);
    frame.Clear();
    ASSERT_EQ(WaitForObjects({}, {poller.GetSocket()}, kEventWaitMs).status, WaitStatus::Socket);
    poller.OnReadable();
    EXPECT_TRUE(frame.Messages().empty());
    // The device left the list: nothing more is sent to it.
    NextPoll(false);
    EXPECT_EQ(sims[0]->Received().size(), 1u);
}

// The longest the thread ever waits is one pass; a stop that sat it out is the fault.
void ExpectStoppedWithoutSittingOutItsWait(std::chrono::steady_clock::time_point stopAsked,
                                           const CPresencePoller& poller)
{
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - stopAsked);
    ::testing::Test::RecordProperty("stop_took_ms", static_cast<int>(took.count()));
    EXPECT_LT(took.count(), CPresencePoller::kMaxWaitMs);
    EXPECT_FALSE(poller.IsRunning());
}

TEST_F(PollerTest, ThreadTracksSeveralDevicesAndStopsAtOnce)
{
    SystemClock system;
    ScopedClock realTime(system);
    const std::vector<std::uint32_t> listed{StartDevice(), StartDevice(), StartDevice()};
    ASSERT_TRUE(poller.Start());
    for (const std::uint32_t address : listed)
        EXPECT_TRUE(frame.WaitFor(UWM_DEVICE_CHANGED, address, kChangeDescription));
    const auto start = std::chrono::steady_clock::now();
    poller.Stop();
    ExpectStoppedWithoutSittingOutItsWait(start, poller);
}

TEST_F(PollerTest, ThreadStopsAtOnceWhileWaitingTwentySeconds)
{
    // The fake clock stands still: with nothing listed the thread waits 20 s per pass.
    ASSERT_TRUE(poller.Start());
    poller.WakePresencePoller();
    const auto start = std::chrono::steady_clock::now();
    poller.Stop();
    ExpectStoppedWithoutSittingOutItsWait(start, poller);
}

} // namespace
} // namespace lumo::test
