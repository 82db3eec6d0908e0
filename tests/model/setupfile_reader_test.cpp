/*
 * Feeds setup-file XML to the reader and checks what ends up in a CLUMDevice. Most input is a
 * short DEVICE body wrapped by Document and read into a device that already has all its values, so
 * a test can tell a value that was kept from one that was cleared or replaced. A table of cases
 * covers single elements and their limits; the later tests cover change flags, access guards,
 * malformed or unreadable files and writing a device after reading it. Many checks compare with a
 * copy taken before the read, so that copy must be made after the device is set up.
 */
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/setupfilereader.h"
#include "model/setupfilewriter.h"
#include "setupfile_testutil.h"
#include "support/watchedfifo.h"

namespace lumo {
namespace {

using namespace setupfiletest;

std::string Document(const std::string& deviceBody)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<DEVICE>" + deviceBody +
           "</DEVICE>\n";
}

// Builds the text of a KEY element from a real CAuthEntry, so the tests need no hand-written hex.
// The password is derived from the name: "ann" gets "pw-ann".
std::string KeyOf(const std::string& user, AccessRights rights)
{
    CAuthEntry entry;
    entry.SetRights(rights, true);
    entry.SetUser(user, true);
    entry.SetPassword("pw-" + user, true);
    return entry.ToHexString();
}

std::string UserXml(const std::string& user)
{
    return "<USER><KEY>" + KeyOf(user, ACCESS_IN_USE | ACCESS_READ) + "</KEY></USER>";
}

// Gives one name per table entry in order. An entry without the in-use bit shows as "-", so a free
// entry differs from a used one with an empty name, and the position of each user can be compared.
std::vector<std::string> UserNames(const CLUMDevice& device)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        const CAuthEntry& entry = *device.GetAuthEntry(i);
        names.push_back((entry.GetRights() & ACCESS_IN_USE) != 0 ? entry.GetUser() : "-");
    }
    return names;
}

// Returns the slots in order with zeros included, so a test sees where an address landed as well
// as that it was read.
std::vector<std::uint32_t> TrapTargets(const CLUMDevice& device)
{
    std::vector<std::uint32_t> slots;
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i)
        slots.push_back(device.GetTrapTarget(i));
    return slots;
}

std::vector<std::uint32_t> ValidHosts(const CLUMDevice& device)
{
    std::vector<std::uint32_t> slots;
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i)
        slots.push_back(device.GetValidHost(i));
    return slots;
}

struct ReadCase
{
    const char* name;
    std::string body; // inside DEVICE
    // Gets the device as it was and as it is after the read. Cases that expect a refusal compare
    // the two, the others look at the second only.
    std::function<void(const CLUMDevice& before, const CLUMDevice& after)> check;
};

