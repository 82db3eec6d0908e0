// The catalog file: the exact document, reading it back, devices made from it, and what a bad
// file does.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "app/catalog/catalogformat.h"
#include "app/catalog/catalogkeys.h"
#include "app/catalog/catalogsetaside.h"
#include "app/catalog/catalogtext.h"
#include "catalog/catalogtestutil.h"
#include "model/authentry.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/storedlogin.h"
#include "support/scratchdirectory.h"
#include "support/storedlogins.h"

namespace lumo {
namespace {

using namespace testing_catalog;

// Device nodes are keyed by their address as a number, so this serves for looking up both devices
// and nodes.
std::uint32_t Ip(std::string_view text)
{
    return ParseIPAddress(text);
}

// One filter node as the file holds it, at an indentation of depth levels.
std::string FilterNode(int depth, const char* name, const char* description, const char* key,
                       int image, int visible, int expanded, const std::string& children = {})
{
    // Four blanks for each level, so depth 2 indents by eight. The children are inserted as they
    // are and must already be written one level deeper by the caller.
    const std::string pad(static_cast<std::size_t>(depth) * 4, ' ');
    return pad + "<NODE>\n" + pad + "    <!--Catalog Filter Node-->\n" + pad + "    <NAME>" + name +
           "</NAME>\n" + pad + "    <DESCRIPTION>" + description + "</DESCRIPTION>\n" + pad +
           "    <KEY>" + key + "</KEY>\n" + pad + "    <IMAGE>" + std::to_string(image) +
           "</IMAGE>\n" + pad + "    <VISIBLE>" + std::to_string(visible) + "</VISIBLE>\n" + pad +
           "    <EXPANDED>" + std::to_string(expanded) + "</EXPANDED>\n" + children + pad +
           "</NODE>\n";
}

// Device nodes differ from filter nodes in their comment and the CAPABILITIES block; they are
// written visible and expanded. Name and description go in unescaped, so a caller writes an
// ampersand as its entity.
std::string DeviceNode(int depth, const char* name, const char* description, const char* key,
                       int image, const char* capabilities = "1 0 1 0 0")
{
    const std::string pad(static_cast<std::size_t>(depth) * 4, ' ');
    // The order is that of the file, and the digits of the capabilities argument follow it.
    static const char* const kNames[] = {"HAS_PASS_THROUGH", "CAN_ADJUST_GAINS", "HAS_GPIO",
                                         "SUPPORTS_SNMP", "SUPPORTS_MULTIPLE_PT"};
    std::string caps =
        pad + "    <CAPABILITIES>\n" + pad + "        <!--LUMO Device Capabilities-->\n";
    // The digits stand at every second character: with "1 0 1 0 0", i = 2 reads character 4, a 1,
    // for HAS_GPIO. An argument needs five digits with one blank between them.
    for (int i = 0; i < 5; ++i)
        caps +=
            pad + "        <" + kNames[i] + ">" + capabilities[i * 2] + "</" + kNames[i] + ">\n";
    caps += pad + "    </CAPABILITIES>\n";
    return pad + "<NODE>\n" + pad + "    <!--Catalog Device Node-->\n" + pad + "    <NAME>" + name +
           "</NAME>\n" + pad + "    <DESCRIPTION>" + description + "</DESCRIPTION>\n" + pad +
           "    <KEY>" + key + "</KEY>\n" + pad + "    <IMAGE>" + std::to_string(image) +
           "</IMAGE>\n" + pad + "    <VISIBLE>1</VISIBLE>\n" + pad +
           "    <EXPANDED>1</EXPANDED>\n" + caps + pad + "</NODE>\n";
}

// Wraps nodes written at depth 1. Whole documents are compared as text, so the version and build
// date here must be those the fixture passes when it formats a catalog.
std::string Document(const std::string& nodes)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<!--LUMOedit Device Catalog-->\n"
           "<!--Created with 1.0.0-->\n"
           "<!--Build Date:  Jun 29 2009-->\n"
           "<CATALOG>\n"
           "    <!--Device Catalog-->\n" +
           nodes + "</CATALOG>\n";
}

std::string TypeGroups(int visibleOfFinch = 0)
{
    return FilterNode(2, "LUMO-Rook", "LUMO-Rook devices", "0.0.0.1", 16, 0, 0) +
           FilterNode(2, "LUMO Keypanel", "LUMO Keypanels", "0.1.0.1", 17, 0, 0) +
           FilterNode(2, "LUMO-Finch", "LUMO-Finch devices", "0.2.0.1", 18, visibleOfFinch,
                      visibleOfFinch) +
           FilterNode(2, "LUMO-Heron", "LUMO-Heron devices", "0.3.0.1", 19, 0, 0) +
           FilterNode(2, "LUMO-Osprey", "LUMO-Osprey devices", "0.4.0.1", 20, 0, 0) +
           FilterNode(2, "Unknown", "Unknown devices", "0.255.0.1", 23, 0, 0);
}

// The default tree as the catalog Part lays it out, written by hand.
const std::string kDefaultCatalog =
    Document(FilterNode(1, "All Devices", "All known LUMO devices", "0.254.0.0", 24, 0, 0) +
             FilterNode(1, "By Device Type", "LUMO devices grouped by device type", "0.254.0.1", 25,
                        0, 0, TypeGroups()) +
             FilterNode(1, "Collections", "User defined groups of related LUMO devices",
                        "0.254.0.2", 26, 0, 0));

// A catalog in use: two finches, both in "All Devices" and their group, one of them in two
// collections (one nested), one absent device with its own capabilities.
const std::string kCollectionsCatalog = Document(
    FilterNode(1, "All Devices", "All known LUMO devices", "0.254.0.0", 24, 1, 1,
               DeviceNode(2, "10.0.0.5", "Studio &amp; Stage", "10.0.0.5", 10) +
                   DeviceNode(2, "10.0.0.6", "Gallery", "10.0.0.6", 10, "1 1 1 1 1")) +
    FilterNode(
        1, "By Device Type", "LUMO devices grouped by device type", "0.254.0.1", 25, 1, 1,
        FilterNode(2, "LUMO-Rook", "LUMO-Rook devices", "0.0.0.1", 16, 0, 0) +
            FilterNode(2, "LUMO Keypanel", "LUMO Keypanels", "0.1.0.1", 17, 0, 0) +
            FilterNode(2, "LUMO-Finch", "LUMO-Finch devices", "0.2.0.1", 18, 1, 1,
                       DeviceNode(3, "10.0.0.5", "Studio &amp; Stage", "10.0.0.5", 10) +
                           DeviceNode(3, "10.0.0.6", "Gallery", "10.0.0.6", 10, "1 1 1 1 1")) +
            FilterNode(2, "LUMO-Heron", "LUMO-Heron devices", "0.3.0.1", 19, 0, 0) +
            FilterNode(2, "LUMO-Osprey", "LUMO-Osprey devices", "0.4.0.1", 20, 0, 0) +
            FilterNode(2, "Unknown", "Unknown devices", "0.255.0.1", 23, 0, 0)) +
    FilterNode(1, "Collections", "User defined groups of related LUMO devices", "0.254.0.2", 26, 1,
               1,
               FilterNode(2, "Studios", "The studio floor", "0.0.0.2", 26, 1, 0,
                          DeviceNode(3, "10.0.0.5", "Studio &amp; Stage", "10.0.0.5", 10) +
                              FilterNode(3, "Upstairs", "", "0.0.0.2", 26, 1, 1,
                                         DeviceNode(4, "10.0.0.5", "Studio &amp; Stage", "10.0.0.5",
                                                    10)))));

// Compared as one string, so a change in order, indentation, comment or line end fails here.
TEST(CatalogFile, DefaultTreeIsWrittenExactlyAsLaidOut)
{
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    catalog.BuildDefaultTree();
    EXPECT_EQ(fixture.Format(catalog), kDefaultCatalog);
}

TEST(CatalogFile, DefaultTreeReadsBackTheSameHiddenAndCollapsed)
{
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    ASSERT_EQ(fixture.Load(catalog, kDefaultCatalog), CatalogLoadStatus::Read);
    // Writing it again gives the same text, so reading lost nothing that the file holds.
    EXPECT_EQ(fixture.Format(catalog), kDefaultCatalog);
    CLUMONode* byType = catalog.FindByKey(kByDeviceTypeKey);
    ASSERT_NE(byType, nullptr);
    int groups = 0;
    for (CLUMONode* group = byType->GetFirstChild(); group; group = group->GetNextSibling()) {
        // The groups come in type order from 0 to 4, and the sixth is the unknown one, 255.
        EXPECT_EQ(group->GetKey(), TypeGroupKey(groups < 5 ? groups : 255));
        EXPECT_FALSE(group->IsVisible());
        EXPECT_FALSE(group->IsExpanded());
        ++groups;
    }
    // Without this count the loop would pass on a branch that has no children at all.
    EXPECT_EQ(groups, 6);
    EXPECT_EQ(fixture.devices.GetCount(), 0u);
}

TEST(CatalogFile, CollectionsReadBackWithOneDevicePerAddress)
{
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    ASSERT_EQ(fixture.Load(catalog, kCollectionsCatalog), CatalogLoadStatus::Read);
    EXPECT_EQ(fixture.Format(catalog), kCollectionsCatalog);

    // 10.0.0.5 stands four times (all, group, two collections) and is one device.
    ASSERT_EQ(fixture.devices.GetCount(), 2u);
    CLUMDevice* studio = fixture.devices.FindByKey(Ip("10.0.0.5"));
    ASSERT_NE(studio, nullptr);
    int studioNodes = 0;
    // The callback returns false to keep the search going, so every node is visited and the search
    // serves as a walk over the whole tree. The start node is left out.
    CLUMONode::Search(
        &catalog,
        [&](CLUMONode& node) {
            if (node.GetKey() == Ip("10.0.0.5")) {
                EXPECT_EQ(node.GetDevice(), studio);
                ++studioNodes;
            }
            return false;
        },
        CLUMONode::kSkipStart);
    EXPECT_EQ(studioNodes, 4);

    // The entity in the file has become a plain ampersand; Format has to escape it again for the
    // round trip above to hold.
    EXPECT_EQ(studio->GetDescription(), "Studio & Stage");
    // The file states no type. It follows from picture 10, the absent picture of type 2, as absent
    // ones start at 8.
    EXPECT_EQ(studio->GetType(), 2);
    EXPECT_EQ(studio->GetIPAddress(), Ip("10.0.0.5"));
    EXPECT_EQ(studio->GetConfigIPAddress(), Ip("10.0.0.5"));
    // Values taken from the catalog are the device's starting point, not edits waiting to be sent.
    EXPECT_FALSE(studio->IsAnyChanged());
    // The digits "1 0 1 0 0" set the first and third capability; the other device has all five,
    // which makes 0x1F.
    EXPECT_EQ(studio->GetCapabilities(), HAS_PASS_THROUGH | HAS_GPIO);
    // The stored capabilities win over the type's defaults.
    EXPECT_EQ(fixture.devices.FindByKey(Ip("10.0.0.6"))->GetCapabilities(), 0x1Fu);

    CLUMONode* studios = FindByName(catalog, "Studios");
    ASSERT_NE(studios, nullptr);
    EXPECT_TRUE(studios->IsVisible());
    // Visible is 1 and expanded 0 in the file, so mixing up the two flags would fail here.
    EXPECT_FALSE(studios->IsExpanded());
    EXPECT_EQ(FindByName(*studios, "Upstairs")->GetFirstChild()->GetDevice(), studio);
}

TEST(CatalogFile, ASecondCatalogSharesTheDevicesOfTheFirst)
{
    CatalogFixture fixture;
    CDeviceCatalog first;
    CDeviceCatalog second;
    ASSERT_EQ(fixture.Load(first, kCollectionsCatalog), CatalogLoadStatus::Read);
    ASSERT_EQ(fixture.Load(second, kCollectionsCatalog), CatalogLoadStatus::Read);
    EXPECT_EQ(fixture.devices.GetCount(), 2u);
    // The same object and not merely an equal one: windows with their own catalogs show and edit
    // one device.
    EXPECT_EQ(first.FindByKey(Ip("10.0.0.6"))->GetDevice(),
              second.FindByKey(Ip("10.0.0.6"))->GetDevice());
}

TEST(CatalogFile, NewDevicesGetTheirStoredLogin)
{
    CatalogFixture fixture;
    CLoginEntry stored;
    stored.SetUser("operator", true);
    stored.SetPassword("secret", true);
    stored.SetStoredUser(true);
    stored.SetStoredPassword(true);
    // Stored before the catalog is loaded, because the login is looked up when Load makes the
    // device.
    ASSERT_TRUE(stored.SaveToRegistry(fixture.profile, Ip("10.0.0.6"), kStoredLoginValueName));

    CDeviceCatalog catalog;
    ASSERT_EQ(fixture.Load(catalog, kCollectionsCatalog), CatalogLoadStatus::Read);
    const CLoginEntry* login = fixture.devices.FindByKey(Ip("10.0.0.6"))->GetLogin();
    EXPECT_EQ(login->GetUser(), "operator");
    EXPECT_EQ(login->GetPassword(), "secret");
    EXPECT_TRUE(login->HasStoredUser());
    // Without a record of its own a device gets the built-in login.
    EXPECT_EQ(fixture.devices.FindByKey(Ip("10.0.0.5"))->GetLogin()->GetUser(), kBuiltInLoginUser);
}

// The login stored for every device serves each device without one of its own, whatever case
// the profile wrote the section names in.
TEST(CatalogFile, DevicesWithoutAStoredLoginTakeTheOneForEveryDevice)
{
    CatalogFixture fixture;
    // Address 0 stands for every device, so this login has no device of its own.
    test::StoreLogin(fixture.profile, 0, "everyone", "shared");
    CLoginEntry own;
    own.SetUser("stage", false);
    own.SetPassword("door", false);
    own.SetStoredUser(true);
    own.SetStoredPassword(true);
    // The record is built and written by hand instead of through SaveToRegistry, so that the test
    // can choose the spelling of the section name.
    const auto bytes = BuildStoredLoginRecord(own);
    ASSERT_TRUE(fixture.profile.WriteBinary("DEVICES\\10_0_0_5", kStoredLoginValueName, bytes));

    CDeviceCatalog catalog;
    ASSERT_EQ(fixture.Load(catalog, kCollectionsCatalog), CatalogLoadStatus::Read);
    EXPECT_EQ(fixture.devices.FindByKey(Ip("10.0.0.5"))->GetLogin()->GetUser(), "stage");
    EXPECT_EQ(fixture.devices.FindByKey(Ip("10.0.0.6"))->GetLogin()->GetUser(), "everyone");
    EXPECT_EQ(fixture.devices.FindByKey(Ip("10.0.0.6"))->GetLogin()->GetPassword(), "shared");
}

TEST(CatalogFile, DeviceTypeComesFromTheStoredPicture)
{
    struct Case
    {
        int image;
        unsigned type;
    };
    // Pictures of absent devices (8 on) give the same type; 5 to 7 are held as unknown, and
    // so is a picture the list does not have.
    for (const Case& c :
         {Case{0, 0}, Case{4, 4}, Case{8, 0}, Case{12, 4}, Case{5, 255}, Case{6, 255}, Case{7, 255},
          Case{13, 255}, Case{15, 255}, Case{-1, 255}, Case{29, 255}, Case{1001, 255}}) {
        SCOPED_TRACE(c.image);
        CatalogFixture fixture;
        CDeviceCatalog catalog;
        // The lone device node has no type branch around it. The load status is not checked, as
        // the node and its device are kept all the same.
        fixture.Load(catalog, Document(DeviceNode(1, "10.1.1.1", "", "10.1.1.1", c.image)));
        CLUMDevice* device = fixture.devices.FindByKey(Ip("10.1.1.1"));
        ASSERT_NE(device, nullptr);
        // Picture 12 is 8 + 4 and so gives type 4, while 13 would be type 5, which is held as
        // unknown. Negative numbers and those past the end of the list must not be used as an
        // index.
        EXPECT_EQ(device->GetType(), c.type);
        // The file has no channel count, so a new device starts with the usual number for its
        // type.
        EXPECT_EQ(device->GetChannelCount(), GetDefaultChannelCount(c.type));
        // A new device is absent, so the node shows the absent picture of its type.
        EXPECT_EQ(catalog.FindByKey(Ip("10.1.1.1"))->GetImage(),
                  GetDeviceImageIndex(c.type, false));
    }
}

TEST(CatalogFile, OlderCatalogGainsTheFifthGroupAndCurrentKeypanelTexts)
{
    // The type branch has a keypanel group with earlier texts and no group for type 4. Loading has
    // to add the one and reword the other.
    const std::string older = Document(
        FilterNode(1, "By Device Type", "grouped", "0.254.0.1", 25, 1, 1,
                   FilterNode(2, "LUMO Wren", "LUMO Wrens", "0.1.0.1", 17, 1, 1) +
                       FilterNode(2, "Unknown", "Unknown devices", "0.255.0.1", 23, 0, 0)));
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    ASSERT_EQ(fixture.Load(catalog, older), CatalogLoadStatus::Read);
    CLUMONode* byType = catalog.FindByKey(kByDeviceTypeKey);
    // The added group goes to the end, after the unknown one, whereas the default tree has it
    // before. Code must therefore find a group by its key and not by its position.
    CLUMONode* osprey = byType->GetLastChild();
    EXPECT_EQ(osprey->GetKey(), TypeGroupKey(4));
    EXPECT_EQ(osprey->GetName(), "LUMO-Osprey");
    EXPECT_EQ(osprey->GetDescription(), "LUMO-Osprey devices");
    EXPECT_EQ(osprey->GetImage(), 20u);
    // The added group starts hidden and collapsed, as in the default tree, since no device stands
    // in it yet.
    EXPECT_FALSE(osprey->IsVisible());
    EXPECT_FALSE(osprey->IsExpanded());
    CLUMONode* keypanels = catalog.FindByKey(TypeGroupKey(1));
    EXPECT_EQ(keypanels->GetName(), "LUMO Keypanel");
    EXPECT_EQ(keypanels->GetDescription(), "LUMO Keypanels");
    // Only the texts are replaced; the visible flag stays as the file gave it.
    EXPECT_TRUE(keypanels->IsVisible());
}

// NoTypeBranch tells the caller what is lacking, but it is not a refusal: the node and the device
// read so far stay, unlike after Malformed.
TEST(CatalogFile, WellFormedFileWithoutTypeBranchKeepsWhatItRead)
{
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    EXPECT_EQ(fixture.Load(catalog, Document(DeviceNode(1, "a", "", "10.2.2.2", 1))),
              CatalogLoadStatus::NoTypeBranch);
    EXPECT_EQ(CountNodes(catalog), 1);
    EXPECT_EQ(fixture.devices.GetCount(), 1u);
}

TEST(CatalogFile, FieldsAreReadTheWayTheFileStatesThem)
{
    // Well-formed XML that Format would never write: a CATALOG below the root, stray text,
    // repeated and unknown elements, and numbers with other characters around them. The reader has
    // to take what it can and skip the rest without failing.
    const std::string text =
        "<?xml version=\"1.0\"?><!-- any comment --><OUTER><NODE><KEY>10.0.0.1</KEY></NODE>"
        "<CATALOG>stray text<FOO><NODE>"
        "<NAME>first</NAME><NAME>  last  </NAME><DESCRIPTION>tail   </DESCRIPTION>"
        "<KEY>0.7.0.2</KEY><IMAGE> 26xyz</IMAGE><VISIBLE>-3</VISIBLE><EXPANDED>none</EXPANDED>"
        "<UNKNOWN>ignored<NAME>inner</NAME></UNKNOWN>"
        "<NODE><NAME>bad key</NAME><KEY>10.0.0.300</KEY><IMAGE>2</IMAGE>"
        "<CAPABILITIES>9<HAS_GPIO>1</HAS_GPIO><SUPPORTS_SNMP>2</SUPPORTS_SNMP><NODE>x</NODE>"
        "</CAPABILITIES></NODE>"
        "<NODE><NAME>no key</NAME></NODE>"
        "</NODE></FOO></CATALOG></OUTER>";
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    EXPECT_EQ(fixture.Load(catalog, text), CatalogLoadStatus::NoTypeBranch);
    // Elements outside CATALOG create nothing; FOO inside it is passed through.
    ASSERT_EQ(CountNodes(catalog), 3);
    CLUMONode* outer = catalog.GetFirstChild();
    // A nested NAME inside an unknown element names the node too: the last text wins.
    EXPECT_EQ(outer->GetName(), "inner");
    // White space at the ends of a text is dropped.
    EXPECT_EQ(outer->GetDescription(), "tail");
    EXPECT_EQ(outer->GetKey(), 0x00070002u);
    // The number ends at the first character that is no digit, so " 26xyz" gives 26.
    EXPECT_EQ(outer->GetImage(), 26u);
    // A flag is set by a value other than zero, so -3 counts as visible; "none" has no digits,
    // reads as 0 and leaves the node collapsed.
    EXPECT_TRUE(outer->IsVisible());
    EXPECT_FALSE(outer->IsExpanded());
    EXPECT_EQ(outer->GetDevice(), nullptr);

    // A key that is no address is the device of 255.255.255.255.
    CLUMONode* badKey = outer->GetFirstChild();
    // The last part, 300, does not fit in a byte, so the whole key is refused instead of being cut
    // to fit.
    EXPECT_EQ(badKey->GetKey(), kInvalidIPAddress);
    ASSERT_NE(badKey->GetDevice(), nullptr);
    // Both 1 and 2 count as set. The loose 9 and the NODE inside CAPABILITIES have no effect,
    // which is also why the node count above is 3.
    EXPECT_EQ(badKey->GetDevice()->GetCapabilities(), HAS_GPIO | SUPPORTS_SNMP);

    CLUMONode* noKey = badKey->GetNextSibling();
    // Without a KEY element the key stays 0, and no device is made for it.
    EXPECT_EQ(noKey->GetKey(), 0u);
    EXPECT_EQ(noKey->GetDevice(), nullptr);
    EXPECT_EQ(fixture.devices.GetCount(), 1u);
}

TEST(CatalogFile, NamesAreCleanedAndCut)
{
    const std::string longName(300, 'n');
    // The name holds a control character and a UTF-8 lead byte with no valid byte after it. The
    // literal is split because a "c" directly after \x28 would be read as part of the escape. The
    // description is 300 letters and a three-byte character, well past the limit.
    const std::string text =
        Document(FilterNode(1,
                            "a&#1;b\xC3\x28"
                            "c",
                            (longName + "\xE2\x82\xAC").c_str(), "0.0.0.9", 26, 1, 1));
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    fixture.Load(catalog, text);
    CLUMONode* node = catalog.FindByKey(9);
    ASSERT_NE(node, nullptr);
    // The control character is gone, the broken byte has become the replacement character, and the
    // "(" after it is kept, as it is valid by itself.
    EXPECT_EQ(node->GetName(), "ab\xEF\xBF\xBD(c");
    EXPECT_EQ(node->GetDescription(), std::string(255, 'n'));

    // What is kept reads back the same after the XML reader collapses white space.
    struct Case
    {
        std::string in;
        // The limit counts characters, not bytes: an emoji of four bytes still fits into a limit
        // of 1.
        std::size_t max;
        std::string out;
    };
    for (const Case& c :
         {Case{" \t a \r\n b\x01 c ", 255, "a b c"}, Case{"ab  cd", 3, "ab"},
          Case{"ab  cd", 4, "ab c"}, Case{"\xF0\x9F\x98\x80x", 1, "\xF0\x9F\x98\x80"},
          Case{"\xED\xA0\x80", 255, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"}}) {
        SCOPED_TRACE(c.in);
        // White space is collapsed before the cut and trimmed after it. "ab  cd" becomes "ab cd";
        // cut to 3 that is "ab " and ends as "ab", while 4 leaves "ab c". An encoded surrogate is
        // not valid UTF-8, so each of its three bytes is replaced.
        EXPECT_EQ(CleanCatalogText(c.in, c.max), c.out);
    }
}

TEST(CatalogFile, DeviceDescriptionSurvivesAFileSavedWithDescriptionsShown)
{
    struct Case
    {
        const char* name;
        const char* description;
        const char* device;
    };
    for (const Case& c : {Case{"Studio", "10.0.0.7", "Studio"}, Case{"[10.0.0.7]", "", ""},
                          Case{"10.0.0.7", "Studio", "Studio"}, Case{"10.0.0.7", "", ""},
                          Case{"Other", "10.0.0.8", "10.0.0.8"}}) {
        SCOPED_TRACE(std::string(c.name) + " / " + c.description);
        CatalogFixture fixture;
        CDeviceCatalog catalog;
        fixture.Load(catalog, Document(DeviceNode(1, c.name, c.description, "10.0.0.7", 2)));
        EXPECT_EQ(fixture.devices.FindByKey(Ip("10.0.0.7"))->GetDescription(), c.device);
    }
}

// The title goes into the trace, so that a failure names its case without printing a document that
// may be very large.
struct BadFile
{
    const char* title;
    std::string text;
};

TEST(CatalogFile, BadDocumentsLeaveTheCatalogAndDeviceListEmpty)
{
    std::string deep;
    // Counting up to and including the limit gives one level too many. Each level has its own
    // address, so devices made before the limit was met would show up in the list.
    for (int i = 0; i <= catalogfile::kMaxNodeDepth; ++i)
        deep += "<NODE><KEY>10.9.9." + std::to_string(i + 1) + "</KEY>";
    for (int i = 0; i <= catalogfile::kMaxNodeDepth; ++i)
        deep += "</NODE>";
    const std::string good = kCollectionsCatalog;
    // Well-formed, and larger than a catalog may be by a byte; made in one piece.
    std::string tooLarge;
    // Reserved in full, so that appending does not copy a text of this size again.
    tooLarge.reserve(catalogfile::kMaxFileSize + 1);
    tooLarge = "<CATALOG>";
    // The opening tag is already in the string and the closing one takes 10 characters, so the
    // blanks fill the text to exactly one byte over the limit.
    tooLarge.append(catalogfile::kMaxFileSize + 1 - tooLarge.size() - 10, ' ');
    tooLarge += "</CATALOG>";
    // The fourth case loses only the last three characters, the "G>" of the end tag and the line
    // end. All its nodes are complete by then, so it shows that a late error still takes back
    // everything.
    const BadFile cases[] = {
        {"empty", ""},
        {"not xml", "this is not a catalog"},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut before the end tag", good.substr(0, good.size() - 3)},
        {"mismatched tags", "<CATALOG><NODE><KEY>10.0.0.1</KEY></CATALOG></NODE>"},
        {"nested too deep", "<CATALOG>" + deep + "</CATALOG>"},
        {"too large", std::move(tooLarge)},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.title);
        CatalogFixture fixture;
        CDeviceCatalog catalog;
        EXPECT_EQ(fixture.Load(catalog, c.text), CatalogLoadStatus::Malformed);
        EXPECT_FALSE(catalog.HasChildren());
        // Devices must not outlive the failed load, as no catalog would have a node for them.
        EXPECT_EQ(fixture.devices.GetCount(), 0u);
    }

    // As deep as the catalog allows is still read.
    std::string deepest;
    // One level fewer than above, so exactly at the limit. The nodes have no key and make no
    // device, but each still counts as a node.
    for (int i = 0; i < catalogfile::kMaxNodeDepth; ++i)
        deepest += "<NODE>";
    for (int i = 0; i < catalogfile::kMaxNodeDepth; ++i)
        deepest += "</NODE>";
    CatalogFixture fixture;
    CDeviceCatalog catalog;
    EXPECT_EQ(fixture.Load(catalog, "<CATALOG>" + deepest + "</CATALOG>"),
              CatalogLoadStatus::NoTypeBranch);
    EXPECT_EQ(CountNodes(catalog), catalogfile::kMaxNodeDepth);
}

// For tests that need a real file. Each has its own scratch directory, where the catalog file does
// not exist until the test makes it.
class CatalogFileOnDisk : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(directory_.empty());
        path_ = CatalogFilePath(directory_.string());
    }

