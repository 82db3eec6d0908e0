// The program's requests and reply handling against fake devices on leased loopback addresses.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "comm/devicechangemask.h"
#include "comm/lumauthtableinfo.h"
#include "comm/lumchannelconfiginfo.h"
#include "comm/lumchannelstatusinfo.h"
#include "comm/lumdeviceconfiginfo.h"
#include "comm/lumdevicestatusinfo.h"
#include "comm/lumdiscoveryinfo.h"
#include "comm/lumsnmpconfiginfo.h"
#include "comm/sessionstatus.h"
#include "comm/udpreply.h"
#include "model/loginentry.h"
#include "model/lumdevice.h"
#include "sim/simdevice.h"
#include "support/loopbacklease.h"
#include "support/waitlimits.h"
#include "udptestclient.h"

namespace lumo {
namespace {

using sim::SimDevice;
using sim::SimFault;

// Sends real UDP requests to a simulated device on a leased loopback address and follows the
// replies through the frame check and the record parsers into a CLUMDevice. Requests go through
// Ask, which adds the current session byte and checks the reply; Login stores the session byte
// that later requests carry, and Poll goes on to parse part B and apply it. The simulator, the
// socket, the last reply and the device are shared within one test. Login has to come before the
// polls and actions, because the simulator answers them with "session invalid" otherwise. The last
// test builds two simulators of its own, without the fixture.
class UdpEndToEnd : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test goes on without a
        // socket or an address.
        ASSERT_TRUE(client.Ok());
        lease = test::StartOnLoopback(sim);
        ASSERT_TRUE(lease);
        deviceAddress = lease.Address();
        // Records are applied by sender address. Without the leased address here ApplyTo would
        // change nothing and return 0, as NetworkFaults shows for a foreign sender.
        device.SetIPAddress(deviceAddress);
    }

    // Sends a request and checks the reply's frame against it.
    ReplyOutcome Ask(const UdpRequest& request, ReplyHeader* header,
                     std::uint32_t* sender = nullptr)
    {
        // The reply goes into the member `last`, so its bytes are still there while the caller
        // reads the header. The next Ask overwrites them.
        if (!client.Exchange(deviceAddress, sessionByte, request, &last)) {
            // ASSERT macros cannot be used in a function that returns a value, so the failure is
            // recorded here and an outcome is still returned. The recorded failure counts even if
            // the caller expects kReplyOtherCommand. The header is left untouched on this path.
            ADD_FAILURE() << "no reply to command " << request.command;
            return kReplyOtherCommand;
        }
        // Written before the frame check, so the caller learns the sender of a bad frame too.
        if (sender)
            *sender = last.sender;
        return CheckReply(last.datagram, request.command, header);
    }

    // Logs in and keeps the session byte for the requests that follow. A refused login returns
    // false and leaves the earlier session byte in place, without recording a test failure, so
    // tests can also use it with a wrong password.
    bool Login(const char* user, const char* password, std::uint16_t* rights = nullptr,
               std::uint8_t* status = nullptr)
    {
        CLoginEntry login;
        login.SetUser(user, true);
        login.SetPassword(password, true);
        ReplyHeader h;
        // The login request has room for 40 bytes per field, so only the first 40 of the raw
        // password are handed over.
        const ReplyOutcome outcome =
            Ask(MakeLoginRequest(login.GetUserRaw(), login.GetPasswordRaw().first(40)), &h);
        // Passed on before the outcome is looked at, because a refused login is the case in which
        // the caller wants the code.
        if (status)
            *status = h.status;
        if (outcome != kReplyGood)
            return false;
        sessionByte = h.sessionByte;
        // Returns false as well when part B is not exactly the two bytes of the rights.
        return ParseLoginReply(h.partB, rights);
    }

    // Polls, parses into `record` and applies it to the device; returns the groups.
    template <typename Record>
    std::uint16_t Poll(const UdpRequest& request, Record& record, std::uint16_t* channels = nullptr)
    {
        ReplyHeader h;
        std::uint32_t sender = 0;
        // EXPECT rather than ASSERT, because the function returns a value. After a failure it
        // carries on and still applies the record, so one broken poll can show up as several
        // failures.
        EXPECT_EQ(Ask(request, &h, &sender), kReplyGood) << request.command;
        EXPECT_TRUE(record.ParseFrom(h.partB, sender)) << request.command;
        std::uint16_t groups = 0, ch = 0;
        record.ApplyTo(&device, &groups, &ch);
        if (channels)
            *channels = ch;
        return groups;
    }

    test::LoopbackLease lease;
    std::uint32_t deviceAddress = 0;
    SimDevice sim{sim::MakeSampleState(4)};
    test::UdpTestClient client;
    test::Received last;
    CLUMDevice device;
    // Zero until the first successful login, and Ask puts it into every request.
    std::uint8_t sessionByte = 0;
};

