// The session thread on the real clock: it logs in and polls, logs out when its view closes,
// and stops at once even while it waits for a far deadline.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "comm/framelist.h"
#include "comm/lumsession.h"
#include "comm/sessiondriver.h"
#include "comm/udpprotocol.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "session_fixture.h"
#include "sim/simdevice.h"
#include "support/recordingsink.h"
#include "support/waitlimits.h"

namespace lumo::test {
namespace {

class SessionThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.SetAutoConnect(true);
        deviceLease = StartOnLoopback(device);
        deviceAddress = deviceLease.Address();
        ASSERT_NE(deviceAddress, 0u);
        auto listed = std::make_unique<CLUMDevice>();
        listed->SetIPAddress(deviceAddress);
        devices.Add(std::move(listed));
        frames.RegisterFrame(&frame);
        session.SetNotifySink(&own);
        session.SetFrameList(&frames);
    }

    test::LoopbackLease deviceLease;
    std::uint32_t deviceAddress = 0;
    CLUMDeviceList devices;
    CLumSettings settings;
    CFrameList frames;
    RecordingSink own;
    RecordingSink frame;
    sim::SimDevice device;
    CLUMSession session{devices, settings};
    CSessionThread thread{session};
};

long long MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start)
        .count();
}

TEST_F(SessionThreadTest, LogsInPollsAndLogsOutWhenShutDown)
{
    ASSERT_TRUE(thread.Start());
    thread.QueueCommand({kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")});
    ASSERT_TRUE(frame.WaitFor(UWM_LOGGED_IN, deviceAddress, 0x801F));
    // The first round of polls: login, identify twice and the six data polls.
    ASSERT_TRUE(device.WaitForRequests(9, kEventWaitMs));
    EXPECT_TRUE(frame.WaitFor([](const PostedMessage& m) {
        return m.message == UWM_DEVICE_CHANGED && (m.lParam & 0x0004) != 0;
    }));

    thread.Shutdown();
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_EQ(device.Actions().logouts, 1u) << "the logout went out before the thread ended";
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_FALSE(session.IsSocketOpen());
}

TEST_F(SessionThreadTest, ShutdownGivesAnUnansweredLogoutOneSecondAtMost)
{
    ASSERT_TRUE(thread.Start());
    thread.QueueCommand({kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")});
    ASSERT_TRUE(frame.WaitFor(UWM_LOGGED_IN));
    device.AddFault(sim::SimFault::DropReply);
    const auto start = std::chrono::steady_clock::now();
    thread.Shutdown(300);
    RecordProperty("shutdown_took_ms", static_cast<int>(MsSince(start)));
    EXPECT_FALSE(thread.IsRunning());
    std::size_t logouts = 0;
    for (const auto& r : device.Received())
        logouts += r.request.command == kCmdLogout ? 1 : 0;
    EXPECT_GE(logouts, 1u);
    // A shutdown that waited for the session to give the logout up saw every resend go out.
    EXPECT_LT(logouts, static_cast<std::size_t>(1 + CLUMSession::kResends));
}

TEST_F(SessionThreadTest, StopsAtOnceWhileWaitingForAFarDeadline)
{
    ASSERT_TRUE(thread.Start());
    // Without a device the session rechecks only every ten seconds.
    thread.QueueCommand({kSessionChangeDevice, 0, 0});
    ASSERT_TRUE(frame.WaitFor(UWM_DEVICE_REFRESH, 0, 0));
    const auto start = std::chrono::steady_clock::now();
    thread.Stop();
    const long long took = MsSince(start);
    RecordProperty("stop_took_ms", static_cast<int>(took));
    EXPECT_FALSE(thread.IsRunning());
    EXPECT_LT(took, static_cast<long long>(CLUMSession::kIdleRecheck))
        << "the wait was not sat out";
}

// The user-interface thread reads and edits the device under the device-list lock while the
// session thread applies replies to it; under the thread sanitizer an apply outside the lock
// shows as a race.
TEST_F(SessionThreadTest, RepliesAreAppliedUnderTheDeviceListLock)
{
    ASSERT_TRUE(thread.Start());
    thread.QueueCommand({kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")});
    std::atomic<bool> done{false};
    std::thread ui([&] {
        while (!done.load()) {
            CAutoLock hold(devices.GetLock());
            CLUMDevice* shown = devices.FindByKey(deviceAddress);
            // Every identify answer sets the name back.
            if (shown->GetDescription() != "edited")
                shown->SetDescription("edited", false);
        }
    });
    // Two rounds of polls, each with an identify.
    EXPECT_TRUE(frame.WaitForCount(UWM_DEVICE_CHANGED, 4));
    EXPECT_TRUE(device.WaitForRequests(14, kEventWaitMs));
    done.store(true);
    ui.join();
    thread.Shutdown();
}

TEST_F(SessionThreadTest, CommandsFromManyThreadsAllArrive)
{
    ASSERT_TRUE(thread.Start());
    thread.QueueCommand({kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")});
    ASSERT_TRUE(frame.WaitFor(UWM_LOGGED_IN));
    std::vector<std::thread> users;
    for (std::uint32_t i = 0; i < 4; ++i)
        users.emplace_back([&, i] { thread.QueueCommand({kSessionTearDownChannels, 1u << i}); });
    for (auto& user : users)
        user.join();
    const auto deadline = std::chrono::steady_clock::now() + kEventWait;
    while (device.Actions().tornDown.size() < 4 && std::chrono::steady_clock::now() < deadline)
        device.WaitForRequests(device.Received().size() + 1, 20);
    auto torn = device.Actions().tornDown;
    std::sort(torn.begin(), torn.end());
    EXPECT_EQ(torn, (std::vector<std::uint32_t>{1, 2, 4, 8}));
    thread.Shutdown();
}

} // namespace
} // namespace lumo::test