// Each case is read with the mark on into a fully set 8-channel device with GPIO and one
// pass-through port, an admin login and both sections shown.
std::vector<ReadCase> Cases()
{
    // Each accented letter takes two bytes in UTF-8, so 63 of them are 126 bytes. The description
    // limit is 63 characters, not bytes; accents64 goes one character over it.
    std::string accents63, accents64;
    for (int i = 0; i < 63; ++i)
        accents63 += "\xC3\xA9";
    accents64 = accents63 + "x";
    using D = const CLUMDevice&;
    // The Ethernet cases start from a state of 0x05. FULL adds 0x02 and gives 0x07, a speed of 10
    // drops 0x04 and gives 0x01, and an autonegotiate value of 2 drops 0x01 and gives 0x04.
    // Refused words and speeds leave 0x05.
    return {
        {"DevTypeKnown", "<DEV_TYPE>LUMO-Osprey</DEV_TYPE>",
         [](D, D a) { EXPECT_EQ(4, a.GetType()); }},
        {"DevTypeUnknownName", "<DEV_TYPE>Unknown Device</DEV_TYPE>",
         [](D, D a) { EXPECT_EQ(kUnknownDeviceType, a.GetType()); }},
        {"DevTypeEmpty", "<DEV_TYPE/>", [](D, D a) { EXPECT_EQ(kUnknownDeviceType, a.GetType()); }},
        {"DescriptionWhitespaceCondenses", "<DESCRIPTION>\n   two \t  words\n here  </DESCRIPTION>",
         [](D, D a) { EXPECT_EQ("two words here", a.GetDescription()); }},
        {"Description63CharactersOfTwoBytes", "<DESCRIPTION>" + accents63 + "</DESCRIPTION>",
         [accents63](D, D a) { EXPECT_EQ(accents63, a.GetDescription()); }},
        {"Description64CharactersLeavesEmptyMarked", "<DESCRIPTION>" + accents64 + "</DESCRIPTION>",
         [](D, D a) {
             // A text that is too long is neither cut nor ignored: the old description is gone,
             // and the empty one is marked as changed.
             EXPECT_EQ("", a.GetDescription());
             EXPECT_TRUE(a.IsDescriptionChanged());
         }},
        {"DescriptionEscapes", "<DESCRIPTION>a &lt;b&gt; &amp; c</DESCRIPTION>",
         [](D, D a) { EXPECT_EQ("a <b> & c", a.GetDescription()); }},
        {"IpAddressSetsIdentityToo", "<IPADDRESS> 192.168.1.20 </IPADDRESS>",
         [](D, D a) {
             // The bytes 192, 168, 1 and 20 are C0, A8, 01 and 14 in hex. The blanks around the
             // address are ignored, and one element sets both the configured address and the one
             // that identifies the device.
             EXPECT_EQ(0xC0A80114u, a.GetConfigIPAddress());
             EXPECT_EQ(0xC0A80114u, a.GetIPAddress());
         }},
        {"IpAddressBroadcastRefused", "<IPADDRESS>255.255.255.255</IPADDRESS>",
         [](D b, D a) {
             // Unlike an overlong description, a refused address leaves the old value in place,
             // for both addresses.
             EXPECT_EQ(b.GetConfigIPAddress(), a.GetConfigIPAddress());
             EXPECT_EQ(b.GetIPAddress(), a.GetIPAddress());
         }},
        {"IpAddressTwoDotsRefused",
         "<IPADDRESS>10.0.0</IPADDRESS><NETMASK>x</NETMASK>"
         "<GATEWAY></GATEWAY>",
         [](D b, D a) {
             // The three fields are refused for different reasons: too few parts, no number at all
             // and an empty element. Each keeps its old value.
             EXPECT_EQ(b.GetConfigIPAddress(), a.GetConfigIPAddress());
             EXPECT_EQ(b.GetNetmask(), a.GetNetmask());
             EXPECT_EQ(b.GetGateway(), a.GetGateway());
         }},
        {"DuplexFull", "<ETHERNET_DUPLEX>FULL</ETHERNET_DUPLEX>",
         [](D, D a) { EXPECT_EQ(0x07, a.GetEthernetState()); }},
        {"DuplexHalf", "<ETHERNET_DUPLEX>HALF</ETHERNET_DUPLEX>",
         [](D, D a) { EXPECT_EQ(0x05, a.GetEthernetState()); }},
        {"DuplexLowerCaseChangesNothing", "<ETHERNET_DUPLEX>full</ETHERNET_DUPLEX>",
         [](D, D a) { EXPECT_EQ(0x05, a.GetEthernetState()); }},
        {"Speed10", "<ETHERNET_SPEED>10</ETHERNET_SPEED>",
         [](D, D a) { EXPECT_EQ(0x01, a.GetEthernetState()); }},
        {"Speed1000Refused", "<ETHERNET_SPEED>1000</ETHERNET_SPEED>",
         [](D, D a) { EXPECT_EQ(0x05, a.GetEthernetState()); }},
        {"AutoNegotiateTwoLeavesBitCleared", "<AUTONEGOTIATE>2</AUTONEGOTIATE>",
         [](D, D a) { EXPECT_EQ(0x04, a.GetEthernetState()); }},
        {"NumChannelsBounded",
         "<NUM_CHANNELS>17</NUM_CHANNELS><NUM_GPIO>9</NUM_GPIO>"
         "<NUM_PASS_THROUGH_PORTS>3</NUM_PASS_THROUGH_PORTS>",
         [](D, D a) {
             // Each count is one above its bound of 16, 8 or 2. It becomes 0; it is not cut down
             // to the bound, and the old count does not stay.
             EXPECT_EQ(0, a.GetChannelCount());
             EXPECT_EQ(0, a.GetGPIOCount());
             EXPECT_EQ(0, a.GetPortCount());
         }},
        {"NegativeCountsAreHuge", "<NUM_CHANNELS>-1</NUM_CHANNELS><NUM_GPIO>-8</NUM_GPIO>",
         [](D, D a) {
             // A negative number is taken as a huge unsigned one, so it falls to the same upper
             // bound check and gives 0.
             EXPECT_EQ(0, a.GetChannelCount());
             EXPECT_EQ(0, a.GetGPIOCount());
         }},
        {"CountsAtTheirBounds",
         "<NUM_CHANNELS>16</NUM_CHANNELS><NUM_GPIO>8</NUM_GPIO>"
         "<NUM_PASS_THROUGH_PORTS>2</NUM_PASS_THROUGH_PORTS>",
         [](D, D a) {
             EXPECT_EQ(16, a.GetChannelCount());
             EXPECT_EQ(8, a.GetGPIOCount());
             EXPECT_EQ(2, a.GetPortCount());
         }},
        {"PassThroughWithoutIdIsPortOne", "<PASS_THROUGH><DESTPORT>1234</DESTPORT></PASS_THROUGH>",
         [](D b, D a) {
             // IDs in the file count from 1 and the ports here from 0, so a missing ID means index
             // 0. The second port must stay untouched.
             EXPECT_EQ(1234, a.GetPTDestPort(0));
             EXPECT_EQ(b.GetPTDestPort(1), a.GetPTDestPort(1));
         }},
        {"PassThroughIdTwo", "<PASS_THROUGH ID=\"2\"><BAUDRATE>9600</BAUDRATE></PASS_THROUGH>",
         [](D b, D a) {
             EXPECT_EQ(b.GetPTBaudRate(0), a.GetPTBaudRate(0));
             EXPECT_EQ(9600u, a.GetPTBaudRate(1));
             EXPECT_TRUE(a.IsPTBaudRateChanged(1));
         }},
        {"PassThroughIdsBeyondThePorts",
         "<PASS_THROUGH ID=\"3\"><DESTPORT>1</DESTPORT></PASS_THROUGH>"
         "<PASS_THROUGH ID=\"258\"><DESTPORT>2</DESTPORT></PASS_THROUGH>"
         "<PASS_THROUGH ID=\"0\"><DESTPORT>3</DESTPORT></PASS_THROUGH>",
         [](D b, D a) {
             // 258 is 2 modulo 256, so an ID narrowed to one byte before the range check would
             // wrongly reach the second port. 0 and 3 are the nearest IDs outside the valid range.
             EXPECT_EQ(b.GetPTDestPort(0), a.GetPTDestPort(0));
             EXPECT_EQ(b.GetPTDestPort(1), a.GetPTDestPort(1));
         }},
        {"DestPortKeepsLow16Bits",
         "<PASS_THROUGH ID=\"1\"><DESTPORT>65537</DESTPORT>"
         "<IPADDRESS>1.2.3.4</IPADDRESS></PASS_THROUGH>",
         [](D, D a) {
             // No range check here: 65537 is 0x10001, and its low 16 bits are 1.
             EXPECT_EQ(1, a.GetPTDestPort(0));
             EXPECT_EQ(0x01020304u, a.GetPTIPAddress(0));
         }},
        {"Gpio",
         "<GPIO><MODE>3</MODE><IPADDRESS>10.9.9.9</IPADDRESS><KEYPANEL>258</KEYPANEL>"
         "</GPIO>",
         [](D, D a) {
             EXPECT_EQ(3, a.GetGPIOMode());
             EXPECT_EQ(0x0A090909u, a.GetGPIOIPAddress());
             // The keypanel number keeps its low 8 bits: 258 is 0x102, which leaves 2.
             EXPECT_EQ(2, a.GetGPIOKeypanel());
         }},
        {"CapabilitiesRebuiltFromChildren",
         "<CAPABILITIES><HAS_GPIO>1</HAS_GPIO><SUPPORTS_SNMP>2</SUPPORTS_SNMP>"
         "<has_pass_through>1</has_pass_through></CAPABILITIES>",
         [](D, D a) { EXPECT_EQ(static_cast<std::uint32_t>(HAS_GPIO), a.GetCapabilities()); }},
        {"ChannelIdsOutsideOneToSixteenApplyNothing",
         "<CHANNEL ID=\"0\"><DESCRIPTION>zero</DESCRIPTION></CHANNEL>"
         "<CHANNEL ID=\"17\"><DESCRIPTION>seventeen</DESCRIPTION></CHANNEL>"
         "<CHANNEL ID=\"-1\"><DESCRIPTION>minus</DESCRIPTION></CHANNEL>"
         "<CHANNEL><DESCRIPTION>none</DESCRIPTION></CHANNEL>",
         [](D b, D a) {
             // All channel slots are compared, since a wrong index from ID 0, -1 or a missing ID
             // could land on a channel other than the first.
             for (std::size_t i = 0; i < CLUMDevice::kChannelCount; ++i)
                 EXPECT_EQ(b.GetChannel(i)->GetDescription(), a.GetChannel(i)->GetDescription());
         }},
        {"ChannelTwelveOnAnEightChannelDevice",
         "<CHANNEL ID=\"12\"><DESCRIPTION>twelve</DESCRIPTION></CHANNEL>",
         [](D, D a) { EXPECT_EQ("twelve", a.GetChannel(11)->GetDescription()); }},
        {"VadAdaptive", "<CHANNEL ID=\"2\"><VAD_THRESHOLD>ADAPTIVE</VAD_THRESHOLD></CHANNEL>",
         [](D, D a) { EXPECT_EQ(32767, a.GetChannel(1)->GetVADThreshold()); }},
        {"VadLowest", "<CHANNEL ID=\"1\"><VAD_THRESHOLD>-20</VAD_THRESHOLD></CHANNEL>",
         [](D, D a) { EXPECT_EQ(-20, a.GetChannel(0)->GetVADThreshold()); }},
        {"VadElevenLeavesZero", "<CHANNEL ID=\"1\"><VAD_THRESHOLD>11</VAD_THRESHOLD></CHANNEL>",
         [](D, D a) {
             // The value is reset before the new one is checked, so a refused threshold leaves 0
             // with the change flag set and not the old threshold.
             EXPECT_EQ(0, a.GetChannel(0)->GetVADThreshold());
             EXPECT_TRUE(a.GetChannel(0)->IsVADThresholdChanged());
         }},
        {"GainsOutOfRangeLeaveZero",
         "<CHANNEL ID=\"1\"><INPUT_GAIN>99</INPUT_GAIN><OUTPUT_GAIN>-15</OUTPUT_GAIN></CHANNEL>"
         "<CHANNEL ID=\"2\"><INPUT_GAIN>14</INPUT_GAIN><OUTPUT_GAIN>-14</OUTPUT_GAIN></CHANNEL>",
         [](D, D a) {
             // An output gain of -15 is refused while the -14 on channel 2 is taken. A refused
             // gain leaves 0 and is still marked as changed.
             EXPECT_EQ(0, a.GetChannel(0)->GetInputGain());
             EXPECT_EQ(0, a.GetChannel(0)->GetOutputGain());
             EXPECT_TRUE(a.GetChannel(0)->IsInputGainChanged());
             EXPECT_EQ(14, a.GetChannel(1)->GetInputGain());
             EXPECT_EQ(-14, a.GetChannel(1)->GetOutputGain());
         }},
        {"UnsignedChannelValuesBounded",
         "<CHANNEL ID=\"1\"><CODING_PROFILE>28</CODING_PROFILE><DEST_CHANNEL>16</DEST_CHANNEL>"
         "<POLLING_ID>11</POLLING_ID></CHANNEL>"
         "<CHANNEL ID=\"2\"><CODING_PROFILE>27</CODING_PROFILE><DEST_CHANNEL>-1</DEST_CHANNEL>"
         "<POLLING_ID>10</POLLING_ID></CHANNEL>",
         [](D, D a) {
             // Channel 1 holds values just past the limits and ends with zeros. Channel 2 holds
             // the largest accepted profile, 27, and polling ID, 10, while its destination of -1
             // counts as out of range and gives 0.
             EXPECT_EQ(0, a.GetChannel(0)->GetCodingProfile());
             EXPECT_EQ(0, a.GetChannel(0)->GetDestChannel());
             EXPECT_EQ(0, a.GetChannel(0)->GetKeypanelPollingID());
             EXPECT_EQ(27, a.GetChannel(1)->GetCodingProfile());
             EXPECT_EQ(0, a.GetChannel(1)->GetDestChannel());
             EXPECT_EQ(10, a.GetChannel(1)->GetKeypanelPollingID());
         }},
        {"PollingBaudRateMustBeARate",
         "<CHANNEL ID=\"1\"><POLLING_BAUDRATE>19200</POLLING_BAUDRATE></CHANNEL>"
         "<CHANNEL ID=\"2\"><POLLING_BAUDRATE> 76800 </POLLING_BAUDRATE></CHANNEL>"
         "<CHANNEL ID=\"3\"><POLLING_BAUDRATE>09600</POLLING_BAUDRATE></CHANNEL>",
         [](D b, D a) {
             // A rate that is not accepted keeps the previous one, unlike the gains and
             // thresholds, which drop to 0.
             EXPECT_EQ(b.GetChannel(0)->GetKeypanelPollingBaud(),
                       a.GetChannel(0)->GetKeypanelPollingBaud());
             EXPECT_EQ(76800u, a.GetChannel(1)->GetKeypanelPollingBaud());
             EXPECT_EQ(76800u, a.GetChannel(2)->GetKeypanelPollingBaud());
         }},
        {"DestTypeUnknownIs255", "<CHANNEL ID=\"1\"><DEST_TYPE>LUMO Rook</DEST_TYPE></CHANNEL>",
         [](D, D a) { EXPECT_EQ(kUnknownDeviceType, a.GetChannel(0)->GetDestType()); }},
        {"TwoUsersFillTheFirstEntries",
         "<AUTHENTICATION>" + UserXml("ann") + UserXml("bob") + "</AUTHENTICATION>",
         [](D, D a) {
             // The section replaces the whole table: users fill the entries from the first one on,
             // and the rest are cleared. The cleared entries carry a change flag too, so the
             // removal of a user is recorded as a change.
             EXPECT_EQ((std::vector<std::string>{"ann", "bob", "-", "-", "-"}), UserNames(a));
             EXPECT_EQ(0, a.GetAuthEntry(4)->GetRights());
             EXPECT_TRUE(a.GetAuthEntry(4)->IsRightsChanged());
         }},
        {"SixthUserIsDropped",
         "<AUTHENTICATION>" + UserXml("u1") + UserXml("u2") + UserXml("u3") + UserXml("u4") +
             UserXml("u5") + UserXml("u6") + "</AUTHENTICATION>",
         [](D, D a) {
             // The table has five entries; a further user is ignored and does not overwrite the
             // last one.
             EXPECT_EQ((std::vector<std::string>{"u1", "u2", "u3", "u4", "u5"}), UserNames(a));
         }},
        {"RefusedKeyLeavesItsEntryForTheNextUser",
         "<AUTHENTICATION><USER><KEY>abc</KEY></USER>" + UserXml("next") + "</AUTHENTICATION>",
         [](D, D a) {
             // The next free entry moves on only after a key was accepted, so a bad key leaves no
             // gap in the table.
             EXPECT_EQ((std::vector<std::string>{"next", "-", "-", "-", "-"}), UserNames(a));
         }},
        {"SnmpSectionClearsWhatItDoesNotHold",
         "<SNMP_CONFIG><SYS_NAME>only</SYS_NAME></SNMP_CONFIG>",
         [](D, D a) {
             // Opening the section clears the whole SNMP block, so an element that is missing from
             // it ends as empty or 0. The change flag on the last trap slot shows that the
             // clearing is marked as well.
             EXPECT_EQ("only", a.GetSysName());
             EXPECT_EQ("", a.GetSysLocation());
             EXPECT_EQ("", a.GetReadCommunity());
             EXPECT_EQ(0u, a.GetUseHostList());
             EXPECT_EQ((std::vector<std::uint32_t>(5, 0)), ValidHosts(a));
             EXPECT_EQ((std::vector<std::uint32_t>(5, 0)), TrapTargets(a));
             EXPECT_TRUE(a.IsTrapTargetChanged(4));
         }},
        {"TrapTargetsWithAGap",
         "<SNMP_CONFIG><TRAP_TARGET>10.0.0.1</TRAP_TARGET><TRAP_TARGET>0.0.0.0</TRAP_TARGET>"
         "<TRAP_TARGET>10.0.0.2</TRAP_TARGET></SNMP_CONFIG>",
         [](D, D a) {
             EXPECT_EQ((std::vector<std::uint32_t>{0x0A000001, 0x0A000002, 0, 0, 0}),
                       TrapTargets(a));
         }},
        {"SixthValidHostIsDropped",
         "<SNMP_CONFIG><VALID_HOST>1.0.0.1</VALID_HOST><VALID_HOST>1.0.0.2</VALID_HOST>"
         "<VALID_HOST>1.0.0.3</VALID_HOST><VALID_HOST>1.0.0.4</VALID_HOST>"
         "<VALID_HOST>1.0.0.5</VALID_HOST><VALID_HOST>1.0.0.6</VALID_HOST>"
         "<VALID_HOST>bad</VALID_HOST></SNMP_CONFIG>",
         [](D, D a) {
             // Once five hosts are held, both the sixth address and the malformed one after it are
             // ignored.
             EXPECT_EQ((std::vector<std::uint32_t>{0x01000001, 0x01000002, 0x01000003, 0x01000004,
                                                   0x01000005}),
                       ValidHosts(a));
         }},
        {"SnmpTextLimits",
         "<SNMP_CONFIG><SYS_LOCATION>" + std::string(100, 'l') + "</SYS_LOCATION><CONTACT_INFO>" +
             std::string(101, 'c') + "</CONTACT_INFO><READ_COMMUNITY>" + std::string(64, 'r') +
             "</READ_COMMUNITY><WRITE_COMMUNITY>" + std::string(65, 'w') +
             "</WRITE_COMMUNITY><USE_HOST_LIST>2</USE_HOST_LIST></SNMP_CONFIG>",
         [](D, D a) {
             // Location and contact may have 100 characters and the community names 64. Each pair
             // tests one text at its limit, which is kept, and one that is a character longer,
             // which comes out empty. A host list switch of 2 reads as 0.
             EXPECT_EQ(std::string(100, 'l'), a.GetSysLocation());
             EXPECT_EQ("", a.GetContactInfo());
             EXPECT_EQ(std::string(64, 'r'), a.GetReadCommunity());
             EXPECT_EQ("", a.GetWriteCommunity());
             EXPECT_EQ(0u, a.GetUseHostList());
         }},
        {"UnknownElementHidesItsContents",
         "<EXTRA><DESCRIPTION>hidden</DESCRIPTION></EXTRA><description>lower</description>",
         [](D b, D a) { EXPECT_EQ(b.GetDescription(), a.GetDescription()); }},
        {"CommentsAndCdataAreReadAsText", "<DESCRIPTION><!-- note --><![CDATA[a<b]]></DESCRIPTION>",
         [](D, D a) { EXPECT_EQ("a<b", a.GetDescription()); }},
    };
}

