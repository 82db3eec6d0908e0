#pragma once
// How many characters the device's texts hold. Each is a fixed field of the device's
// configuration with room for its terminator: the setup file reader refuses a longer text, and
// the pages, the grids and Add Devices stop typing at these lengths. (A user name or password:
// CAuthEntry::kMaxTextLength; an IPv4 address: kMaxIPAddressTextLength.)
#include <cstddef>

namespace lumo {

// A device's or a channel's description.
inline constexpr std::size_t kMaxDescriptionLength = 63;
// The SNMP system name, location and contact.
inline constexpr std::size_t kMaxSnmpTextLength = 100;
// The SNMP read, write and trap communities.
inline constexpr std::size_t kMaxCommunityLength = 64;

} // namespace lumo
