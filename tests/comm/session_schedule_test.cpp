// Login and the poll schedule of a session against a fake device, on a fake clock.
#include <map>

#include "comm/devicechangemask.h"
#include "comm/udpprotocol.h"
#include "session_fixture.h"

namespace lumo::test {
namespace {

using Schedule = SessionTest;

TEST_F(Schedule, IdentifiesUntilConnectedThenLogsInAndPollsInOrder)
{
    settings.SetAutoConnect(false);
    Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")));
    // RunUntil also settles a deadline that falls exactly on its end, so the identifies at 0, 1000
    // and 2000 ms make three.
    RunUntil(clock.Now() + 2000);
    // Without "AutoConnect" the device is only identified, once a second.
    const auto before = NewRequests();
    // Has to be an ASSERT, because the tick comparison below indexes into this list.
    ASSERT_EQ(Commands(before),
              (std::vector<std::uint16_t>{kCmdIdentify, kCmdIdentify, kCmdIdentify}));
    EXPECT_EQ(before[1].tick - before[0].tick, 1000u);
    EXPECT_FALSE(session.IsLoggedIn());

    Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("admin", "secret")));
    // Settle leaves the clock where it is, so the login and the whole first round of polls go out
    // within one tick, each request following the answer to the one before.
    Settle();
    EXPECT_EQ(Commands(NewRequests()),
              (std::vector<std::uint16_t>{kCmdLogin, kCmdIdentify, kCmdIdentify, kCmdDeviceStatus,
                                          kCmdChannelStatus, kCmdDeviceConfig, kCmdChannelConfig,
                                          kCmdSnmpConfig, kCmdAuthTable}));
    EXPECT_TRUE(session.IsLoggedIn());
    EXPECT_EQ(session.GetLogin().GetRights(), 0x801F);
    EXPECT_TRUE(frame.WaitFor(UWM_LOGGED_IN, deviceAddress, 0x801F));
}

TEST_F(Schedule, EachPollComesRoundByItsPeriod)
{
    // Taken before Connect, so the first round counts as tick 0 and the expected lists can be
    // written as plain offsets.
    const TickMs start = clock.Now();
    Connect();
    std::map<std::uint16_t, std::vector<TickMs>> sentAt;
    for (const Sent& s : NewRequests())
        sentAt[s.command].push_back(s.tick - start);
    // Steps from deadline to deadline up to and including 10000, so polls with a period of five or
    // ten seconds are seen coming round again at the very end.
    while (clock.Now() + static_cast<TickMs>(session.GetTimeToNextTick()) <= start + 10000) {
        clock.Advance(static_cast<TickMs>(session.GetTimeToNextTick()));
        Settle();
        for (const Sent& s : NewRequests())
            sentAt[s.command].push_back(s.tick - start);
    }
    const std::vector<TickMs> everySecond{0,    1000, 2000, 3000, 4000, 5000,
                                          6000, 7000, 8000, 9000, 10000};
    // Identify goes out twice in the first round, so its list has an extra 0 in front of the
    // one-second series.
    std::vector<TickMs> identify{0};
    identify.insert(identify.end(), everySecond.begin(), everySecond.end());
    EXPECT_EQ(sentAt[kCmdIdentify], identify);
    EXPECT_EQ(sentAt[kCmdDeviceStatus], everySecond);
    EXPECT_EQ(sentAt[kCmdChannelStatus], everySecond);
    EXPECT_EQ(sentAt[kCmdDeviceConfig], (std::vector<TickMs>{0, 5000, 10000}));
    EXPECT_EQ(sentAt[kCmdChannelConfig], (std::vector<TickMs>{0, 5000, 10000}));
    EXPECT_EQ(sentAt[kCmdSnmpConfig], (std::vector<TickMs>{0, 10000}));
    EXPECT_EQ(sentAt[kCmdAuthTable], (std::vector<TickMs>{0, 10000}));
    EXPECT_EQ(sentAt[kCmdLogin], (std::vector<TickMs>{0}));
}

TEST_F(Schedule, PollsAskForWhatTheDeviceHas)
{
    // The sample device: type 0, 8 channels, pass-through, gains and SNMP.
    Connect();
    // The second round, one second on. The map keeps the last request of each command, so these
    // polls replace the ones from the connect round.
    clock.Advance(1000);
    Settle();
    std::map<std::uint16_t, std::vector<std::uint8_t>> partB;
    for (const Sent& s : NewRequests())
        partB[s.command] = s.partB;
    EXPECT_EQ(partB[kCmdDeviceStatus], (std::vector<std::uint8_t>{0x00, 0x03}))
        << "port 0 and, once due, the firmware version";
    // The first four bytes are the channel mask, highest byte first: eight channels give
    // 0x000000FF.
    EXPECT_EQ(partB[kCmdChannelStatus], (std::vector<std::uint8_t>{0, 0, 0, 0xFF, 0, 0x0F}));
    // Makes five seconds since the connect, when both configuration polls fall due for the second
    // time.
    clock.Advance(4000);
    Settle();
    for (const Sent& s : NewRequests())
        partB[s.command] = s.partB;
    EXPECT_EQ(partB[kCmdDeviceConfig], (std::vector<std::uint8_t>{0x00, 0x13}));
    EXPECT_EQ(partB[kCmdChannelConfig], (std::vector<std::uint8_t>{0, 0, 0, 0xFF, 0, 0x2F}));
}

TEST_F(Schedule, RepliesAreAppliedToTheListedDevice)
{
    Connect();
    {
        // The lookup and the reads through the returned pointer happen under the list's lock; the
        // block releases it before the test goes on to wait for messages.
        CAutoLock hold(devices.GetLock());
        const CLUMDevice* listed = devices.FindByKey(deviceAddress);
        ASSERT_NE(listed, nullptr);
        EXPECT_EQ(listed->GetDescription(), device.GetState().name);
        EXPECT_EQ(listed->GetChannelCount(), 8);
    }
    EXPECT_TRUE(frame.WaitFor([this](const PostedMessage& m) {
        // Tests a single bit instead of the whole lParam, since one message can report several
        // changes together.
        return m.message == UWM_DEVICE_CHANGED && m.wParam == deviceAddress &&
               (m.lParam & kChangeChannelConfig) != 0;
    }));
    EXPECT_GT(own.Count(UWM_INFO_RECORD), 0u);
}

TEST_F(Schedule, ReadRightsOnlyLeaveOutAdminPolls)
{
    // This user gets fewer rights than the admin login: the list below matches the admin round
    // except that it ends before the SNMP and authentication table polls.
    Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("reader", "look")));
    Settle();
    const auto sent = Commands(NewRequests());
    EXPECT_EQ(sent,
              (std::vector<std::uint16_t>{kCmdLogin, kCmdIdentify, kCmdIdentify, kCmdDeviceStatus,
                                          kCmdChannelStatus, kCmdDeviceConfig, kCmdChannelConfig}));
}

TEST_F(Schedule, WithoutSnmpTheSlotSendsNothing)
{
    // Replaces the sample device's capabilities before the login, so the first round already runs
    // without SNMP.
    device.Modify([](sim::SimDeviceState& s) { s.capabilities = 0x01; });
    Connect();
    const auto sent = Commands(NewRequests());
    EXPECT_EQ(std::count(sent.begin(), sent.end(), kCmdSnmpConfig), 0);
    // The authentication table comes right after SNMP in the full round, so finding it last shows
    // that the empty slot is passed over and does not end the round.
    EXPECT_EQ(sent.back(), kCmdAuthTable);
}

} // namespace
} // namespace lumo::test
