/*
 * Holds SystemClock against the standard steady clock, then checks that GetTickCount64 reads the
 * innermost ScopedClock's clock and goes back to the one before as each scope ends.
 */
#include "platform/clock.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(Clock, SystemClockIsMonotonicAndInMilliseconds)
{
    SystemClock clock;
    const auto before = std::chrono::steady_clock::now();
    const TickMs a = clock.Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const TickMs b = clock.Now();
    const auto after = std::chrono::steady_clock::now();
    EXPECT_GE(b, a + 4);
    // Not microseconds: no more milliseconds passed than the standard clock saw around it.
    const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(after - before);
    // Cutting to whole milliseconds can add one: readings at 10.9 and 16.1 become 10 and 16, 6
    // apart, while the 5.2 that passed count as 5.
    EXPECT_LE(b - a, static_cast<TickMs>(passed.count()) + 1);
}

TEST(Clock, ScopedClocksNestAndRestore)
{
    const TickMs before = GetTickCount64();
    {
        FakeClock outer(100);
        ScopedClock installOuter(outer);
        EXPECT_EQ(GetTickCount64(), 100u);
        {
            // Beyond 32 bits, so a tick count narrowed on its way would show.
            FakeClock inner(1ULL << 40);
            ScopedClock installInner(inner);
            inner.Advance(5);
            EXPECT_EQ(GetTickCount64(), (1ULL << 40) + 5);
        }
        outer.Advance(20);
        EXPECT_EQ(GetTickCount64(), 120u);
        outer.Set(7);
        EXPECT_EQ(GetTickCount64(), 7u);
    }
    // The system clock again, not either fake one.
    const TickMs restored = GetTickCount64();
    EXPECT_GE(restored, before);
    // The right side is read after restored, so it bounds it from above.
    EXPECT_LE(restored, SystemClock().Now());
}

} // namespace
} // namespace lumo
