#pragma once
// Part B of each reply, as a device lays it out from its state.
#include <cstdint>
#include <vector>

#include "simdevicestate.h"

namespace lumo::sim {

// Identify reply of the state's identify version (0: 90 bytes, 1: 218, 2 and later: 217).
std::vector<std::uint8_t> IdentifyPartB(const SimDeviceState& s);
std::vector<std::uint8_t> LoginPartB(std::uint16_t rights);
// The sections asked for that the device knows (0x01 to 0x20), in bit order; the port section
// carries the ports the device has.
std::vector<std::uint8_t> DeviceConfigPartB(const SimDeviceState& s, std::uint16_t sections);
// The channels asked for that the device has, with the sections asked for (0x01 to 0x20).
std::vector<std::uint8_t> ChannelConfigPartB(const SimDeviceState& s, std::uint32_t channels,
                                             std::uint16_t sections);
std::vector<std::uint8_t> DeviceStatusPartB(const SimDeviceState& s, std::uint16_t sections);
std::vector<std::uint8_t> ChannelStatusPartB(const SimDeviceState& s, std::uint32_t channels,
                                             std::uint16_t sections);
// The five accounts, scrambled as a device sends them.
std::vector<std::uint8_t> AuthTablePartB(const SimDeviceState& s);
std::vector<std::uint8_t> SnmpPartB(const SimDeviceState& s);

std::uint16_t KnownDeviceConfigSections(std::uint16_t asked);
std::uint16_t KnownChannelConfigSections(std::uint16_t asked);
std::uint16_t KnownDeviceStatusSections(std::uint16_t asked);
std::uint16_t KnownChannelStatusSections(std::uint16_t asked);
std::uint32_t ExistingChannels(const SimDeviceState& s, std::uint32_t asked);

} // namespace lumo::sim
