// Moving the current cell: the order of questions and reports, permissions, the visible block
// found without painting, joins at the edges, and how moves shape the selection by their
// reason (keys, clicks, drags, scroll bars) and the keys held.
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridmultiselect.h"
#include "gridlog_fixture.h"
#include "gridsized_fixture.h"

namespace lumo {
namespace {

using gridlog::Call;
using gridlog::Log;

class MoveGrid : public gridlog::MoveLogGrid
{
public:
    void OnSelectionChanged(int l, long t, int r, long b, int n) override
    {
        log.push_back(Call("OnSelectionChanged", {l, t, r, b, n}));
    }
};

// 10 columns of 75 and 40 rows of 20 in a 400x300 grid: the cell area is 360 wide (4 whole
// columns and part of a fifth) and 280 high (14 rows).
class GridMove : public SizedLogGridTest<MoveGrid>
{
protected:
    std::pair<int, long> Current() const { return {grid.GetCurrentCol(), grid.GetCurrentRow()}; }
    // Selected cells of the top-left 6x6 corner, one text line per row.
    std::string Picture()
    {
        std::string out;
        for (long r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c)
                out += grid.IsSelected(c, r) ? '#' : '.';
            out += '|';
        }
        return out;
    }

    ScopedGridKeyboard keys;
};

TEST_F(GridMove, VisibleBlockEndsAtTheFirstColumnCrossingTheEdge)
{
    grid.allowView = false;
    // Columns 0 to 3 are whole; column 4 crosses the edge and counts as outside. So does the
    // first row that does not fit whole.
    const int lastCol = gi->gridWidth / 75 - 1;
    const long lastRow = gi->gridHeight / 20 - 1;
    ASSERT_EQ(lastCol, 3);
    EXPECT_EQ(grid.GotoCell(lastCol, lastRow), 0);
    EXPECT_EQ(gi->rightCol, lastCol + 1);
    EXPECT_EQ(gi->bottomRow, lastRow + 1);
    EXPECT_EQ(grid.GotoCell(lastCol + 1, lastRow), 2);
    EXPECT_EQ(grid.GotoCell(lastCol, lastRow + 1), 2);
    EXPECT_EQ(Current(), (std::pair<int, long>{lastCol, lastRow}));
}

TEST_F(GridMove, ColumnsThatAllFitAreAllInside)
{
    grid.SetNumberCols(4);
    grid.AdjustComponentSizes();
    grid.allowView = false;
    grid.log.clear();
    EXPECT_EQ(grid.GotoCol(3), 0);
    EXPECT_EQ(gi->rightCol, 4) << "the grid ends inside the window";
    EXPECT_EQ(grid.log, (Log{"OnCanMove(0,0,3,0)", "OnColChange(0,3)", "OnCellChange(0,3,0,0)"}));
}

TEST_F(GridMove, ZeroWidthColumnsNeverEndTheView)
{
    grid.SetColWidth(4, 0);
    grid.GotoCell(1, 1);
    EXPECT_EQ(gi->rightCol, 5);
}

TEST_F(GridMove, ScrollingFollowsTheMovingEnd)
{
    ASSERT_EQ(grid.GotoCell(6, 30), 0);
    EXPECT_EQ(grid.log, (Log{"OnCanMove(0,0,6,30)", "OnCanViewMove(0,0,6,30)", "OnColChange(0,6)",
                             "OnRowChange(0,30)", "OnCellChange(0,6,0,30)",
                             Call("OnLeftColChange", {0, gi->leftCol}),
                             Call("OnTopRowChange", {0, gi->topRow})}));
    EXPECT_LE(gi->leftCol, 6);
    EXPECT_GT(gi->rightCol, 6);
    EXPECT_LE(gi->topRow, 30);
    EXPECT_GT(gi->bottomRow, 30);
}

TEST_F(GridMove, ViewMovesClampAndSkipWhatChangesNothing)
{
    struct Case
    {
        const char* name;
        int left;
        long top;
        int expLeft;
        long expTop;
        Log log;
    };
    const int maxLeft = gi->maxLeftCol;
    const long maxTop = gi->maxTopRow;
    // With the last row showing, each step of the view lets the owner add rows.
    const Case cases[] = {
        {"past the end clamps",
         99,
         999,
         maxLeft,
         maxTop,
         {Call("OnCanViewMove", {0, 0, maxLeft, 0}), Call("OnLeftColChange", {0, maxLeft}),
          Call("OnCanViewMove", {maxLeft, 0, maxLeft, maxTop}), Call("OnTopRowChange", {0, maxTop}),
          "OnHitBottom(40,1,0)"}},
        {"clamped to where it is: nothing asked", maxLeft + 5, maxTop + 5, maxLeft, maxTop, {}},
        {"negative clamps to the start",
         -3,
         -3,
         0,
         0,
         {Call("OnCanViewMove", {maxLeft, maxTop, 0, maxTop}),
          Call("OnLeftColChange", {maxLeft, 0}), "OnHitBottom(40,1,0)",
          Call("OnCanViewMove", {0, maxTop, 0, 0}), Call("OnTopRowChange", {maxTop, 0})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        grid.log.clear();
        EXPECT_EQ(grid.SetLeftCol(c.left), 0);
        EXPECT_EQ(grid.SetTopRow(c.top), 0);
        EXPECT_EQ(gi->leftCol, c.expLeft);
        EXPECT_EQ(gi->topRow, c.expTop);
        EXPECT_EQ(grid.log, c.log);
    }
}

TEST_F(GridMove, JoinsAtTheEdges)
{
    // A move into a joined range lands on its start cell.
    ASSERT_EQ(grid.JoinCells(1, 2, 2, 3), 0);
    ASSERT_EQ(grid.GotoCell(2, 3), 0);
    EXPECT_EQ(Current(), (std::pair<int, long>{1, 2}));
    // Right from the start goes past the join's end.
    ASSERT_EQ(grid.GotoCol(2), 0);
    EXPECT_EQ(grid.GetCurrentCol(), 3);
}

struct SelectStep
{
    int keyState;
    unsigned param; // mouse flags for clicks and drags
    Qt::KeyboardModifiers keys;
    int col;
    long row;
};

struct SelectCase
{
    const char* name;
    std::vector<SelectStep> steps;
    const char* picture;
    std::pair<int, long> current;
};

TEST_F(GridMove, MovesShapeTheSelectionByTheirReason)
{
    grid.SetMultiSelectMode(1);
    const SelectCase cases[] = {
        {"keys alone start afresh",
         {{0, 0, Qt::NoModifier, 1, 1}, {0, 0, Qt::NoModifier, 2, 2}},
         "......|......|..#...|......|......|......|",
         {2, 2}},
        {"shift and keys extend, the current cell stays at the start",
         {{0, 0, Qt::NoModifier, 1, 1}, {0, 0, Qt::ShiftModifier, 2, 2}},
         "......|.##...|.##...|......|......|......|",
         {1, 1}},
        {"ctrl and keys add a block",
         {{0, 0, Qt::NoModifier, 1, 1}, {0, 0, Qt::ControlModifier, 3, 3}},
         "......|.#....|......|...#..|......|......|",
         {3, 3}},
        {"a click with shift extends",
         {{1, 0, Qt::NoModifier, 1, 1}, {1, MK_SHIFT, Qt::NoModifier, 3, 2}},
         "......|.###..|.###..|......|......|......|",
         {1, 1}},
        {"a click with ctrl adds",
         {{1, 0, Qt::NoModifier, 1, 1}, {1, MK_CONTROL, Qt::NoModifier, 4, 4}},
         "......|.#....|......|......|....#.|......|",
         {4, 4}},
        {"a drag extends",
         {{1, 0, Qt::NoModifier, 1, 1}, {3, MK_LBUTTON, Qt::NoModifier, 2, 3}},
         "......|.##...|.##...|.##...|......|......|",
         {1, 1}},
        {"a right click inside keeps the selection",
         {{1, 0, Qt::NoModifier, 1, 1},
          {3, MK_LBUTTON, Qt::NoModifier, 3, 3},
          {2, 0, Qt::NoModifier, 2, 2}},
         "......|.###..|.###..|.###..|......|......|",
         {1, 1}},
        {"a right click outside starts afresh",
         {{1, 0, Qt::NoModifier, 1, 1},
          {3, MK_LBUTTON, Qt::NoModifier, 2, 2},
          {2, 0, Qt::NoModifier, 5, 5}},
         "......|......|......|......|......|.....#|",
         {5, 5}},
    };
    for (const SelectCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid.ClearSelections();
        gi->selectKeyState = 0;
        keys.Set(Qt::NoModifier);
        grid.GotoCell(0, 5);
        for (const SelectStep& s : c.steps) {
            gi->selectKeyState = s.keyState;
            gi->selectParam = s.param;
            keys.Set(s.keys);
            grid.GotoCell(s.col, s.row);
        }
        gi->selectKeyState = 0;
        keys.Set(Qt::NoModifier);
        EXPECT_EQ(Picture(), c.picture);
        EXPECT_EQ(Current(), c.current);
    }
}

TEST_F(GridMove, ScrollBarMovesLeaveTheSelectionAlone)
{
    grid.SetMultiSelectMode(1);
    grid.GotoCell(1, 1);
    grid.log.clear();
    gi->selectKeyState = 4;
    ASSERT_EQ(grid.SetTopRow(3), 0);
    gi->selectKeyState = 0;
    EXPECT_EQ(grid.log, (Log{"OnCanViewMove(0,0,0,3)", "OnTopRowChange(0,3)"}));
    EXPECT_TRUE(grid.IsSelected(1, 1));
}

TEST_F(GridMove, ShiftOnTheMovingEndUsesTheKeysHeldNow)
{
    grid.SetMultiSelectMode(1);
    grid.GotoCell(1, 1);
    keys.Set(Qt::ShiftModifier);
    grid.GotoCell(2, 2);
    // An earlier click left Ctrl in the mouse flags; the key move on the same cell must not
    // turn that into a new block.
    gi->selectParam = MK_CONTROL;
    grid.log.clear();
    EXPECT_EQ(grid.GotoCell(2, 2), 0);
    EXPECT_EQ(grid.GetGridInfo()->multiSelect->GetNumberBlocks(), 1);
    EXPECT_EQ(Picture(), "......|.##...|.##...|......|......|......|");
    keys.Set(Qt::NoModifier);
    grid.log.clear();
    EXPECT_EQ(grid.GotoCell(2, 2), 0) << "the moving end again, Shift up: nothing";
    EXPECT_TRUE(grid.log.empty());
}

TEST_F(GridMove, PlainKeyMoveStartsFromTheCurrentCell)
{
    grid.SetMultiSelectMode(1);
    grid.GotoCell(1, 1);
    keys.Set(Qt::ShiftModifier);
    grid.GotoCol(3);
    EXPECT_EQ(Current(), (std::pair<int, long>{1, 1}));
    keys.Set(Qt::NoModifier);
    // Without Shift the move goes from the current cell, not from the far end of the block.
    grid.GotoRow(2);
    EXPECT_EQ(Current(), (std::pair<int, long>{1, 2}));
    EXPECT_EQ(Picture(), "......|......|.#....|......|......|......|");
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

TEST_F(GridMove, StepsAndPagesOfTheCurrentCell)
{
    struct Case
    {
        const char* name;
        bool rows;
        int direction;
        std::pair<int, long> from;
        std::pair<int, long> to;
    };
    const Case cases[] = {
        {"left", false, 0, {3, 3}, {2, 3}},
        {"left at the first column", false, 0, {0, 3}, {0, 3}},
        {"right", false, 1, {3, 3}, {4, 3}},
        {"first column", false, 4, {3, 3}, {0, 3}},
        {"last column", false, 5, {3, 3}, {9, 3}},
        {"up", true, 0, {3, 3}, {3, 2}},
        {"down", true, 1, {3, 3}, {3, 4}},
        {"first row", true, 4, {3, 3}, {3, 0}},
        {"last row", true, 5, {3, 3}, {3, 39}},
        {"page back from near the top stops at row 0", true, 2, {3, 5}, {3, 0}},
        {"page back from the first column stops at column 0", false, 2, {0, 3}, {0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(grid.GotoCell(c.from.first, c.from.second), 0);
        if (c.rows)
            grid.MoveCurrentRow(c.direction);
        else
            grid.MoveCurrentCol(c.direction);
        EXPECT_EQ(Current(), c.to);
    }
    // A page forward and back again comes home; a page is the rows of the cell area.
    ASSERT_EQ(grid.GotoCell(2, 10), 0);
    ASSERT_EQ(grid.MoveCurrentRow(3), 0);
    const long rowsPerPage = gi->gridHeight / 20;
    EXPECT_EQ(grid.GetCurrentRow(), 10 + rowsPerPage);
    ASSERT_EQ(grid.MoveCurrentRow(2), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 10);
}

TEST_F(GridMove, DownPastTheLastRowAsksForMoreRows)
{
    ASSERT_EQ(grid.GotoRow(39), 0);
    grid.log.clear();
    EXPECT_EQ(grid.MoveCurrentRow(1), 1);
    EXPECT_EQ(grid.log, (Log{"OnHitBottom(40,1,0)"}));
    ASSERT_EQ(grid.GotoRow(10), 0);
    grid.log.clear();
    EXPECT_EQ(grid.GotoRow(44), 0);
    EXPECT_EQ(grid.log.front(), "OnHitBottom(40,5,0)");
    EXPECT_EQ(grid.GetCurrentRow(), 39);
}

TEST_F(GridMove, TheLastRowComingIntoViewLetsTheOwnerAddRows)
{
    ASSERT_EQ(grid.SetTopRow(gi->maxTopRow), 0);
    EXPECT_EQ(grid.log.back(), "OnHitBottom(40,1,0)");
}

TEST_F(GridMove, ViewStepsSkipHiddenRowsAndStopAtTheEnds)
{
    grid.SetRowHeight(1, 0);
    grid.SetRowHeight(2, 0);
    ASSERT_EQ(grid.MoveTopRow(1), 0);
    EXPECT_EQ(gi->topRow, 3);
    ASSERT_EQ(grid.MoveTopRow(0), 0);
    EXPECT_EQ(gi->topRow, 0);
    EXPECT_EQ(grid.MoveTopRow(0), 0);
    EXPECT_EQ(gi->topRow, 0);
    ASSERT_EQ(grid.MoveTopRow(5), 0);
    EXPECT_EQ(gi->topRow, gi->maxTopRow);
    ASSERT_EQ(grid.MoveLeftCol(5), 0);
    EXPECT_EQ(gi->leftCol, gi->maxLeftCol);
    ASSERT_EQ(grid.MoveLeftCol(4), 0);
    EXPECT_EQ(gi->leftCol, 0);
    ASSERT_EQ(grid.MoveLeftCol(3), 0);
    EXPECT_GT(gi->leftCol, 0);
    grid.SetNumberRows(0);
    EXPECT_EQ(grid.MoveTopRow(1), 1);
}

TEST_F(GridMove, ShiftTabIgnoresTheFlagsOfAnEarlierClick)
{
    grid.SetMultiSelectMode(1);
    grid.GotoCell(3, 3);
    // The last mouse message carried Ctrl and Shift; the keyboard holds Shift for the Tab.
    gi->selectParam = MK_CONTROL | MK_SHIFT;
    keys.Set(Qt::ShiftModifier);
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    QApplication::sendEvent(grid.GetArea(), &ev);
    // The application remembers the modifiers of the last key press as the keys held; a
    // plain key press elsewhere lets go of Shift for the tests that follow.
    QWidget elsewhere;
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&elsewhere, &plain);
    EXPECT_EQ(Current(), (std::pair<int, long>{2, 3}));
    EXPECT_EQ(gi->multiSelect->GetNumberBlocks(), 1) << "no block added";
    EXPECT_EQ(Picture(), "......|......|......|..#...|......|......|") << "no block grown";
    EXPECT_EQ(gi->selectKeyState, 0);
}

} // namespace
} // namespace lumo
