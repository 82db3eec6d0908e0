/*
 * Pins the fixed tables for device types, capability bits and coding profiles, and the drop-down
 * list texts that go with them. Numbers are looked up and compared column by column with literals
 * written here, so a change to a table has to be repeated in these expectations. Numbers outside a
 * table must end in a fallback row, a zero, a null row or an empty text. List builders are checked
 * against the functions that turn a list position back into an id, because the two must keep the
 * same order.
 */
#include "model/devicetypes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include "model/textutil.h"
#include "platform/numtext.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

struct TypeCase
{
    unsigned type;
    const char* name;
    std::uint32_t image;
    std::uint32_t bitmap;
    unsigned channels;
    unsigned gpio;
    unsigned ports;
    std::uint32_t caps;
    const char* firmware;
};

// Types 0 to 4 are known; the other four numbers must all give the same unknown row. Bitmap ids
// don't follow the type: type 4 has 147 and the unknown row 146. The caps are bit sums, such as 7
// = 1 + 2 + 4 for type 2 and 17 = 1 + 16 for type 4.
const TypeCase kTypes[] = {
    {0, "LUMO-Rook", 0, 142, 8, 0, 1, 1, "lumorook.bib"},
    {1, "LUMO Keypanel", 1, 143, 2, 0, 0, 2, "lumowren.bib"},
    {2, "LUMO-Finch", 2, 144, 8, 8, 1, 7, "lumofinch.bib"},
    {3, "LUMO-Heron", 3, 145, 8, 0, 1, 1, "lumoheron.bib"},
    {4, "LUMO-Osprey", 4, 147, 16, 0, 2, 17, "lumoosprey.bib"},
    {5, "Unknown Device", 7, 146, 0, 0, 0, 0, "*.bib"},
    {254, "Unknown Device", 7, 146, 0, 0, 0, 0, "*.bib"},
    {255, "Unknown Device", 7, 146, 0, 0, 0, 0, "*.bib"},
    {0xFFFFFFFFu, "Unknown Device", 7, 146, 0, 0, 0, 0, "*.bib"},
};

TEST(DeviceTypes, EveryTypeHasItsCountsCapabilitiesAndNames)
{
    for (const TypeCase& c : kTypes) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(GetDeviceTypeName(c.type), c.name);
        EXPECT_EQ(GetDeviceTypeImageIndex(c.type), c.image);
        EXPECT_EQ(GetDeviceImageIndex(c.type, true), c.image);
        // The flag picks one of two image sets eight apart: type 2 gives 2 with true and 10 with
        // false. No index in the table exceeds 7, so the sets don't overlap.
        EXPECT_EQ(GetDeviceImageIndex(c.type, false), c.image + 8);
        EXPECT_EQ(GetDeviceTypeBitmapId(c.type), c.bitmap);
        EXPECT_EQ(GetDefaultChannelCount(c.type), c.channels);
        EXPECT_EQ(GetDefaultGPIOCount(c.type), c.gpio);
        EXPECT_EQ(GetDefaultPortCount(c.type), c.ports);
        EXPECT_EQ(GetDefaultCapabilities(c.type), c.caps);
        EXPECT_EQ(GetFirmwareFileName(c.type), c.firmware);
        // The row found for an unknown number carries type 255, not the number asked for.
        EXPECT_EQ(GetDeviceTypeRow(c.type).type, c.type < 5 ? c.type : 255u);
    }
}

TEST(DeviceTypes, ReportedTypesOfFiveOrMoreAreHeldAsUnknown)
{
    EXPECT_EQ(ToDeviceType(0), 0);
    EXPECT_EQ(ToDeviceType(4), 4);
    EXPECT_EQ(ToDeviceType(5), kUnknownDeviceType);
    EXPECT_EQ(ToDeviceType(300), kUnknownDeviceType);
}

