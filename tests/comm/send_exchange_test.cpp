// The worker loop driving the send engine against the fake device on the real clock, as the
// send-changes dialog will use it: start a row, read what the worker posts.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "comm/lumauthtableinfo.h"
#include "comm/lumchannelconfiginfo.h"
#include "comm/lumdeviceconfiginfo.h"
#include "comm/lumsnmpconfiginfo.h"
#include "comm/udpprotocol.h"
#include "comm/udpreply.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/uwm.h"
#include "send_testutil.h"
#include "support/recordingsink.h"
#include "support/waitlimits.h"
#include "udptestclient.h"

namespace lumo {
namespace {

using test::MakeSendDevice;
using test::PostedMessage;
using test::SendSim;

// Runs the send engine under CEngineWorker in real time and watches it through the messages that
// reach the recording sink. StartRow hands a row's device to the engine, queues the start and
// signals the worker; a test then waits for the outcome message with that row and address. Poller
// is the independent witness: it logs in over UDP and reads the configuration back into a device
// of its own. The device list is shared with the worker, so tests hold the list's lock while they
// read a row's download fields.
class SendExchange : public ::testing::Test
{
protected:
    // Adds a working copy for `address` at the next row.
    CLUMDevice* AddDevice(std::uint32_t address, std::uint8_t type)
    {
        // The list takes over the new device, so the pointer handed back is borrowed and the row
        // is its index: the first device added is row 0.
        list.Add(MakeSendDevice(address, type));
        return list.GetAt(list.GetCount() - 1);
    }

    // What the dialog does for one row.
    bool StartRow(std::uint32_t row)
    {
        // SetDevice comes first because it refuses unless the engine is idle, and then no start is
        // queued. The signal follows the command: an idle engine asks for its next tick only after
        // 10 s, and the start would wait that long.
        CLUMDevice* device = list.GetAt(row);
        if (!engine.SetDevice(device, row))
            return false;
        engine.PostCommand({kEngineStart});
        worker.Signal();
        return true;
    }

    // Row and address must both match, so a late message about another row cannot satisfy a wait.
    static bool Is(const PostedMessage& m, std::uint32_t message, std::uint32_t row,
                   std::uint32_t address)
    {
        return m == PostedMessage{message, row, static_cast<LPARAM>(address)};
    }

    // The order matters: members are destroyed from the last to the first, so the worker goes
    // before the engine, progress, sink and list it was given.
    CLUMDeviceList list;
    CLUMProgressInfo progress;
    CLumSettings settings;
    CSendEngine engine{&progress, settings};
    test::RecordingSink sink;
    CEngineWorker worker{engine, progress, sink, kSendEngineMessages, &list};
};

// Logs in over UDP and polls the configuration into a fresh device.
class Poller
{
public:
    explicit Poller(std::uint32_t address) : address_(address) { device.SetIPAddress(address); }

    // Must come before Poll: the session byte from this reply goes into each later request, and
    // until then it is 0. The login entry turns the texts into raw fields, of which the request
    // takes the first 40 password bytes.
    bool Login(const char* user, const char* password)
    {
        CLoginEntry login;
        login.SetUser(user, false);
        login.SetPassword(password, false);
        ReplyHeader h;
        if (!Ask(MakeLoginRequest(login.GetUserRaw(), login.GetPasswordRaw().first(40)), &h))
            return false;
        session_ = h.sessionByte;
        return true;
    }

    // The device is changed only once the reply has been accepted and parsed, so a failed poll
    // leaves its earlier values in place.
    template <typename Record> bool Poll(const UdpRequest& request, Record& record)
    {
        ReplyHeader h;
        if (!Ask(request, &h) || !record.ParseFrom(h.partB, address_))
            return false;
        record.ApplyTo(&device, nullptr, nullptr);
        return true;
    }

    CLUMDevice device;

private:
    // True only for a good reply to the same command with status 0. The status is read last, after
    // CheckReply has filled the header.
    bool Ask(const UdpRequest& request, ReplyHeader* header)
    {
        // The header points into the datagram, which must outlive its use.
        return client_.Exchange(address_, session_, request, &last_) &&
               CheckReply(last_.datagram, request.command, header) == kReplyGood &&
               header->status == 0;
    }