TEST_F(UdpEndToEnd, IdentifyFillsTheDiscoveryRecord)
{
    ReplyHeader h;
    std::uint32_t sender = 0;
    // Identify is answered without a login: the session byte is still 0 here.
    ASSERT_EQ(Ask(MakeIdentifyRequest(false), &h, &sender), kReplyGood);
    EXPECT_EQ(sender, deviceAddress);
    CLUMDiscoveryInfo identify;
    ASSERT_TRUE(identify.ParseFrom(h.partB, sender, h.lenA > 0));
    std::uint16_t groups = 0;
    // The channel output may be null when the caller does not need it.
    EXPECT_EQ(identify.ApplyTo(&device, &groups, nullptr), 1u);
    EXPECT_EQ(groups, kChangeAll);
    EXPECT_EQ(device.GetType(), 4);
    EXPECT_EQ(device.GetChannelCount(), 16);
    EXPECT_EQ(device.GetPortCount(), 2);
    EXPECT_EQ(device.GetDescription(), "Sim 4");

    const auto received = sim.Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].wellFormed);
    // The unicast form of identify carries one byte of value 1 in part A. The broadcast form has
    // an empty part A.
    EXPECT_EQ(received[0].request.partA, std::vector<std::uint8_t>{1});
    EXPECT_TRUE(received[0].request.partB.empty());
}

TEST_F(UdpEndToEnd, LoginThenEveryPollLandsInTheDevice)
{
    std::uint16_t rights = 0;
    ASSERT_TRUE(Login("admin", "secret", &rights));
    EXPECT_EQ(rights, 0x801F);
    EXPECT_NE(sessionByte, 0);
    EXPECT_TRUE(sim.HasSession(sessionByte));
    // No identify runs in this test, and that is where the device in the test above got its port
    // count. It is set by hand before values of port 1 are read.
    device.SetPortCount(2);

    // A copy of the simulator's state is the reference for the checks below, so they need no
    // sample values of their own.
    const sim::SimDeviceState s = sim.GetState();
    CLUMDeviceConfigInfo config;
    // The groups are compared for equality, so a record that reports one group too many fails just
    // like one that misses a group.
    EXPECT_EQ(Poll(MakeDeviceConfigRequest(kDevCfgAll), config),
              kChangeNetwork | kChangeDescription | kChangePassThrough | kChangeGpio);
    EXPECT_EQ(device.GetNetmask(), s.netmask);
    EXPECT_EQ(device.GetPTBaudRate(1), s.ports[1].baudRate);

    CLUMChannelConfigInfo channelConfig;
    std::uint16_t channels = 0;
    EXPECT_EQ(
        Poll(MakeChannelConfigRequest(ChannelMaskOf(16), kChCfgAll), channelConfig, &channels),
        kChangeChannelConfig);
    // One bit per channel: 16 channels asked for, bits 0 to 15 set.
    EXPECT_EQ(channels, 0xFFFF);
    for (int ch = 0; ch < 16; ++ch) {
        EXPECT_EQ(device.GetChannel(ch)->GetDescription(), s.channels[ch].description);
        EXPECT_EQ(device.GetChannel(ch)->GetVADThreshold(), s.channels[ch].vadThreshold);
        EXPECT_EQ(device.GetChannel(ch)->GetInputGain(), s.channels[ch].inputGain);
    }

    CLUMDeviceStatusInfo status;
    EXPECT_EQ(Poll(MakeDeviceStatusRequest(kDevStAll), status),
              kChangeDescription | kChangeGpio | kChangePassThrough);
    EXPECT_EQ(device.GetPTStatus(1, 8), s.ports[1].status[8]);

    CLUMChannelStatusInfo channelStatus;
    // 0x00F0 has bits 4 to 7 set, so four channels are asked for. The mask that comes back must
    // name exactly these, and channel 7, the highest of them, is then read from the device.
    EXPECT_EQ(Poll(MakeChannelStatusRequest(0x00F0, kChStAll), channelStatus, &channels),
              kChangeChannelConnection | kChangeChannelPlayout | kChangeChannelPackets |
                  kChangeChannelErrors);
    EXPECT_EQ(channels, 0x00F0);
    EXPECT_EQ(device.GetChannel(7)->GetLostPackets(), s.channels[7].errors[2]);

    CLUMAuthTableInfo auth;
    EXPECT_EQ(Poll(MakeAuthTableRequest(), auth), kChangeAuthTable);
    EXPECT_EQ(device.GetAuthEntry(1)->GetUser(), "reader");

    CLUMSNMPConfigInfo snmp;
    EXPECT_EQ(Poll(MakeSnmpConfigRequest(), snmp), kChangeSnmp);
    EXPECT_EQ(device.GetContactInfo(), s.contactInfo);

    // Every request the device saw was well formed and carried the session byte.
    for (const auto& r : sim.Received()) {
        EXPECT_TRUE(r.wellFormed);
        // The login itself went out while the session byte was still 0, so it is left out of the
        // comparison.
        if (r.request.command != kCmdLogin) {
            EXPECT_EQ(r.request.sessionByte, sessionByte);
        }
    }
}

