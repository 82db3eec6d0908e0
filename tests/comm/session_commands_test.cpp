// The commands a form view queues: change of device, login changes, disconnect, actions.
#include "comm/sessionstatus.h"
#include "comm/udpprotocol.h"
#include "session_fixture.h"

namespace lumo::test {
namespace {

using SessionCommands = SessionTest;

// The lParam of UWM_DEVICE_CHANGED expected for the old device when the session leaves it.
constexpr LPARAM kLoginChanged = 0xFFFF0002;

// Returns posts.size() when the message is absent, so a chain of "less than" checks that ends
// below size() proves presence as well as order.
std::size_t IndexOf(const std::vector<PostedMessage>& posts, const PostedMessage& wanted)
{
    for (std::size_t i = 0; i < posts.size(); ++i)
        if (posts[i] == wanted)
            return i;
    return posts.size();
}

TEST_F(SessionCommands, ChangeOfDeviceLogsOutOfTheOldOne)
{
    sim::SimDevice second;
    const LoopbackLease secondLease = StartOnLoopback(second);
    const std::uint32_t otherAddress = secondLease.Address();
    ASSERT_NE(otherAddress, 0u);
    WatchOther(&second);
    AddDevice(otherAddress);
    Connect();
    // Drops what Connect posted and sent, so that everything checked below comes from the change
    // of device.
    frame.Clear();
    own.Clear();
    NewRequests();

    Queue(Command(kSessionChangeDevice, otherAddress, 0, MakeLogin("admin", "secret")));
    Settle();
    const auto sent = NewRequests();
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[0].command, kCmdLogout);
    EXPECT_EQ(sent[0].device, deviceAddress);
    EXPECT_EQ(sent[1].command, kCmdLogin);
    EXPECT_EQ(sent[1].device, otherAddress);
    EXPECT_EQ(To(sent, deviceAddress).size(), 1u) << "nothing more goes to the old device";
    EXPECT_EQ(device.Actions().logouts, 1u);
    EXPECT_EQ(session.GetDeviceKey(), otherAddress);
    EXPECT_TRUE(session.IsLoggedIn());

    const auto posts = frame.Messages();
    const std::size_t changed = IndexOf(posts, {UWM_DEVICE_CHANGED, deviceAddress, kLoginChanged});
    const std::size_t refresh = IndexOf(posts, {UWM_DEVICE_REFRESH, deviceAddress, 0});
    const std::size_t loggedIn = IndexOf(posts, {UWM_LOGGED_IN, otherAddress, 0x801F});
    // Old device first, then the new login. As the last index must be below posts.size(), none of
    // the three can be missing.
    EXPECT_LT(changed, refresh);
    EXPECT_LT(refresh, loggedIn);
    EXPECT_LT(loggedIn, posts.size());
    EXPECT_TRUE(own.WaitFor(UWM_LOGGED_OUT, deviceAddress, kIdsChangingDevice));
}

// A change of device, and the disconnect of a closing view, go out at once.
TEST_F(SessionCommands, EndingTheSessionDoesNotWaitForAnOutstandingReply)
{
    // Each pass logs in, leaves a status request unanswered and then ends the session in one of
    // the two ways.
    for (const std::uint32_t kind : {kSessionChangeDevice, kSessionDisconnect}) {
        Connect();
        NewRequests();
        device.ClearFaults();
        device.AddFault(sim::SimFault::DropReply, kCmdDeviceStatus);
        // After 1000 ms the status poll is due; its reply is dropped, which leaves the session
        // awaiting it.
        clock.Advance(1000);
        Settle({kCmdDeviceStatus});
        ASSERT_TRUE(session.IsAwaitingReply());
        Queue(Command(kind, deviceAddress, 0, std::nullopt));
        // The awaited reply would normally hold the next tick back; an ending command makes it due
        // now, and OnTimeout then carries it out.
        EXPECT_EQ(session.GetTimeToNextTick(), 0) << kind;
        session.OnTimeout();
        EXPECT_FALSE(session.IsLoggedIn()) << kind;
        const auto sent = NewRequests();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().command, kCmdLogout) << kind;
        device.ClearFaults();
        Settle();
        // The next pass starts with Connect, so the login this pass ended is queued again.
        Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("admin", "secret")));
    }
}