TEST(DeviceTypes, VisibleChannelsHideOnlyTheKeypanelAuxChannelAndNeverGoNegative)
{
    EXPECT_EQ(GetVisibleChannelCount(2, 1, true), 1u);
    EXPECT_EQ(GetVisibleChannelCount(2, 1, false), 2u);
    // Taking one from an unsigned 0 would wrap to 4294967295, so a keypanel without channels has
    // to stay at 0.
    EXPECT_EQ(GetVisibleChannelCount(0, 1, true), 0u);
    EXPECT_EQ(GetVisibleChannelCount(8, 0, true), 8u);
    EXPECT_EQ(GetVisibleChannelCount(16, 4, true), 16u);
    EXPECT_EQ(GetVisibleChannelCount(0, 255, true), 0u);
}

TEST(Capabilities, TestsReadTheirBits)
{
    EXPECT_TRUE(HasPassThrough(1));
    EXPECT_TRUE(CanAdjustGains(2));
    EXPECT_TRUE(HasGPIO(4));
    EXPECT_TRUE(SupportsSNMP(8));
    EXPECT_TRUE(SupportsMultiplePT(16));
    // Passing every bit but the tested one shows that no other bit can make the answer true; the
    // calls above show that the bit alone is enough.
    EXPECT_FALSE(HasPassThrough(~1u));
    EXPECT_FALSE(CanAdjustGains(~2u));
    EXPECT_FALSE(HasGPIO(~4u));
    EXPECT_FALSE(SupportsSNMP(~8u));
    EXPECT_FALSE(SupportsMultiplePT(~16u));
}

TEST(Capabilities, NamesAreFoundExactly)
{
    for (const CapabilityName& capability : CapabilityNames) {
        const std::string copy = capability.name;
        EXPECT_EQ(FindCapabilityName(copy), capability.name) << "returns the table's own text";
        EXPECT_EQ(FindCapabilityName(copy.c_str()), capability.name);
    }
    EXPECT_EQ(FindCapabilityName("has_gpio"), nullptr);
    EXPECT_EQ(FindCapabilityName("HAS_GPIO "), nullptr);
    EXPECT_EQ(FindCapabilityName(""), nullptr);
    // A string_view must not be built from a null pointer, so a null name has to be caught before
    // any such conversion.
    EXPECT_EQ(FindCapabilityName(static_cast<const char*>(nullptr)), nullptr);
    // The length of 10 keeps the zero byte and the x in the view. A comparison that stopped at the
    // zero byte would match HAS_GPIO.
    EXPECT_EQ(FindCapabilityName(std::string_view("HAS_GPIO\0x", 10)), nullptr);
}

TEST(Capabilities, SetCapabilityFlagSetsClearsOrIgnores)
{
    struct Case
    {
        const char* name;
        const char* value;
        std::uint32_t before;
        std::uint32_t after;
    };
    // A nonzero number sets the bit; zero, non-numeric, empty and null values clear it. Other bits
    // stay: clearing 0x04 from 0x1F leaves 0x1B. The twenty-digit value doesn't fit in 64 bits and
    // must still count as nonzero. An unknown, wrongly cased or null name changes nothing.
    const Case cases[] = {
        {"HAS_GPIO", "0", 0x1F, 0x1B},
        {"HAS_GPIO", "1", 0x00, 0x04},
        {"HAS_GPIO", " 2", 0x00, 0x04},
        {"HAS_GPIO", "-1", 0x00, 0x04},
        {"HAS_GPIO", "yes", 0x04, 0x00},
        {"HAS_GPIO", "", 0x04, 0x00},
        {"HAS_GPIO", nullptr, 0x04, 0x00},
        {"SUPPORTS_MULTIPLE_PT", "1", 0x100, 0x110},
        {"SUPPORTS_SNMP", "99999999999999999999", 0, 8},
        {"NOT_A_CAPABILITY", "1", 0x05, 0x05},
        {"has_gpio", "0", 0x04, 0x04},
        {nullptr, "1", 0x05, 0x05},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + "=" +
                     (c.value ? c.value : "(null)"));
        std::uint32_t flags = c.before;
        SetCapabilityFlag(c.name, c.value, flags);
        EXPECT_EQ(flags, c.after);
    }
}

