#pragma once
// The layout constants of the UDP device protocol: one request datagram to device port 2100,
// one reply datagram back, both framed as
//   u8 status (0 in requests), u8 session byte, u16 command, u16 lenA, part A, u16 lenB, part B
// with every integer big-endian.
#include <cstddef>
#include <cstdint>

namespace lumo {

constexpr std::uint16_t kDevicePort = 2100;
constexpr std::size_t kMaxDatagram = 4004;
constexpr std::size_t kDatagramOverhead = 8; // header (6) and the lenB word (2)

enum UdpCommand : std::uint16_t
{
    kCmdIdentify = 0,
    kCmdLogin = 1,
    kCmdDeviceConfig = 2,
    kCmdChannelConfig = 3,
    kCmdAuthTable = 4,
    kCmdDeviceStatus = 5,
    kCmdChannelStatus = 6,
    kCmdClearStatistics = 7,
    kCmdReboot = 8,
    kCmdTearDownChannels = 9,
    kCmdLogout = 10,
    kCmdSnmpConfig = 11,
    kCmdClearPTCounters = 12,
    kCmdCount = 13,
};

// Counts of the arrays the replies fill; counts reported by a device are clamped to these.
constexpr std::size_t kReplyChannels = 16;
constexpr std::size_t kReplyPorts = 2;
constexpr std::size_t kReplyGpio = 32;
constexpr std::size_t kAuthEntries = 5;
constexpr std::size_t kSnmpHosts = 5;

// Identify reply (part B).
constexpr std::size_t kIdentifyNameWidth = 64;
constexpr std::size_t kIdentifyMinSize = 90; // version 0
constexpr std::size_t kIdentifyV1Size = 218; // firmware version text of 128
constexpr std::size_t kIdentifyV2Size = 217; // firmware version text of 125, port count
constexpr std::size_t kIdentifyV1FirmwareWidth = 128;
constexpr std::size_t kIdentifyV2FirmwareWidth = 125;
constexpr std::size_t kDiscoveryMinDatagram = 92; // a broadcast answer in all

// Login request and reply.
constexpr std::size_t kLoginFieldWidth = 40;
constexpr std::size_t kLoginRequestSize = 82;
constexpr std::size_t kLoginReplySize = 2;

// Device configuration sections.
enum DeviceConfigSection : std::uint16_t
{
    kDevCfgNetwork = 0x01,     // u32 address (unused), u32 netmask, u32 gateway
    kDevCfgPassThrough = 0x02, // port 0: u32 address, u32 baud rate
    kDevCfgDescription = 0x04, // text of 64
    kDevCfgGpio = 0x08,        // u8 mode, u8 keypanel, u32 address
    kDevCfgEthernet = 0x10,    // u8 state
    kDevCfgPorts = 0x20,       // u16 port mask, per port: u32 address, u16 port, u32 baud
    kDevCfgAll = 0x3F,
};
constexpr std::size_t kDescriptionWidth = 64;

// Channel configuration sections (per channel).
enum ChannelConfigSection : std::uint16_t
{
    kChCfgDestination = 0x01,   // u32 address, u8 type, u8 channel
    kChCfgCodingProfile = 0x02, // u8
    kChCfgGains = 0x04,         // s8 input, s8 output
    kChCfgDescription = 0x08,   // text of 64
    kChCfgPolling = 0x10,       // u8 id, u32 baud rate
    kChCfgVad = 0x20,           // s16 threshold, u8 unused
    kChCfgAll = 0x3F,
};

// Device status sections.
enum DeviceStatusSection : std::uint16_t
{
    kDevStPort0 = 0x01,    // ten u32 of port 0
    kDevStFirmware = 0x02, // text of 128
    kDevStGpio = 0x04,     // u32 inputs, u32 outputs
    kDevStPorts = 0x08,    // u16 port mask, per port eleven u32
    kDevStAll = 0x0F,
};
constexpr std::size_t kFirmwareWidth = 128;
constexpr std::size_t kPortStatusValues = 11;

// Channel status sections (per channel).
enum ChannelStatusSection : std::uint16_t
{
    kChStConnection = 0x01, // 19 bytes, the last two unused
    kChStPlayout = 0x02,    // 28 bytes
    kChStPackets = 0x04,    // fourteen u32
    kChStErrors = 0x08,     // seven u32
    kChStAll = 0x0F,
};
constexpr std::size_t kChStConnectionSize = 19;
constexpr std::size_t kChStPlayoutSize = 28;
constexpr std::size_t kChStPacketsSize = 56;
constexpr std::size_t kChStErrorsSize = 28;

// Authentication table reply.
constexpr std::size_t kAuthUserWidth = 40; // and a terminator
constexpr std::size_t kAuthKeyWidth = 80;  // and a terminator
constexpr std::size_t kAuthEntrySize = 2 + kAuthUserWidth + 1 + kAuthKeyWidth + 1; // 124
constexpr std::size_t kAuthTableSize = kAuthEntries * kAuthEntrySize;              // 620

// SNMP configuration reply.
constexpr std::size_t kSnmpLongText = 101; // system name, location, contact
constexpr std::size_t kSnmpCommunity = 65; // read, write, trap community
constexpr std::size_t kSnmpConfigSize = 3 * kSnmpLongText + 3 * kSnmpCommunity + 1 + 40; // 539

// Part B sizes of the acknowledgements.
constexpr std::size_t kClearStatisticsReplySize = 6;
constexpr std::size_t kTearDownReplySize = 4;

// The channel mask naming the first `count` channels; counts past the channel array give the
// mask of all 16, so no shift runs past the word.
constexpr std::uint32_t ChannelMaskOf(std::uint32_t count)
{
    return count >= kReplyChannels ? 0xFFFFu : (1u << count) - 1u;
}

} // namespace lumo
