/*
 * Answers questions about device types, capability bits and coding profiles by looking them up in
 * the constant tables of the header, and builds the texts of drop lists. Each index lookup for a
 * list reads the same array as the builder of that list, so the position of an item leads back to
 * its value. Numbers outside a table are expected input: they end in a fallback row, a zero, a
 * null or the first item. No function keeps state between calls.
 */
#include "model/devicetypes.h"

#include <cstring>
#include <span>

#include <tinyxml2.h>

#include "platform/numtext.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr std::uint32_t kChannelNId = IDS_CHANNEL;
constexpr std::uint32_t kDefaultItemId = IDS_DEFAULT;

// These sets must agree with CodingProfileTable. For each codec of CodecListIds, every time listed
// here has a row with VAD on and one with VAD off, so a choice from the lists finds an exact
// profile.
constexpr std::uint32_t kG711Times[] = {IDS_N10_MS, IDS_N20_MS, IDS_N30_MS};
constexpr std::uint32_t kG729Times[] = {IDS_N10_MS, IDS_N20_MS, IDS_N40_MS, IDS_N60_MS};
constexpr std::uint32_t kG723Times[] = {IDS_N30_MS, IDS_N60_MS};

// The spans view constant arrays and stay valid after the call. An id that is no codec gives an
// empty span, which callers have to allow for.
std::span<const std::uint32_t> PacketTimesOf(std::uint32_t codecId)
{
    switch (codecId) {
    case IDS_G_711:
    case IDS_G_711A:
        return kG711Times;
    case IDS_G_729A:
        return kG729Times;
    case IDS_G_723_1_6_3K:
    case IDS_G_723_1_5_3K:
        return kG723Times;
    default:
        // The G.726 ids run without a gap from 16k to 40k.
        if (codecId >= IDS_G_726_16K && codecId <= IDS_G_726_40K)
            return kG711Times;
        return {};
    }
}

void AddItem(std::string& list, std::string_view item)
{
    list += item;
    list += '\n';
}

} // namespace

const DeviceTypeRow& GetDeviceTypeRow(unsigned type)
{
    // The table has one row more than there are types, so 5, 77 and 255 all land on index 5, the
    // unknown row, and the reference is valid for any input.
    return DeviceTypeTable[type < kDeviceTypeCount ? type : kDeviceTypeCount];
}

unsigned GetDefaultChannelCount(unsigned type)
{
    switch (type) {
    case 0:
    case 2:
    case 3:
        return 8;
    case 1:
        return 2;
    case 4:
        return 16;
    default:
        return 0;
    }
}

unsigned GetDefaultGPIOCount(unsigned type)
{
    return type == 2 ? 8 : 0;
}

unsigned GetDefaultPortCount(unsigned type)
{
    switch (type) {
    case 0:
    case 2:
    case 3:
        return 1;
    case 4:
        return 2;
    default:
        return 0;
    }
}

// Type 2 gets 1 + 2 + 4 = 7 and type 4 gets 1 + 16 = 17. SUPPORTS_SNMP is in no default; it has to
// be set by other means, such as SetCapabilityFlag.
std::uint32_t GetDefaultCapabilities(unsigned type)
{
    switch (type) {
    case 0:
    case 3:
        return HAS_PASS_THROUGH;
    case 1:
        return CAN_ADJUST_GAINS;
    case 2:
        return HAS_PASS_THROUGH | CAN_ADJUST_GAINS | HAS_GPIO;
    case 4:
        return HAS_PASS_THROUGH | SUPPORTS_MULTIPLE_PT;
    default:
        return 0;
    }
}

std::string GetDeviceTypeName(unsigned type)
{
    return std::string(LoadStr(GetDeviceTypeRow(type).nameId));
}

std::uint32_t GetDeviceTypeBitmapId(unsigned type)
{
    return GetDeviceTypeRow(type).bitmapId;
}

std::uint32_t GetDeviceTypeImageIndex(unsigned type)
{
    return GetDeviceTypeRow(type).imageIndex;
}

