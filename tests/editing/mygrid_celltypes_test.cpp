// A program grid showing every cell type, driven by mouse and keyboard through its cell area
// and headings: check box, drop list (both kinds), arrow and spin cells next to a text cell.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include "editing/mygrid.h"
#include "grid/gridarea.h"
#include "grid/gridarrow.h"
#include "grid/gridbuiltintypes.h"
#include "grid/gridcell.h"
#include "grid/griddroplistctrl.h"
#include "grid/gridspin.h"
#include "grid/sheetheadings.h"

namespace lumo {
namespace {

// A repeat timer moved by hand: the test calls Tick where real time would pass, so spinning is
// checked without waiting.
class StepTimer : public GridRepeatTimer
{
public:
    // Keeps the first delay for the test to check. The repeat interval is ignored, as every later
    // step comes from Tick.
    void Start(int firstMs, int, std::function<void()> tick) override
    {
        active = true;
        first = firstMs;
        m_tick = std::move(tick);
    }
    void Stop() override { active = false; }
    bool IsActive() const override { return active; }
    void Tick()
    {
        // A stopped timer does nothing here, so a Tick after Stop shows that the spin has really
        // ended. The callback is copied first because it may call Start, which would replace
        // m_tick while it is still running.
        if (active) {
            const std::function<void()> tick = m_tick;
            tick();
        }
    }
    bool active = false;
    int first = 0;

private:
    std::function<void()> m_tick;
};

enum Col : int
{
    kText = 0,
    kCheck = 1,
    kList = 2,
    kArrow = 3,
    kSpin = 4,
    kListCtrl = 5,
};

// The way the program's grids use their cells: spins step the number, everything is heard.
class AllTypesGrid : public MyGrid
{
public:
    // The base class sets up before the two extra types are added. Their indexes are known only
    // from then on and stay -1 until this has run.
    void OnSetup() override
    {
        MyGrid::OnSetup();
        spinIndex = AddCellType(&spin);
        listCtrlIndex = AddCellType(&listCtrl);
    }
    bool OnCellTypeNotify(long, int col, long row, long message, long) override
    {
        notes.push_back(message);
        // The spin cell only reports the step, and the number changes here. From 5, CTN_SPIN_UP
        // writes 6 and a following CTN_SPIN_DOWN writes 5 again.
        if (message == CTN_SPIN_UP || message == CTN_SPIN_DOWN) {
            CGridCell cell;
            GetCell(col, row, &cell);
            QuickSetNumber(col, row, cell.GetNumber() + (message == CTN_SPIN_UP ? 1 : -1));
        }
        return true;
    }

    CGridSpinButtonType spin;
    CGridDropListCtrlType listCtrl;
    int spinIndex = -1;
    int listCtrlIndex = -1;
    std::vector<long> notes;
};

class AllTypes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The grid is created before any cell gets its type, since spinIndex and listCtrlIndex
        // must be filled in by then.
        grid.CreateGrid(nullptr, 1, QRect(0, 0, 640, 240));
        grid.SetNumberCols(6);
        grid.SetNumberRows(4);
        for (int c = 0; c < 6; ++c)
            grid.SetColWidth(c, 90);
        grid.AdjustComponentSizes();
        auto timer = std::make_unique<StepTimer>();
        // The spin type takes ownership of the timer below, so a plain pointer is kept for driving
        // it.
        spinTimer = timer.get();
        grid.spin.SetRepeatTimer(std::move(timer));
        // Events sent by the test do not change the real state of the mouse, so the spin type
        // reads the held buttons from the fixture. The value stays at the left button throughout,
        // which means a spin has to end by the release event or by leaving the cell.
        grid.spin.SetMouseButtonsSource([this] { return held; });