TEST_F(SessionCommands, QueuedLoginIsACopy)
{
    CDeviceLogin shared = MakeLogin("admin", "secret");
    EngineCommand command = Command(kSessionChangeDevice, deviceAddress, 0, shared);
    // Queued directly and resumed only further down, which leaves a gap in which both the caller's
    // login and the one inside the command can be altered. Had the queue shared either, the login
    // would go out with "changed" and fail.
    session.QueueCommand(command);
    // What the user-interface thread does next to its own login cannot reach the queue.
    shared.SetPassword("changed", true);
    command.login->SetPassword("changed", true);
    session.Resume();
    Settle();
    EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(SessionCommands, CommandWaitsForTheAwaitedReplyWithoutCostingAResend)
{
    Connect();
    NewRequests();
    // The count of 1 drops a single reply, so the resend gets its answer.
    device.AddFault(sim::SimFault::DropReply, kCmdDeviceStatus, 1);
    clock.Advance(1000);
    Settle({kCmdDeviceStatus});
    const int before = session.GetTimeToNextTick();
    Queue(Command(kSessionReboot));
    // Unlike a disconnect, an ordinary command leaves the running time-out as it was.
    EXPECT_EQ(session.GetTimeToNextTick(), before);
    Expire();
    Settle();
    // The resend comes at its time-out, and the reboot right after its answer.
    const auto sent = NewRequests();
    // Other polls may come in between, so only the two commands whose order matters are kept.
    std::vector<Sent> statusOrReboot;
    for (const Sent& s : sent)
        if (s.command == kCmdDeviceStatus || s.command == kCmdReboot)
            statusOrReboot.push_back(s);
    ASSERT_GE(statusOrReboot.size(), 3u);
    // Entry 0 is the request whose reply was dropped, entry 1 its resend 2000 ms later, entry 2
    // the reboot. A reboot that jumped the wait would stand at index 1.
    EXPECT_EQ(statusOrReboot[1].command, kCmdDeviceStatus);
    EXPECT_EQ(statusOrReboot[1].tick - statusOrReboot[0].tick, 2000u);
    EXPECT_EQ(statusOrReboot[2].command, kCmdReboot);
    EXPECT_EQ(device.Actions().reboots, 1u);
}

// Settling after each command lets it finish before the next is queued, so every log entry belongs
// to one known command.
TEST_F(SessionCommands, DeviceActionsReachTheDevice)
{
    Connect();
    Queue(Command(kSessionReboot));
    Settle();
    Queue(Command(kSessionClearStatistics, 0x3, 15));
    Settle();
    Queue(Command(kSessionTearDownChannels, 0x5));
    Settle();
    Queue(Command(kSessionClearPTCounters, 1));
    Settle();
    Queue(Command(kSessionClearPTCounters, 0));
    Settle();
    const sim::SimActionLog actions = device.Actions();
    EXPECT_EQ(actions.reboots, 1u);
    EXPECT_EQ(actions.clearedStatistics,
              (std::vector<std::pair<std::uint32_t, std::uint16_t>>{{0x3, 15}}));
    EXPECT_EQ(actions.tornDown, (std::vector<std::uint32_t>{0x5}));
    // The argument 1 reaches the device as the bytes 00 02, and the argument 0 as no bytes at all.
    EXPECT_EQ(actions.clearedPTCounters,
              (std::vector<std::vector<std::uint8_t>>{{0x00, 0x02}, {}}));
}

TEST_F(SessionCommands, ActionsNeedTheRightAndASession)
{
    // Without a session nothing is sent, whatever the stored login says.
    settings.SetAutoConnect(false);
    Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")));
    Settle();
    Queue(Command(kSessionReboot));
    Settle();
    EXPECT_EQ(device.Actions().reboots, 0u);

    Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("reader", "look")));
    Settle();
    // Makes sure a session exists, so that the missing actions below can only be due to rights:
    // the reader has 0x8001 where admin has 0x801F, which leaves out the bits 0x1E.
    ASSERT_TRUE(session.IsLoggedIn());
    Queue(Command(kSessionReboot));
    Queue(Command(kSessionTearDownChannels, 1));
    Settle();
    EXPECT_EQ(device.Actions().reboots, 0u);
    EXPECT_TRUE(device.Actions().tornDown.empty());
}

