#pragma once
// One wait over events and sockets, the way a worker thread waits for "a command, network
// activity or the deadline, whichever comes first".
#include <cstddef>
#include <initializer_list>
#include <span>

#include "platform/clock.h"

namespace lumo {

class Event;
class Socket;

constexpr int kInfinite = -1;

enum class WaitStatus
{
    Event,
    Socket,
    Timeout,
    Failed
};

struct WaitResult
{
    WaitStatus status = WaitStatus::Failed;
    std::size_t index = 0; // which event or socket fired
};

// Waits until one of the events is set or one of the sockets has network events to report,
// at most timeoutMs (kInfinite: no limit; 0: only looks). Events are checked first and in
// order: when an event and a socket are both ready, the event is reported. An auto-reset event
// is consumed by being reported. A socket is reported while it has unreported network events;
// Socket::EnumNetworkEvents() tells which. Null entries are ignored.
WaitResult WaitForObjects(std::span<Event* const> events, std::span<Socket* const> sockets,
                          int timeoutMs);
WaitResult WaitForObjects(std::initializer_list<Event*> events,
                          std::initializer_list<Socket*> sockets, int timeoutMs);

// What a worker loop does when WaitForObjects failed (poll() itself failed, not a time-out):
// it passes the time-out it waited with. True when that time was up, so the loop runs its
// time-out step as for WaitStatus::Timeout; otherwise the call pauses a little (never past
// the time-out) and the loop waits again, so a wait that keeps failing neither spins nor
// runs time-outs early.
bool TimeoutAfterFailedWait(int timeoutMs);

// The time-out that ends a wait at deadline on the program's clock (0 when it has passed).
int TimeoutUntil(TickMs deadline);

} // namespace lumo
