// The loopback addresses of the end-to-end tests: one holder at a time, machine-wide.
#include "support/loopbacklease.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace lumo::test {
namespace {

bool IsLoopback(std::uint32_t address)
{
    return (address >> 24) == 127 && (address & 0xFF) >= 2 && (address & 0xFF) + 100 < 255;
}

TEST(LoopbackLease, HeldAddressesAreNeverHandedOutTwice)
{
    std::vector<LoopbackLease> held;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < 20; ++i) {
        held.push_back(AllocateLoopbackAddress());
        ASSERT_TRUE(held.back());
        EXPECT_TRUE(IsLoopback(held.back().Address())) << std::hex << held.back().Address();
        EXPECT_TRUE(seen.insert(held.back().Address()).second) << "handed out twice";
    }

    // A moved lease keeps its claim; a released one holds nothing.
    LoopbackLease moved = std::move(held.front());
    EXPECT_FALSE(held.front());
    EXPECT_TRUE(moved);
    moved.Release();
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.Address(), 0u);
}

// The tools that start fake devices by the hundred lease from a block of their own, large
// enough for a few hundred devices: what they hold is never an address of the tests' block, and
// the device's other address (+100) stays in the same /24.
TEST(LoopbackLease, ToolsLeaseHundredsFromABlockOfTheirOwn)
{
    constexpr std::uint32_t kToolsBlock = 0x7F020000; // 127.2.0.0/22
    constexpr std::uint32_t kToolsMask = 0xFFFFFC00;
    constexpr int kDevices = 200;
    std::vector<LoopbackLease> held;
    std::set<std::uint32_t> seen;
    for (int i = 0; i < kDevices; ++i) {
        held.push_back(AllocateLoopbackAddress(LoopbackBlock::Tools));
        ASSERT_TRUE(held.back()) << "after " << i;
        const std::uint32_t address = held.back().Address();
        EXPECT_EQ(address & kToolsMask, kToolsBlock) << std::hex << address;
        EXPECT_TRUE(IsLoopback(address)) << std::hex << address;
        EXPECT_TRUE(seen.insert(address).second) << "handed out twice";
    }
    const LoopbackLease tests = AllocateLoopbackAddress();
    ASSERT_TRUE(tests);
    EXPECT_NE(tests.Address() & kToolsMask, kToolsBlock);
}

TEST(LoopbackLease, AddressesWhereTheServerCannotStartAreSkipped)
{
    std::vector<std::uint32_t> tried;
    const LoopbackLease lease = AllocateLoopbackAddress([&tried](std::uint32_t address) {
        tried.push_back(address);
        return tried.size() == 3; // something else is bound on the first two
    });
    ASSERT_TRUE(lease);
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_EQ(lease.Address(), tried.back());
    EXPECT_EQ(std::set<std::uint32_t>(tried.begin(), tried.end()).size(), 3u);

    const LoopbackLease none = AllocateLoopbackAddress([](std::uint32_t) { return false; });
    EXPECT_FALSE(none);
}

} // namespace
} // namespace lumo::test
