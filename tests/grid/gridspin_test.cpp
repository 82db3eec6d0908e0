// The spin button cell type: what a press, a held button and the keys tell the owner, on a
// driven repeat timer; a held button ends on every release, focus loss or lost mouse.
#include <functional>
#include <memory>
#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QImage>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "controls/textcontrast.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridkeys.h"
#include "grid/gridspin.h"
#include "support/casename.h"
#include "support/eventwait.h"
#include "support/readability.h"

namespace lumo {
namespace {

// A repeat timer on a clock the test moves.
class DrivenTimer : public GridRepeatTimer
{
public:
    // The first tick falls due at now + firstMs and later ones at steps of repeatMs. Starting
    // again replaces the deadline, the interval and the callback.
    void Start(int firstMs, int repeatMs, std::function<void()> tick) override
    {
        active = true;
        next = now + firstMs;
        repeat = repeatMs;
        m_tick = std::move(tick);
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    // Fires each tick that falls due up to and including the end time, one by one. After
    // Start(200, 15) at 0, Advance(215) ticks at 200 and 215 and leaves 230 as the next deadline.
    // The interval must be above 0, or the loop would stay at one deadline until the tick stops
    // the timer.
    void Advance(long long ms)
    {
        const long long end = now + ms;
        while (active && next <= end) {
            // The clock stands at the deadline while the tick runs, so a notification is stamped
            // with its due time. The next deadline is set before the call, so that a Start made
            // inside the tick is not overwritten.
            now = next;
            next += repeat;
            // A copy, because the tick may call Start, which replaces m_tick while it is still
            // running.
            const std::function<void()> tick = m_tick;
            tick();
        }
        now = end;
    }

    bool active = false;
    long long now = 0;
    long long next = 0;
    long long repeat = 0;

private:
    std::function<void()> m_tick;
};

struct Spin
{
    long message;
    long long at;
};

// Stands in for the owner: it keeps each notification with the time of the driven clock, and fails
// the test if one names a cell other than (1, 1). The clock is borrowed and may be null, in which
// case the time is 0.
class SpinGrid : public CGridCtrl
{
public:
    bool OnCellTypeNotify(long, int col, long row, long message, long) override
    {
        EXPECT_EQ(col, 1);
        EXPECT_EQ(row, 1);
        spins.push_back({message, clock ? clock->now : 0});
        return true;
    }
    std::vector<Spin> spins;
    const DrivenTimer* clock = nullptr;
};

// Calls the cell type's handlers directly for cell (1, 1), so that the tests decide the pointer's
// place, the time and the buttons that are down. The members are public because the functions in
// the EndCase table reach them from outside the class.
class SpinCells : public ::testing::Test
{
public:
    void SetUp() override
    {
        grid.CreateGrid(nullptr, 1, QRect(0, 0, 400, 200));
        grid.SetNumberCols(3);
        grid.SetNumberRows(4);
        grid.AdjustComponentSizes();
        index = grid.AddCellType(&spin);
        grid.QuickSetCellType(1, 1, index);
        auto driven = std::make_unique<DrivenTimer>();
        // The spin type takes ownership of the timer, so the plain pointer is kept to move its
        // clock and is valid only while spin holds that timer.
        timer = driven.get();
        spin.SetRepeatTimer(std::move(driven));
        // Read through this source, the buttons are whatever the test says. The default is a held
        // left button, so ticks go on until a test changes it or ends the press.
        spin.SetMouseButtonsSource([this] { return held; });
        grid.clock = timer;
    }

    GridRect Rect()
    {
        GridRect r;
        grid.GetCellRect(1, 1, &r);
        return r;
    }
    // A point in the button column, dy pixels below the cell's top.
    QPoint OnButtons(int dy)
    {
        const GridRect r = Rect();
        return {r.right - spin.GetButtonWidth() / 2, r.top + dy};
    }
    // updn is 1 for a press and 0 for the release, which goes through the same handler.
    int Press(QPoint p, int updn = 1)
    {
        GridRect r = Rect();
        return spin.OnLClicked(1, 1, updn, &r, &p);
    }
    int Move(QPoint p, unsigned flags = MK_LBUTTON) { return spin.OnMouseMove(1, 1, &p, flags); }
    // An ended press leaves no trace: the timer is off, there is no direction, neither half is
    // drawn pressed and no type is registered as the active one. A paused press fails this, as its
    // timer still runs.
    bool Stopped() const
    {
        return !spin.IsTimerActive() && spin.GetDirection() == 0 && !spin.IsUpPressed() &&
               !spin.IsDownPressed() && CGridSpinButtonType::GetActiveSpinType() == nullptr;
    }

