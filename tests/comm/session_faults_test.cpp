// Resends, time-outs, stray datagrams and the reactions to the device's status codes.
#include "comm/sessionstatus.h"
#include "comm/udpprotocol.h"
#include "platform/socket.h"
#include "session_fixture.h"
#include "support/loopbacklease.h"
#include "support/waitlimits.h"

namespace lumo::test {
namespace {

using sim::SimFault;
using Faults = SessionTest;

// The lParam awaited with UWM_DEVICE_CHANGED once an unanswered poll has ended the login.
constexpr LPARAM kLoginChanged = 0xFFFF0002;

// Picks one command's send times out of a request log, in sending order. The ticks come from the
// fake clock, so tests compare them for exact equality instead of allowing a tolerance.
std::vector<TickMs> TicksOf(const std::vector<Sent>& sent, std::uint16_t command)
{
    std::vector<TickMs> ticks;
    for (const Sent& s : sent)
        if (s.command == command)
            ticks.push_back(s.tick);
    return ticks;
}

TEST_F(Faults, UnansweredPollIsResentFiveTimesThenTheDeviceIsNotPresent)
{
    Connect();
    // Takes the connect requests out of the log, so that the next call returns only what is sent
    // from here on. Clearing the two sinks does the same for the exact message counts below.
    NewRequests();
    own.Clear();
    frame.Clear();
    device.AddFault(SimFault::DropReply, kCmdDeviceStatus);
    // Connect has just polled, and this poll comes round every second, so the next one is due 1000
    // ms from now. The sixth send falls at first + 10000 and its time-out at first + 12000, so the
    // run has to reach that far to see the session give up.
    const TickMs first = clock.Now() + 1000;
    RunUntil(first + 12000, {kCmdDeviceStatus});
    const auto sent = NewRequests();
    EXPECT_EQ(TicksOf(sent, kCmdDeviceStatus),
              (std::vector<TickMs>{first, first + 2000, first + 4000, first + 6000, first + 8000,
                                   first + 10000}));
    EXPECT_FALSE(session.IsLoggedIn());
    // Compares the whole list, so a second logout message would fail here as well.
    EXPECT_EQ(own.Messages(UWM_LOGGED_OUT),
              (std::vector<PostedMessage>{{UWM_LOGGED_OUT, deviceAddress, kIdsDeviceNotPresent}}));
    EXPECT_EQ(session.GetLogin().GetStatusText(), "device not present");
    EXPECT_EQ(frame.Count(UWM_DEVICE_REFRESH), 1u);
    EXPECT_TRUE(frame.WaitFor(UWM_DEVICE_CHANGED, deviceAddress, kLoginChanged));

    // Identify polls go on, and the first answer logs in again.
    device.ClearFaults();
    // Two seconds hold at least one identify poll, whose answer triggers the login. The frame sink
    // was cleared after Connect, so the single UWM_LOGGED_IN counted below belongs to this new
    // login.
    RunUntil(clock.Now() + 2000);
    EXPECT_TRUE(session.IsLoggedIn());
    EXPECT_EQ(frame.Count(UWM_LOGGED_IN), 1u);
}

TEST_F(Faults, StrayDatagramsFromOtherAddressesCostNoResend)
{
    Connect();
    NewRequests();
    device.AddFault(SimFault::DropReply, kCmdDeviceStatus, 1);
    clock.Advance(1000);
    const TickMs sentAt = clock.Now();
    // Naming the command makes Settle return with its request still open; otherwise it would wait
    // in real time for the dropped reply and report a failure.
    Settle({kCmdDeviceStatus});
    ASSERT_TRUE(session.IsAwaitingReply());
    const int waitBefore = session.GetTimeToNextTick();
    ASSERT_GT(waitBefore, 0);

    std::uint32_t local = 0;
    std::uint16_t port = 0;
    ASSERT_TRUE(session.GetSocket()->GetLocalAddress(local, port));
    Socket stranger;
    // The stranger binds to a leased loopback address of its own, so its datagrams reach the
    // session's port from a sender that is not the device. Two of the strays are well-formed
    // status replies, which leaves the sender as the reason to ignore them.
    const LoopbackLease strangerLease = AllocateLoopbackAddress([&stranger](std::uint32_t address) {
        return stranger.Create(Socket::Type::Udp) && stranger.Bind(address, 0);
    });
    ASSERT_TRUE(strangerLease);
    const std::vector<std::vector<std::uint8_t>> strays{
        {0x00, 0x41},                                     // too short to frame
        {0x00, 0x41, 0x00, 0x05, 0x00, 0x00, 0x00, 0x09}, // lengths that do not add up
        {0x0D, 0x41, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00}, // "busy" to the awaited command
        {0x01, 0x41, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00}, // "session invalid"
    };
    // Sends one stray at a time and waits until it is readable, so each OnReadable call has a
    // datagram to take. The fake clock stands still meanwhile: a time to the next tick of 0 could
    // only mean that the stray brought the resend forward.
    for (const auto& stray : strays) {
        ASSERT_GT(stranger.SendTo(stray.data(), stray.size(), kLoopbackAddress, port), 0);
        ASSERT_TRUE(WaitReadable(kEventWaitMs));
        session.OnReadable();
        EXPECT_TRUE(session.IsAwaitingReply());
        EXPECT_GT(session.GetTimeToNextTick(), 0) << "a stray made the session resend";
    }
    EXPECT_TRUE(session.IsLoggedIn());
    EXPECT_EQ(TicksOf(NewRequests(), kCmdDeviceStatus).size(), 1u);

    // The time-out resends; the device's answer to that counts.
    Expire();
    // Expire has moved the clock exactly to the session's deadline, so this is the tick of the
    // resend. The fault covered one reply only, which lets the following Settle run without
    // exceptions.
    const TickMs resent = clock.Now();
    Settle();
    const auto ticks = TicksOf(NewRequests(), kCmdDeviceStatus);
    ASSERT_FALSE(ticks.empty());
    // Only the first tick is checked, because the regular poll may come round again while the
    // session settles. The original send is not in this list; the earlier NewRequests call already
    // returned it.
    EXPECT_EQ(ticks.front(), resent);
    EXPECT_EQ(resent, sentAt + 2000) << "the strays did not move the time-out";
    EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(Faults, AnswersFromTheDevicesOtherAddressAreIgnored)
{
    Connect();
    NewRequests();
    device.AddFault(SimFault::OtherAddress, kCmdChannelStatus, 1);
    clock.Advance(1000);
    Settle({kCmdChannelStatus});
    // The answer from the other address arrives and changes nothing.
    ASSERT_TRUE(WaitReadable(kEventWaitMs));
    // Reads the misdirected answer off the socket. The request must stay open afterwards, so that
    // Expire runs into the reply time-out and not into some later poll.
    session.OnReadable();
    EXPECT_TRUE(session.IsAwaitingReply());
    Expire();
    Settle();
    const auto ticks = TicksOf(NewRequests(), kCmdChannelStatus);
    ASSERT_GE(ticks.size(), 2u);
    EXPECT_EQ(ticks[1] - ticks[0], 2000u) << "resent after the reply time-out";
    EXPECT_TRUE(session.IsLoggedIn());
}

// Failed attempts that a resend may mend: bad frames, wrong echoes and every status the
// session does not act on are retried at once, at most five times.
struct RetryCase
{
    SimFault fault;
    // Handed to AddFault along with the fault; for SimFault::Status it is the status code the
    // device answers with. It also becomes part of the test's name.
    std::uint32_t value;
};

class RetriedAtOnce : public SessionTest, public ::testing::WithParamInterface<RetryCase>
{
};

TEST_P(RetriedAtOnce, ThenDeviceNotPresent)
{
    Connect();
    NewRequests();
    // The count of -1 keeps the fault in force for the resends too; with a single faulty reply the
    // first resend would succeed and the session would stay logged in.
    device.AddFault(GetParam().fault, kCmdDeviceStatus, -1, GetParam().value);
    clock.Advance(1000);
    const TickMs now = clock.Now();
    // A wrong echo is no answer at all: those resends wait for the time-out.
    const bool silent = GetParam().fault == SimFault::WrongEcho;
    if (silent) {
        Settle({kCmdDeviceStatus});
        // Six rounds match the first send and its five resends. Each round reads the useless
        // answer and then lets the time-out pass; the sixth time-out is the one that ends the
        // login.
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(WaitReadable(kEventWaitMs));
            session.OnReadable();
            Expire();
        }
    } else {
        // The clock does not move here, so all six attempts must fit into one tick. The limit of
        // 40 steps turns endless retrying into a quick failure.
        Settle({}, 40);
    }
    const auto ticks = TicksOf(NewRequests(), kCmdDeviceStatus);
    ASSERT_EQ(ticks.size(), 6u);
    if (!silent) {
        EXPECT_EQ(ticks.back(), now) << "retried at once";
    }
    EXPECT_FALSE(session.IsLoggedIn());
    EXPECT_TRUE(own.WaitFor(UWM_LOGGED_OUT, deviceAddress, kIdsDeviceNotPresent));
}

INSTANTIATE_TEST_SUITE_P(
    Session, RetriedAtOnce,
    ::testing::Values(RetryCase{SimFault::Status, 2}, RetryCase{SimFault::Status, 6},
                      RetryCase{SimFault::Status, 13}, RetryCase{SimFault::Status, 200},
                      RetryCase{SimFault::Truncate, 1}, RetryCase{SimFault::WrongEcho, 1}),
    [](const auto& p) {
        // Test names must be unique within the suite, so the value is appended: the four status
        // cases become Status2, Status6, Status13 and Status200. A further fault kind needs its
        // own branch, or it would be named WrongEcho.
        const char* fault = p.param.fault == SimFault::Status     ? "Status"
                            : p.param.fault == SimFault::Truncate ? "Truncate"
                                                                  : "WrongEcho";
        return fault + std::to_string(p.param.value);
    });

TEST_F(Faults, SessionInvalidLogsInAgainAtOnce)
{
    Connect();
    NewRequests();
    device.AddFault(SimFault::Status, kCmdChannelStatus, 1, kStatusSessionInvalid);
    clock.Advance(1000);
    Settle();
    const auto sent = NewRequests();
    ASSERT_GE(sent.size(), 4u);
    // One second after the connect round, identify and device status go out first, so the failing
    // channel poll is at index 2 and the login must follow directly at index 3. Equal ticks show
    // that no pause lies between them.
    EXPECT_EQ(sent[2].command, kCmdChannelStatus);
    EXPECT_EQ(sent[3].command, kCmdLogin);
    EXPECT_EQ(sent[3].tick, sent[2].tick);
    EXPECT_TRUE(own.WaitFor(UWM_LOGGED_OUT, deviceAddress, kIdsStatusFirst));
    EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(Faults, NoSessionsPausesUntilTheNextCommand)
{
    device.AddFault(SimFault::Status, kCmdLogin, 1, kStatusNoSessions);
    Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")));
    Settle();
    EXPECT_TRUE(session.IsPaused());
    EXPECT_TRUE(own.WaitFor(UWM_SESSION_STATUS, kStatusNoSessions, 0));
    EXPECT_TRUE(own.WaitFor(UWM_LOGGED_OUT, deviceAddress, kIdsStatusFirst + 6));
    NewRequests();
    // Half a minute spans many poll periods, so a poll schedule that kept running during the pause
    // would show up in the log.
    RunUntil(clock.Now() + 30000);
    EXPECT_TRUE(NewRequests().empty()) << "a paused session sends nothing";

    // The user's answer (Connect) resumes it.
    Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("admin", "secret")));
    Settle();
    EXPECT_FALSE(session.IsPaused());
    EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(Faults, AuthenticationFailedPausesAndStopsReconnecting)
{
    // No fault is set here: the fake device itself turns down the wrong password.
    Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "wrong")));
    Settle();
    EXPECT_TRUE(session.IsPaused());
    EXPECT_TRUE(own.WaitFor(UWM_SESSION_STATUS, kStatusAuthFailed, 0));
    EXPECT_TRUE(own.WaitFor(UWM_LOGGED_OUT, deviceAddress, kIdsStatusFirst + 7));
    NewRequests();

    // A refresh resumes polling, but identify answers no longer log in.
    Queue(Command(kSessionRefresh));
    RunUntil(clock.Now() + 5000);
    const auto sent = NewRequests();
    EXPECT_FALSE(sent.empty());
    EXPECT_TRUE(TicksOf(sent, kCmdLogin).empty());
    // Every request must be an identify, so neither a login nor a data poll slipped in between.
    EXPECT_EQ(TicksOf(sent, kCmdIdentify).size(), sent.size());
}

