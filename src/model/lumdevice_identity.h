#pragma once
// What an identify or discovery reply tells about a device. The discovery message record
// carries these fields; the device applies them and fills them back.
#include <cstdint>
#include <string>

namespace lumo {

// The record versions that carry the firmware version text, and the port count too.
constexpr std::uint16_t kIdentityWithFirmware = 1;
constexpr std::uint16_t kIdentityWithPorts = 2;

struct DeviceIdentity
{
    std::uint32_t responderAddress = 0xFFFFFFFF;
    std::uint16_t version = 0; // 1 or more: firmware version present; 2 or more: port count too
    std::uint8_t deviceType = 255;
    std::uint8_t modeByte = 0;
    std::uint8_t totalSessions = 0;
    std::uint8_t availableSessions = 0;
    std::uint32_t capabilities = 0;
    std::uint16_t channelCount = 0;
    std::uint16_t gpioCount = 0;
    std::uint32_t indicatorMask1 = 0;
    std::uint32_t indicatorMask2 = 0;
    std::uint32_t indicatorMask3 = 0;
    std::string name;
    std::uint32_t firstPart = 0;
    std::string firmwareVersion;
    std::uint16_t portCount = 0;

    bool operator==(const DeviceIdentity&) const = default;
};

} // namespace lumo