TEST_F(UdpEndToEnd, ActionsAreAcknowledgedWithTheirSizes)
{
    ASSERT_TRUE(Login("admin", "secret"));
    UdpRequest clearPort0, clearPort1;
    ASSERT_TRUE(MakeClearPTCountersRequest(0, &clearPort0));
    ASSERT_TRUE(MakeClearPTCountersRequest(1, &clearPort1));
    // The logout has to be last, since it ends the session the other actions need. The reboot can
    // stand in the middle: the simulator logs it and keeps the session, so the actions after it
    // are still acknowledged.
    const UdpRequest actions[] = {MakeClearStatisticsRequest(0x00FF, 15),
                                  MakeRebootRequest(),
                                  MakeTearDownChannelsRequest(0x0003),
                                  clearPort0,
                                  clearPort1,
                                  MakeLogoutRequest()};
    for (const UdpRequest& request : actions) {
        ReplyHeader h;
        ASSERT_EQ(Ask(request, &h), kReplyGood) << request.command;
        // No command has a fixed size of 99, so a call that returns true without writing the size
        // is noticed.
        std::size_t size = 99;
        ASSERT_TRUE(FixedReplySize(request.command, &size));
        EXPECT_EQ(h.partB.size(), size) << request.command;
    }
    const sim::SimActionLog log = sim.Actions();
    ASSERT_EQ(log.clearedStatistics.size(), 1u);
    EXPECT_EQ(log.clearedStatistics[0].first, 0x00FFu);
    EXPECT_EQ(log.clearedStatistics[0].second, 15);
    EXPECT_EQ(log.reboots, 1u);
    EXPECT_EQ(log.tornDown, std::vector<std::uint32_t>{3});
    ASSERT_EQ(log.clearedPTCounters.size(), 2u);
    // Port 0 is sent as an empty part B, while port 1 is sent as a word with bit 1 set, 0x0002.
    // The log shows the bytes as they arrived.
    EXPECT_TRUE(log.clearedPTCounters[0].empty());
    EXPECT_EQ(log.clearedPTCounters[1], (std::vector<std::uint8_t>{0x00, 0x02}));
    EXPECT_EQ(log.logouts, 1u);
    EXPECT_FALSE(sim.HasSession(sessionByte));

    // After the logout the session byte is no longer valid.
    ReplyHeader h;
    // The fixture still holds the old session byte, so this request goes out with a byte that was
    // valid until the logout.
    ASSERT_EQ(Ask(MakeDeviceStatusRequest(kDevStAll), &h), kReplyStatus);
    EXPECT_EQ(h.status, kStatusSessionInvalid);
}

TEST_F(UdpEndToEnd, DeviceStatusCodes)
{
    std::uint8_t status = 0;
    EXPECT_FALSE(Login("admin", "wrong", nullptr, &status));
    EXPECT_EQ(status, kStatusAuthFailed);
    EXPECT_EQ(SessionStatusText(status), "authentication failed");

    ReplyHeader h;
    // The refused login above left the session byte at 0, so this request goes out without a
    // session.
    ASSERT_EQ(Ask(MakeDeviceConfigRequest(kDevCfgAll), &h), kReplyStatus);
    EXPECT_EQ(h.status, kStatusSessionInvalid) << "no login yet";
    EXPECT_EQ(h.lenB, 0);

    ASSERT_TRUE(Login("reader", "look"));
    ASSERT_EQ(Ask(MakeAuthTableRequest(), &h), kReplyStatus);
    EXPECT_EQ(h.status, kStatusNoAccess) << "the table needs the Admin right";
    // The refusal concerns only the table: the same session is still good for other requests.
    ASSERT_EQ(Ask(MakeDeviceConfigRequest(kDevCfgAll), &h), kReplyGood);
}

