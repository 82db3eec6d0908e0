/*
 * Exercises the device record as a whole: its defaults, bounded arrays, change flags, identity
 * records, presence and assignment. Edits to the device, its channels and its users all surface
 * through one flag group, while status and presence stay outside it. ApplyIdentity takes in an
 * identify record as a refresh, and CopyIdentityTo fills one from the device. MarkPolled and
 * MarkSeen drive presence by counting unanswered polls. Assignment copies configuration, status
 * and flags but leaves the target's presence, download progress and undo history alone.
 */
#include "model/lumdevice.h"

#include <functional>

#include <gtest/gtest.h>

#include "model/lumsettings.h"

namespace lumo {
namespace {

TEST(DeviceTest, NewDeviceHasTypeZeroDefaultsAndIsAbsent)
{
    CLUMDevice device;
    EXPECT_EQ(device.GetType(), 0);
    EXPECT_EQ(device.GetChannelCount(), 8);
    EXPECT_EQ(device.GetGPIOCount(), 0);
    EXPECT_EQ(device.GetPortCount(), 1);
    EXPECT_EQ(device.GetCapabilities(), 1u);
    EXPECT_EQ(device.GetEthernetState(), 7);
    EXPECT_EQ(device.GetPTBaudRate(0), 38400u);
    EXPECT_EQ(device.GetPTBaudRate(1), 38400u);
    EXPECT_FALSE(device.IsPresent());
    // The count starts at the ceiling that the presence test below runs into, so a new device is
    // absent until its first reply.
    EXPECT_EQ(device.GetMissedPolls(), 5u);
    EXPECT_EQ(device.GetDownloadState(), 0u);
    EXPECT_EQ(device.GetDownloadPosition(), 0u);
    EXPECT_EQ(device.GetDownloadRange(), 0xFFFFFFFFu);
    EXPECT_EQ(device.GetDownloadResult(), 0u);
    EXPECT_EQ(device.GetImageIndex(), 8u); // type 0, absent
    EXPECT_FALSE(device.IsAnyChanged());
    EXPECT_FALSE(device.CanUndo());
    EXPECT_FALSE(device.CanRedo());
}

TEST(DeviceTest, EveryFlagReachesTheGroupAndSetAllClearsThem)
{
    // The values differ from the defaults, such as 9600 against 38400 baud, because an equal value
    // would set no flag. Many entries use the last index of an array (channel 15, user 4, host 4,
    // port 1), so a registration loop that ends too soon is caught.
    const std::function<void(CLUMDevice&)> edits[] = {
        [](CLUMDevice& d) { d.SetConfigIPAddress(0x0A000001, true); },
        [](CLUMDevice& d) { d.SetNetmask(0xFFFFFF00, true); },
        [](CLUMDevice& d) { d.SetGateway(0x0A0000FE, true); },
        [](CLUMDevice& d) { d.SetDescription("Rack 4", true); },
        [](CLUMDevice& d) { d.SetPTIPAddress(1, 0x0A000009, true); },
        [](CLUMDevice& d) { d.SetPTDestPort(1, 4000, true); },
        [](CLUMDevice& d) { d.SetPTBaudRate(0, 9600, true); },
        [](CLUMDevice& d) { d.SetGPIOMode(2, true); },
        [](CLUMDevice& d) { d.SetGPIOIPAddress(0x0A000003, true); },
        [](CLUMDevice& d) { d.SetGPIOKeypanel(5, true); },
        [](CLUMDevice& d) { d.SetEthernetState(3, true); },
        [](CLUMDevice& d) { d.SetSysName("core", true); },
        [](CLUMDevice& d) { d.SetTrapCommunity("traps", true); },
        [](CLUMDevice& d) { d.SetUseHostList(1, true); },
        [](CLUMDevice& d) { d.SetValidHost(4, 0x0A000004, true); },
        [](CLUMDevice& d) { d.SetTrapTarget(0, 0x0A000005, true); },
        [](CLUMDevice& d) { d.GetChannel(15)->SetInputGain(4, true); },
        [](CLUMDevice& d) { d.GetAuthEntry(4)->SetRights(0x8001, true); },
    };
    for (std::size_t i = 0; i < std::size(edits); ++i) {
        // A fresh device for each edit, so that the flag under test is the only one that can make
        // the group report a change.
        CLUMDevice device;
        edits[i](device);
        EXPECT_TRUE(device.IsAnyChanged()) << i;
        device.SetAll(0);
        EXPECT_FALSE(device.IsAnyChanged()) << i;
    }
}

TEST(DeviceTest, ChannelAndUserChangesAreReportedSeparately)
{
    CLUMDevice device;
    EXPECT_FALSE(device.AnyChannelChanged());
    EXPECT_FALSE(device.AnyAuthEntryChanged());
    device.GetChannel(3)->SetDescription("Talkback", true);
    EXPECT_TRUE(device.AnyChannelChanged());
    EXPECT_FALSE(device.AnyAuthEntryChanged());
    device.GetAuthEntry(2)->SetUser("ops", true);
    EXPECT_TRUE(device.AnyAuthEntryChanged());
}

TEST(DeviceTest, SnmpFlagsMoveTogether)
{
    CLUMDevice device;
    // One flag out of the group is enough for the whole group to count as changed.
    device.SetTrapTargetChanged(4, true);
    EXPECT_TRUE(device.IsSnmpChanged());
    device.SetSnmpChanged(false);
    EXPECT_FALSE(device.IsSnmpChanged());
    // Marks the members without any value having changed. The device's own description is outside
    // this group and must stay unmarked.
    device.SetSnmpChanged(true);
    EXPECT_TRUE(device.IsSysNameChanged());
    EXPECT_TRUE(device.IsValidHostChanged(4));
    EXPECT_TRUE(device.IsUseHostListChanged());
    EXPECT_FALSE(device.IsDescriptionChanged());
}

TEST(DeviceTest, IndexesPastTheArraysAreRefused)
{
    CLUMDevice device;
    // There are two ports, so 2 is the first index refused.
    EXPECT_FALSE(device.SetPTIPAddress(2, 0x0A000001, true));
    EXPECT_FALSE(device.SetPTDestPort(2, 1, true));
    EXPECT_FALSE(device.SetPTBaudRate(99, 9600, true));
    EXPECT_FALSE(device.SetValidHost(5, 0x0A000001, true));
    EXPECT_FALSE(device.SetTrapTarget(5, 0x0A000001, true));
    // These setters return nothing. That the index was ignored can be seen only from the group
    // staying clear.
    device.SetPTIPAddressChanged(2, true);
    device.SetValidHostChanged(5, true);
    EXPECT_FALSE(device.IsAnyChanged());
    EXPECT_FALSE(device.IsPTIPAddressChanged(2));
    // A refused write must not land in a neighbouring port, and a read past the end gives 0
    // instead of the last element.
    EXPECT_EQ(device.GetPTIPAddress(0), 0u);
    EXPECT_EQ(device.GetPTIPAddress(1), 0u);
    EXPECT_EQ(device.GetPTBaudRate(2), 0u);
    EXPECT_EQ(device.GetTrapTarget(5), 0u);

    EXPECT_FALSE(device.SetPTStatus(2, CLUMDevice::PT_RX_ERRORS, 5));
    // The table has two indexes, and the second is bounded as well: the count constant is the
    // first value number refused.
    EXPECT_FALSE(device.SetPTStatus(0, CLUMDevice::PT_STATUS_VALUE_COUNT, 5));
    EXPECT_EQ(device.GetPTStatus(2, 0), 0u);
    EXPECT_EQ(device.GetPTRxBytesLost(7), 0u);
    // The named setter and the numbered getter work on the same cell.
    EXPECT_TRUE(device.SetPTRxBytesLost(1, 9));
    EXPECT_EQ(device.GetPTStatus(1, CLUMDevice::PT_RX_BYTES_LOST), 9u);

    // Past the end there is no object to hand out, so callers that use an index from elsewhere
    // must check for null.
    EXPECT_EQ(device.GetChannel(16), nullptr);
    EXPECT_EQ(device.GetAuthEntry(5), nullptr);
    EXPECT_NE(device.GetChannel(15), nullptr);
    EXPECT_NE(device.GetAuthEntry(4), nullptr);
}

TEST(DeviceTest, ReportedCountsAreBoundedByTheArrays)
{
    struct Case
    {
        std::uint32_t reported;
        std::uint16_t channels, ports, gpio;
    };
    // Each reported number goes to three setters with different limits: 40 becomes 16 channels, 2
    // ports and 32 GPIOs. Even the largest 32-bit number must end at those limits.
    const Case cases[] = {
        {0, 0, 0, 0}, {2, 2, 2, 2}, {16, 16, 2, 16}, {40, 16, 2, 32}, {0xFFFFFFFF, 16, 2, 32},
    };
    for (const Case& c : cases) {
        CLUMDevice device;
        device.SetChannelCount(c.reported);
        device.SetPortCount(c.reported);
        device.SetGPIOCount(c.reported);
        EXPECT_EQ(device.GetChannelCount(), c.channels) << c.reported;
        EXPECT_EQ(device.GetPortCount(), c.ports) << c.reported;
        EXPECT_EQ(device.GetGPIOCount(), c.gpio) << c.reported;
        // Callers loop up to these counts, so each index below them has to be accepted by the
        // accessors.
        for (std::size_t port = 0; port < device.GetPortCount(); ++port)
            EXPECT_TRUE(device.SetPTIPAddress(port, 0x0A000001, false));
        for (std::size_t i = 0; i < device.GetChannelCount(); ++i)
            EXPECT_NE(device.GetChannel(i), nullptr);
    }
}

TEST(DeviceTest, UnknownTypesAreHeldAs255)
{
    CLUMDevice device;
    EXPECT_TRUE(device.SetType(7));
    EXPECT_EQ(device.GetType(), 255);
    // The new type is compared after it has been mapped: 200 also turns into 255, which is already
    // held, so nothing changed.
    EXPECT_FALSE(device.SetType(200)); // still unknown
    EXPECT_TRUE(device.SetType(2));
    EXPECT_TRUE(device.IsType2());
}

TEST(DeviceTest, VisibleChannelCount)
{
    struct Case
    {
        unsigned type;
        std::uint32_t channels;
        bool hide;
        std::uint16_t visible;
    };
    // Hiding takes one channel away from type 1 only: 2 become 1. With no channels the count must
    // stay 0, since taking one from an unsigned zero would wrap round to a huge number.
    const Case cases[] = {
        {1, 2, true, 1}, {1, 2, false, 2}, {1, 0, true, 0}, {0, 8, true, 8}, {255, 0, true, 0},
    };
    for (const Case& c : cases) {
        CLUMDevice device;
        device.SetType(c.type);
        device.SetChannelCount(c.channels);
        EXPECT_EQ(device.GetVisibleChannelCount(c.hide), c.visible) << c.type << " " << c.channels;
    }
}

// The count follows the caller's choice, whatever the program's settings say: two readers of
// one keypanel that choose differently see different counts.
TEST(DeviceTest, VisibleChannelCountIgnoresTheProgramSettings)
{
    CLUMDevice keypanel;
    keypanel.SetType(kKeypanelType);
    keypanel.SetChannelCount(2);
    CLumSettings& settings = AppSettings();
    // The settings object is shared by the whole program, so the value is put back at the end and
    // later tests see what they would have seen without this one.
    const bool saved = settings.GetHideLUMOWrenAuxChannel();
    for (const bool programHides : {false, true}) {
        settings.SetHideLUMOWrenAuxChannel(programHides);
        EXPECT_EQ(keypanel.GetVisibleChannelCount(true), 1) << programHides;
        EXPECT_EQ(keypanel.GetVisibleChannelCount(false), 2) << programHides;
    }
    settings.SetHideLUMOWrenAuxChannel(saved);
}

TEST(DeviceTest, ImageIndexFollowsTypeAndPresence)
{
    struct Case
    {
        unsigned type;
        bool present;
        std::uint32_t image;
    };
    // A present device shows its type number, and an absent one that number plus 8: type 4 gives 4
    // or 12. Type 9 is unknown and takes 7, or 15 when absent.
    const Case cases[] = {{0, true, 0}, {4, true, 4}, {4, false, 12}, {9, true, 7}, {9, false, 15}};
    for (const Case& c : cases) {
        CLUMDevice device;
        device.SetType(c.type);
        if (c.present)
            device.MarkSeen(1);
        // Asked before the cached getter, which must then repeat the value worked out here.
        EXPECT_EQ(device.GetImageIndex(), c.image) << c.type;
        EXPECT_EQ(device.GetCachedImageIndex(), c.image) << c.type;
    }
}

TEST(DeviceTest, CapabilityTests)
{
    CLUMDevice device;
    device.SetCapabilities(HAS_GPIO | SUPPORTS_SNMP);
    EXPECT_FALSE(device.HasPassThrough());
    EXPECT_FALSE(device.CanAdjustGains());
    EXPECT_TRUE(device.HasGPIO());
    EXPECT_TRUE(device.SupportsSNMP());
    EXPECT_FALSE(device.SupportsMultiplePT());
    // Replaces the whole set instead of adding to it, which is why HasGPIO turns false below.
    device.SetCapabilities(HAS_PASS_THROUGH | CAN_ADJUST_GAINS | SUPPORTS_MULTIPLE_PT);
    EXPECT_TRUE(device.HasPassThrough());
    EXPECT_TRUE(device.CanAdjustGains());
    EXPECT_TRUE(device.SupportsMultiplePT());
    EXPECT_FALSE(device.HasGPIO());
}

TEST(DeviceTest, LoginRights)
{
    struct Case
    {
        AccessRights rights;
        bool write, admin;
    };
    // 0x8010 lacks the bit that gives 0x8002 its write right, yet it may write: an administrator
    // can always write. Rights of zero allow neither.
    const Case cases[] = {{0x8001, false, false},
                          {0x8002, true, false},
                          {0x8010, true, true},
                          {0x0000, false, false}};
    for (const Case& c : cases) {
        CLUMDevice device;
        device.GetLogin()->SetRights(c.rights, false);
        EXPECT_EQ(device.CanLoginWrite(), c.write) << c.rights;
        EXPECT_EQ(device.IsLoginAdmin(), c.admin) << c.rights;
    }
}

// Fills each field whatever the version, so a test can tell a field that was skipped because of
// the version from one that was never there.
DeviceIdentity MakeIdentity(std::uint16_t version)
{
    DeviceIdentity record;
    record.responderAddress = 0x7F000002;
    record.version = version;
    record.deviceType = 4;
    record.modeByte = 1;
    record.totalSessions = 4;
    record.availableSessions = 3;
    record.capabilities = 17;
    record.channelCount = 16;
    record.gpioCount = 0;
    record.indicatorMask1 = 0x8000;
    record.indicatorMask2 = 0x4000;
    record.indicatorMask3 = 0x2000;
    record.name = "Osprey A";
    record.firmwareVersion = "2.10";
    record.portCount = 2;
    return record;
}

TEST(DeviceTest, ApplyIdentityByRecordVersion)
{
    struct Case
    {
        std::uint16_t version;
        const char* firmware;
        std::uint16_t ports;
    };
    // The version decides how much of the record counts. At 0 the firmware text and port count are
    // ignored and the defaults stay, 1 adds the firmware, and 2 adds the ports as well.
    const Case cases[] = {{0, "", 1}, {1, "2.10", 1}, {2, "2.10", 2}};
    for (const Case& c : cases) {
        CLUMDevice device;
        EXPECT_TRUE(device.ApplyIdentity(MakeIdentity(c.version)));
        EXPECT_EQ(device.GetIPAddress(), 0x7F000002u);
        // The responder's address also becomes the configured address, but as a refresh, so it
        // does not look like an edit waiting to be sent.
        EXPECT_EQ(device.GetConfigIPAddress(), 0x7F000002u);
        EXPECT_FALSE(device.IsConfigIPAddressChanged());
        EXPECT_EQ(device.GetDescription(), "Osprey A");
        EXPECT_EQ(device.GetType(), 4);
        EXPECT_EQ(device.IsLocalMode(), 1);
        EXPECT_EQ(device.GetTotalSessions(), 4);
        EXPECT_EQ(device.GetAvailableSessions(), 3);
        EXPECT_EQ(device.GetChannelCount(), 16);
        EXPECT_EQ(device.GetIndicatorMask3(), 0x2000u);
        EXPECT_EQ(device.GetFirmwareVersion(), c.firmware);
        EXPECT_EQ(device.GetPortCount(), c.ports);
        // The same record again changes nothing, and the result says so.
        EXPECT_FALSE(device.ApplyIdentity(MakeIdentity(c.version)));
    }
}

TEST(DeviceTest, ApplyIdentityKeepsAPendingDescription)
{
    CLUMDevice device;
    // Marked as an edit, so the name in the record below is turned away like any other refresh.
    device.SetDescription("Mine", true);
    device.ApplyIdentity(MakeIdentity(2));
    EXPECT_EQ(device.GetDescription(), "Mine");
}

TEST(DeviceTest, CopyIdentityRoundTrip)
{
    CLUMDevice device;
    device.ApplyIdentity(MakeIdentity(2));
    DeviceIdentity record;
    record.version = 2;
    EXPECT_TRUE(device.CopyIdentityTo(record));
    EXPECT_EQ(record, MakeIdentity(2));
    // The record already holds these values, so the second copy reports no change.
    EXPECT_FALSE(device.CopyIdentityTo(record));
}

// A device from a setup file or a typed address joins the catalog through a record filled
// from it: its firmware text and port count must come across with the rest.
TEST(DeviceTest, ACopiedIdentityCarriesFirmwareAndPorts)
{
    CLUMDevice source;
    source.ApplyIdentity(MakeIdentity(2));
    DeviceIdentity record; // a fresh record, version 0
    // The copy has to raise the record's version along with filling it. Left at 0, ApplyIdentity
    // below would skip the firmware and the ports.
    ASSERT_TRUE(source.CopyIdentityTo(record));
    CLUMDevice joined;
    joined.ApplyIdentity(record);
    EXPECT_EQ(joined.GetFirmwareVersion(), "2.10");
    EXPECT_EQ(joined.GetPortCount(), 2);
}

TEST(DeviceTest, DownloadProgressKeepsValueOrder)
{
    CLUMDevice device;
    // The four numbers are all different, so two arguments swapped on the way to their fields
    // would show.
    device.SetDownloadProgress("sending", 1, 30, 120, 7);
    EXPECT_EQ(device.GetDownloadText(), "sending");
    EXPECT_EQ(device.GetDownloadState(), 1u);
    EXPECT_EQ(device.GetDownloadPosition(), 30u);
    EXPECT_EQ(device.GetDownloadRange(), 120u);
    EXPECT_EQ(device.GetDownloadResult(), 7u);
}

TEST(DeviceTest, PresenceAfterMissedPollsAndReplies)
{
    enum Event
    {
        Poll,
        Reply
    };
    // One call and the state it must leave; flagChanged is the call's own result, true when
    // presence flips. A poll adds one to the missed count and a reply sets it to 0. The third
    // unanswered poll in a row makes the device absent, and the count stops at 5. Two missed polls
    // followed by a reply never cost presence.
    struct Step
    {
        Event event;
        bool flagChanged;
        bool present;
        std::uint32_t missed;
    };
    // Starts absent with 5 missed polls.
    const Step steps[] = {
        {Poll, false, false, 5}, {Reply, true, true, 0},  {Poll, false, true, 1},
        {Poll, false, true, 2},  {Reply, false, true, 0}, {Poll, false, true, 1},
        {Poll, false, true, 2},  {Poll, true, false, 3},  {Poll, false, false, 4},
        {Poll, false, false, 5}, {Poll, false, false, 5}, {Poll, false, false, 5},
        {Reply, true, true, 0},
    };
    CLUMDevice device;
    // The first step adds 2000 and is already past the boundary, so a tick cut to 32 bits would
    // fail the comparison at the end of the loop.
    TickMs tick = 0xFFFFFFF0; // crosses the 32-bit boundary on the way
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        tick += 2000;
        const Step& s = steps[i];
        const bool changed = s.event == Poll ? device.MarkPolled(tick) : device.MarkSeen(tick);
        EXPECT_EQ(changed, s.flagChanged) << i;
        EXPECT_EQ(device.IsPresent(), s.present) << i;
        EXPECT_EQ(device.GetMissedPolls(), s.missed) << i;
        EXPECT_EQ(s.event == Poll ? device.GetLastPolled() : device.GetLastSeen(), tick) << i;
    }
}

TEST(DeviceTest, AssignmentCopiesValuesAndKeepsPresenceProgressAndHistory)
{
    CLUMDevice source;
    source.ApplyIdentity(MakeIdentity(2));
    source.SetNetmask(0xFFFF0000, true);
    source.SetPTDestPort(1, 5000, true);
    source.SetWriteCommunity("private", true);
    source.GetChannel(9)->SetOutputGain(-6, true);
    source.GetAuthEntry(1)->SetUser("tech", true);
    source.GetAuthEntry(1)->SetRights(0x8013, true);
    source.GetLogin()->SetRights(0x8010, false);
    source.SetGPIOInputs(0x0F);
    source.SetPTTxErrors(1, 3);
    source.SetLoginStatusText("logged out");
    source.SetDownloadProgress("busy", 1, 2, 3, 4);
    // Makes the source present while the target stays absent, so presence copied by mistake would
    // show.
    source.MarkSeen(5);
    // Fills the source's cached index with 4, for a present device of type 4. The target is absent
    // and would work out 12 for itself, so the comparison below proves that the cached value was
    // copied.
    source.GetImageIndex();

    CLUMDevice target;
    // Gives the target a poll time of its own to keep. Its missed count is already at the ceiling
    // and stays at 5.
    target.MarkPolled(777);
    // A pending edit on the target does not survive assignment, unlike a refresh: both the
    // source's text and its clear flag replace it.
    target.SetDescription("before", true);
    // Any entry will do here; the test just needs a history that assignment could lose.
    target.PushUndo(&target);
    target = source;

    EXPECT_EQ(target.GetDescription(), "Osprey A");
    EXPECT_FALSE(target.IsDescriptionChanged());
    EXPECT_EQ(target.GetNetmask(), 0xFFFF0000u);
    EXPECT_TRUE(target.IsNetmaskChanged());
    EXPECT_TRUE(target.IsPTDestPortChanged(1));
    EXPECT_TRUE(target.IsWriteCommunityChanged());
    EXPECT_TRUE(target.GetChannel(9)->IsOutputGainChanged());
    EXPECT_EQ(target.GetAuthEntry(1)->GetUser(), "tech");
    EXPECT_EQ(target.GetAuthEntry(1)->GetRights(), 0x8013);
    EXPECT_TRUE(target.GetAuthEntry(1)->IsUserChanged());
    EXPECT_TRUE(target.IsLoginAdmin());
    EXPECT_EQ(target.GetGPIOInputs(), 0x0Fu);
    EXPECT_EQ(target.GetPTTxErrors(1), 3u);
    EXPECT_EQ(target.GetLoginStatusText(), "logged out");
    EXPECT_EQ(target.GetCachedImageIndex(), source.GetCachedImageIndex());

    // Kept: presence, progress and history.
    EXPECT_FALSE(target.IsPresent());
    EXPECT_EQ(target.GetLastPolled(), 777u);
    EXPECT_EQ(target.GetMissedPolls(), 5u);
    EXPECT_EQ(target.GetDownloadText(), "");
    EXPECT_EQ(target.GetDownloadRange(), 0xFFFFFFFFu);
    EXPECT_TRUE(target.CanUndo());

    // The target's flags are its own.
    target.SetAll(0);
    EXPECT_FALSE(target.IsAnyChanged());
    // The source keeps its marks at each level: its own netmask, a channel and a user.
    EXPECT_TRUE(source.IsNetmaskChanged());
    EXPECT_TRUE(source.AnyChannelChanged());
    EXPECT_TRUE(source.AnyAuthEntryChanged());
}

} // namespace
} // namespace lumo
