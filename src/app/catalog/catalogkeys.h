#pragma once
// Keys and pictures of catalog nodes. A device node's key is the device's IPv4 address; a
// filter node's key packs the branch kind (bits 0-15) and a type byte (bits 16-23), so every
// filter key is below 0x1000000 and the high byte alone tells the two kinds apart.
#include <cstdint>

namespace lumo {

inline constexpr std::uint32_t kFirstDeviceKey = 0x01000000;

enum CatalogBranchKind : std::uint32_t
{
    kBranchAllDevices = 0,
    kBranchByType = 1,
    kBranchCollections = 2,
};

// The type byte of the three top-level branches.
inline constexpr std::uint32_t kBranchTypeByte = 0xFE;
// The type byte of the group of unknown device types.
inline constexpr std::uint32_t kUnknownTypeByte = 0xFF;

inline constexpr std::uint32_t MakeFilterKey(std::uint32_t kind, std::uint32_t typeByte)
{
    return (kind & 0xFFFF) | ((typeByte & 0xFF) << 16);
}

inline constexpr std::uint32_t kAllDevicesKey = MakeFilterKey(kBranchAllDevices, kBranchTypeByte);
inline constexpr std::uint32_t kByDeviceTypeKey = MakeFilterKey(kBranchByType, kBranchTypeByte);
inline constexpr std::uint32_t kCollectionsKey = MakeFilterKey(kBranchCollections, kBranchTypeByte);
inline constexpr std::uint32_t kUnknownTypeGroupKey =
    MakeFilterKey(kBranchByType, kUnknownTypeByte);

inline constexpr bool IsDeviceKey(std::uint32_t key)
{
    return key >= kFirstDeviceKey;
}
inline constexpr std::uint32_t FilterKind(std::uint32_t key)
{
    return key & 0xFFFF;
}
inline constexpr std::uint32_t FilterTypeByte(std::uint32_t key)
{
    return (key >> 16) & 0xFF;
}
// The third byte of a filter key (always 0 in files this program writes).
inline constexpr std::uint32_t FilterThirdByte(std::uint32_t key)
{
    return (key >> 24) & 0xFF;
}
inline constexpr bool IsTypeGroupKey(std::uint32_t key)
{
    return !IsDeviceKey(key) && FilterKind(key) == kBranchByType &&
           FilterTypeByte(key) != kBranchTypeByte;
}

// The group of a held device type (0 to 4, anything else counting as unknown).
inline constexpr std::uint32_t TypeGroupKey(unsigned type)
{
    return MakeFilterKey(kBranchByType, type < 5 ? type : kUnknownTypeByte);
}

// Pictures of nodes: indices into the shared device image list.
inline constexpr std::uint32_t kNodeImageTypeGroupFirst = 16; // groups of types 0 to 4: 16 to 20
inline constexpr std::uint32_t kNodeImageUnknownGroup = 23;
inline constexpr std::uint32_t kNodeImageAllDevices = 24;
inline constexpr std::uint32_t kNodeImageByDeviceType = 25;
inline constexpr std::uint32_t kNodeImageCollections = 26;
// The picture of an absent device of unknown type; a file's picture outside the list reads as
// this one.
inline constexpr std::uint32_t kNodeImageUnknownAbsent = 15;
// Pictures in the list, the two login overlays included.
inline constexpr std::uint32_t kNodeImageCount = 29;

// The device type a stored device picture shows: the low three bits, 7 meaning unknown.
inline constexpr unsigned DeviceTypeOfImage(std::uint32_t image)
{
    return image & 7;
}

} // namespace lumo
