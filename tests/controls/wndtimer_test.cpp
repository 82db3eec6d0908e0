/*
 * Checks a timer that has a first and a repeat interval, an identifier and an optional one-shot
 * mode. Tests about real time wait in the event loop, while the restart test fires by hand to be
 * independent of the clock. Timers made with new belong to their target and go with it.
 */
#include "controls/wndtimer.h"

#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include "support/eventwait.h"

namespace lumo {
namespace {

using test::WaitUntil;

TEST(WndTimer, SetupTakesDefaultsForMissingValues)
{
    QObject target;
    CWndTimer first;
    CWndTimer second;
    // Compared with each other and not with a number, as timers created earlier in the process may
    // have used up identifiers.
    EXPECT_EQ(second.GetDefaultIdentifier(), first.GetDefaultIdentifier() + 1);
    EXPECT_FALSE(first.Start()) << "a timer that was never set up does not start";

    // A repeat interval of -1 falls back to the first interval, 250, and identifier 0 to the
    // default one.
    first.Setup(&target, 250, -1, 0);
    EXPECT_TRUE(first.IsCreated());
    EXPECT_EQ(first.GetIdentifier(), first.GetDefaultIdentifier());
    EXPECT_EQ(first.GetRepeatInterval(), 250);
    EXPECT_FALSE(first.IsRunning());

    second.Setup(&target, 100, 300, 42, true, false);
    EXPECT_EQ(second.GetIdentifier(), 42);
    EXPECT_TRUE(second.IsRunning());
    // A negative identifier counts as missing too.
    second.Setup(&target, 100, 300, -5);
    EXPECT_FALSE(second.IsRunning()) << "Setup stops the timer";
    EXPECT_EQ(second.GetIdentifier(), second.GetDefaultIdentifier());
}

TEST(WndTimer, OneShotTicksOnceWithItsIdentifierAndProcedure)
{
    QObject target;
    auto* timer = new CWndTimer(&target);
    std::vector<int> ticks;
    std::vector<int> procedureCalls;
    QObject::connect(timer, &CWndTimer::Tick, &target, [&](int id) { ticks.push_back(id); });
    timer->Setup(&target, 10, -1, 7, true, true, [&](int id) { procedureCalls.push_back(id); });
    ASSERT_TRUE(WaitUntil([&] { return !ticks.empty(); }));
    EXPECT_FALSE(timer->IsRunning());
    QCoreApplication::processEvents();
    EXPECT_EQ(ticks, std::vector<int>{7});
    EXPECT_EQ(procedureCalls, std::vector<int>{7});
}

TEST(WndTimer, ATickHandlerThatRestartsAOneShotKeepsItRunning)
{
    QObject target;
    auto* timer = new CWndTimer(&target);
    int ticks = 0;
    QObject::connect(timer, &CWndTimer::Tick, &target, [&] {
        // Restarts from inside the first tick. A stop carried out after the handlers had run would
        // undo this Start.
        if (++ticks == 1)
            timer->Start();
    });
    timer->Setup(&target, 10, -1, 0, true, true);
    timer->FireForTest();
    EXPECT_TRUE(timer->IsRunning());
    timer->FireForTest();
    EXPECT_FALSE(timer->IsRunning());
}

TEST(WndTimer, FirstIntervalThenRepeatInterval)
{
    QObject target;
    auto* timer = new CWndTimer(&target);
    std::vector<qint64> at;
    QElapsedTimer clock;
    QObject::connect(timer, &CWndTimer::Tick, &target, [&] { at.push_back(clock.elapsed()); });
    // A repeat interval far above the first; a timer halfway between the two, started with it,
    // falls due after the first tick however late the loop turns (timers fall due in the order
    // of their deadlines), unless the first tick waited the repeat interval.
    constexpr int kFirstMs = 20;
    constexpr int kRepeatMs = 2500;
    bool halfwayPassed = false;
    std::size_t ticksBeforeHalfway = 0;
    QTimer halfway;
    halfway.setSingleShot(true);
    halfway.setTimerType(Qt::PreciseTimer);
    QObject::connect(&halfway, &QTimer::timeout, [&] {
        halfwayPassed = true;
        ticksBeforeHalfway = at.size();
    });
    clock.start();
    timer->Setup(&target, kFirstMs, kRepeatMs, 0, true);
    // (20 + 2500) / 2 is 1260 ms, between the first tick due at 20 and the second due at 2520.
    halfway.start((kFirstMs + kRepeatMs) / 2);
    ASSERT_TRUE(WaitUntil([&] { return at.size() >= 2; }));
    timer->Stop();
    RecordProperty("first_tick_ms", static_cast<int>(at[0]));
    EXPECT_TRUE(halfwayPassed);
    EXPECT_EQ(ticksBeforeHalfway, 1u) << "the first tick comes after the short first interval";
    // The 5 ms allow for whole-millisecond readings and a slightly early tick.
    EXPECT_GE(at[1] - at[0], kRepeatMs - 5) << "later ticks keep the repeat interval";
}

TEST(WndTimer, ChangingIntervalsOrProcedureKeepsARunningTimerRunning)
{
    QObject target;
    auto* timer = new CWndTimer(&target);
    timer->Setup(&target, 1000, -1, 0, true);
    // The repeat interval of -1 follows the new first interval again, hence the 500 below.
    timer->SetIntervals(500, -1);
    EXPECT_TRUE(timer->IsRunning());
    EXPECT_EQ(timer->GetRepeatInterval(), 500);
    timer->SetProcedure([](int) {});
    EXPECT_TRUE(timer->IsRunning());
    timer->Stop();
    // A stopped timer takes the new values but does not start.
    timer->SetIntervals(200, 400);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->GetFirstInterval(), 200);
}

} // namespace
} // namespace lumo