// A device shown from a setup file is only identified, "AutoConnect" on or not; Connect still
// logs in.
TEST_F(SessionCommands, ChangeDeviceWithoutLoginNeverConnects)
{
    Connect();
    NewRequests();
    // The same address with the no-login flag: the open session is still logged out, and the login
    // passed along must stay unused.
    Queue(Command(kSessionChangeDevice, deviceAddress, kChangeDeviceNoLogin,
                  MakeLogin("admin", "secret")));
    // Three seconds of clock time give a wrong automatic login room to show and let at least two
    // identifies go out.
    RunUntil(clock.Now() + 3000);
    const auto commands = Commands(NewRequests());
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), kCmdLogout);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kCmdLogin), 0);
    EXPECT_GE(std::count(commands.begin(), commands.end(), kCmdIdentify), 2);
    EXPECT_FALSE(session.IsLoggedIn());

    Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("admin", "secret")));
    Settle();
    EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(SessionCommands, DisconnectLogsOutAndStaysOut)
{
    Connect();
    NewRequests();
    Queue(Command(kSessionDisconnect));
    // Runs well past the logout, so that an unwanted reconnect would appear among the requests.
    RunUntil(clock.Now() + 5000);
    const auto sent = NewRequests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().command, kCmdLogout);
    const auto commands = Commands(sent);
    EXPECT_EQ(std::count(commands.begin(), commands.end(), kCmdLogin), 0);
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_TRUE(session.IsLoggedOutAndIdle());
    EXPECT_TRUE(own.WaitFor(UWM_LOGGED_OUT, deviceAddress, kIdsUserChoice));
    EXPECT_EQ(device.Actions().logouts, 1u);
}

TEST_F(SessionCommands, ChangeLoginClosesTheOldSessionFirst)
{
    Connect();
    NewRequests();
    Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("reader", "look")));
    Settle();
    const auto sent = Commands(NewRequests());
    ASSERT_GE(sent.size(), 2u);
    // The logout has to come before the new login, even though the device stays the same.
    EXPECT_EQ(sent[0], kCmdLogout);
    EXPECT_EQ(sent[1], kCmdLogin);
    // The session must now hold the reader's rights, not the 0x801F of the admin login it had
    // before.
    EXPECT_EQ(session.GetLogin().GetRights(), 0x8001);
    EXPECT_TRUE(frame.WaitFor(UWM_DEVICE_CHANGED, deviceAddress, static_cast<LPARAM>(0xFFFFFFFF)))
        << "new rights refresh everything";
}

TEST_F(SessionCommands, RefreshMakesEveryPollDue)
{
    Connect();
    NewRequests();
    // The other tests advance 1000 ms to bring on a status poll; after only 300 ms the requests
    // below come from the refresh.
    clock.Advance(300);
    Queue(Command(kSessionRefresh));
    Settle();
    const auto sent = Commands(NewRequests());
    // Comparing the whole list fixes the order as well as the number of requests, so a poll added
    // to or removed from the refresh has to be changed here too.
    EXPECT_EQ(sent, (std::vector<std::uint16_t>{kCmdIdentify, kCmdIdentify, kCmdDeviceStatus,
                                                kCmdChannelStatus, kCmdDeviceConfig,
                                                kCmdChannelConfig, kCmdSnmpConfig, kCmdAuthTable}));
}

} // namespace
} // namespace lumo::test
