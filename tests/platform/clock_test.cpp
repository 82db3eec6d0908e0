#include "platform/clock.h"

#include <thread>

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(Clock, SystemClockIsMonotonicAndInMilliseconds)
{
    SystemClock clock;
    const TickMs a = clock.Now();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const TickMs b = clock.Now();
    EXPECT_GE(b, a + 4);
    EXPECT_LT(b, a + 5000);
}

TEST(Clock, ScopedClocksNestAndRestore)
{
    const TickMs before = GetTickCount64();
    {
        FakeClock outer(100);
        ScopedClock installOuter(outer);
        EXPECT_EQ(GetTickCount64(), 100u);
        {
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
    EXPECT_GE(GetTickCount64(), before);
    EXPECT_LT(GetTickCount64(), before + 60'000);
}

} // namespace
} // namespace lumo