TEST(SetupFileReaderTest, RefusalsAndDefaults)
{
    for (const ReadCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Each case gets a device of its own, so no case sees what an earlier one changed. ShowAll
        // is needed in the read, as the user and SNMP sections would be skipped if they were
        // hidden.
        const CLUMDevice before = MakeFullDevice(2);
        CLUMDevice after = before;
        // A failed read ends the whole test, so the cases after it are not run; the trace gives
        // the name of the one that stopped it.
        ASSERT_TRUE(ReadSetupText(after, Document(c.body), true, ShowAll()));
        c.check(before, after);
    }
}

TEST(SetupFileReaderTest, WithoutMarkAppliedValuesLoseTheirFlags)
{
    CLUMDevice device = MakeFullDevice(2);
    // The flag has to be set beforehand, or finding it cleared after the read would prove nothing.
    ASSERT_TRUE(device.IsDescriptionChanged());
    ASSERT_TRUE(ReadSetupText(device,
                              Document("<DESCRIPTION>x</DESCRIPTION><CHANNEL ID=\"1\">"
                                       "<INPUT_GAIN>3</INPUT_GAIN></CHANNEL>"),
                              false, ShowAll()));
    EXPECT_EQ("x", device.GetDescription());
    EXPECT_FALSE(device.IsDescriptionChanged());
    EXPECT_FALSE(device.GetChannel(0)->IsInputGainChanged());
    EXPECT_TRUE(device.GetChannel(0)->IsOutputGainChanged()); // not in the file: untouched
}