TEST(Capabilities, XmlHoldsCommentAndOneElementPerBitInOrder)
{
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* device = doc.NewElement("DEVICE");
    doc.InsertEndChild(device);
    // Two bits are set, yet the clear ones must be written too, as 0. SetCapabilityFlag touches
    // only the bit it is given, so a missing element would leave a reader's old bit in place.
    ASSERT_NE(WriteCapabilitiesXml(device, HAS_PASS_THROUGH | SUPPORTS_SNMP), nullptr);

    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    EXPECT_STREQ(printer.CStr(), "<DEVICE><CAPABILITIES><!--LUMO Device Capabilities-->"
                                 "<HAS_PASS_THROUGH>1</HAS_PASS_THROUGH>"
                                 "<CAN_ADJUST_GAINS>0</CAN_ADJUST_GAINS>"
                                 "<HAS_GPIO>0</HAS_GPIO>"
                                 "<SUPPORTS_SNMP>1</SUPPORTS_SNMP>"
                                 "<SUPPORTS_MULTIPLE_PT>0</SUPPORTS_MULTIPLE_PT>"
                                 "</CAPABILITIES></DEVICE>");

    // What the readers do with it: every flag word survives the round trip.
    for (std::uint32_t flags = 0; flags < 32; ++flags) {
        tinyxml2::XMLDocument round;
        tinyxml2::XMLElement* caps = WriteCapabilitiesXml(&round, flags);
        ASSERT_NE(caps, nullptr);
        // Bits 5 to 31 start set and the five capability bits clear, so the loop must add exactly
        // the bits in flags and keep the rest: flags 9 ends as 0xFFFFFFE9.
        std::uint32_t read = 0xFFFFFFE0u;
        // Stepping by element skips the comment node that comes first.
        for (auto* child = caps->FirstChildElement(); child; child = child->NextSiblingElement())
            SetCapabilityFlag(FindCapabilityName(child->Name()), child->GetText(), read);
        EXPECT_EQ(read, 0xFFFFFFE0u | flags);
    }
    EXPECT_EQ(WriteCapabilitiesXml(nullptr, 1), nullptr);
}

TEST(CodingProfiles, TableColumnsAndUnknownProfiles)
{
    EXPECT_EQ(GetCodingProfileCodecText(0), "G.711µ");
    EXPECT_EQ(GetCodingProfilePacketTimeText(0), "10 ms");
    EXPECT_EQ(GetCodingProfileVAD(0), 1u);
    EXPECT_EQ(GetCodingProfileCodecText(20), "G.723.1 (5.3k)");
    EXPECT_EQ(GetCodingProfileCodecText(24), "G.723.1 (6.3k)");
    // The default is 6.3k, 60 ms, without VAD, which is row 27, the last of the blocks below.
    EXPECT_EQ(GetCodingProfileCodecId(kDefaultCodingProfile), IDS_G_723_1_6_3K);
    EXPECT_EQ(GetCodingProfilePacketTimeId(kDefaultCodingProfile), IDS_N60_MS);
    EXPECT_EQ(GetCodingProfileVAD(kDefaultCodingProfile), 0u);

    // The table in blocks of one codec and VAD setting, packet times in row order.
    struct Block
    {
        unsigned first;
        std::uint32_t codec;
        std::vector<std::uint32_t> times;
        std::uint32_t vad;
    };
    const std::vector<std::uint32_t> g711 = {2243, 2244, 2245};
    const std::vector<std::uint32_t> g729 = {2243, 2244, 2246, 2247};
    const std::vector<std::uint32_t> g723 = {2245, 2247};
    // A block starts at profile number first and runs for as many rows as it has times. Codec 2238
    // comes before 2237, so ids don't rise with the rows. In the block at 16, i = 2 reads profile
    // 18: codec 2236, time 2246 (40 ms), VAD 0.
    const Block blocks[] = {
        {0, 2234, g711, 1},  {3, 2234, g711, 0},  {6, 2235, g711, 1},  {9, 2235, g711, 0},
        {12, 2236, g729, 1}, {16, 2236, g729, 0}, {20, 2238, g723, 1}, {22, 2238, g723, 0},
        {24, 2237, g723, 1}, {26, 2237, g723, 0},
    };
    unsigned rows = 0;
    for (const Block& block : blocks) {
        for (std::size_t i = 0; i < block.times.size(); ++i, ++rows) {
            const CodingProfileRow* row = GetCodingProfileRow(block.first + unsigned(i));
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->codecId, block.codec) << rows;
            EXPECT_EQ(row->packetTimeId, block.times[i]) << rows;
            EXPECT_EQ(row->vad, block.vad) << rows;
        }
    }
    // The block lengths add up to 28, so raising the table's count without adding a block here
    // fails.
    EXPECT_EQ(rows, kCodingProfileCount);

    // Profiles come from devices and files: 28 and up are unknown, never read from the table.
    for (unsigned profile : {28u, 29u, 255u, 0xFFFFFFFFu}) {
        EXPECT_EQ(GetCodingProfileRow(profile), nullptr);
        EXPECT_EQ(GetCodingProfileCodecId(profile), 0u);
        EXPECT_EQ(GetCodingProfilePacketTimeId(profile), 0u);
        EXPECT_EQ(GetCodingProfileVAD(profile), 0u);
        EXPECT_EQ(GetCodingProfileCodecText(profile), "");
        EXPECT_EQ(GetCodingProfilePacketTimeText(profile), "");
    }
}

