#pragma once
// A broadcast to 255.255.255.255 leaves through one network interface only, so discovery also
// sends to the directed broadcast address of every interface that is up and can broadcast.
#include <cstdint>
#include <vector>

struct ifaddrs;

namespace lumo {

// IPv4 only, each address once, in the order the system lists the interfaces.
std::vector<std::uint32_t> GetInterfaceBroadcastAddresses();
// The same from a list as getifaddrs gives it.
std::vector<std::uint32_t> BroadcastAddressesOf(const ifaddrs* list);

} // namespace lumo
