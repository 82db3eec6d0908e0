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

// 127.0.0.2 to 127.0.0.154: a fake device answers "from elsewhere" on its address + 100, which
// then stays inside the loopback range too.
constexpr unsigned kFirstOctet = 2;
constexpr unsigned kOctetCount = 153;
constexpr std::uint32_t kLoopbackNet = 0x7F000000;
constexpr int kMaxRefusals = 40;

// A name in the abstract socket namespace is held machine-wide by exactly one socket and goes
// away with it, even when a test process is killed: no files to clean up, no stale claims.
int Claim(unsigned octet)
{
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const std::string name = "lumo-test-loopback-" + std::to_string(octet);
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
unsigned NextOctet()
{
    static std::atomic<unsigned> next{static_cast<unsigned>(::getpid()) * 7u};
    return kFirstOctet + next++ % kOctetCount;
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

LoopbackLease AllocateLoopbackAddress()
{
    for (unsigned tries = 0; tries < kOctetCount; ++tries) {
        const unsigned octet = NextOctet();
        const int holder = Claim(octet);
        if (holder >= 0)
            return LoopbackLease(kLoopbackNet | octet, holder);
    }
    return {};
}

LoopbackLease AllocateLoopbackAddress(const std::function<bool(std::uint32_t address)>& start)
{
    for (int refusals = 0; refusals < kMaxRefusals; ++refusals) {
        LoopbackLease lease = AllocateLoopbackAddress();
        if (!lease || start(lease.Address()))
            return lease;
    }
    return {};
}

} // namespace lumo::test