        grid.QuickSetText(kText, 1, QStringLiteral("plain"));
        grid.QuickSetCellType(kCheck, 1, CGridCtrl::kCheckBoxType);
        grid.QuickSetNumber(kCheck, 1, 0);
        SetLabel(kCheck, QStringLiteral("On"));
        grid.QuickSetCellType(kList, 1, CGridCtrl::kDropListType);
        // A line break ends each choice, which makes "green" the second one.
        SetLabel(kList, QStringLiteral("red\ngreen\nblue\n"));
        grid.QuickSetText(kList, 1, QStringLiteral("red"));
        grid.QuickSetCellType(kArrow, 1, CGridCtrl::kArrowType);
        grid.QuickSetCellTypeEx(kArrow, 1, GARROW_RIGHT);
        grid.QuickSetCellType(kSpin, 1, grid.spinIndex);
        grid.QuickSetNumber(kSpin, 1, 5);
        grid.QuickSetCellType(kListCtrl, 1, grid.listCtrlIndex);
        // The part after the carriage return does not reach the cell's text: picking the second
        // choice gives "high", without its 2.
        SetLabel(kListCtrl, QStringLiteral("low\r1\nhigh\r2\n"));
        grid.QuickSetText(kListCtrl, 1, QStringLiteral("low"));
        grid.show();
        grid.GotoCell(kText, 1);
        // Messages caused by the set-up are dropped, so each test sees only its own.
        grid.notes.clear();
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave the spin running, so it is ended
        // before the grid is destroyed.
        grid.spin.StopSpin();
    }

    // Reads the cell, changes only the label and writes it back, so a cell type set earlier is
    // kept.
    void SetLabel(int col, const QString& label)
    {
        CGridCell cell;
        grid.GetCell(col, 1, &cell);
        cell.SetLabelText(label);
        grid.SetCell(col, 1, &cell);
    }
    GridRect Rect(int col, long row = 1)
    {
        GridRect r;
        grid.GetCellRect(col, row, &r);
        return r;
    }
    // The button is the left one in each event, while the buttons argument is the state after it:
    // LeftButton for a press, NoButton for a release.
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
    {
        QWidget* area = grid.GetArea();
        QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(area, &e);
    }
    void Click(QPoint at)
    {
        Mouse(QEvent::MouseButtonPress, at, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, at, Qt::NoButton);
        QApplication::processEvents();
    }
    void Key(QWidget* w, int key, const QString& text = QString())
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &up);
        QApplication::processEvents();
    }
    void AreaKey(int key, const QString& text = QString()) { Key(grid.GetArea(), key, text); }
    double Number(int col)
    {
        CGridCell cell;
        grid.GetCell(col, 1, &cell);
        return cell.GetNumber();
    }
    // The cast is not checked, so this relies on index 1 being the drop list type.
    CGridDropListType& List() { return static_cast<CGridDropListType&>(*grid.GetCellType(1)); }
    // A point 4 pixels in from the right edge, where the list and spin cells have their button. On
    // a spin cell the height decides the direction: 2 below the top steps up, and 3 above the
    // bottom steps down.
    QPoint ButtonPoint(int col, int dy = 5)
    {
        const GridRect r = Rect(col);
        return {r.right - 4, r.top + dy};
    }
    // Picks the second choice of the open list with the keyboard.
    void ChooseSecond(CGridDropListType& type)
    {
        // A failed assertion leaves only this helper, and the calling test goes on to its own
        // checks.
        ASSERT_TRUE(type.IsListOpen());
        CGridLstBox* box = type.GetListBox();
        box->setCurrentRow(1);
        // The row is made current and also selected before Enter is sent, so the choice does not
        // depend on which of the two the list reads.
        box->item(1)->setSelected(true);
        Key(box, Qt::Key_Return, QStringLiteral("\r"));
    }

    AllTypesGrid grid;
    StepTimer* spinTimer = nullptr;
    Qt::MouseButtons held = Qt::LeftButton;
};

TEST_F(AllTypes, EveryTypeIsRegisteredAndDrawsItsCell)
{
    EXPECT_EQ(grid.GetCellType(kCheck, 1)->GetName(), QStringLiteral("CheckBox"));
    EXPECT_EQ(grid.GetCellType(kList, 1), grid.GetCellType(CGridCtrl::kDropListType));
    EXPECT_EQ(grid.GetCellType(kArrow, 1)->GetName(), QStringLiteral("Side Arrows"));
    EXPECT_EQ(grid.GetCellType(kSpin, 1), &grid.spin);
    EXPECT_EQ(grid.GetCellType(kListCtrl, 1), &grid.listCtrl);

    const QImage img = grid.GetArea()->grab().toImage();
    // Each cell shows more than its background: a box, an arrow, buttons or text.
    for (int col = kText; col <= kListCtrl; ++col) {
        // The margins leave out the grid lines at the cell's edges, which would otherwise count as
        // a second colour even in an empty cell.
        const GridRect r = Rect(col);
        std::set<QRgb> colours;
        for (int x = r.left + 1; x < r.right - 2; ++x)
            for (int y = r.top + 1; y < r.bottom - 2; ++y)
                colours.insert(img.pixel(x, y));
        EXPECT_GE(colours.size(), 2u) << "column " << col;
    }
    // An empty row shows its background only.
    const GridRect empty = Rect(kArrow, 3);
    std::set<QRgb> colours;
    for (int x = empty.left + 1; x < empty.right - 2; ++x)
        for (int y = empty.top + 1; y < empty.bottom - 2; ++y)
            colours.insert(img.pixel(x, y));
    // The counterpart to the check above: exactly one colour here shows that the colours counted
    // there come from the cell types.
    EXPECT_EQ(colours.size(), 1u);
}