// A device that answers every login with "session invalid" is asked again after growing
// pauses, not at the speed of its answers.
TEST_F(Faults, LoginAnsweredWithSessionInvalidBacksOff)
{
    // The fake device opens a session for every login it then answers with the fault.
    device.Modify([](sim::SimDeviceState& s) { s.totalSessions = 255; });
    device.AddFault(SimFault::Status, kCmdLogin, -1, kStatusSessionInvalid);
    const TickMs start = clock.Now();
    Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")));
    RunUntil(start + 30000);
    auto logins = TicksOf(NewRequests(), kCmdLogin);
    for (TickMs& tick : logins)
        tick -= start;
    // The pauses double from 1000 to 2000, 4000 and 8000 ms and then stop at 10000 instead of
    // 16000, which puts the sixth login at 25000. Another 10000 ms would pass the end of the run
    // at 30000.
    EXPECT_EQ(logins, (std::vector<TickMs>{0, 1000, 3000, 7000, 15000, 25000}));
    EXPECT_FALSE(session.IsLoggedIn());

    // A working login later is taken as soon as it is asked for.
    device.ClearFaults();
    // Settle does not advance the clock, so this login has to go out without sitting out the rest
    // of the current pause.
    Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("admin", "secret")));
    Settle();
    EXPECT_TRUE(session.IsLoggedIn());
}