TEST(CodingProfiles, FindFromPartsPrefersExactThenLastSameCodecAndVad)
{
    struct Case
    {
        std::uint32_t codec;
        std::uint32_t time;
        bool vad;
        bool exactOnly;
        int profile;
    };
    // With exactOnly a miss gives -1. Without it the last row of the same codec and VAD is taken:
    // G.729A has no 30 ms row, so of profiles 16 to 19 the answer is 19. A codec that the table
    // lacks gives 27, the default profile.
    const Case cases[] = {
        {IDS_G_711, IDS_N10_MS, true, true, 0},
        {IDS_G_711A, IDS_N30_MS, false, true, 11},
        {IDS_G_729A, IDS_N40_MS, true, false, 14},
        {IDS_G_729A, IDS_N30_MS, false, false, 19},
        {IDS_G_729A, IDS_N30_MS, false, true, -1},
        {IDS_G_723_1_5_3K, IDS_N10_MS, true, false, 21},
        {IDS_G_723_1_6_3K, IDS_N60_MS, false, true, 27},
        {IDS_G_726_16K, IDS_N10_MS, true, false, 27},
        {IDS_G_726_16K, IDS_N10_MS, true, true, -1},
        {0, 0, false, false, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.codec) + "/" + std::to_string(c.time));
        EXPECT_EQ(FindCodingProfile(c.codec, c.time, c.vad, c.exactOnly), c.profile);
    }
    // Every row is found exactly from its own columns.
    for (unsigned profile = 0; profile < kCodingProfileCount; ++profile) {
        const CodingProfileRow& row = CodingProfileTable[profile];
        // This holds only while no two rows share codec, packet time and VAD, since a duplicate
        // would give one number for both.
        EXPECT_EQ(FindCodingProfile(row.codecId, row.packetTimeId, row.vad != 0, true),
                  static_cast<int>(profile));
    }
}

TEST(DropLists, CodecRateAndLevelLists)
{
    EXPECT_EQ(BuildCodecList(), "G.711µ\nG.711a\nG.729A\nG.723.1 (5.3k)\nG.723.1 (6.3k)\n");
    // The order follows the list text, where 5.3k precedes 6.3k, so positions 3 and 4 give 2238
    // and 2237. Positions outside the list give the first codec.
    const std::uint32_t codecs[] = {2234, 2235, 2236, 2238, 2237};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(GetCodecStringId(i), codecs[i]);
    EXPECT_EQ(GetCodecStringId(5), 2234u);
    EXPECT_EQ(GetCodecStringId(-1), 2234u);

    EXPECT_EQ(BuildRateList(), "9600\n76800\n");
    EXPECT_EQ(GetRateValue(0), 9600u);
    EXPECT_EQ(GetRateValue(1), 76800u);
    EXPECT_EQ(GetRateValue(2), 9600u);

    EXPECT_EQ(BuildLevelList(), "-\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n");
}

