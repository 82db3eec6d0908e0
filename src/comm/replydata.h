#pragma once
// The values one reply carries, as plain data: what the reply parsers produce and the message
// records hold. Texts are UTF-8.
#include <array>
#include <cstdint>
#include <string>

#include "comm/udpprotocol.h"
#include "model/lumchannel.h"
#include "model/lumdevice_identity.h"

namespace lumo {

// An identify reply's values: the model's identity record, which the device applies.
using DiscoveryData = DeviceIdentity;

struct DeviceConfigData
{
    std::uint16_t sections = 0;
    std::uint16_t ports = 0; // ports the reply's port section carried
    std::uint32_t ipAddress = 0;
    std::uint32_t netmask = 0;
    std::uint32_t gateway = 0;
    std::array<std::uint32_t, kReplyPorts> ptIPAddress{};
    std::array<std::uint16_t, kReplyPorts> ptDestPort{};
    std::array<std::uint32_t, kReplyPorts> ptBaudRate{};
    std::string description;
    std::uint8_t gpioMode = 0;
    std::uint8_t gpioKeypanel = 0;
    std::uint32_t gpioIPAddress = 0;
    std::uint8_t ethernetState = 0;

    bool operator==(const DeviceConfigData&) const = default;
};

struct ChannelConfigValues
{
    std::uint32_t destIPAddress = 0;
    std::uint8_t destType = 0;
    std::uint8_t destChannel = 0;
    std::uint8_t codingProfile = 0;
    std::int8_t inputGain = 0;
    std::int8_t outputGain = 0;
    std::string description;
    std::uint8_t keypanelPollingID = 0;
    std::uint32_t keypanelPollingBaud = 0;
    std::int16_t vadThreshold = 0;

    bool operator==(const ChannelConfigValues&) const = default;
};

// A channel reply: the channels it names (bit c for channel c), the sections it carries, and
// the values of every named channel.
template <typename Values> struct ChannelReplyData
{
    std::uint32_t channels = 0;
    std::uint16_t sections = 0;
    std::array<Values, kReplyChannels> channel{};

    bool operator==(const ChannelReplyData&) const = default;
};

using ChannelConfigData = ChannelReplyData<ChannelConfigValues>;

// Pass-through status of one port: eleven values in the device record's order (status
// word, Ethernet-to-serial bytes transferred, second status word, serial-to-Ethernet bytes
// transferred, the two error counts, unexpected bytes, received-from address, destination
// port, the two bytes-lost counts).
using PortStatusValues = std::array<std::uint32_t, kPortStatusValues>;
constexpr std::size_t kPortDestPortIndex = 8;

struct DeviceStatusData
{
    std::uint16_t sections = 0;
    std::uint16_t ports = 0;
    std::array<PortStatusValues, kReplyPorts> port{};
    std::string firmwareVersion;
    std::uint32_t gpioInputs = 0;
    std::uint32_t gpioOutputs = 0;

    bool operator==(const DeviceStatusData&) const = default;
};

using ChannelStatusData = ChannelReplyData<ChannelStatusValues>;

struct AuthTableEntry
{
    std::array<std::uint8_t, kAuthUserWidth + 1> user{}; // scrambled, as a login holds it
    std::array<std::uint8_t, kAuthKeyWidth + 1> key{};   // the device's encoded form
    std::uint16_t rights = 0;

    bool operator==(const AuthTableEntry&) const = default;
};

struct AuthTableData
{
    std::array<AuthTableEntry, kAuthEntries> entry{};

    bool operator==(const AuthTableData&) const = default;
};

struct SnmpConfigData
{
    std::string sysName;
    std::string sysLocation;
    std::string contactInfo;
    std::string readCommunity;
    std::string writeCommunity;
    std::string trapCommunity;
    std::uint32_t useHostList = 0;
    std::array<std::uint32_t, kSnmpHosts> validHosts{};
    std::array<std::uint32_t, kSnmpHosts> trapTargets{};

    bool operator==(const SnmpConfigData&) const = default;
};

} // namespace lumo