// One combination of login rights and hide options, with the sections that should then be read.
struct GuardCase
{
    const char* name;
    bool admin;
    bool hideAuthTable;
    bool hideSnmpConfig;
    bool expectUsers;
    bool expectSnmp;
};

class SetupFileReaderGuards : public ::testing::TestWithParam<GuardCase>
{
};

TEST_P(SetupFileReaderGuards, UserTableAndSnmpNeedAdminAndVisibleSettings)
{
    const GuardCase& c = GetParam();
    CLUMDevice device = MakeFullDevice(0);
    // Replaces the rights by a set that can still read and write but lacks the admin bit, so only
    // that bit decides the outcome.
    if (!c.admin)
        device.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_READ | ACCESS_WRITE, true);
    device.SetCapabilities(0); // the capability is not consulted when reading
    const CLUMDevice before = device;
    SetupFileOptions options;
    options.hideAuthTable = c.hideAuthTable;
    options.hideSnmpConfig = c.hideSnmpConfig;
    ASSERT_TRUE(ReadSetupText(device,
                              Document("<AUTHENTICATION>" + UserXml("new") +
                                       "</AUTHENTICATION><SNMP_CONFIG><SYS_NAME>new</SYS_NAME>"
                                       "</SNMP_CONFIG>"),
                              true, options));
    if (c.expectUsers)
        EXPECT_EQ((std::vector<std::string>{"new", "-", "-", "-", "-"}), UserNames(device));
    else
        EXPECT_EQ(UserNames(before), UserNames(device));
    // When the section is skipped, both values stay as they were. When it is read, the location
    // becomes empty, because the section clears what it does not contain.
    EXPECT_EQ(c.expectSnmp ? "new" : before.GetSysName(), device.GetSysName());
    EXPECT_EQ(c.expectSnmp ? "" : before.GetSysLocation(), device.GetSysLocation());
}

