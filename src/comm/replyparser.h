#pragma once
// Parsing of reply part B into plain data, field by field. Every parser reads through a
// bounded reader and accepts a reply only when its layout is complete and exact; a rejected
// reply leaves `out` untouched.
#include <array>
#include <cstdint>
#include <span>

#include "comm/replydata.h"

namespace lumo {

// Identify (also a broadcast answer): part B must hold at least the bytes of its version
// (version 0: 90, 1: 218, 2 and later: 217) and every text must end with a 0 byte. Longer
// part Bs are accepted. Counts are clamped to the arrays they index; a type of 5 or more is
// unknown (255). Sets neither the responder address nor the first-part flag.
bool ParseIdentify(std::span<const std::uint8_t> partB, DiscoveryData* out);

// Device configuration. The IP address in section 0x01 is not used: the record's address is
// the sender's.
bool ParseDeviceConfig(std::span<const std::uint8_t> partB, std::uint32_t sender,
                       DeviceConfigData* out);
bool ParseChannelConfig(std::span<const std::uint8_t> partB, ChannelConfigData* out);
bool ParseDeviceStatus(std::span<const std::uint8_t> partB, DeviceStatusData* out);
bool ParseChannelStatus(std::span<const std::uint8_t> partB, ChannelStatusData* out);

// Authentication table: exactly 620 bytes, unscrambled with `key` (every byte, then once more
// the 40 name bytes of each user-name field); every user-name and key field must then end
// with a 0 byte.
bool ParseAuthTable(std::span<const std::uint8_t> partB, const std::array<std::uint8_t, 4>& key,
                    AuthTableData* out);

// SNMP configuration: exactly 539 bytes; every text must end with a 0 byte.
bool ParseSnmpConfig(std::span<const std::uint8_t> partB, SnmpConfigData* out);

} // namespace lumo
