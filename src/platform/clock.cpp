/*
 * Serves the process-wide tick through one atomic pointer, which starts at the system clock.
 * ScopedClock swaps in another clock and later puts back the one it found, so nested ones must end
 * in reverse order.
 */
#include "platform/clock.h"

#include <chrono>

namespace lumo {

namespace {

SystemClock g_systemClock;
std::atomic<Clock*> g_clock{&g_systemClock};

} // namespace

TickMs SystemClock::Now() const
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<TickMs>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

TickUs SystemClock::NowMicros() const
{
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<TickUs>(
        std::chrono::duration_cast<std::chrono::microseconds>(since).count());
}

TickMs GetTickCount64()
{
    return g_clock.load(std::memory_order_acquire)->Now();
}

TickUs GetTickMicros()
{
    return g_clock.load(std::memory_order_acquire)->NowMicros();
}

// A single exchange installs the clock and fetches the one it replaces, with no gap between.
ScopedClock::ScopedClock(Clock& clock)
    : previous_(g_clock.exchange(&clock, std::memory_order_acq_rel))
{
}

ScopedClock::~ScopedClock()
{
    g_clock.store(previous_, std::memory_order_release);
}

} // namespace lumo