std::uint32_t GetDeviceImageIndex(unsigned type, bool present)
{
    // An absent type 2 gives 2 + 8 = 10 and an absent unknown device 7 + 8 = 15, so present and
    // absent pictures never share an index.
    return GetDeviceTypeImageIndex(type) + (present ? 0 : kAbsentImageOffset);
}

std::string GetFirmwareFileName(unsigned type)
{
    // This general name remains for types without a case below.
    std::uint32_t id = IDS_BIB;
    switch (type) {
    case 0:
        id = IDS_LUMOROOK_BIB;
        break;
    case 1:
        id = IDS_LUMOWREN_BIB;
        break;
    case 2:
        id = IDS_LUMOFINCH_BIB;
        break;
    case 3:
        id = IDS_LUMOHERON_BIB;
        break;
    case 4:
        id = IDS_LUMOOSPREY_BIB;
        break;
    default:
        break;
    }
    return std::string(LoadStr(id));
}

unsigned GetVisibleChannelCount(unsigned channelCount, unsigned type, bool hideKeypanelAux)
{
    // The count is unsigned, so without the test for 0 an empty keypanel would wrap to a huge
    // channel count.
    if (type == kKeypanelType && hideKeypanelAux && channelCount > 0)
        return channelCount - 1;
    return channelCount;
}

const char* FindCapabilityName(std::string_view name)
{
    for (const CapabilityName& capability : CapabilityNames) {
        // The table's pointer is returned rather than the caller's text: it is null-terminated and
        // outlives the argument, neither of which a string_view promises.
        if (name == capability.name)
            return capability.name;
    }
    return nullptr;
}

const char* FindCapabilityName(const char* name)
{
    return name ? FindCapabilityName(std::string_view(name)) : nullptr;
}

void SetCapabilityFlag(std::string_view name, std::string_view value, std::uint32_t& flags)
{
    for (const CapabilityName& capability : CapabilityNames) {
        if (name != capability.name)
            continue;
        if (TextToInt(value) != 0)
            flags |= capability.bit;
        else
            flags &= ~capability.bit;
        return;
    }
}

void SetCapabilityFlag(const char* name, const char* value, std::uint32_t& flags)
{
    // Nulls are dealt with before a string_view is made, since building one from a null pointer is
    // undefined.
    if (name)
        SetCapabilityFlag(std::string_view(name), std::string_view(value ? value : ""), flags);
}

tinyxml2::XMLElement* WriteCapabilitiesXml(tinyxml2::XMLNode* parent, std::uint32_t flags)
{
    // Nodes can only be created through the document that will own them, so a parent without one
    // is turned away before anything is allocated.
    if (!parent || !parent->GetDocument())
        return nullptr;
    tinyxml2::XMLDocument* doc = parent->GetDocument();
    tinyxml2::XMLElement* element = doc->NewElement("CAPABILITIES");
    parent->InsertEndChild(element);
    element->InsertEndChild(doc->NewComment("LUMO Device Capabilities"));
    for (const CapabilityName& capability : CapabilityNames) {
        tinyxml2::XMLElement* child = doc->NewElement(capability.name);
        // Each capability is written, set or not: flags of 7 give 1, 1, 1, 0, 0 in table order.
        child->SetText((flags & capability.bit) ? "1" : "0");
        element->InsertEndChild(child);
    }
    return element;
}

const CodingProfileRow* GetCodingProfileRow(unsigned profile)
{
    return profile < kCodingProfileCount ? &CodingProfileTable[profile] : nullptr;
}

std::uint32_t GetCodingProfileCodecId(unsigned profile)
{
    const CodingProfileRow* row = GetCodingProfileRow(profile);
    return row ? row->codecId : 0;
}

std::uint32_t GetCodingProfilePacketTimeId(unsigned profile)
{
    const CodingProfileRow* row = GetCodingProfileRow(profile);
    return row ? row->packetTimeId : 0;
}

// A result of 0 means either VAD off or an unknown profile; use GetCodingProfileRow where the two
// must be told apart.
std::uint32_t GetCodingProfileVAD(unsigned profile)
{
    const CodingProfileRow* row = GetCodingProfileRow(profile);
    return row ? row->vad : 0;
}