TEST(DropLists, PacketTimesPerCodec)
{
    struct Case
    {
        std::uint32_t codec;
        const char* list;
        std::uint32_t outOfRange;
    };
    // A bad position gives the first time of the codec's own list, so G.723.1 falls back to 30 ms
    // (2245) and not to 10 ms, which it doesn't offer. Ids without a list give 2243.
    const Case cases[] = {
        {2234, "10 ms\n20 ms\n30 ms\n", 2243},
        {2235, "10 ms\n20 ms\n30 ms\n", 2243},
        {2239, "10 ms\n20 ms\n30 ms\n", 2243},
        {2242, "10 ms\n20 ms\n30 ms\n", 2243},
        {2236, "10 ms\n20 ms\n40 ms\n60 ms\n", 2243},
        {2237, "30 ms\n60 ms\n", 2245},
        {2238, "30 ms\n60 ms\n", 2245},
        {2243, "", 2243},
        {2233, "", 2243},
        {0, "", 2243},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codec);
        const std::string list = BuildPacketTimeList(c.codec);
        EXPECT_EQ(list, c.list);
        std::vector<std::string> names;
        std::vector<std::string> values;
        SplitPairs(list, names, values);
        // Line i of the list must be the text of the id returned for position i, or picking a line
        // would select another packet time.
        for (std::size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(LoadStr(GetPacketTimeStringId(c.codec, static_cast<int>(i))), names[i]);
        EXPECT_EQ(GetPacketTimeStringId(c.codec, static_cast<int>(names.size())), c.outOfRange);
        EXPECT_EQ(GetPacketTimeStringId(c.codec, -1), c.outOfRange);
    }
}

TEST(DropLists, ChannelNumbersPerType)
{
    // The list holds the type's default channels plus a closing default entry: three lines for
    // type 1, and one for an unknown type, which has no channels.
    EXPECT_EQ(BuildNumberList(1), "Channel 1\nChannel 2\n<default>\n");
    EXPECT_EQ(BuildNumberList(255), "<default>\n");
    const std::string osprey = BuildNumberList(4);
    EXPECT_EQ(osprey.substr(0, 10), "Channel 1\n");
    EXPECT_NE(osprey.find("\nChannel 16\n<default>\n"), std::string::npos);
    std::vector<std::string> names;
    std::vector<std::string> values;
    SplitPairs(osprey, names, values);
    EXPECT_EQ(names.size(), 17u);
}

TEST(DropLists, DeviceTypesSplitIntoNamesAndTypeNumbers)
{
    // An entry is a blank, the name, a carriage return, the type number and a line feed.
    const std::string all =
        " LUMO-Rook\r0\n LUMO Keypanel\r1\n LUMO-Finch\r2\n LUMO-Heron\r3\n LUMO-Osprey\r4\n";
    const std::string noKeypanel =
        " LUMO-Rook\r0\n LUMO-Finch\r2\n LUMO-Heron\r3\n LUMO-Osprey\r4\n";
    EXPECT_EQ(BuildDeviceTypeList(0, false), all);
    EXPECT_EQ(BuildDeviceTypeList(0, true), all);
    EXPECT_EQ(BuildDeviceTypeList(1, false), noKeypanel);
    EXPECT_EQ(BuildDeviceTypeList(2, false), all);
    EXPECT_EQ(BuildDeviceTypeList(2, true), noKeypanel);
    EXPECT_EQ(BuildDeviceTypeList(3, true), all);

    // How the setup-file reader turns a type name back into the type.
    std::vector<std::string> names;
    std::vector<std::string> values;
    ASSERT_TRUE(SplitPairs(all, names, values));
    for (unsigned type = 0; type < kDeviceTypeCount; ++type) {
        // The names keep their leading blank after the split, so the text searched for needs it as
        // well.
        const int index = FindStringInList(names, " " + GetDeviceTypeName(type));
        ASSERT_EQ(index, static_cast<int>(type));
        // The type is read from the value and not from the index. The two agree in the full list,
        // but without the keypanel LUMO-Finch has index 1 and value 2.
        EXPECT_EQ(TextToInt(values[static_cast<std::size_t>(index)]), static_cast<int>(type));
    }
}

} // namespace
} // namespace lumo