    SpinGrid grid;
    CGridSpinButtonType spin;
    DrivenTimer* timer = nullptr;
    Qt::MouseButtons held = Qt::LeftButton;
    int index = -1;
};

TEST_F(SpinCells, HeldButtonRepeatsAfter200ThenEvery15Ms)
{
    ASSERT_EQ(Press(OnButtons(2)), 1);
    EXPECT_EQ(CGridSpinButtonType::GetActiveSpinType(), &spin);
    timer->Advance(199);
    ASSERT_EQ(grid.spins.size(), 1u) << "the press itself, nothing more yet";
    EXPECT_EQ(grid.spins[0].message, CTN_SPIN_UP);
    EXPECT_EQ(grid.spins[0].at, 0);
    // Brings the clock to 260, with ticks at 200, 215, 230, 245 and 260. With the press at 0 that
    // makes six notifications.
    timer->Advance(1 + 15 * 4);
    ASSERT_EQ(grid.spins.size(), 6u);
    for (std::size_t i = 1; i < grid.spins.size(); ++i) {
        EXPECT_EQ(grid.spins[i].message, CTN_SPIN_UP);
        EXPECT_EQ(grid.spins[i].at, 200 + 15 * static_cast<long long>(i - 1));
    }
    EXPECT_EQ(Press(OnButtons(2), 0), 1);
    timer->Advance(1000);
    EXPECT_EQ(grid.spins.size(), 6u);
    EXPECT_TRUE(Stopped());
}

TEST_F(SpinCells, LeavingThePressedHalfPausesAndComingBackResumesWithoutANewDelay)
{
    const QPoint down = OnButtons(15);
    ASSERT_EQ(Press(down), 1);
    EXPECT_TRUE(spin.IsDownPressed());
    timer->Advance(230); // ticks at 200, 215, 230
    ASSERT_EQ(grid.spins.size(), 4u);

    Move(OnButtons(2)); // onto the up half: off the pressed one
    EXPECT_FALSE(spin.IsDownPressed());
    // The clock goes from 230 to 330. The ticks from 245 to 320 still come, but they tell the
    // owner nothing while the pointer is off the pressed half.
    timer->Advance(100);
    EXPECT_EQ(grid.spins.size(), 4u);
    EXPECT_TRUE(spin.IsTimerActive()) << "paused, not stopped";

    Move(down);
    EXPECT_TRUE(spin.IsDownPressed());
    // The pointer came back at 330 and the timer never lost its rhythm, so the next tick is at
    // 335. A fresh start would have waited until 530.
    timer->Advance(15);
    ASSERT_EQ(grid.spins.size(), 5u);
    EXPECT_EQ(grid.spins.back().message, CTN_SPIN_DOWN);
    EXPECT_EQ(grid.spins.back().at, 335);
}

TEST_F(SpinCells, PressPlacesByTheMiddleLine)
{
    const GridRect r = Rect();
    const int middle = r.Height() / 2;
    EXPECT_EQ(Press(OnButtons(middle)), 1);
    EXPECT_EQ(spin.GetDirection(), CGridSpinButtonType::kDown) << "the middle line is down";
    EXPECT_EQ(spin.GetButtonRect().top, r.top + middle);
    Press(OnButtons(middle), 0);
    EXPECT_EQ(Press(OnButtons(middle - 1)), 1);
    EXPECT_EQ(spin.GetDirection(), CGridSpinButtonType::kUp);
    EXPECT_EQ(spin.GetButtonRect().bottom, r.top + middle);
    Press(OnButtons(middle - 1), 0);

    // Left of the buttons: the text part of the cell.
    EXPECT_EQ(Press(QPoint(r.right - spin.GetButtonWidth(), r.top + 2)), 0);
    // The press just before was on the first pixel left of the button column's inside and was
    // refused, so the column begins one pixel further right.
    GridRect rr = Rect();
    QPoint p = OnButtons(2);
    EXPECT_EQ(spin.OnDClicked(1, 1, &rr, &p), 0);
    // One for each of the two accepted presses: the releases, the press on the text and the double
    // click sent nothing.
    EXPECT_EQ(grid.spins.size(), 2u);
    EXPECT_TRUE(Stopped());
}

// Every way a held button can end; none leaves the timer firing.
struct EndCase
{
    const char* name;
    std::function<void(SpinCells&)> end;
    bool leaveFirst; // the pointer is off the pressed half when the press ends
};

std::string TestName(const EndCase& c)
{
    // GoogleTest accepts only letters, digits and underscores in a parameter's name, and these
    // names have spaces.
    return test::Token(c.name);
}

class SpinEnds : public SpinCells, public ::testing::WithParamInterface<EndCase>
{
};

TEST_P(SpinEnds, TheRepeatsStopForGood)
{
    const EndCase& c = GetParam();
    ASSERT_EQ(Press(OnButtons(2)), 1);
    timer->Advance(215);
    if (c.leaveFirst)
        Move(OnButtons(Rect().Height() - 2));
    // Three by now: the press and the ticks at 200 and 215. Moving off the half adds none.
    const std::size_t before = grid.spins.size();
    c.end(*this);
    QCoreApplication::processEvents();
    // The count below would also stay the same for a press that is only paused, as in the cases
    // with leaveFirst, so the state is checked as well.
    EXPECT_TRUE(Stopped()) << c.name;
    timer->Advance(2000);
    EXPECT_EQ(grid.spins.size(), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, SpinEnds,
    ::testing::Values(
        EndCase{"release on the half", [](SpinCells& f) { f.Press(f.OnButtons(2), 0); }, false},
        EndCase{"release off the half", [](SpinCells& f) { f.Press(f.OnButtons(2), 0); }, true},
        EndCase{"move without the button", [](SpinCells& f) { f.Move(f.OnButtons(2), 0); }, false},
        EndCase{"the current cell leaves", [](SpinCells& f) { f.spin.OnKillFocus(1, 1, nullptr); },
                false},
        EndCase{"the cell area loses the focus",
                [](SpinCells& f) {
                    QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
                    QCoreApplication::sendEvent(f.grid.GetArea(), &out);
                },
                true},
        EndCase{"released over another window",
                [](SpinCells& f) {
                    // The release goes to a widget that has nothing to do with the grid, while
                    // held still reports the left button. The press must therefore end on the
                    // event itself and not on a check at the next tick.
                    QWidget other;
                    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                   Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                    QCoreApplication::sendEvent(&other, &up);
                    (void)f;
                },
                false},
        EndCase{"a modal dialog blocks the window",
                [](SpinCells& f) {
                    // Sent to the top-level window and not to the cell area, as Qt does when a
                    // modal dialog opens.
                    QEvent blocked(QEvent::WindowBlocked);
                    QCoreApplication::sendEvent(f.grid.GetArea()->window(), &blocked);
                },
                false},
        EndCase{"the button is found up at a tick",
                [](SpinCells& f) {
                    f.held = Qt::NoButton;
                    // Moves the clock from 215 to the tick due at 230. That tick finds no button
                    // down, so it ends the press without a notification.
                    f.timer->Advance(15);
                },
                false}),
    test::Namer());

// Through the cell area: pressed on the spin cell, released over another cell, whose cell type
// hears the release instead.
TEST_F(SpinCells, APressReleasedOverAnotherCellEndsTheRepeats)
{
    grid.show();
    grid.GotoCell(1, 1);
    auto send = [this](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), grid.GetArea()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(grid.GetArea(), &e);
    };
    send(QEvent::MouseButtonPress, OnButtons(2), Qt::LeftButton);
    ASSERT_EQ(spin.GetDirection(), CGridSpinButtonType::kUp);
    timer->Advance(215);
    GridRect other;
    grid.GetCellRect(0, 3, &other);
    // held is left at the left button, so a tick would still see it down; only this release can
    // end the press.
    send(QEvent::MouseButtonRelease, QPoint(other.left + 5, other.top + 5), Qt::NoButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Stopped());
    const std::size_t count = grid.spins.size();
    timer->Advance(1000);
    EXPECT_EQ(grid.spins.size(), count);
}

TEST_F(SpinCells, ASecondSpinTypeTakesOverTheHeldButton)
{
    CGridSpinButtonType other;
    auto driven = std::make_unique<DrivenTimer>();
    DrivenTimer* otherTimer = driven.get();
    other.SetRepeatTimer(std::move(driven));
    grid.AddCellType(&other);
    ASSERT_EQ(Press(OnButtons(2)), 1);
    GridRect r = Rect();
    QPoint p = OnButtons(2);
    // The cell's type is still spin; the second type is pressed directly. Only one type can hold
    // the button, so this press has to stop the first one's timer and clear its direction.
    ASSERT_EQ(other.OnLClicked(1, 1, 1, &r, &p), 1);
    EXPECT_EQ(CGridSpinButtonType::GetActiveSpinType(), &other);
    EXPECT_FALSE(spin.IsTimerActive());
    EXPECT_EQ(spin.GetDirection(), 0);
    // Ends the press before the local type goes out of scope, so that it is no longer the active
    // one by then.
    other.StopSpin();
    EXPECT_FALSE(otherTimer->active);
}

struct KeyCase
{
    unsigned key;
    long message; // 0: none
};

std::string TestName(const KeyCase& c)
{
    return "key" + test::Token(c.key);
}

class SpinKeys : public SpinCells, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(SpinKeys, EveryKeyIsProcessedAndLeftForTheGrid)
{
    const KeyCase c = GetParam();
    unsigned key = c.key;
    // The key is passed by pointer and could be changed by the handler. It must come back as it
    // was, so that the grid can still act on it.
    EXPECT_EQ(spin.OnKeyDown(1, 1, &key), 1);
    EXPECT_EQ(key, c.key);
    if (c.message) {
        ASSERT_EQ(grid.spins.size(), 1u);
        EXPECT_EQ(grid.spins[0].message, c.message);
    } else {
        EXPECT_TRUE(grid.spins.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SpinKeys,
                         ::testing::Values(KeyCase{109, CTN_SPIN_DOWN}, KeyCase{189, CTN_SPIN_DOWN},
                                           KeyCase{107, CTN_SPIN_UP}, KeyCase{187, CTN_SPIN_UP},
                                           KeyCase{VK_DOWN, 0}, KeyCase{VK_UP, 0}, KeyCase{'5', 0}),
                         test::Namer());

TEST_F(SpinCells, EditAreaAndBestSizeLeaveRoomForTheButtons)
{
    GridRect r{0, 0, 100, 20};
    EXPECT_EQ(spin.GetEditArea(&r), 1);
    // The text gives up the button column and one more pixel beside it.
    EXPECT_EQ(r.right, 100 - spin.GetButtonWidth() - 1);
    CGridCell cell;
    QSize plain(0, 20);
    CGridCellType normal;
    normal.GetBestSize(nullptr, &plain, &cell);
    QSize size(0, 20);
    spin.GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size.width(), plain.width() + spin.GetButtonWidth());
    cell.SetCellTypeEx(GSPIN_CURRENTONLY);
    // GetBestSize writes its result into the size, so it is reset before each call. With
    // GSPIN_CURRENTONLY the cell asks for no more than a normal cell.
    size = QSize(0, 20);
    spin.GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size.width(), plain.width());
}

TEST_F(SpinCells, ArrowsShowOnlyInCellsTallerThanNinePixels)
{
    grid.GotoCell(2, 3);
    grid.show();
    // Paints the area anew and reads the cell's rectangle again on each call, since the row height
    // changes between the two counts. Only pure black counts, and the right and bottom edges are
    // exclusive.
    auto blackInButtons = [this] {
        const QImage img = grid.GetArea()->grab().toImage();
        const GridRect r = Rect();
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.right - spin.GetButtonWidth(); x < r.right; ++x)
                if (img.pixelColor(x, y) == QColor(Qt::black))
                    ++n;
        return n;
    };
    EXPECT_EQ(blackInButtons(), 9 + 9) << "two arrows of 5, 3 and 1 pixels";
    // At this height both arrows go together; the upper one is not kept alone.
    grid.SetRowHeight(1, 10);
    EXPECT_EQ(blackInButtons(), 0);
}

// The arrows are the button text's colour: black on the light button face, light on the face of
// a dark palette, where black would vanish.
TEST_F(SpinCells, ArrowsShowOnTheButtonFaceOfEitherPalette)
{
    for (const test::DesktopPalette& palette : test::kDesktopPalettes) {
        SCOPED_TRACE(palette.name);
        // Lives for one pass of the loop, so each palette is set up before the grid is painted and
        // measured.
        const test::ApplicationPalette shown(palette.make());
        grid.GotoCell(1, 1);
        grid.show();
        const QImage img = grid.GetArea()->grab().toImage();
        const GridRect r = Rect();
        const int middle = r.top + r.Height() / 2;
        // Inside the upper button, clear of its edges.
        const QRect up(r.right - spin.GetButtonWidth() + 3, r.top + 2, spin.GetButtonWidth() - 6,
                       middle - r.top - 4);
        EXPECT_GE(test::MeasuredTextContrast(img, up), kMinTextContrast);
    }
}

// The toolkit timer behind the program's spin buttons keeps the two intervals. Timers fall due
// in the order of their deadlines however late the loop turns, so a reference timer halfway
// between the two intervals, started at the first tick, separates them on a loaded machine too.
TEST(GridRepeatTimer, FirstTickAfterTheFirstIntervalThenRepeats)
{
    constexpr int kFirstMs = CGridSpinButtonType::kFirstDelayMs;
    constexpr int kRepeatMs = CGridSpinButtonType::kRepeatMs;
    std::unique_ptr<GridRepeatTimer> timer = MakeGridRepeatTimer();
    QElapsedTimer clock;
    std::vector<qint64> ticks;
    bool halfwayPassed = false;
    QTimer halfway;
    halfway.setSingleShot(true);
    // A coarse Qt timer may be off by 5 percent; the reference has to keep its place between the
    // two intervals.
    halfway.setTimerType(Qt::PreciseTimer);
    QObject::connect(&halfway, &QTimer::timeout, [&] { halfwayPassed = true; });
    int ticksBeforeHalfway = 0;
    clock.start();
    timer->Start(kFirstMs, kRepeatMs, [&] {
        ticks.push_back(clock.elapsed());
        // With 200 and 15 the reference is due 107 ms after the first tick. Repeats at about 15,
        // 30 and 45 ms come before it, while a repeat that waited 200 again would come after it
        // and leave the count at 0.
        if (ticks.size() == 1)
            halfway.start((kFirstMs + kRepeatMs) / 2);
        else if (!halfwayPassed)
            ++ticksBeforeHalfway;
        // Stops the timer from inside its own tick, which the real timer has to allow.
        if (ticks.size() == 4)
            timer->Stop();
    });
    EXPECT_TRUE(timer->IsActive());
    ASSERT_TRUE(test::WaitUntil([&] { return ticks.size() >= 4; }));
    EXPECT_FALSE(timer->IsActive());
    // Only lower bounds are checked, as a busy machine can make a tick late by any amount. The 5
    // ms allow for a timer that fires a little early.
    EXPECT_GE(ticks[0], kFirstMs - 5);
    EXPECT_GE(ticks[3] - ticks[0], 3 * kRepeatMs - 5);
    RecordProperty("first_repeat_after_ms", static_cast<int>(ticks[1] - ticks[0]));
    EXPECT_GE(ticksBeforeHalfway, 1) << "the repeats do not wait the first interval again";
}

} // namespace
} // namespace lumo