    std::uint32_t address_;
    std::uint8_t session_ = 0;
    test::UdpTestClient client_;
    // Each Ask overwrites this reply, so a header and its partB are good only until the next
    // request.
    test::Received last_;
};

TEST_F(SendExchange, EveryGroupReachesTheDeviceAndShowsInItsNextPoll)
{
    SendSim sim(4);
    const std::uint32_t address = sim.Start();
    ASSERT_NE(address, 0u);
    CLUMDevice* device = AddDevice(address, 4);
    device->SetGateway(0x7F000001, true);
    device->SetDescription("Main hall", true);
    device->SetPTIPAddress(1, 0x7F000077, true);
    device->SetEthernetState(1, true);
    // Each channel gets its own values, so a mix-up between channels would show: profiles run from
    // 26 down to 11 and gains from -20 up to -5.
    for (std::size_t ch = 0; ch < 16; ++ch) {
        CLUMChannel* c = device->GetChannel(ch);
        c->SetDescription("Line " + std::to_string(ch), true);
        c->SetCodingProfile(static_cast<std::uint8_t>(26 - ch), true);
        c->SetOutputGain(static_cast<std::int8_t>(static_cast<int>(ch) - 20), true);
    }
    device->GetAuthEntry(0)->SetUser("admin", true);
    device->GetAuthEntry(0)->SetPassword("secret", true);
    device->GetAuthEntry(0)->SetRights(0x801F, true);
    device->GetAuthEntry(3)->SetUser("night", true);
    device->GetAuthEntry(3)->SetPassword("shift", true);
    device->GetAuthEntry(3)->SetRights(0x8003, true);
    device->SetSysLocation("basement", true);

    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(StartRow(0));
    // Waiting for either outcome lets a failed send end the wait at once, and the next check then
    // prints the engine's failure text.
    ASSERT_TRUE(sink.WaitFor([&](const PostedMessage& m) {
        return Is(m, UWM_SEND_COMPLETE, 0, address) || Is(m, UWM_SEND_FAILED, 0, address);
    }));
    ASSERT_EQ(sink.Count(UWM_SEND_FAILED), 0u) << progress.GetData().text;
    EXPECT_GE(sink.Count(UWM_SEND_ACTIVATING), 1u);
    EXPECT_GE(sink.Count(UWM_ENGINE_PROGRESS), 1u);
    EXPECT_EQ(sink.Messages(UWM_ENGINE_PROGRESS).back(),
              (PostedMessage{UWM_ENGINE_PROGRESS, 0, static_cast<LPARAM>(address)}));
    EXPECT_EQ(progress.GetData().text, "Complete");
    EXPECT_EQ(progress.GetData().value3, 0u);
    // The engine is idle again before the dialog hears of the outcome.
    EXPECT_EQ(engine.GetState(), kSendIdle);
    {
        // The worker is still running here, so the row is read under the lock. The braces release
        // it before Stop, which joins a worker that may want the same lock.
        CAutoLock hold(list.GetLock());
        EXPECT_EQ(device->GetDownloadText(), "Complete");
        EXPECT_EQ(device->GetDownloadState(), 0u);
    }
    worker.Stop();

    // A fresh device is used so that the values checked below can come only from the device's
    // replies, not from the edited working copy.
    Poller poll(address);
    poll.device.SetPortCount(2);
    poll.device.SetChannelCount(16);
    ASSERT_TRUE(poll.Login("admin", "secret"));
    CLUMDeviceConfigInfo config;
    CLUMChannelConfigInfo channels;
    CLUMAuthTableInfo auth;
    CLUMSNMPConfigInfo snmp;
    ASSERT_TRUE(poll.Poll(MakeDeviceConfigRequest(kDevCfgAll), config));
    ASSERT_TRUE(poll.Poll(MakeChannelConfigRequest(ChannelMaskOf(16), kChCfgAll), channels));
    ASSERT_TRUE(poll.Poll(MakeAuthTableRequest(), auth));
    ASSERT_TRUE(poll.Poll(MakeSnmpConfigRequest(), snmp));
    const CLUMDevice& seen = poll.device;
    EXPECT_EQ(seen.GetGateway(), 0x7F000001u);
    EXPECT_EQ(seen.GetDescription(), "Main hall");
    EXPECT_EQ(seen.GetPTIPAddress(1), 0x7F000077u);
    EXPECT_EQ(seen.GetEthernetState(), 1);
    for (std::size_t ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(seen.GetChannel(ch)->GetDescription(), "Line " + std::to_string(ch));
        EXPECT_EQ(seen.GetChannel(ch)->GetCodingProfile(), 26 - ch);
        EXPECT_EQ(seen.GetChannel(ch)->GetOutputGain(), static_cast<int>(ch) - 20);
    }
    EXPECT_EQ(seen.GetAuthEntry(3)->GetUser(), "night");
    EXPECT_EQ(seen.GetAuthEntry(3)->GetRights(), 0x8003);
    EXPECT_EQ(seen.GetSysLocation(), "basement");
    // The new account works.
    Poller night(address);
    EXPECT_TRUE(night.Login("night", "shift"));
}

TEST_F(SendExchange, RowAfterRowAndAFailureInBetween)
{
    SendSim simA(0);
    SendSim simC(2);
    const std::uint32_t first = simA.Start();
    const test::LoopbackLease nobody = test::AllocateLoopbackAddress(); // nothing listens there
    const std::uint32_t absent = nobody.Address();
    const std::uint32_t third = simC.Start();
    ASSERT_NE(first, 0u);
    ASSERT_NE(absent, 0u);
    ASSERT_NE(third, 0u);
    AddDevice(first, 0)->SetDescription("A", true);
    AddDevice(absent, 0)->SetDescription("B", true);
    AddDevice(third, 2)->GetChannel(7)->SetInputGain(9, true);

    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(StartRow(0));
    ASSERT_TRUE(sink.WaitFor(UWM_SEND_COMPLETE, 0, first));
    // The dialog moves on as soon as it hears: the engine must take the next device at once.
    ASSERT_TRUE(StartRow(1));
    ASSERT_TRUE(sink.WaitFor(UWM_SEND_FAILED, 1, absent));
    EXPECT_EQ(progress.GetData().text, "Failed: could not connect to device");
    EXPECT_EQ(progress.GetData().value3, kIdsCouldNotConnect);
    // Succeeds only if the failure, like a completed send, has already put the engine back to
    // idle.
    ASSERT_TRUE(StartRow(2));
    ASSERT_TRUE(sink.WaitFor(UWM_SEND_COMPLETE, 2, third));
    worker.Stop();

    EXPECT_EQ(simA.device.GetState().description, "A");
    EXPECT_EQ(simC.device.GetState().channels[7].inputGain, 9);
    {
        CAutoLock hold(list.GetLock());
        EXPECT_EQ(list.GetAt(1)->GetDownloadText(), "Failed: could not connect to device");
        EXPECT_EQ(list.GetAt(1)->GetDownloadResult(), kIdsCouldNotConnect);
    }
}

TEST_F(SendExchange, StopEndsTheConversationAndJoins)
{
    SendSim sim(0);
    const std::uint32_t address = sim.Start();
    ASSERT_NE(address, 0u);
    // Set before the start, so the Device message is never answered and the engine is still
    // waiting when Stop comes.
    sim.tcp.AddFault(sim::SimSendFault::Silent, kSendDevice);
    AddDevice(address, 0)->SetNetmask(0xFF000000, true);
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(StartRow(0));
    // The second frame is the Device message after the login, which proves that the conversation
    // is under way before it is cut off.
    ASSERT_TRUE(sim.tcp.WaitForFrames(2, test::kEventWaitMs));
    worker.Stop();
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_TRUE(sim.tcp.WaitForClosed(1, test::kEventWaitMs));
    EXPECT_EQ(sim.tcp.Commits(), 0u);
    // Counted after the join, when the worker can post no more: a stopped send reports neither
    // success nor failure.
    EXPECT_EQ(sink.Count(UWM_SEND_COMPLETE) + sink.Count(UWM_SEND_FAILED), 0u);
}

} // namespace
} // namespace lumo
