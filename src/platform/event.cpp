/*
 * Keeps an event's state in an eventfd counter: non-zero means set. Set adds one, while Reset and
 * an auto-reset Claim read it back to zero; the descriptor is non-blocking, so only Wait may
 * sleep.
 */
#include "platform/event.h"

#include <cerrno>
#include <cstdint>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include "platform/wait.h"

namespace lumo {

Event::Event(bool manualReset, bool initiallySet)
    : fd_(::eventfd(initiallySet ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC)), manualReset_(manualReset)
{
}

Event::~Event()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void Event::Set()
{
    if (fd_ < 0) {
        return;
    }
    // The counter only has to be non-zero; a full counter (EAGAIN) is already set.
    const std::uint64_t one = 1;
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void Event::Reset()
{
    if (fd_ < 0) {
        return;
    }
    std::uint64_t value = 0;
    // One read clears any number of earlier Sets; on an unset event it fails with EAGAIN, which
    // ends the loop.
    while (::read(fd_, &value, sizeof value) < 0 && errno == EINTR) {
    }
}

bool Event::Claim()
{
    if (fd_ < 0) {
        return false;
    }
    if (manualReset_) {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1 && (p.revents & POLLIN) != 0;
    }
    std::uint64_t value = 0;
    for (;;) {
        // The read takes and zeroes the counter in one step, so waiters racing for one Set cannot
        // both succeed.
        if (::read(fd_, &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

bool Event::Wait(int timeoutMs)
{
    Event* self = this;
    return WaitForObjects({&self, 1}, {}, timeoutMs).status == WaitStatus::Event;
}

} // namespace lumo
