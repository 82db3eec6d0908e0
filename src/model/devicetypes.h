#pragma once
// The five device types with their counts, pictures and names; the capability bits and their
// XML names; the coding-profile table; the drop-list texts built from them. Constant data and
// pure functions only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "res/stringids.h"

namespace tinyxml2 {
class XMLElement;
class XMLNode;
} // namespace tinyxml2

namespace lumo {

// 0 to 4; a reported type of 5 or more is held as kUnknownDeviceType. Every lookup below treats
// any value of 5 or more as unknown.
using DeviceType = std::uint8_t;
inline constexpr unsigned kDeviceTypeCount = 5;
inline constexpr DeviceType kUnknownDeviceType = 255;
inline constexpr DeviceType kKeypanelType = 1; // its second channel is an auxiliary channel
// What a device is taken for, with this type's counts, until a reply or a file gives its type.
inline constexpr DeviceType kNewDeviceType = 0;

// The type byte to hold for a reported type.
inline constexpr DeviceType ToDeviceType(unsigned reported)
{
    return reported < kDeviceTypeCount ? static_cast<DeviceType>(reported) : kUnknownDeviceType;
}

// The picture of a type in the device image lists; absent devices use the picture this many
// places further on.
inline constexpr std::uint32_t kAbsentImageOffset = 8;

struct DeviceTypeRow
{
    std::uint32_t type;
    std::uint32_t imageIndex;
    std::uint32_t nameId;
    std::uint32_t bitmapId;
};

// One row per type in type order, then the row of unknown types.
inline constexpr DeviceTypeRow DeviceTypeTable[kDeviceTypeCount + 1] = {
    {0, 0, IDS_LUMO_ROOK, 142},  {1, 1, IDS_LUMO_KEYPANEL, 143}, {2, 2, IDS_LUMO_FINCH, 144},
    {3, 3, IDS_LUMO_HERON, 145}, {4, 4, IDS_LUMO_OSPREY, 147},   {255, 7, IDS_UNKNOWN_DEVICE, 146},
};

const DeviceTypeRow& GetDeviceTypeRow(unsigned type);

unsigned GetDefaultChannelCount(unsigned type);
unsigned GetDefaultGPIOCount(unsigned type);
unsigned GetDefaultPortCount(unsigned type);
std::uint32_t GetDefaultCapabilities(unsigned type);

std::string GetDeviceTypeName(unsigned type);
std::uint32_t GetDeviceTypeBitmapId(unsigned type);
std::uint32_t GetDeviceTypeImageIndex(unsigned type);
// The type's picture, kAbsentImageOffset further on when the device is not present.
std::uint32_t GetDeviceImageIndex(unsigned type, bool present);
std::string GetFirmwareFileName(unsigned type);

// The channels the grids and files show: one less for a keypanel whose auxiliary channel is
// hidden; never below 0.
unsigned GetVisibleChannelCount(unsigned channelCount, unsigned type, bool hideKeypanelAux);

// Capability bits (CapabilityFlags); each device holds a word of them.
enum CapabilityFlags : std::uint32_t
{
    HAS_PASS_THROUGH = 1,
    CAN_ADJUST_GAINS = 2,
    HAS_GPIO = 4,
    SUPPORTS_SNMP = 8,
    SUPPORTS_MULTIPLE_PT = 16,
};

// Inside a class with members of the same names, call these as lumo::HasPassThrough(...).
inline constexpr bool HasPassThrough(std::uint32_t caps)
{
    return caps & HAS_PASS_THROUGH;
}
inline constexpr bool CanAdjustGains(std::uint32_t caps)
{
    return caps & CAN_ADJUST_GAINS;
}
inline constexpr bool HasGPIO(std::uint32_t caps)
{
    return caps & HAS_GPIO;
}
inline constexpr bool SupportsSNMP(std::uint32_t caps)
{
    return caps & SUPPORTS_SNMP;
}
inline constexpr bool SupportsMultiplePT(std::uint32_t caps)
{
    return caps & SUPPORTS_MULTIPLE_PT;
}

struct CapabilityName
{
    const char* name; // also the XML element name
    std::uint32_t bit;
};

inline constexpr std::size_t kCapabilityCount = 5;
inline constexpr CapabilityName CapabilityNames[kCapabilityCount] = {
    {"HAS_PASS_THROUGH", HAS_PASS_THROUGH},
    {"CAN_ADJUST_GAINS", CAN_ADJUST_GAINS},
    {"HAS_GPIO", HAS_GPIO},
    {"SUPPORTS_SNMP", SUPPORTS_SNMP},
    {"SUPPORTS_MULTIPLE_PT", SUPPORTS_MULTIPLE_PT},
};

// The table's own name text equal to name (exact, case-sensitive), or null.
const char* FindCapabilityName(std::string_view name);
const char* FindCapabilityName(const char* name); // null gives null

// Sets (value a non-zero decimal integer) or clears (anything else) the bit of a capability
// name; a null or unknown name leaves flags untouched. A null value counts as "0".
void SetCapabilityFlag(const char* name, const char* value, std::uint32_t& flags);
void SetCapabilityFlag(std::string_view name, std::string_view value, std::uint32_t& flags);

// Appends "CAPABILITIES" to parent: the comment "LUMO Device Capabilities", then one element
// per capability in table order holding "1" or "0". Returns the element (null for a null
// parent or one outside a document).
tinyxml2::XMLElement* WriteCapabilitiesXml(tinyxml2::XMLNode* parent, std::uint32_t flags);

struct CodingProfileRow
{
    std::uint32_t codecId;
    std::uint32_t packetTimeId;
    std::uint32_t vad; // voice activity detection: 1 on, 0 off
};

// A channel's coding profile indexes this table. Profiles come from devices and files, so an
// index of kCodingProfileCount or more is possible and means "unknown".
inline constexpr std::size_t kCodingProfileCount = 28;
inline constexpr std::uint8_t kDefaultCodingProfile = 27;
inline constexpr CodingProfileRow CodingProfileTable[kCodingProfileCount] = {
    {IDS_G_711, IDS_N10_MS, 1},        {IDS_G_711, IDS_N20_MS, 1},
    {IDS_G_711, IDS_N30_MS, 1},        {IDS_G_711, IDS_N10_MS, 0},
    {IDS_G_711, IDS_N20_MS, 0},        {IDS_G_711, IDS_N30_MS, 0},
    {IDS_G_711A, IDS_N10_MS, 1},       {IDS_G_711A, IDS_N20_MS, 1},
    {IDS_G_711A, IDS_N30_MS, 1},       {IDS_G_711A, IDS_N10_MS, 0},
    {IDS_G_711A, IDS_N20_MS, 0},       {IDS_G_711A, IDS_N30_MS, 0},
    {IDS_G_729A, IDS_N10_MS, 1},       {IDS_G_729A, IDS_N20_MS, 1},
    {IDS_G_729A, IDS_N40_MS, 1},       {IDS_G_729A, IDS_N60_MS, 1},
    {IDS_G_729A, IDS_N10_MS, 0},       {IDS_G_729A, IDS_N20_MS, 0},
    {IDS_G_729A, IDS_N40_MS, 0},       {IDS_G_729A, IDS_N60_MS, 0},
    {IDS_G_723_1_5_3K, IDS_N30_MS, 1}, {IDS_G_723_1_5_3K, IDS_N60_MS, 1},
    {IDS_G_723_1_5_3K, IDS_N30_MS, 0}, {IDS_G_723_1_5_3K, IDS_N60_MS, 0},
    {IDS_G_723_1_6_3K, IDS_N30_MS, 1}, {IDS_G_723_1_6_3K, IDS_N60_MS, 1},
    {IDS_G_723_1_6_3K, IDS_N30_MS, 0}, {IDS_G_723_1_6_3K, IDS_N60_MS, 0},
};

// The row of a profile, or null when the profile is unknown.
const CodingProfileRow* GetCodingProfileRow(unsigned profile);
// The columns of a profile's row; an unknown profile gives 0 (no text, VAD off).
std::uint32_t GetCodingProfileCodecId(unsigned profile);
std::uint32_t GetCodingProfilePacketTimeId(unsigned profile);
std::uint32_t GetCodingProfileVAD(unsigned profile);
// The texts of those ids; an unknown profile gives empty texts.
std::string GetCodingProfileCodecText(unsigned profile);
std::string GetCodingProfilePacketTimeText(unsigned profile);

// The profile that codec, packet time and VAD select: the first row equal in all three; else,
// unless exactOnly, the last row with that codec and VAD, or the default row when none has
// them. -1 when exactOnly finds no exact row.
int FindCodingProfile(std::uint32_t codecId, std::uint32_t packetTimeId, bool vad, bool exactOnly);

// Drop-list texts: every item, the last one included, ends in a line feed.
inline constexpr std::uint32_t CodecListIds[5] = {IDS_G_711, IDS_G_711A, IDS_G_729A,
                                                  IDS_G_723_1_5_3K, IDS_G_723_1_6_3K};
inline constexpr std::uint32_t KeypanelPollingRates[2] = {9600, 76800};
// Keypanel polling ids run from 1 to this; 0 is no polling.
inline constexpr unsigned kMaxKeypanelPollingID = 10;

std::string BuildCodecList();
// The codec id of an item of BuildCodecList; an index out of the list gives the first item.
std::uint32_t GetCodecStringId(int index);
// The packet times allowed for a codec; an id that is no codec gives an empty text.
std::string BuildPacketTimeList(std::uint32_t codecId);
// The id of an item of BuildPacketTimeList; an index out of the list gives the first item.
std::uint32_t GetPacketTimeStringId(std::uint32_t codecId, int index);
std::string BuildRateList();
// The rate of an item of BuildRateList; an index out of the list gives the first item.
std::uint32_t GetRateValue(int index);
// "-", then 1 to kMaxKeypanelPollingID.
std::string BuildLevelList();
// "Channel 1" up to the type's default channel count, then "<default>".
std::string BuildNumberList(unsigned type);
// " " + name + "\r" + type number for each type in order. The keypanel is left out when mode is
// 1 (a keypanel's own list), or when mode is 2 and flag is true (the grid passes a type-2
// device's remote mode, i.e. its local-mode flag being 0).
std::string BuildDeviceTypeList(int mode, bool flag);

} // namespace lumo
