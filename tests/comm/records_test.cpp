/*
 * Runs simulated replies through the record classes and checks what lands in a CLUMDevice and what
 * is reported back. A sim builder encodes the sample state as bytes, ParseFrom stores them in a
 * record along with the sender's address, and ApplyTo copies the record into the device. The
 * return value is 1 for a reported change and 0 otherwise, while two out words name the changed
 * groups and channels. The order of calls matters: the port count has to be set before port data
 * is applied, and a pending user edit has to be in place before the record that would overwrite
 * it.
 */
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
#include "comm/lumprogressinfo.h"
#include "comm/lumsnmpconfiginfo.h"
#include "model/lumdevice.h"
#include "sim/simreplies.h"

namespace lumo {
namespace {

// Used both as the device's address and as the sender passed to ParseFrom. A record lands only
// when the two match, so kAddress + 1 plays another device.
constexpr std::uint32_t kAddress = 0x7F000002;
// Sentinel that no expected group or channel mask equals, so "not written" can be told from
// "written as 0".
constexpr std::uint16_t kUntouched = 0xBEEF;

// gtest builds a new fixture for each test, so edits to s or to the device never reach the next
// one.
class Records : public ::testing::Test
{
protected:
    Records() { device.SetIPAddress(kAddress); }

    // Applies through ApplyTo, as the main window does.
    std::uint32_t Apply(CLUMInfo& record)
    {
        // Preloading the sentinel means that a 0 read afterwards was really stored by ApplyTo and
        // is not left over from an earlier call.
        groups = kUntouched;
        channels = kUntouched;
        return record.ApplyTo(&device, &groups, &channels);
    }