TEST_F(UdpEndToEnd, NetworkFaults)
{
    ASSERT_TRUE(Login("admin", "secret"));
    ReplyHeader h;

    // The fault is used up by one matching request, so the identical request further down gets a
    // normal answer.
    sim.AddFault(SimFault::Status, kCmdDeviceStatus, 1, kStatusBusy);
    ASSERT_EQ(Ask(MakeDeviceStatusRequest(kDevStAll), &h), kReplyStatus);
    EXPECT_EQ(h.status, kStatusBusy);
    // Busy has no text of its own and falls back to the text for unknown codes.
    EXPECT_EQ(SessionStatusTextId(h.status), kIdsUnknown);
    EXPECT_EQ(Ask(MakeDeviceStatusRequest(kDevStAll), &h), kReplyGood) << "one time only";

    sim.AddFault(SimFault::WrongEcho, sim::kAnyCommand, 1);
    EXPECT_EQ(Ask(MakeDeviceStatusRequest(kDevStAll), &h), kReplyOtherCommand);

    sim.AddFault(SimFault::Truncate, kCmdChannelStatus, 1, 3);
    // The cut reply no longer matches the lengths it states, so the frame check refuses it before
    // any part is used.
    EXPECT_EQ(Ask(MakeChannelStatusRequest(0xFFFF, kChStAll), &h), kReplyBadFrame);

    // A reply from elsewhere carries that address: its record is not this device's.
    sim.AddFault(SimFault::OtherAddress, kCmdDeviceConfig, 1);
    std::uint32_t sender = 0;
    ASSERT_EQ(Ask(MakeDeviceConfigRequest(kDevCfgAll), &h, &sender), kReplyGood);
    EXPECT_EQ(sender, sim.OtherAddress());
    CLUMDeviceConfigInfo config;
    ASSERT_TRUE(config.ParseFrom(h.partB, sender));
    // The frame check and the parser both accept this reply, so the address comparison in ApplyTo
    // is what keeps it out. The netmask is still 0 because no record has been applied earlier in
    // this test.
    EXPECT_EQ(config.ApplyTo(&device, nullptr, nullptr), 0u);
    EXPECT_EQ(device.GetNetmask(), 0u);

    const std::size_t before = sim.Received().size();
    sim.AddFault(SimFault::DropReply, kCmdSnmpConfig, 1);
    // Send without Receive, because this request gets no reply and waiting for one would run into
    // the time limit.
    ASSERT_TRUE(client.Send(deviceAddress, sessionByte, MakeSnmpConfigRequest()));
    // The first request must have arrived, and used up the single dropped reply, before the second
    // is sent. Otherwise it would not be certain which of the two goes unanswered.
    ASSERT_TRUE(sim.WaitForRequests(before + 1, test::kEventWaitMs));
    ASSERT_TRUE(client.Send(deviceAddress, sessionByte, MakeSnmpConfigRequest()));
    ASSERT_TRUE(client.Receive(&last));
    EXPECT_EQ(CheckReply(last.datagram, kCmdSnmpConfig, &h), kReplyGood);
    EXPECT_EQ(sim.Received().size(), before + 2) << "the first request went unanswered";
}

TEST_F(UdpEndToEnd, OddRequestsGetAStatus)
{
    // A request whose part B does not fit its command is answered with "bad message length".
    UdpRequest odd = MakeDeviceConfigRequest(kDevCfgAll);
    // A device config request has a two-byte part B. Shortened to one byte it is still framed with
    // a matching length, so the frame is valid and only the size is wrong for the command.
    odd.partB.size = 1;
    ReplyHeader h;
    ASSERT_EQ(Ask(odd, &h), kReplyStatus);
    EXPECT_EQ(h.status, kStatusBadLength);

    UdpRequest unknown = MakeRebootRequest();
    // Thirteen is one past the highest command used here, 12. A reboot has two empty parts, so
    // nothing but the command number is odd about this request.
    unknown.command = 13;
    ASSERT_EQ(Ask(unknown, &h), kReplyStatus);
    EXPECT_EQ(h.status, kStatusUnknownType);
}

// Both simulators are reached on the same device port, so only the loopback address tells them
// apart. The two sample states report different types, which shows that each reply holds the data
// of the device that was asked.
TEST(UdpEndToEndTwoDevices, EachAnswersFromItsOwnAddress)
{
    SimDevice first(sim::MakeSampleState(0)), second(sim::MakeSampleState(2));
    const test::LoopbackLease firstLease = test::StartOnLoopback(first);
    const test::LoopbackLease secondLease = test::StartOnLoopback(second);
    ASSERT_TRUE(firstLease);
    ASSERT_TRUE(secondLease);
    test::UdpTestClient client;
    for (auto [address, type] :
         {std::pair{firstLease.Address(), 0}, std::pair{secondLease.Address(), 2}}) {
        test::Received reply;
        ASSERT_TRUE(client.Exchange(address, 0, MakeIdentifyRequest(false), &reply));
        EXPECT_EQ(reply.sender, address);
        ReplyHeader h;
        ASSERT_EQ(CheckReply(reply.datagram, kCmdIdentify, &h), kReplyGood);
        CLUMDiscoveryInfo identify;
        ASSERT_TRUE(identify.ParseFrom(h.partB, reply.sender, false));
        EXPECT_EQ(identify.GetData().deviceType, type);
    }
}

} // namespace
} // namespace lumo