    // Must stay above directory_, whose initialiser calls it: members are initialised in the order
    // they are declared.
    test::ScratchDirectory temp_{"catalog_test"};
    std::filesystem::path directory_ = temp_.Path();
    std::string path_;
    CatalogFixture fixture_;
};

TEST_F(CatalogFileOnDisk, SavedFileLoadsIntoAFreshCatalog)
{
    EXPECT_EQ(std::filesystem::path(path_).filename(), "Catalog.lmc");
    CDeviceCatalog catalog;
    ASSERT_EQ(fixture_.Load(catalog, kCollectionsCatalog), CatalogLoadStatus::Read);
    // Save is given the device list as well as the tree, since device data such as the
    // capabilities is not held in the nodes alone.
    ASSERT_TRUE(catalog.Save(path_, kStamp, fixture_.devices));
    CDeviceCatalog again;
    ASSERT_EQ(again.Load(path_, fixture_.devices, fixture_.profile), CatalogLoadStatus::Read);
    EXPECT_EQ(fixture_.Format(again), kCollectionsCatalog);
}

TEST_F(CatalogFileOnDisk, MissingAndUnreadableFilesAreToldApart)
{
    // One catalog serves for all the loads, so the check at the end covers every failure: none of
    // them left a node behind.
    CDeviceCatalog catalog;
    EXPECT_EQ(catalog.Load(path_, fixture_.devices, fixture_.profile), CatalogLoadStatus::Missing);
    // A folder is no catalog: it is left as it is, like a FIFO.
    std::filesystem::create_directory(path_);
    EXPECT_EQ(catalog.Load(path_, fixture_.devices, fixture_.profile), CatalogLoadStatus::Special);
    // The path has to be free before the next kind of obstacle is put there. For the link further
    // down, remove takes away the link itself and does not follow it.
    std::filesystem::remove(path_);
    // A link to itself leads nowhere that can be opened.
    std::filesystem::create_symlink(path_, path_);
    EXPECT_EQ(catalog.Load(path_, fixture_.devices, fixture_.profile),
              CatalogLoadStatus::Unreadable);
    std::filesystem::remove(path_);
    // Past the bound by a byte; sparse, so that it takes no room on the disk.
    std::ofstream(path_) << "<CATALOG>";
    // The stream above was a temporary, closed at the end of its statement, so its text is on disk
    // before the file is stretched.
    std::filesystem::resize_file(path_, catalogfile::kMaxFileSize + 1);
    // On disk the size has a status of its own, while the same excess in a text already in memory
    // is reported as Malformed.
    EXPECT_EQ(catalog.Load(path_, fixture_.devices, fixture_.profile), CatalogLoadStatus::TooLarge);
    EXPECT_FALSE(catalog.HasChildren());
}

TEST_F(CatalogFileOnDisk, UnreadableFileIsSetAsideUnderAFreeName)
{
    std::ofstream(path_) << "first";
    const std::string first = SetAsideCatalogFile(path_);
    EXPECT_EQ(first, path_ + ".bad");
    // The first rename freed the path, so this makes a new file beside the one set aside.
    std::ofstream(path_) << "second";
    const std::string second = SetAsideCatalogFile(path_);
    // The plain suffix is taken, so a number is added, starting at 2; an earlier file is not
    // overwritten, as the text read below confirms.
    EXPECT_EQ(second, path_ + ".bad2");
    EXPECT_FALSE(std::filesystem::exists(path_));
    std::ifstream kept(first);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "first");
    EXPECT_EQ(SetAsideCatalogFile(path_), ""); // nothing left to rename
}

} // namespace
} // namespace lumo