    sim::SimDeviceState s = sim::MakeSampleState(4);
    CLUMDevice device;
    std::uint16_t groups = 0;
    std::uint16_t channels = 0;
};

// Both replies parse without trouble; only the sender differs. On a mismatch ApplyTo returns
// before it touches the out words, so they keep the sentinel instead of being cleared.
TEST_F(Records, AnotherDevicesRecordAppliesNothing)
{
    CLUMDeviceConfigInfo config;
    ASSERT_TRUE(config.ParseFrom(sim::DeviceConfigPartB(s, 0x3F), kAddress + 1));
    CLUMChannelStatusInfo status;
    ASSERT_TRUE(status.ParseFrom(sim::ChannelStatusPartB(s, 0xFF, 0x0F), kAddress + 1));
    CLUMInfo* records[] = {&config, &status};
    for (CLUMInfo* record : records) {
        EXPECT_EQ(Apply(*record), 0u);
        EXPECT_EQ(groups, kUntouched);
        EXPECT_EQ(channels, kUntouched);
    }
    EXPECT_EQ(device.GetNetmask(), 0u);
    EXPECT_EQ(device.GetChannel(0)->GetConnectionAttempts(), 0);
    // A null device ends the same way as a foreign one: 0 and nothing applied.
    EXPECT_EQ(config.ApplyTo(nullptr, &groups, &channels), 0u);
}

// Calls Apply on the record directly, which has no address check in front of it. Here the out
// words are set to 0 even though there is no device, unlike the mismatch case of ApplyTo.
TEST_F(Records, ApplyWithoutDeviceClearsTheOutWords)
{
    CLUMDeviceStatusInfo status;
    groups = channels = kUntouched;
    EXPECT_EQ(status.Apply(nullptr, &groups, &channels), 0u);
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(channels, 0);
    // The out pointers are optional too, even together with a null device.
    EXPECT_EQ(status.Apply(nullptr, nullptr, nullptr), 0u);
}

TEST_F(Records, IdentifyAppliesIdentityAndReportsGroups)
{
    // Version 2 is needed because its reply carries both the firmware text and the port count
    // checked below.
    s.identifyVersion = 2;
    CLUMDiscoveryInfo identify;
    ASSERT_TRUE(identify.ParseFrom(sim::IdentifyPartB(s), kAddress, false));
    EXPECT_EQ(identify.GetResponderAddress(), kAddress);
    EXPECT_EQ(Apply(identify), 1u);
    EXPECT_EQ(groups, kChangeAll) << "the capabilities changed";
    EXPECT_EQ(channels, 0);
    EXPECT_EQ(device.GetType(), 4);
    EXPECT_EQ(device.GetChannelCount(), 16);
    EXPECT_EQ(device.GetPortCount(), 2);
    EXPECT_EQ(device.GetDescription(), "Sim 4");
    EXPECT_EQ(device.GetFirmwareVersion(), s.firmwareVersion);

    EXPECT_EQ(Apply(identify), 0u) << "the same reply again changes nothing";
    EXPECT_EQ(groups, 0);

    // The sample has 4 free sessions, so this is the only value that differs from the last apply.
    // It reports two groups, not kChangeAll.
    s.availableSessions = 1;
    ASSERT_TRUE(identify.ParseFrom(sim::IdentifyPartB(s), kAddress, false));
    EXPECT_EQ(Apply(identify), 1u);
    EXPECT_EQ(groups, kChangeNetwork | kChangeDescription);

    // Flipping one bit guarantees a difference whatever the sample's capabilities are, and that
    // alone raises the report to kChangeAll.
    s.capabilities ^= 0x10;
    ASSERT_TRUE(identify.ParseFrom(sim::IdentifyPartB(s), kAddress, false));
    EXPECT_EQ(Apply(identify), 1u);
    EXPECT_EQ(groups, kChangeAll) << "only the capabilities changed";
}

// A version 0 reply ends before the firmware text and the port count, so the record holds an empty
// text and 0 ports. Applying those defaults would wipe what the device already knows.
TEST_F(Records, IdentifyOfVersionZeroLeavesFirmwareAndPorts)
{
    device.SetFirmwareVersion("kept");
    device.SetPortCount(2);
    s.identifyVersion = 0;
    s.portCount = 0;
    CLUMDiscoveryInfo identify;
    ASSERT_TRUE(identify.ParseFrom(sim::IdentifyPartB(s), kAddress, true));
    // The third argument of ParseFrom was true and comes back as firstPart 1.
    EXPECT_EQ(identify.GetData().firstPart, 1u);
    Apply(identify);
    EXPECT_EQ(device.GetFirmwareVersion(), "kept");
    EXPECT_EQ(device.GetPortCount(), 2);
}

// The copy has equal data but starts with id 0 and its own lock, so holding the lock of one record
// does not block the other.
TEST_F(Records, DiscoveryCopyKeepsValuesButNotTheDeviceId)
{
    CLUMDiscoveryInfo identify;
    ASSERT_TRUE(identify.ParseFrom(sim::IdentifyPartB(s), kAddress, false));
    CLUMDiscoveryInfo copy(identify);
    EXPECT_EQ(copy.GetData(), identify.GetData());
    EXPECT_EQ(copy.GetDeviceId(), 0u);
    EXPECT_NE(&copy.GetLock(), &identify.GetLock());
}

// ParseFrom must be all or nothing. One missing byte makes the length disagree with the sections,
// and then neither the data nor the new sender, kAddress + 5, may be stored.
TEST_F(Records, RejectedReplyLeavesTheRecordAsItWas)
{
    CLUMDeviceConfigInfo config;
    ASSERT_TRUE(config.ParseFrom(sim::DeviceConfigPartB(s, 0x3F), kAddress));
    const DeviceConfigData before = config.GetData();
    auto broken = sim::DeviceConfigPartB(s, 0x3F);
    broken.pop_back();
    EXPECT_FALSE(config.ParseFrom(broken, kAddress + 5));
    EXPECT_EQ(config.GetData(), before);
    EXPECT_EQ(config.GetDeviceId(), kAddress);
}

// Each section bit is sent alone to pin its group. Two pairs share one: 0x01 and 0x10 report the
// network group, 0x02 and 0x20 the pass-through group.
TEST_F(Records, DeviceConfigGroupsPerSection)
{
    device.SetPortCount(2);
    struct Case
    {
        std::uint16_t sections;
        std::uint16_t groups;
    } cases[] = {{0x01, kChangeNetwork}, {0x02, kChangePassThrough}, {0x04, kChangeDescription},
                 {0x08, kChangeGpio},    {0x10, kChangeNetwork},     {0x20, kChangePassThrough}};
    for (const Case& c : cases) {
        // A new device per case is required: section 0x02 already fills port 0, and values left
        // over from an earlier case could make a later section look unchanged.
        CLUMDevice fresh;
        fresh.SetIPAddress(kAddress);
        fresh.SetPortCount(2);
        CLUMDeviceConfigInfo config;
        ASSERT_TRUE(config.ParseFrom(sim::DeviceConfigPartB(s, c.sections), kAddress));
        // The channel word starts as the sentinel, because a device configuration has no channels
        // and must still store 0 there.
        std::uint16_t g = 0, ch = kUntouched;
        EXPECT_EQ(config.ApplyTo(&fresh, &g, &ch), 1u) << c.sections;
        EXPECT_EQ(g, c.groups) << c.sections;
        EXPECT_EQ(ch, 0) << c.sections;
    }
    CLUMDeviceConfigInfo all;
    ASSERT_TRUE(all.ParseFrom(sim::DeviceConfigPartB(s, 0x3F), kAddress));
    Apply(all);
    // The configured address comes from the sender given to ParseFrom, not from the reply's own
    // address field.
    EXPECT_EQ(device.GetConfigIPAddress(), kAddress);
    EXPECT_EQ(device.GetNetmask(), s.netmask);
    EXPECT_EQ(device.GetGateway(), s.gateway);
    EXPECT_EQ(device.GetEthernetState(), 5);
    EXPECT_EQ(device.GetGPIOIPAddress(), s.gpioIPAddress);
    EXPECT_EQ(device.GetPTDestPort(1), s.ports[1].destPort);
    EXPECT_EQ(device.GetPTBaudRate(1), s.ports[1].baudRate);
}

// A port has to pass two gates: the reply's port mask must name it, and the device's port count
// must include it. The two halves of this test close one gate each.
TEST_F(Records, PortsApplyOnlyWhenTheReplyNamesThem)
{
    device.SetPortCount(2);
    // The false leaves the value not pending, so its survival below is due to the port mask and
    // not to a protected user edit.
    device.SetPTIPAddress(1, 0x01010101, false);
    s.portCount = 1; // the reply's port mask names port 0 only
    CLUMDeviceConfigInfo config;
    ASSERT_TRUE(config.ParseFrom(sim::DeviceConfigPartB(s, 0x20), kAddress));
    Apply(config);
    EXPECT_EQ(device.GetPTIPAddress(0), s.ports[0].ipAddress);
    EXPECT_EQ(device.GetPTIPAddress(1), 0x01010101u) << "port 1 was not in the reply";

    // A device with one port takes nothing for port 1 even when the reply has it.
    CLUMDevice onePort;
    onePort.SetIPAddress(kAddress);
    onePort.SetPortCount(1);
    s.portCount = 2;
    ASSERT_TRUE(config.ParseFrom(sim::DeviceConfigPartB(s, 0x20), kAddress));
    // Both out words may be null with a real device as well; the values are still applied.
    config.ApplyTo(&onePort, nullptr, nullptr);
    EXPECT_EQ(onePort.GetPTIPAddress(1), 0u);
    EXPECT_EQ(onePort.GetPTIPAddress(0), s.ports[0].ipAddress);
}

// The true passed to a setter marks the value as a user edit not yet confirmed. A reply must not
// overwrite such a value, and a skipped value does not count as a change.
TEST_F(Records, PendingFieldIsKeptAndReportsNoChange)
{
    device.SetDescription("user's text", true);
    device.GetChannel(3)->SetInputGain(9, true);
    device.GetChannel(3)->SetOutputGain(4, true);
    CLUMDeviceConfigInfo config;
    ASSERT_TRUE(config.ParseFrom(sim::DeviceConfigPartB(s, 0x04), kAddress));
    EXPECT_EQ(Apply(config), 0u);
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(device.GetDescription(), "user's text");

    CLUMChannelConfigInfo channelConfig;
    // Mask 0x8 is bit 3, so only channel 3 is in the reply, and section 0x04 carries its two
    // gains. Both are pending at this point, hence no change at all.
    ASSERT_TRUE(channelConfig.ParseFrom(sim::ChannelConfigPartB(s, 0x8, 0x04), kAddress));
    EXPECT_EQ(Apply(channelConfig), 0u);
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(channels, 0);
    EXPECT_EQ(device.GetChannel(3)->GetInputGain(), 9);
    EXPECT_EQ(device.GetChannel(3)->GetOutputGain(), 4);

    // Only the pending field is kept; the other one of the section is refreshed.
    device.GetChannel(3)->SetOutputGainChanged(false);
    // The record is applied again without parsing: ApplyTo does not use up the data, so a value
    // skipped while pending can still be taken later.
    EXPECT_EQ(Apply(channelConfig), 1u);
    EXPECT_EQ(channels, 0x8);
    EXPECT_EQ(device.GetChannel(3)->GetInputGain(), 9);
    EXPECT_EQ(device.GetChannel(3)->GetOutputGain(), s.channels[3].outputGain);
}

TEST_F(Records, ChannelConfigNamesTheChangedChannels)
{
    // These three lines give channel 5 the device's present values. They must run before the reply
    // is built, since the builder encodes the state as it is then.
    s.channels[5].description = device.GetChannel(5)->GetDescription();
    s.channels[5].pollingBaud = device.GetChannel(5)->GetKeypanelPollingBaud();
    s.channels[5].pollingID = device.GetChannel(5)->GetKeypanelPollingID();
    CLUMChannelConfigInfo config;
    // 0x8021 names channels 15, 5 and 0. Sections 0x18 are the description (0x08) and the polling
    // values (0x10), so the three values copied above cover all that channel 5 carries.
    ASSERT_TRUE(config.ParseFrom(sim::ChannelConfigPartB(s, 0x8021, 0x18), kAddress));
    EXPECT_EQ(Apply(config), 1u);
    EXPECT_EQ(groups, kChangeChannelConfig);
    EXPECT_EQ(channels, 0x8001) << "channel 5 carried what it already had";
    EXPECT_EQ(device.GetChannel(15)->GetDescription(), "Channel 16");
    EXPECT_EQ(device.GetChannel(0)->GetKeypanelPollingID(), s.channels[0].pollingID);
}

// Out-of-range profiles are not a reason to reject the reply. They are applied, and the text
// lookups answer with an empty string.
TEST_F(Records, CodingProfilePastTheTableIsUnknown)
{
    s.channels[0].codingProfile = 28;
    s.channels[1].codingProfile = 255;
    CLUMChannelConfigInfo config;
    ASSERT_TRUE(config.ParseFrom(sim::ChannelConfigPartB(s, 0x3, 0x02), kAddress));
    Apply(config);
    for (int ch = 0; ch < 2; ++ch) {
        const CLUMChannel* c = device.GetChannel(ch);
        EXPECT_EQ(c->GetCodecText(), "") << ch;
        EXPECT_EQ(c->GetPacketTimeText(), "") << ch;
    }
}

TEST_F(Records, ChannelStatusGroupsPerSectionAndRepeatsAreNoChange)
{
    const std::pair<std::uint16_t, std::uint16_t> cases[] = {{0x01, kChangeChannelConnection},
                                                             {0x02, kChangeChannelPlayout},
                                                             {0x04, kChangeChannelPackets},
                                                             {0x08, kChangeChannelErrors}};
    // One device serves all four cases, so each section has to report its own group regardless of
    // what earlier sections stored. Mask 0x0102 is channels 1 and 8.
    for (auto [sections, group] : cases) {
        CLUMChannelStatusInfo status;
        ASSERT_TRUE(status.ParseFrom(sim::ChannelStatusPartB(s, 0x0102, sections), kAddress));
        EXPECT_EQ(Apply(status), 1u) << sections;
        EXPECT_EQ(groups, group) << sections;
        EXPECT_EQ(channels, 0x0102) << sections;
        EXPECT_EQ(Apply(status), 0u) << "a repeat changes nothing";
        EXPECT_EQ(groups, 0);
        EXPECT_EQ(channels, 0);
    }
    // By now channel 8 has collected all four sections, so one value or more from each can be
    // checked here.
    const CLUMChannel* c = device.GetChannel(8);
    EXPECT_EQ(c->GetConnectionDuration(), s.channels[8].duration);
    EXPECT_EQ(c->GetStatusWord2(), s.channels[8].statusWord2);
    EXPECT_EQ(c->GetAverageFrameJitter(), s.channels[8].jitter);
    EXPECT_EQ(c->GetNetworkStatus(), s.channels[8].packets[9]);
    EXPECT_EQ(c->GetInvalidDestination(), s.channels[8].errors[6]);
    EXPECT_EQ(device.GetChannel(0)->GetConnectionAttempts(), 0) << "not in the reply";
}

TEST_F(Records, DeviceStatusPortsAndGroups)
{
    device.SetPortCount(2);
    // A nonzero start value shows that applying section 0x01 really writes 0 to the destination
    // port instead of skipping it.
    device.SetPTRxDestPort(0, 1234);
    CLUMDeviceStatusInfo status;
    ASSERT_TRUE(status.ParseFrom(sim::DeviceStatusPartB(s, 0x01), kAddress));
    EXPECT_EQ(Apply(status), 1u);
    EXPECT_EQ(groups, kChangePassThrough);
    EXPECT_EQ(device.GetPTRxDestPort(0), 0u) << "the single-port section has no port";
    EXPECT_EQ(device.GetPTRxIPAddress(0), s.ports[0].status[7]);
    EXPECT_EQ(device.GetPTTxBytesLost(0), s.ports[0].status[10]);

    // 0x0E combines the firmware text (0x02), the GPIO words (0x04) and the port-mask section
    // (0x08). Pass-through is reported again because port 1 is new to the device.
    ASSERT_TRUE(status.ParseFrom(sim::DeviceStatusPartB(s, 0x0E), kAddress));
    EXPECT_EQ(Apply(status), 1u);
    EXPECT_EQ(groups, kChangePassThrough | kChangeDescription | kChangeGpio);
    for (std::size_t port = 0; port < 2; ++port)
        for (std::size_t i = 0; i < 11; ++i)
            EXPECT_EQ(device.GetPTStatus(port, i), s.ports[port].status[i]) << port << "/" << i;
    EXPECT_EQ(device.GetGPIOInputs(), 0xA5u);
    EXPECT_EQ(device.GetFirmwareVersion(), s.firmwareVersion);

    // A device with one port keeps port 1 untouched.
    CLUMDevice onePort;
    onePort.SetIPAddress(kAddress);
    onePort.SetPortCount(1);
    // The record still holds both ports from the last parse; the device's count of 1 is what keeps
    // the second out.
    status.ApplyTo(&onePort, nullptr, nullptr);
    EXPECT_EQ(onePort.GetPTStatus(1, 0), 0u);
}

// A first apply takes over names, rights and keys together and marks the passwords as encoded,
// since the reply delivers keys and not plain text.
TEST_F(Records, AuthTableAppliesNamesRightsAndKeys)
{
    CLUMAuthTableInfo auth;
    ASSERT_TRUE(auth.ParseFrom(sim::AuthTablePartB(s), kAddress));
    EXPECT_EQ(Apply(auth), 1u);
    EXPECT_EQ(groups, kChangeAuthTable);
    EXPECT_EQ(device.GetAuthEntry(0)->GetUser(), "admin");
    EXPECT_EQ(device.GetAuthEntry(0)->GetRights(), 0x801F);
    EXPECT_TRUE(device.GetAuthEntry(0)->IsPasswordEncoded());
    EXPECT_EQ(device.GetAuthEntry(1)->GetUser(), "reader");
    EXPECT_EQ(device.GetAuthEntry(4)->GetUser(), "");
    // Valid entries are 0 to 4. Index 5 is the first one outside, and the accessors answer null, 0
    // or false instead of reading past the table.
    EXPECT_EQ(auth.GetUserRaw(5), nullptr);
    EXPECT_EQ(auth.GetKey(5), nullptr);
    EXPECT_EQ(auth.GetRights(5), 0);
    EXPECT_EQ(auth.GetRights(0), 0x801F);
    EXPECT_FALSE(auth.SetEntry(5, AuthTableEntry{}));

    // A new key alone reports nothing.
    s.accounts[0].key[0] ^= 0xFF;
    ASSERT_TRUE(auth.ParseFrom(sim::AuthTablePartB(s), kAddress));
    EXPECT_EQ(Apply(auth), 0u);
}

// Unlike gains or descriptions, these two are guarded as a whole: one pending entry or trap target
// blocks the entire record, so a half-edited table is never mixed with the device's.
TEST_F(Records, AuthAndSnmpApplyNothingWhileTheirGroupIsPending)
{
    device.GetAuthEntry(3)->SetRights(0x8001, true);
    CLUMAuthTableInfo auth;
    ASSERT_TRUE(auth.ParseFrom(sim::AuthTablePartB(s), kAddress));
    EXPECT_EQ(Apply(auth), 0u);
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(device.GetAuthEntry(0)->GetUser(), "") << "no entry taken, not just entry 3";

    device.SetTrapTarget(4, 0x0A0A0A0A, true);
    CLUMSNMPConfigInfo snmp;
    ASSERT_TRUE(snmp.ParseFrom(sim::SnmpPartB(s), kAddress));
    EXPECT_EQ(Apply(snmp), 0u);
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(device.GetSysName(), "");

    // Clearing the one SNMP flag releases the whole group, and the record parsed earlier then
    // applies in full.
    device.SetSnmpChanged(false);
    EXPECT_EQ(Apply(snmp), 1u);
    EXPECT_EQ(groups, kChangeSnmp);
    EXPECT_EQ(device.GetSysName(), "sim-system");
    EXPECT_EQ(device.GetUseHostList(), 1u);
    EXPECT_EQ(device.GetTrapTarget(4), s.trapTargets[4]);
    EXPECT_EQ(device.GetValidHost(0), s.validHosts[0]);
}

TEST_F(Records, ProgressIsCopiedAndReportsNothing)
{
    CLUMProgressInfo progress;
    EXPECT_EQ(progress.GetData().value2, 0xFFFFFFFFu);
    EXPECT_EQ(progress.GetData().deviceIndex, 0xFFFFFFFFu);
    // Progress is produced locally rather than parsed, so no ParseFrom sets the id. Without this
    // call the record would not match the device.
    progress.SetDeviceId(kAddress);
    progress.Report(1, "sending", 10, 100, 0, 0);
    ProgressData seen;
    // TakeUpdate hands out each report once: the second call finds nothing new and returns false.
    EXPECT_TRUE(progress.TakeUpdate(&seen));
    EXPECT_EQ(seen.text, "sending");
    EXPECT_FALSE(progress.TakeUpdate(&seen));
    // Having been taken does not stop the record from being applied. The values reach the device,
    // yet the result and both words stay 0.
    EXPECT_EQ(Apply(progress), 0u);
    EXPECT_EQ(groups, 0);
    EXPECT_EQ(channels, 0);
    EXPECT_EQ(device.GetDownloadText(), "sending");
    EXPECT_EQ(device.GetDownloadState(), 1u);
    EXPECT_EQ(device.GetDownloadPosition(), 10u);
    EXPECT_EQ(device.GetDownloadRange(), 100u);
}

} // namespace
} // namespace lumo