TEST_F(Faults, StatusToALogoutIsIgnored)
{
    for (const std::uint32_t status :
         {kStatusSessionInvalid, kStatusNoSessions, kStatusAuthFailed, kStatusBusy}) {
        Connect();
        device.ClearFaults();
        device.AddFault(SimFault::Status, kCmdLogout, 1, status);
        NewRequests();
        Queue(Command(kSessionDisconnect));
        // Five seconds are longer than the 2000 ms reply time-out, so a logout that was still
        // waiting for an answer would be sent again and break the count of one.
        RunUntil(clock.Now() + 5000);
        const auto sent = NewRequests();
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.front().command, kCmdLogout) << status;
        EXPECT_TRUE(TicksOf(sent, kCmdLogin).empty()) << status;
        EXPECT_EQ(TicksOf(sent, kCmdLogout).size(), 1u) << status;
        EXPECT_FALSE(session.IsPaused()) << status;
        EXPECT_FALSE(session.IsLoggedIn()) << status;
        // Connect again for the next status.
        Queue(Command(kSessionChangeLogin, 0, 0, MakeLogin("admin", "secret")));
        Settle();
    }
}

TEST_F(Faults, IdentifyThatFailsWaitsForItsNextTick)
{
    // Without AutoConnect an identify answer starts no login, so identify is the only poll
    // running.
    settings.SetAutoConnect(false);
    device.AddFault(SimFault::Status, kCmdIdentify, -1, kStatusBusy);
    Queue(Command(kSessionChangeDevice, deviceAddress, 0, MakeLogin("admin", "secret")));
    const TickMs start = clock.Now();
    RunUntil(start + 3000);
    const auto ticks = TicksOf(NewRequests(), kCmdIdentify);
    // Unlike a failed data poll, a failed identify is not retried at once: the busy status leaves
    // exactly one request per second. RunUntil includes its end, hence four ticks in three
    // seconds.
    EXPECT_EQ(ticks, (std::vector<TickMs>{start, start + 1000, start + 2000, start + 3000}));
}

} // namespace
} // namespace lumo::test
