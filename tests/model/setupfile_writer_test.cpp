/*
 * Checks the text the setup-file writer produces and how it is saved to disk. The format tests
 * start from MakeFullDevice, change the few values they are about, and then search the text or
 * parse it with TinyXML-2. The save tests work in a directory of their own and look at the result
 * as well as at what is left on disk, including when the target is no regular file or the write
 * breaks off.
 */
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/setupfileformat.h"
#include "model/setupfilewriter.h"
#include "setupfile_testutil.h"

namespace lumo {
namespace {

using namespace setupfiletest;

// The names of the element children of the DEVICE element, comments as "#comment text".
std::vector<std::string> DeviceChildren(const std::string& text)
{
    // EXPECT is used because ASSERT needs a function that returns void. Text that does not parse,
    // or has no DEVICE element, therefore fails the test or yields an empty list, and the caller
    // goes on with that.
    tinyxml2::XMLDocument document;
    EXPECT_EQ(tinyxml2::XML_SUCCESS, document.Parse(text.c_str(), text.size()));
    std::vector<std::string> names;
    const tinyxml2::XMLElement* device = document.FirstChildElement(setupfile::kDevice);
    if (device == nullptr)
        return names;
    for (const tinyxml2::XMLNode* child = device->FirstChild(); child != nullptr;
         child = child->NextSibling()) {
        // Other nodes, such as plain text, are passed over. Each name is copied into a std::string
        // because the strings TinyXML-2 hands out belong to the document, which ends with this
        // function.
        if (child->ToComment() != nullptr)
            names.push_back(std::string("#") + child->Value());
        else if (child->ToElement() != nullptr)
            names.push_back(child->Value());
    }
    return names;
}

// Binary mode returns the bytes as they are on disk. A file that cannot be opened gives an empty
// string, just as an empty file does.
std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Matches whole names, so "CHANNEL" does not count NUM_CHANNELS.
std::size_t Count(const std::vector<std::string>& names, const std::string& name)
{
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

TEST(SetupFileWriterTest, DocumentStartsWithDeclarationAndTheThreeComments)
{
    const std::string text = FormatSetupFile(MakeFullDevice(0), ShowAll(), kStamp);
    // Fixes the exact start of the file, line breaks and indentation of four spaces included. In
    // the description the angle brackets and the ampersand are escaped while the quotes stay as
    // they are.
    const std::string head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                             "<!--LUMOedit Setup File-->\n"
                             "<!--Created with 1.2.3-->\n"
                             "<!--Build Date:  Jun 29 2009-->\n"
                             "<DEVICE>\n"
                             "    <!--LUMO Device Setup-->\n"
                             "    <DEV_TYPE>LUMO-Rook</DEV_TYPE>\n"
                             "    <DESCRIPTION>Rack 0 &lt;&amp;&gt; \"quoted\" \xC3\xA9t\xC3\xA9"
                             "</DESCRIPTION>\n";
    EXPECT_EQ(head, text.substr(0, head.size()));
    // A channel's children sit one level deeper, at eight spaces, and channel index 0 is written
    // with ID 1.
    EXPECT_NE(std::string::npos,
              text.find("    <CHANNEL ID=\"1\">\n        <!--LUMO Channel "
                        "Setup-->\n        <DESCRIPTION>Channel 1</DESCRIPTION>"));
}

TEST(SetupFileWriterTest, SectionsComeInTheirOrder)
{
    CLUMDevice device = MakeFullDevice(2);
    // Leaves out pass-through, so no PASS_THROUGH element appears although the port count is still
    // listed. The eight CHANNEL entries below are the default count of type 2.
    device.SetCapabilities(HAS_GPIO | SUPPORTS_SNMP);
    const std::vector<std::string> expected = {"#LUMO Device Setup",
                                               "DEV_TYPE",
                                               "DESCRIPTION",
                                               "IPADDRESS",
                                               "NETMASK",
                                               "GATEWAY",
                                               "AUTONEGOTIATE",
                                               "ETHERNET_SPEED",
                                               "ETHERNET_DUPLEX",
                                               "NUM_CHANNELS",
                                               "NUM_GPIO",
                                               "NUM_PASS_THROUGH_PORTS",
                                               "GPIO",
                                               "CAPABILITIES",
                                               "CHANNEL",
                                               "CHANNEL",
                                               "CHANNEL",
                                               "CHANNEL",
                                               "CHANNEL",
                                               "CHANNEL",
                                               "CHANNEL",
                                               "CHANNEL",
                                               "AUTHENTICATION",
                                               "SNMP_CONFIG"};
    EXPECT_EQ(expected, DeviceChildren(FormatSetupFile(device, ShowAll(), kStamp)));
}

TEST(SetupFileWriterTest, PassThroughPortsAreWrittenLastPortFirst)
{
    const std::string text = FormatSetupFile(MakeFullDevice(4), ShowAll(), kStamp);
    // IDs count from 1, so ID 2 is port index 1. Both must be found before their positions are
    // compared, because a failed search returns npos, the largest value.
    const std::size_t second = text.find("<PASS_THROUGH ID=\"2\">");
    const std::size_t first = text.find("<PASS_THROUGH ID=\"1\">");
    ASSERT_NE(std::string::npos, second);
    ASSERT_NE(std::string::npos, first);
    EXPECT_LT(second, first);
    EXPECT_LT(first, text.find("<CAPABILITIES>"));
    // This is the 0xFFFFFFF0 that MakeFullDevice gives to ports after the first; it must come out
    // as an unsigned number.
    EXPECT_NE(std::string::npos, text.find("<BAUDRATE>4294967280</BAUDRATE>"));
}

// One row of the table below: what is set on the device and in the options, then which sections
// must appear. The rows are filled by position, so the order of the fields matters.
struct GuardCase
{
    // Becomes part of the test's name, so GoogleTest needs it to be unique and made of letters and
    // digits.
    const char* name;
    bool admin;
    bool snmpCapability;
    bool hideAuthTable;
    bool hideSnmpConfig;
    bool expectAuthentication;
    bool expectSnmp;
};

class SetupFileWriterGuards : public ::testing::TestWithParam<GuardCase>
{
};

TEST_P(SetupFileWriterGuards, UserTableAndSnmpNeedAdminAndVisibleSettings)
{
    const GuardCase& c = GetParam();
    CLUMDevice device = MakeFullDevice(0);
    // Read and write rights remain, which shows that only the admin right opens the two sections.
    if (!c.admin)
        device.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_READ | ACCESS_WRITE, true);
    // Clears just the one bit and keeps the type's other capabilities. In the NoSnmpCapability row
    // this leaves one AUTHENTICATION element and no SNMP_CONFIG.
    if (!c.snmpCapability)
        device.SetCapabilities(device.GetCapabilities() & ~SUPPORTS_SNMP);
    SetupFileOptions options;
    options.hideAuthTable = c.hideAuthTable;
    options.hideSnmpConfig = c.hideSnmpConfig;
    const auto names = DeviceChildren(FormatSetupFile(device, options, kStamp));
    // Counting checks that a shown section appears exactly once, not merely that it is there.
    EXPECT_EQ(c.expectAuthentication ? 1u : 0u, Count(names, "AUTHENTICATION"));
    EXPECT_EQ(c.expectSnmp ? 1u : 0u, Count(names, "SNMP_CONFIG"));
}

// Apart from DefaultsHideBoth, each row after the first changes one condition, so a failure points
// to the guard concerned. The user table does not depend on the SNMP capability.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetupFileWriterGuards,
    ::testing::Values(GuardCase{"AllShown", true, true, false, false, true, true},
                      GuardCase{"DefaultsHideBoth", true, true, true, true, false, false},
                      GuardCase{"NoAdmin", false, true, false, false, false, false},
                      GuardCase{"NoSnmpCapability", true, false, false, false, true, false},
                      GuardCase{"HideAuthTable", true, true, true, false, false, true},
                      GuardCase{"HideSnmpConfig", true, true, false, true, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(SetupFileWriterTest, PassThroughNeedsTheCapabilityButItsCountIsStillWritten)
{
    CLUMDevice device = MakeFullDevice(0);
    device.SetCapabilities(0);
    const std::string text = FormatSetupFile(device, ShowAll(), kStamp);
    // The opening bracket in the search keeps it from matching NUM_PASS_THROUGH_PORTS, which the
    // next check expects to be present.
    EXPECT_EQ(std::string::npos, text.find("<PASS_THROUGH"));
    EXPECT_NE(std::string::npos, text.find("<NUM_PASS_THROUGH_PORTS>1</NUM_PASS_THROUGH_PORTS>"));
}

TEST(SetupFileWriterTest, ValuesTakeTheirTextForms)
{
    CLUMDevice device = MakeFullDevice(0);
    // State 7 stands for auto-negotiation, 100 Mbps and full duplex. With 0 further down, each of
    // the three settings is seen in both of its forms.
    device.SetEthernetState(7, true);
    device.SetDescription("", true);
    device.GetChannel(0)->SetVADThreshold(CLUMChannel::kAdaptiveVADThreshold, true);
    device.GetChannel(1)->SetVADThreshold(-20, true);
    device.GetChannel(2)->SetInputGain(-14, true);
    // MakeFullDevice filled slots 0 and 1, so slot 0 is emptied here and slot 1 gets a new
    // address.
    device.SetValidHost(0, 0, true);
    device.SetValidHost(1, 0x0A000001, true);
    device.SetValidHost(4, 0x0A000002, true);
    std::string text = FormatSetupFile(device, ShowAll(), kStamp);
    EXPECT_NE(std::string::npos, text.find("<AUTONEGOTIATE>1</AUTONEGOTIATE>"));
    EXPECT_NE(std::string::npos, text.find("<ETHERNET_SPEED>100</ETHERNET_SPEED>"));
    EXPECT_NE(std::string::npos, text.find("<ETHERNET_DUPLEX>FULL</ETHERNET_DUPLEX>"));
    // An empty text is written as an opening and a closing tag, not as a single self-closing one.
    EXPECT_NE(std::string::npos, text.find("<DESCRIPTION></DESCRIPTION>"));
    EXPECT_NE(std::string::npos, text.find("<VAD_THRESHOLD>ADAPTIVE</VAD_THRESHOLD>"));
    EXPECT_NE(std::string::npos, text.find("<VAD_THRESHOLD>-20</VAD_THRESHOLD>"));
    EXPECT_NE(std::string::npos, text.find("<INPUT_GAIN>-14</INPUT_GAIN>"));
    // The addresses of slots 1 and 4 follow each other directly: the empty slots 2 and 3 leave no
    // element behind. The start of the next tag shows that no further host comes after them.
    EXPECT_NE(std::string::npos, text.find("<VALID_HOST>10.0.0.1</VALID_HOST>\n        "
                                           "<VALID_HOST>10.0.0.2</VALID_HOST>\n        <TRAP"));

    device.SetEthernetState(0, true);
    text = FormatSetupFile(device, ShowAll(), kStamp);
    EXPECT_NE(std::string::npos, text.find("<AUTONEGOTIATE>0</AUTONEGOTIATE>"));
    EXPECT_NE(std::string::npos, text.find("<ETHERNET_SPEED>10</ETHERNET_SPEED>"));
    EXPECT_NE(std::string::npos, text.find("<ETHERNET_DUPLEX>HALF</ETHERNET_DUPLEX>"));
}

TEST(SetupFileWriterTest, OnlyUsersInUseAreWrittenInEntryOrder)
{
    CLUMDevice device = MakeFullDevice(0);
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i)
        device.GetAuthEntry(i)->SetRights(0, true);
    std::string text = FormatSetupFile(device, ShowAll(), kStamp);
    // With no user in use the section itself is still written, holding only its comment.
    EXPECT_NE(std::string::npos,
              text.find("<AUTHENTICATION>\n        <!--LUMO Authentication Table-->\n    "
                        "</AUTHENTICATION>"));

    // Entries 1 and 3 leave gaps before and between them, so the result shows that entries are
    // skipped and that the order is kept.
    device.GetAuthEntry(1)->SetRights(ACCESS_IN_USE | ACCESS_READ, true);
    device.GetAuthEntry(1)->SetUser("second", true);
    device.GetAuthEntry(3)->SetRights(ACCESS_IN_USE | ACCESS_WRITE, true);
    device.GetAuthEntry(3)->SetUser("fourth", true);
    text = FormatSetupFile(device, ShowAll(), kStamp);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(tinyxml2::XML_SUCCESS, document.Parse(text.c_str()));
    std::vector<std::string> users;
    for (const auto* user = document.FirstChildElement("DEVICE")
                                ->FirstChildElement("AUTHENTICATION")
                                ->FirstChildElement("USER");
         user != nullptr; user = user->NextSiblingElement("USER")) {
        // The keys carry random filler, so their text cannot be compared with a fixed string. Each
        // one is decoded into a new entry and only the user name is checked.
        const auto* key = user->FirstChildElement("KEY");
        ASSERT_NE(nullptr, key);
        CAuthEntry entry;
        ASSERT_TRUE(entry.FromHexString(key->GetText()));
        users.push_back(entry.GetUser());
    }
    EXPECT_EQ((std::vector<std::string>{"second", "fourth"}), users);
}

TEST(SetupFileWriterTest, KeypanelAuxChannelFollowsTheHideSetting)
{
    // A keypanel has two channels by default. Hiding the aux channel must lower both the written
    // number and the CHANNEL elements to 1, since a file in which they disagree would describe two
    // different devices.
    const CLUMDevice device = MakeFullDevice(kKeypanelType);
    SetupFileOptions options = ShowAll();
    options.hideAuxChannel = true;
    std::string text = FormatSetupFile(device, options, kStamp);
    EXPECT_NE(std::string::npos, text.find("<NUM_CHANNELS>1</NUM_CHANNELS>"));
    EXPECT_EQ(1u, Count(DeviceChildren(text), "CHANNEL"));
    options.hideAuxChannel = false;
    text = FormatSetupFile(device, options, kStamp);
    EXPECT_NE(std::string::npos, text.find("<NUM_CHANNELS>2</NUM_CHANNELS>"));
    EXPECT_EQ(2u, Count(DeviceChildren(text), "CHANNEL"));
}

// A keypanel whose channel count is 0 (a file said so) must not make "count - 1" wrap round
// into a loop over tens of thousands of channels that do not exist.
TEST(SetupFileWriterTest, ZeroChannelKeypanelWithHiddenAuxChannelWritesNoChannel)
{
    CLUMDevice device = MakeFullDevice(kKeypanelType);
    device.SetChannelCount(0);
    SetupFileOptions options = ShowAll();
    options.hideAuxChannel = true;
    // The helper's result, the written number and the elements are checked one by one: a correct
    // NUM_CHANNELS alone would not rule out a loop that runs too far.
    EXPECT_EQ(0, SetupChannelCount(device, options));
    const std::string text = FormatSetupFile(device, options, kStamp);
    EXPECT_NE(std::string::npos, text.find("<NUM_CHANNELS>0</NUM_CHANNELS>"));
    EXPECT_EQ(0u, Count(DeviceChildren(text), "CHANNEL"));
}

TEST(SetupFileWriterTest, SaveReplacesAnOldFile)
{
    TempDir dir;
    const std::string path = dir.File("a.lmn");
    // The temporary stream closes at the end of the statement, so the old text is on disk before
    // the save begins.
    std::ofstream(path) << "old";
    // The default options leave out the user table, whose keys carry random filler.
    ASSERT_TRUE(SaveSetupFile(MakeFullDevice(3), path, SetupFileOptions{}, kStamp));
    // Formats a second, equally built device. The whole file must match, so nothing of the old
    // text may remain.
    EXPECT_EQ(FormatSetupFile(MakeFullDevice(3), SetupFileOptions{}, kStamp), ReadWholeFile(path));
}

TEST(SetupFileWriterTest, SaveIntoAMissingDirectoryFails)
{
    TempDir dir;
    // File only joins the path, so the directory "missing" does not exist, and the save is
    // expected not to create it.
    const std::string path = dir.File("missing/a.lmn");
    EXPECT_FALSE(SaveSetupFile(MakeFullDevice(0), path, ShowAll(), kStamp));
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A setup file goes where the user typed or picked, which may be a FIFO or a link to a device:
// the save takes the look every save takes and leaves what is there as it is. Run as root, a
// save over a link to /dev/null would otherwise replace the system's /dev/null.
TEST(SetupFileWriterTest, SaveRefusesWhatIsNoFileAndNamesIt)
{
    TempDir dir;
    const std::string pipe = dir.File("pipe.lmn");
    // Opening a FIFO for writing normally waits until somebody reads from it, so a save that
    // simply opened the path could hang here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/null", dir.File("null.lmn"));
    // The link is expected to be reported as a device, which means that the look follows it to its
    // target.
    const std::pair<std::string, FileKind> cases[] = {{pipe, FileKind::Pipe},
                                                      {dir.File("null.lmn"), FileKind::Device}};
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path);
        FileSaveFailure failure;
        // Never tried where it would not be refused.
        ASSERT_FALSE(LookBeforeSaving(path, failure));
        // Clears what the look has just filled in, so that the kind checked below comes from
        // SaveSetupFile itself.
        failure = {};
        EXPECT_FALSE(SaveSetupFile(MakeFullDevice(0), path, ShowAll(), kStamp, &failure));
        EXPECT_EQ(failure.inTheWay, kind);
    }
    // The refusal must also leave things untouched: the pipe is still a pipe and /dev/null still a
    // character device.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

// A write that fails half way (here: the file size limit, as on a full disk) is a failed save,
// and the file that was there before is still whole.
TEST(SetupFileWriterTest, FailedWriteReportsFalseAndKeepsTheOldFile)
{
    TempDir dir;
    const std::string path = dir.File("a.lmn");
    std::ofstream(path) << "old contents";

    rlimit before{};
    ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &before));
    // By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
    // write fail with an error that the save can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = before;
    // The XML declaration with its line break takes 56 bytes, so a limit of 64 is reached within
    // the first comment. Only the soft limit is lowered, which lets a process without privileges
    // raise it again.
    limited.rlim_cur = 64;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    const bool saved = SaveSetupFile(MakeFullDevice(4), path, ShowAll(), kStamp);
    // The limit and the signal handler apply to the whole process, so both are put back before the
    // checks, which may themselves write output. That is why the result is kept in a variable
    // first.
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ("old contents", ReadWholeFile(path));
    // The directory must hold nothing but the old file, so a failed save may not leave a partly
    // written one beside it.
    EXPECT_EQ(1, std::distance(
                     std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()),
                     std::filesystem::directory_iterator()));
}

} // namespace
} // namespace lumo