std::string GetCodingProfileCodecText(unsigned profile)
{
    const CodingProfileRow* row = GetCodingProfileRow(profile);
    return row ? std::string(LoadStr(row->codecId)) : std::string();
}

std::string GetCodingProfilePacketTimeText(unsigned profile)
{
    const CodingProfileRow* row = GetCodingProfileRow(profile);
    return row ? std::string(LoadStr(row->packetTimeId)) : std::string();
}

// Each row with the right codec and VAD becomes the candidate until one also has the packet time.
// G.729A at 30 ms with VAD on passes rows 12 to 15 without an exact match and gives 15, the 60 ms
// row, or -1 with exactOnly. A G.726 codec has no rows and gives 27.
int FindCodingProfile(std::uint32_t codecId, std::uint32_t packetTimeId, bool vad, bool exactOnly)
{
    int candidate = kDefaultCodingProfile;
    const std::uint32_t vadColumn = vad ? 1 : 0;
    for (std::size_t i = 0; i < kCodingProfileCount; ++i) {
        const CodingProfileRow& row = CodingProfileTable[i];
        if (row.codecId != codecId || row.vad != vadColumn)
            continue;
        candidate = static_cast<int>(i);
        if (row.packetTimeId == packetTimeId)
            return candidate;
    }
    return exactOnly ? -1 : candidate;
}

std::string BuildCodecList()
{
    std::string list;
    for (std::uint32_t id : CodecListIds)
        AddItem(list, LoadStr(id));
    return list;
}

std::uint32_t GetCodecStringId(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(CodecListIds)))
        index = 0;
    return CodecListIds[index];
}

std::string BuildPacketTimeList(std::uint32_t codecId)
{
    std::string list;
    for (std::uint32_t id : PacketTimesOf(codecId))
        AddItem(list, LoadStr(id));
    return list;
}

std::uint32_t GetPacketTimeStringId(std::uint32_t codecId, int index)
{
    const std::span<const std::uint32_t> times = PacketTimesOf(codecId);
    // The sign is tested first, because the cast would turn a negative index into a very large
    // one.
    if (index >= 0 && static_cast<std::size_t>(index) < times.size())
        return times[static_cast<std::size_t>(index)];
    // An unknown codec has no first item, and front() on an empty span is undefined, hence the
    // fixed 10 ms id.
    return times.empty() ? IDS_N10_MS : times.front();
}

std::string BuildRateList()
{
    std::string list;
    for (std::uint32_t rate : KeypanelPollingRates)
        AddItem(list, FormatUInt(rate));
    return list;
}

std::uint32_t GetRateValue(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(KeypanelPollingRates)))
        index = 0;
    return KeypanelPollingRates[index];
}

std::string BuildLevelList()
{
    std::string list;
    // The dash takes position 0, so the position of each later item equals its polling id and
    // position 0 stands for no polling.
    AddItem(list, "-");
    for (unsigned level = 1; level <= kMaxKeypanelPollingID; ++level)
        AddItem(list, FormatUInt(level));
    return list;
}

// The item at position n is channel n + 1, and the default item follows the last channel. Type 1
// gives two channels and the default; an unknown type gives the default alone.
std::string BuildNumberList(unsigned type)
{
    const std::string_view pattern = LoadStr(kChannelNId);
    std::string list;
    for (unsigned channel = 1; channel <= GetDefaultChannelCount(type); ++channel)
        AddItem(list, FillIn(pattern, "%u", FormatUInt(channel)));
    AddItem(list, LoadStr(kDefaultItemId));
    return list;
}

std::string BuildDeviceTypeList(int mode, bool flag)
{
    const bool hideKeypanel = mode == 1 || (mode == 2 && flag);
    std::string list;
    for (unsigned type = 0; type < kDeviceTypeCount; ++type) {
        if (type == kKeypanelType && hideKeypanel)
            continue;
        list += ' ';
        list += LoadStr(GetDeviceTypeRow(type).nameId);
        list += '\r';
        // The number travels with the item because position and type part ways once the keypanel
        // is left out: the second item is then type 2.
        list += FormatUInt(type);
        list += '\n';
    }
    return list;
}

} // namespace lumo
