#include "platform/event.h"

#include <atomic>
#include <chrono>
#include <iostream>
#include <thread>

#include <gtest/gtest.h>

#include "platform/wait.h"
#include "platform/workerthread.h"

namespace lumo {
namespace {

using Steady = std::chrono::steady_clock;

// A time-out only a fault sits out in a test.
constexpr int kLongTimeoutMs = 60'000;

long long AsMs(Steady::duration d)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(d).count();
}

TEST(Event, AutoResetWakesOnceManualResetStaysSet)
{
    Event autoReset(false);
    Event manual(true);
    ASSERT_TRUE(autoReset.IsValid());
    ASSERT_TRUE(manual.IsValid());

    autoReset.Set();
    autoReset.Set(); // setting twice still wakes once
    manual.Set();
    EXPECT_TRUE(autoReset.Wait(0));
    EXPECT_FALSE(autoReset.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    EXPECT_TRUE(manual.Wait(0));
    manual.Reset();
    EXPECT_FALSE(manual.Wait(0));

    Event initially(false, true);
    EXPECT_TRUE(initially.Wait(0));
    initially.Set();
    initially.Reset();
    EXPECT_FALSE(initially.Wait(0));
}

TEST(Event, WaitReportsTheFirstSetEventInOrder)
{
    Event a(true), b(false), c(true);
    EXPECT_EQ(WaitForObjects({&a, &b, &c}, {}, 0).status, WaitStatus::Timeout);
    c.Set();
    b.Set();
    WaitResult r = WaitForObjects({&a, &b, &c}, {}, 0);
    EXPECT_EQ(r.status, WaitStatus::Event);
    EXPECT_EQ(r.index, 1u);
    r = WaitForObjects({&a, &b, &c}, {}, 0); // b was consumed; c is manual
    EXPECT_EQ(r.status, WaitStatus::Event);
    EXPECT_EQ(r.index, 2u);
    EXPECT_EQ(WaitForObjects({nullptr, &c}, {}, 0).index, 1u);
}

TEST(Event, WaitTimesOutAfterRoughlyTheTimeOut)
{
    Event e;
    const auto start = Steady::now();
    EXPECT_EQ(WaitForObjects({&e}, {}, 50).status, WaitStatus::Timeout);
    const auto took = Steady::now() - start;
    RecordProperty("took_ms", static_cast<int>(AsMs(took)));
    EXPECT_GE(took, std::chrono::milliseconds(50));
    // A time-out taken for seconds instead of milliseconds.
    EXPECT_LT(took, std::chrono::seconds(50));
}

TEST(Event, SetFromAnotherThreadWakesAnEndlessWait)
{
    Event e;
    std::thread setter([&] { e.Set(); });
    EXPECT_EQ(WaitForObjects({&e}, {}, kInfinite).status, WaitStatus::Event);
    setter.join();
}

TEST(Event, AnAutoResetEventWakesExactlyOneOfTwoWaiters)
{
    Event e(false);
    Event done(true);
    std::atomic<int> woken{0};
    auto waiter = [&] {
        if (WaitForObjects({&e, &done}, {}, kInfinite).index == 0) {
            ++woken;
        }
    };
    std::thread t1(waiter), t2(waiter);
    e.Set();
    // Whoever was not woken by e leaves through done.
    while (woken.load() == 0) {
        std::this_thread::yield();
    }
    done.Set();
    t1.join();
    t2.join();
    EXPECT_EQ(woken.load(), 1);
}

TEST(Event, TimeoutUntilFollowsTheProgramClock)
{
    FakeClock clock(5000);
    ScopedClock install(clock);
    EXPECT_EQ(TimeoutUntil(5250), 250);
    EXPECT_EQ(TimeoutUntil(5000), 0);
    EXPECT_EQ(TimeoutUntil(10), 0);
    EXPECT_EQ(TimeoutUntil(~0ULL), INT_MAX);
}

// A loop whose wait failed runs its time-out step only when the time-out was up, and never
// sits out a long or endless time-out in the pause.
TEST(Event, AFailedWaitTimesOutOnlyWhenTheTimeWasUp)
{
    EXPECT_TRUE(TimeoutAfterFailedWait(0));
    // The pause is short: it never sits out a minute-long time-out (nor an endless one, which
    // would hang here).
    for (const int timeoutMs : {1, 50, kLongTimeoutMs, kInfinite}) {
        const auto start = Steady::now();
        EXPECT_FALSE(TimeoutAfterFailedWait(timeoutMs)) << timeoutMs;
        const auto took = Steady::now() - start;
        std::cout << "paused " << AsMs(took) << " ms for a time-out of " << timeoutMs << '\n';
        EXPECT_LT(took, std::chrono::milliseconds(kLongTimeoutMs)) << timeoutMs;
    }
}

TEST(WorkerThread, StopEndsALongWaitPromptly)
{
    WorkerThread worker;
    Event started(true);
    Event command;
    std::atomic<int> rounds{0};
    ASSERT_TRUE(worker.Start([&] {
        started.Set();
        while (!worker.StopRequested()) {
            WaitForObjects({&worker.WakeEvent(), &command}, {}, kLongTimeoutMs);
            ++rounds;
        }
    }));
    EXPECT_FALSE(worker.Start([] {}));
    ASSERT_TRUE(started.Wait(10'000));
    const auto start = Steady::now();
    worker.Stop();
    const auto took = Steady::now() - start;
    RecordProperty("stop_took_ms", static_cast<int>(AsMs(took)));
    EXPECT_LT(took, std::chrono::milliseconds(kLongTimeoutMs)) << "the wait was not sat out";
    EXPECT_FALSE(worker.IsRunning());
    EXPECT_LE(rounds.load(), 1); // the wait returned at once instead of spinning
    worker.Stop();               // idempotent

    // It can run again after a stop.
    Event ran(true);
    ASSERT_TRUE(worker.Start([&] { ran.Set(); }));
    EXPECT_TRUE(ran.Wait(10'000));
    worker.Stop(); // joined before what it touches goes
}

TEST(WorkerThread, DestructionJoins)
{
    std::atomic<bool> finished{false};
    {
        WorkerThread worker;
        ASSERT_TRUE(worker.Start([&] {
            worker.WakeEvent().Wait(kInfinite);
            finished = true;
        }));
    }
    EXPECT_TRUE(finished.load());
}

} // namespace
} // namespace lumo
