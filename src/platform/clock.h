#pragma once
// The program's millisecond tick: monotonic, 64-bit (never wraps), and replaceable by tests.
#include <atomic>
#include <cstdint>

namespace lumo {

using TickMs = std::uint64_t;
// Microseconds on the same time line as TickMs, for deadlines that must not drift by the
// rounding of a millisecond on every tick.
using TickUs = std::uint64_t;

inline constexpr TickUs kMicrosPerMs = 1000;

class Clock
{
public:
    virtual ~Clock() = default;
    virtual TickMs Now() const = 0;
    // A clock that keeps whole milliseconds reads its milliseconds here.
    virtual TickUs NowMicros() const { return Now() * kMicrosPerMs; }
};

// The monotonic system clock.
class SystemClock final : public Clock
{
public:
    TickMs Now() const override;
    TickUs NowMicros() const override;
};

// A clock that moves only when told; safe to read and advance from any thread.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(TickMs start = 1'000'000) : now_(start) {}
    TickMs Now() const override { return now_.load(); }
    void Set(TickMs value) { now_.store(value); }
    void Advance(TickMs delta) { now_.fetch_add(delta); }

private:
    std::atomic<TickMs> now_;
};

// The process-wide tick, read by sessions, engines and the model: the system clock unless a
// test installed another one.
TickMs GetTickCount64();
// The same tick in microseconds.
TickUs GetTickMicros();

// Installs a clock for its lifetime (tests); restores the previous one on destruction.
class ScopedClock
{
public:
    explicit ScopedClock(Clock& clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

} // namespace lumo
