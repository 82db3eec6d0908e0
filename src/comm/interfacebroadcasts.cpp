/*
 * Walks the system's interface list and collects one directed broadcast address per network in
 * host byte order, taking the one the system reports or else working it out from address and
 * netmask.
 */
#include "comm/interfacebroadcasts.h"

#include <algorithm>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "platform/socket.h"

namespace lumo {
namespace {

bool IsIPv4(const sockaddr* address)
{
    return address != nullptr && address->sa_family == AF_INET;
}

std::uint32_t HostOrder(const sockaddr* address)
{
    return ntohl(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
}

} // namespace

std::vector<std::uint32_t> BroadcastAddressesOf(const ifaddrs* list)
{
    std::vector<std::uint32_t> addresses;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        const unsigned flags = entry->ifa_flags;
        if (!IsIPv4(entry->ifa_addr) || (flags & IFF_UP) == 0 || (flags & IFF_BROADCAST) == 0 ||
            (flags & IFF_LOOPBACK) != 0)
            continue;
        std::uint32_t broadcast = 0;
        if (IsIPv4(entry->ifa_broadaddr))
            broadcast = HostOrder(entry->ifa_broadaddr);
        else if (IsIPv4(entry->ifa_netmask))
            broadcast = HostOrder(entry->ifa_addr) | ~HostOrder(entry->ifa_netmask);
        // Zero means nothing could be derived; two interfaces on one network would give the same
        // address twice.
        if (broadcast == 0 || broadcast == kBroadcastAddress ||
            std::find(addresses.begin(), addresses.end(), broadcast) != addresses.end())
            continue;
        addresses.push_back(broadcast);
    }
    return addresses;
}

std::vector<std::uint32_t> GetInterfaceBroadcastAddresses()
{
    ifaddrs* list = nullptr;
    // Failure looks the same to the caller as having no suitable interface.
    if (::getifaddrs(&list) != 0)
        return {};
    std::vector<std::uint32_t> addresses = BroadcastAddressesOf(list);
    ::freeifaddrs(list);
    return addresses;
}

} // namespace lumo