// The fields after the name are admin, hide users, hide SNMP, users expected and SNMP expected.
// Without admin neither section is read; with it, each section depends on its own option alone.
// The name becomes part of the test name, so it must be unique and use only characters gtest
// allows there.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupFileReaderGuards,
    ::testing::Values(GuardCase{"AllShown", true, false, false, true, true},
                      GuardCase{"DefaultsHideBoth", true, true, true, false, false},
                      GuardCase{"NoAdmin", false, false, false, false, false},
                      GuardCase{"HideAuthTable", true, true, false, false, true},
                      GuardCase{"HideSnmpConfig", true, false, true, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SetupFileReaderTest, TwoDeviceElementsAreBothApplied)
{
    CLUMDevice device = MakeFullDevice(0);
    ASSERT_TRUE(ReadSetupText(device,
                              "<DEVICE><DESCRIPTION>first</DESCRIPTION><NETMASK>255.0.0.0"
                              "</NETMASK></DEVICE><DEVICE><DESCRIPTION>second</DESCRIPTION>"
                              "</DEVICE>",
                              true, ShowAll()));
    EXPECT_EQ("second", device.GetDescription());
    // The second element overwrites only what it contains, so the netmask from the first one
    // survives.
    EXPECT_EQ(0xFF000000u, device.GetNetmask());
}

TEST(SetupFileReaderTest, WindowsLineEndsReadLikeUnixOnes)
{
    const CLUMDevice source = MakeFullDevice(4);
    std::string text = FormatSetupFile(source, ShowAll(), kStamp);
    std::string crlf;
    for (char c : text) {
        // Puts a carriage return before each line feed, which turns the writer's output into a
        // file with Windows line ends.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    CLUMDevice loaded;
    // Reading the user table and the SNMP block needs an admin login, and without them the
    // comparison with the source would fail.
    MakeAdmin(loaded);
    ASSERT_TRUE(ReadSetupText(loaded, crlf, true, ShowAll()));
    ExpectSameConfiguration(source, loaded);
}

// Mends of the reader's failure paths and of its section handlers.

TEST(SetupFileReaderMendTest, WellFormedFileWithoutDeviceIsAFailedLoad)
{
    CLUMDevice device = MakeFullDevice(1);
    const CLUMDevice before = device;
    // The three texts have a different root element, a root in lower case, which does not match
    // because names are case-sensitive, and no element at all. Each must be reported as a failure
    // and not as a load that changed nothing.
    for (const char* text :
         {"<?xml version=\"1.0\"?><!--LUMOedit Setup File--><CATALOG/>",
          "<device><DESCRIPTION>x</DESCRIPTION></device>", "<?xml version=\"1.0\"?>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadSetupText(device, text, true, ShowAll()));
        ExpectSameConfiguration(before, device);
    }
}

TEST(SetupFileReaderMendTest, MalformedFileLeavesTheDeviceUnchanged)
{
    CLUMDevice device = MakeFullDevice(2);
    // The read below marks what it applies, so with the flag cleared first even a value that was
    // applied and then put back would show if its flag stayed on.
    device.SetDescriptionChanged(false);
    const CLUMDevice before = device;
    // The first and the last text hold complete, valid elements before the error. A reader that
    // applied values while parsing would have changed the device by then, so these show that the
    // whole text is checked first.
    for (const char* text :
         {"<DEVICE><DESCRIPTION>half</DESCRIPTION><NUM_CHANNELS>0</NUM_CHANNELS>",
          "<DEVICE><DESCRIPTION>x</DEVICE>", "", "<DEVICE><CHANNEL ID=1></CHANNEL></DEVICE>",
          "<DEVICE><DESCRIPTION>x</DESCRIPTION></DEVICE><DEVICE>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ReadSetupText(device, text, true, ShowAll()));
        ExpectSameConfiguration(before, device);
        EXPECT_FALSE(device.IsDescriptionChanged());
    }
}

TEST(SetupFileReaderMendTest, MissingOrOversizedFileIsAFailedLoad)
{
    TempDir dir;
    CLUMDevice device = MakeFullDevice(0);
    EXPECT_FALSE(LoadSetupFile(device, dir.File("none.lmn"), true, ShowAll()));
    EXPECT_FALSE(LoadSetupFile(device, dir.File(""), true, ShowAll())); // a directory

    const std::string big = dir.File("big.lmn");
    {
        // The inner block closes the stream, so that the whole file is on disk before it is
        // loaded.
        std::ofstream out(big, std::ios::binary);
        out << "<DEVICE><DESCRIPTION>big</DESCRIPTION>";
        // 5u << 20 is 5,242,880 blanks. The document is otherwise well formed, so its size is the
        // only reason to refuse it.
        out << std::string(5u << 20, ' ');
        out << "</DEVICE>";
    }
    EXPECT_FALSE(LoadSetupFile(device, big, true, ShowAll()));
    EXPECT_NE("big", device.GetDescription());
}

// Opening a FIFO waits for a writer: a setup file that is one is refused before it is opened.
TEST(SetupFileReaderMendTest, AFifoIsRefusedUnopened)
{
    TempDir dir;
    test::WatchedFifo fifo(dir.File("fifo.lmn"));
    ASSERT_TRUE(fifo.Made());
    std::string contents;
    // Calling the text reader directly shows the reason for the refusal, which the plain false
    // from LoadSetupFile does not tell.
    EXPECT_EQ(ReadSetupFileText(fifo.Path(), contents), ReadFileResult::Special);
    CLUMDevice device = MakeFullDevice(0);
    EXPECT_FALSE(LoadSetupFile(device, fifo.Path(), true, ShowAll()));
    // Checked last, so that it covers both attempts above.
    EXPECT_FALSE(fifo.ReaderWaited()) << "the reader waited for a writer";
}

// Text between a section's children (hand-edited files) must not run the section's handler a
// second time: that would wipe the capabilities, the user table or the SNMP block just read.
TEST(SetupFileReaderMendTest, StrayTextInsideASectionKeepsWhatWasRead)
{
    CLUMDevice device = MakeFullDevice(2);
    // Stray text stands before, between and after the children of the sections, and inside a USER
    // element too, since a handler could be run again at each of these places.
    ASSERT_TRUE(ReadSetupText(
        device,
        Document("<CAPABILITIES><HAS_GPIO>1</HAS_GPIO> stray </CAPABILITIES>"
                 "<AUTHENTICATION>" +
                 UserXml("kept") + " stray <USER>stray<KEY>" +
                 KeyOf("second", ACCESS_IN_USE | ACCESS_WRITE) +
                 "</KEY>stray</USER> stray </AUTHENTICATION>"
                 "<SNMP_CONFIG><SYS_NAME>kept</SYS_NAME> stray <VALID_HOST>1.2.3.4</VALID_HOST>"
                 "stray</SNMP_CONFIG>"
                 "<PASS_THROUGH ID=\"2\">stray<DESTPORT>77</DESTPORT>stray</PASS_THROUGH>"
                 "<CHANNEL ID=\"3\">stray<DESCRIPTION>kept</DESCRIPTION>stray</CHANNEL>"
                 "<GPIO>stray<MODE>5</MODE>stray</GPIO>stray"),
        true, ShowAll()));
    EXPECT_EQ(static_cast<std::uint32_t>(HAS_GPIO), device.GetCapabilities());
    // Both users are there in file order, so the stray text neither cleared the table nor used up
    // an entry.
    EXPECT_EQ((std::vector<std::string>{"kept", "second", "-", "-", "-"}), UserNames(device));
    EXPECT_EQ("kept", device.GetSysName());
    EXPECT_EQ(0x01020304u, device.GetValidHost(0));
    EXPECT_EQ(77, device.GetPTDestPort(1));
    EXPECT_EQ("kept", device.GetChannel(2)->GetDescription());
    EXPECT_EQ(5, device.GetGPIOMode());
}

// A file may say a keypanel has no channels, or a count the reader refuses; writing that
// device afterwards must stay within the channels that exist.
TEST(SetupFileReaderMendTest, ChannelCountsFromAFileNeverTakeTheWriterPastTheChannels)
{
    SetupFileOptions options = ShowAll();
    // With this option on, the writer's handling of the aux channel is also tried on a device that
    // has no channels.
    options.hideAuxChannel = true;
    // The counts are a valid zero, one far above the bound, a negative one and a word that is no
    // number. All of them must leave a count of 0.
    for (const char* count : {"0", "65535", "-1", "none"}) {
        SCOPED_TRACE(count);
        CLUMDevice device;
        MakeAdmin(device);
        ASSERT_TRUE(ReadSetupText(device,
                                  Document(std::string("<DEV_TYPE>LUMO Keypanel</DEV_TYPE>"
                                                       "<NUM_CHANNELS>") +
                                           count + "</NUM_CHANNELS>"),
                                  true, options));
        EXPECT_EQ(0, device.GetChannelCount());
        const std::string text = FormatSetupFile(device, options, kStamp);
        EXPECT_NE(std::string::npos, text.find("<NUM_CHANNELS>0</NUM_CHANNELS>"));
        // The search text starts with the angle bracket, so it finds a CHANNEL element but does
        // not match inside NUM_CHANNELS, which is expected in the output.
        EXPECT_EQ(std::string::npos, text.find("<CHANNEL"));
    }
}

} // namespace
} // namespace lumo
