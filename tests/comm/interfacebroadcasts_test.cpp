// Which interfaces discovery broadcasts to, from an interface list built by hand.
#include "comm/interfacebroadcasts.h"

#include <cstring>
#include <deque>
#include <vector>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <gtest/gtest.h>

#include "platform/socket.h"

namespace lumo {
namespace {

// A getifaddrs-style list whose entries and addresses live as long as the builder.
class InterfaceList
{
public:
    struct Entry
    {
        unsigned flags = IFF_UP | IFF_BROADCAST;
        int family = AF_INET;
        std::uint32_t address = 0;
        std::uint32_t netmask = 0;
        std::uint32_t broadcast = 0; // 0: no broadcast address in the entry
        bool hasAddress = true;
    };

    void Add(const Entry& entry)
    {
        ifaddrs& item = items_.emplace_back();
        std::memset(&item, 0, sizeof item);
        item.ifa_flags = entry.flags;
        if (entry.hasAddress)
            item.ifa_addr = Address(entry.family, entry.address);
        if (entry.netmask != 0)
            item.ifa_netmask = Address(AF_INET, entry.netmask);
        if (entry.broadcast != 0)
            item.ifa_broadaddr = Address(AF_INET, entry.broadcast);
        if (items_.size() > 1)
            items_[items_.size() - 2].ifa_next = &item;
    }
    const ifaddrs* Head() const { return items_.empty() ? nullptr : &items_.front(); }

private:
    sockaddr* Address(int family, std::uint32_t address)
    {
        sockaddr_in& in = addresses_.emplace_back();
        std::memset(&in, 0, sizeof in);
        in.sin_family = static_cast<sa_family_t>(family);
        in.sin_addr.s_addr = htonl(address);
        return reinterpret_cast<sockaddr*>(&in);
    }

    std::deque<ifaddrs> items_;
    std::deque<sockaddr_in> addresses_;
};

TEST(InterfaceBroadcasts, UpBroadcastCapableIPv4InterfacesEachOnce)
{
    InterfaceList list;
    list.Add({.address = 0xC0A8010A, .netmask = 0xFFFFFF00, .broadcast = 0xC0A801FF});
    list.Add({.flags = IFF_UP | IFF_LOOPBACK, .address = 0x7F000001, .netmask = 0xFF000000});
    list.Add({.flags = IFF_BROADCAST, .address = 0x0A000001, .broadcast = 0x0AFFFFFF}); // down
    list.Add({.family = AF_INET6, .address = 0x0B000001, .broadcast = 0x0BFFFFFF});
    list.Add({.broadcast = 0x0CFFFFFF, .hasAddress = false});
    list.Add({.flags = IFF_UP, .address = 0x0D000001, .broadcast = 0x0DFFFFFF}); // no broadcast
    list.Add({.address = 0xC0A8010B, .netmask = 0xFFFFFF00, .broadcast = 0xC0A801FF}); // again
    // Without a broadcast address in the entry it follows from address and netmask.
    list.Add({.address = 0xAC100203, .netmask = 0xFFFF0000});
    // A point-to-point link whose mask leaves no host bits gives nothing useful.
    list.Add({.address = 0x0E000001, .broadcast = kBroadcastAddress});

    EXPECT_EQ(BroadcastAddressesOf(list.Head()),
              (std::vector<std::uint32_t>{0xC0A801FF, 0xAC10FFFF}));
    EXPECT_TRUE(BroadcastAddressesOf(nullptr).empty());
}

TEST(InterfaceBroadcasts, TheMachinesOwnListHoldsNoLimitedBroadcastAndNoLoopback)
{
    for (const std::uint32_t address : GetInterfaceBroadcastAddresses()) {
        EXPECT_NE(address, kBroadcastAddress);
        EXPECT_NE(address >> 24, 127u);
        EXPECT_NE(address, 0u);
    }
}

} // namespace
} // namespace lumo
