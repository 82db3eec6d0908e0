/*
 * Waits on events and sockets together through a single poll(), and supplies the time-out
 * arithmetic for loops built on it. Each round rebuilds the descriptor list, polls, then claims
 * events before harvesting sockets. TimeoutUntil turns a deadline into the time-out to pass in,
 * and TimeoutAfterFailedWait handles a Failed result.
 */
#include "platform/wait.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <thread>
#include <vector>

#include <poll.h>

#include "platform/event.h"
#include "platform/socket.h"

namespace lumo {

WaitResult WaitForObjects(std::span<Event* const> events, std::span<Socket* const> sockets,
                          int timeoutMs)
{
    using Steady = std::chrono::steady_clock;
    const bool forever = timeoutMs < 0;
    // Fixed once, so rounds that end with nothing to report do not lengthen the wait.
    const Steady::time_point deadline =
        Steady::now() + std::chrono::milliseconds(forever ? 0 : timeoutMs);

    std::vector<pollfd> fds(events.size() + sockets.size());
    for (;;) {
        bool ready = false;
        for (std::size_t i = 0; i < events.size(); ++i) {
            const bool valid = events[i] != nullptr && events[i]->IsValid();
            // poll() skips negative descriptors and clears their revents, so unusable entries keep
            // their slot and the indexes stay aligned.
            fds[i] = pollfd{valid ? events[i]->Fd() : -1, POLLIN, 0};
        }
        for (std::size_t j = 0; j < sockets.size(); ++j) {
            Socket* socket = sockets[j];
            const short wanted = socket != nullptr ? socket->PollEvents() : short(0);
            // A descriptor with nothing to wait for stays out: poll() would report its
            // hang-up or error state over and over.
            fds[events.size() + j] = pollfd{wanted != 0 ? socket->Fd() : -1, wanted, 0};
            // Events harvested earlier but not yet reported make poll() only look, instead of
            // sleeping on them.
            ready = ready || (socket != nullptr && socket->HasPendingEvents());
        }

        int waitMs = 0;
        if (!ready) {
            if (forever) {
                waitMs = -1;
            } else {
                // Rounded up: 0.4 ms left waits 1 ms, where rounding down would spin with a zero
                // time-out.
                const auto left =
                    std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now());
                waitMs = left.count() <= 0 ? 0 : static_cast<int>(left.count());
            }
        }
        const int rc = ::poll(fds.data(), fds.size(), waitMs);
        if (rc < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {WaitStatus::Failed, 0};
        }
        for (std::size_t i = 0; i < events.size(); ++i) {
            // An event that is readable but cannot be claimed is passed over, and the search goes
            // on.
            if ((fds[i].revents & POLLIN) != 0 && events[i]->Claim()) {
                return {WaitStatus::Event, i};
            }
        }
        for (std::size_t j = 0; j < sockets.size(); ++j) {
            Socket* socket = sockets[j];
            if (socket == nullptr) {
                continue;
            }
            socket->Harvest(fds[events.size() + j].revents);
            if (socket->HasPendingEvents()) {
                return {WaitStatus::Socket, j};
            }
        }
        // Reached when poll() timed out or woke for nothing reportable; before the deadline,
        // another round follows.
        if (!forever && Steady::now() >= deadline) {
            return {WaitStatus::Timeout, 0};
        }
    }
}

WaitResult WaitForObjects(std::initializer_list<Event*> events,
                          std::initializer_list<Socket*> sockets, int timeoutMs)
{
    return WaitForObjects(std::span<Event* const>(events.begin(), events.size()),
                          std::span<Socket* const>(sockets.begin(), sockets.size()), timeoutMs);
}

bool TimeoutAfterFailedWait(int timeoutMs)
{
    constexpr int kPauseMs = 10;
    if (timeoutMs == 0) {
        return true;
    }
    // -1 and 500 both pause 10 ms, 4 pauses 4 ms.
    const int pause = timeoutMs < 0 ? kPauseMs : std::min(timeoutMs, kPauseMs);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    return false;
}

int TimeoutUntil(TickMs deadline)
{
    const TickMs now = GetTickCount64();
    if (deadline <= now) {
        return 0;
    }
    const TickMs left = deadline - now;
    // A deadline more than about 24.8 days off is capped, so the caller must compute the time-out
    // again after waking.
    return left > static_cast<TickMs>(INT_MAX) ? INT_MAX : static_cast<int>(left);
}

} // namespace lumo
