#pragma once
// The word that travels with UWM_DEVICE_CHANGED: the low half names attribute groups, the
// high half has one bit per changed channel.
#include <cstdint>

namespace lumo {

enum DeviceChangeGroup : std::uint16_t
{
    kChangeNetwork = 0x0001,
    kChangeDescription = 0x0002, // description and firmware version
    kChangeChannelConfig = 0x0004,
    kChangeChannelConnection = 0x0008,
    kChangePassThrough = 0x0010,
    kChangeGpio = 0x0020,
    kChangeAuthTable = 0x0040,
    kChangeSnmp = 0x0080,
    kChangeChannelPlayout = 0x0100,
    kChangeChannelPackets = 0x0200,
    kChangeChannelErrors = 0x0400,
    kChangeAll = 0xFFFF,
};

using DeviceChangeMask = std::uint32_t;

constexpr DeviceChangeMask MakeDeviceChangeMask(std::uint16_t groups, std::uint16_t channels)
{
    return (DeviceChangeMask{channels} << 16) | groups;
}

} // namespace lumo
