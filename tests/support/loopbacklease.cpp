#include "support/loopbacklease.h"

#include <atomic>
#include <cstddef>
#include <string>
#include <utility>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace lumo::test {
namespace {

// Octets 2 to 154 of each /24 of a block: a fake device answers "from elsewhere" on its
// address + 100, which then stays inside the same /24 too.
constexpr unsigned kFirstOctet = 2;
constexpr unsigned kOctetCount = 153;
constexpr std::uint32_t kTestsNet = 0x7F000000; // 127.0.0.x
constexpr std::uint32_t kToolsNet = 0x7F020000; // 127.2.0.x to 127.2.3.x
constexpr unsigned kToolsSubnets = 4;
constexpr unsigned kSubnetShift = 8;
constexpr int kMaxRefusals = 40;

// The addresses of a block, numbered from 0.
unsigned SlotCount(LoopbackBlock block)
{
    return block == LoopbackBlock::Tools ? kToolsSubnets * kOctetCount : kOctetCount;
}

std::uint32_t AddressOf(LoopbackBlock block, unsigned slot)
{
    const std::uint32_t net = block == LoopbackBlock::Tools ? kToolsNet : kTestsNet;
    return net | (slot / kOctetCount) << kSubnetShift | (kFirstOctet + slot % kOctetCount);
}

// A name in the abstract socket namespace is held machine-wide by exactly one socket and goes
// away with it, even when a test process is killed: no files to clean up, no stale claims.
// The tests' addresses keep the names every build before the second block used.
int Claim(LoopbackBlock block, unsigned slot)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const std::string name =
        std::string("lumo-test-loopback-") + (block == LoopbackBlock::Tools ? "tools-" : "") +
        std::to_string(block == LoopbackBlock::Tools ? slot : kFirstOctet + slot);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path[0] stays 0: the abstract namespace.
    name.copy(address.sun_path + 1, name.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Each process starts at its own place and goes round, so an address a test just gave back is
// not handed out again at once (a late datagram for the old device must not reach a new one).
unsigned NextSlot(unsigned count)
{
    static std::atomic<unsigned> next{static_cast<unsigned>(::getpid()) * 7u};
    return next++ % count;
}

} // namespace

LoopbackLease::LoopbackLease(LoopbackLease&& other) noexcept
    : address_(std::exchange(other.address_, 0)), holder_(std::exchange(other.holder_, -1))
{
}

LoopbackLease& LoopbackLease::operator=(LoopbackLease&& other) noexcept
{
    if (this != &other) {
        Release();
        address_ = std::exchange(other.address_, 0);
        holder_ = std::exchange(other.holder_, -1);
    }
    return *this;
}

LoopbackLease::~LoopbackLease()
{
    Release();
}

void LoopbackLease::Release()
{
    if (holder_ >= 0)
        ::close(holder_);
    holder_ = -1;
    address_ = 0;
}

LoopbackLease AllocateLoopbackAddress(LoopbackBlock block)
{
    const unsigned count = SlotCount(block);
    for (unsigned tries = 0; tries < count; ++tries) {
        const unsigned slot = NextSlot(count);
        const int holder = Claim(block, slot);
        if (holder >= 0)
            return LoopbackLease(AddressOf(block, slot), holder);
    }
    return {};
}

LoopbackLease AllocateLoopbackAddress(const std::function<bool(std::uint32_t address)>& start,
                                      LoopbackBlock block)
{
    for (int refusals = 0; refusals < kMaxRefusals; ++refusals) {
        LoopbackLease lease = AllocateLoopbackAddress(block);
        if (!lease || start(lease.Address()))
            return lease;
    }
    return {};
}

} // namespace lumo::test