TEST_F(AllTypes, TheMouseChecksPicksAndSpins)
{
    const GridRect check = Rect(kCheck);
    Click({check.left + 8, check.top + 8});
    EXPECT_EQ(Number(kCheck), 1);
    EXPECT_EQ(grid.GetCurrentCol(), kCheck);

    // The first click lands away from the button and only makes the cell current. The second, on
    // the button, opens the list.
    Click({Rect(kList).left + 10, Rect(kList).top + 5});
    ASSERT_EQ(grid.GetCurrentCol(), kList);
    Click(ButtonPoint(kList));
    ChooseSecond(List());
    EXPECT_EQ(grid.QuickGetText(kList, 1), QStringLiteral("green"));
    EXPECT_FALSE(List().IsListOpen());

    Click({Rect(kListCtrl).left + 10, Rect(kListCtrl).top + 5});
    Click(ButtonPoint(kListCtrl));
    ChooseSecond(grid.listCtrl);
    EXPECT_EQ(grid.QuickGetText(kListCtrl, 1), QStringLiteral("high"));

    Click({Rect(kSpin).left + 10, Rect(kSpin).top + 5});
    // Clears the messages of the check box and the lists, so the comparison at the end covers the
    // spin alone.
    grid.notes.clear();
    Mouse(QEvent::MouseButtonPress, ButtonPoint(kSpin, 2), Qt::LeftButton);
    // The press steps at once from 5 to 6, before the timer has ticked. The tick then gives 7, the
    // one after the release changes nothing, and the press on the lower half returns to 6.
    EXPECT_EQ(Number(kSpin), 6);
    EXPECT_TRUE(spinTimer->active);
    EXPECT_EQ(spinTimer->first, CGridSpinButtonType::kFirstDelayMs);
    spinTimer->Tick();
    EXPECT_EQ(Number(kSpin), 7);
    Mouse(QEvent::MouseButtonRelease, ButtonPoint(kSpin, 2), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_FALSE(spinTimer->active);
    spinTimer->Tick();
    EXPECT_EQ(Number(kSpin), 7);
    Mouse(QEvent::MouseButtonPress, ButtonPoint(kSpin, Rect(kSpin).Height() - 3), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, ButtonPoint(kSpin, Rect(kSpin).Height() - 3), Qt::NoButton);
    QApplication::processEvents();
    EXPECT_EQ(Number(kSpin), 6);
    EXPECT_EQ(grid.notes, (std::vector<long>{CTN_SPIN_UP, CTN_SPIN_UP, CTN_SPIN_DOWN}));
}

TEST_F(AllTypes, TheKeyboardChecksPicksAndSpins)
{
    AreaKey(Qt::Key_Right);
    ASSERT_EQ(grid.GetCurrentCol(), kCheck);
    AreaKey(Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(Number(kCheck), 1);
    AreaKey(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_EQ(Number(kCheck), 0);
    EXPECT_EQ(grid.notes, (std::vector<long>{CTN_CHECKBOX_CHANGED, CTN_CHECKBOX_CHANGED}));

    AreaKey(Qt::Key_Right);
    ASSERT_EQ(grid.GetCurrentCol(), kList);
    grid.notes.clear();
    AreaKey(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(List().IsListOpen());
    EXPECT_EQ(grid.GetCurrentCol(), kList) << "Enter opened the list instead of moving";
    ChooseSecond(List());
    EXPECT_EQ(grid.QuickGetText(kList, 1), QStringLiteral("green"));
    // The order matters as much as the messages: the list reports its start, then the chosen
    // index, then the choice, and last that the choice is done.
    EXPECT_EQ(grid.notes, (std::vector<long>{CTN_DROPLIST_START, CTN_DROPLIST_SELECT_INDEX,
                                             CTN_DROPLIST_SELECT, CTN_DROPLIST_SELECTED}));

    // Two steps to the right, since the arrow cell lies between the list and the spin cell.
    AreaKey(Qt::Key_Right);
    AreaKey(Qt::Key_Right);
    ASSERT_EQ(grid.GetCurrentCol(), kSpin);
    AreaKey(Qt::Key_Plus, QStringLiteral("+"));
    AreaKey(Qt::Key_Plus, QStringLiteral("+"));
    AreaKey(Qt::Key_Minus, QStringLiteral("-"));
    // 5 with two steps up and one down.
    EXPECT_EQ(Number(kSpin), 6);
    AreaKey(Qt::Key_Up);
    EXPECT_EQ(grid.GetCurrentRow(), 0) << "arrows still move";
}

TEST_F(AllTypes, LeavingACellStopsItsSpinAndClosesItsList)
{
    grid.GotoCell(kSpin, 1);
    Mouse(QEvent::MouseButtonPress, ButtonPoint(kSpin, 2), Qt::LeftButton);
    ASSERT_TRUE(spinTimer->active);
    // The owner moves the current cell while the button is still held.
    grid.GotoCell(kText, 2);
    EXPECT_FALSE(spinTimer->active);
    EXPECT_EQ(grid.spin.GetDirection(), CGridSpinButtonType::kNone);
    const double n = Number(kSpin);
    // The timer's callback is still stored, so this tick would step the number if leaving the cell
    // had not stopped the timer.
    spinTimer->Tick();
    EXPECT_EQ(Number(kSpin), n);
    // The release arrives after the cell was left. It is sent so that the press is closed before
    // the list part begins.
    Mouse(QEvent::MouseButtonRelease, ButtonPoint(kSpin, 2), Qt::NoButton);
    QApplication::processEvents();

    grid.GotoCell(kList, 1);
    AreaKey(Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_TRUE(List().IsListOpen());
    grid.GotoCell(kText, 1);
    EXPECT_FALSE(List().IsListOpen());
    // Closing the list by leaving the cell is not a choice, so the text from the set-up stays.
    EXPECT_EQ(grid.QuickGetText(kList, 1), QStringLiteral("red"));
}

TEST_F(AllTypes, HeadingsSelectWholeColumnsAndRows)
{
    grid.SetMultiSelectMode(1);
    auto send = [](QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                   Qt::KeyboardModifiers mods) {
        QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      mods);
        QApplication::sendEvent(w, &e);
    };
    auto click = [&](QWidget* w, QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        send(w, QEvent::MouseButtonPress, at, Qt::LeftButton, mods);
        send(w, QEvent::MouseButtonRelease, at, Qt::NoButton, mods);
    };
    // The heading shares its horizontal positions with the cells below, so a cell's rectangle
    // gives the x to click. The side heading shares the vertical ones in the same way.
    QWidget* top = grid.GetSheetTopHdg();
    click(top, {Rect(kList).left + 20, 5});
    // Control adds this column to the first and skips what lies between, so the arrow column must
    // stay unselected.
    click(top, {Rect(kSpin).left + 20, 5}, Qt::ControlModifier);
    for (long r = 0; r < 4; ++r) {
        EXPECT_TRUE(grid.IsSelected(kList, r));
        EXPECT_TRUE(grid.IsSelected(kSpin, r));
        EXPECT_FALSE(grid.IsSelected(kArrow, r));
    }
    QWidget* side = grid.GetSheetSideHdg();
    // A plain click starts a new selection. Row 1 is checked in all six columns, which also shows
    // that the two columns selected before are gone.
    click(side, {5, Rect(kText, 2).top + 5});
    // Shift extends the selection from row 2, the last one clicked, to row 3.
    click(side, {5, Rect(kText, 3).top + 5}, Qt::ShiftModifier);
    for (int c = 0; c < 6; ++c) {
        EXPECT_FALSE(grid.IsSelected(c, 1));
        EXPECT_TRUE(grid.IsSelected(c, 2));
        EXPECT_TRUE(grid.IsSelected(c, 3));
    }
}

} // namespace
} // namespace lumo
