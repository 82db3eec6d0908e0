#pragma once
// The one source of loopback addresses for end-to-end tests. A fake device, a fake server or an
// address where nobody must listen takes a LoopbackLease: while the lease lives, no other lease
// in any process on the machine holds the same address, so test programs that run side by
// side never share a device address. Never use a fixed address in a test.
//
//   test::LoopbackLease lease = test::StartOnLoopback(device);   // device.Start(address)
//   ASSERT_TRUE(lease);
//   ... lease.Address() ...
//
//   test::LoopbackLease absent = test::AllocateLoopbackAddress(); // nothing listens there
#include <cstdint>
#include <functional>

namespace lumo::test {

// Fake devices told to listen there hear discovery sent to it; tests point discovery there, so
// that it never leaves the machine. Every test program running beside this one may answer it.
inline constexpr std::uint32_t kLoopbackBroadcast = 0x7FFFFFFF; // 127.255.255.255

// Where addresses are leased from: the tests' block, 127.0.0.2 to 127.0.0.154, or the same
// octets of 127.2.0.x to 127.2.3.x (612 addresses) for the tools that start fake devices by
// the hundred to look at or measure the program, so that they never take an address a test
// is waiting for.
enum class LoopbackBlock
{
    Tests,
    Tools
};

class LoopbackLease
{
public:
    LoopbackLease() = default;
    LoopbackLease(LoopbackLease&& other) noexcept;
    LoopbackLease& operator=(LoopbackLease&& other) noexcept;
    LoopbackLease(const LoopbackLease&) = delete;
    LoopbackLease& operator=(const LoopbackLease&) = delete;
    ~LoopbackLease();

    // Host order; 0 when the lease holds nothing.
    std::uint32_t Address() const { return address_; }
    explicit operator bool() const { return address_ != 0; }
    void Release();

private:
    friend LoopbackLease AllocateLoopbackAddress(LoopbackBlock block);
    LoopbackLease(std::uint32_t address, int holder) : address_(address), holder_(holder) {}

    std::uint32_t address_ = 0;
    int holder_ = -1; // the machine-wide claim: released with the process if the test dies
};

// A free address; an empty lease when every address is taken.
LoopbackLease AllocateLoopbackAddress(LoopbackBlock block = LoopbackBlock::Tests);

// Leases addresses until `start` succeeds on one (something outside the tests may be bound
// there); the addresses it refused are given back. An empty lease when none would do.
LoopbackLease AllocateLoopbackAddress(const std::function<bool(std::uint32_t address)>& start,
                                      LoopbackBlock block = LoopbackBlock::Tests);

// For anything with a bool Start(address): fake devices and the fake servers.
template <typename Server>
LoopbackLease StartOnLoopback(Server& server, LoopbackBlock block = LoopbackBlock::Tests)
{
    return AllocateLoopbackAddress(
        [&server](std::uint32_t address) { return server.Start(address); }, block);
}

} // namespace lumo::test
