// Spreadsheet-style headings: whole columns and rows selected by click and drag, with Ctrl
// adding blocks and Shift stretching the current one; sizing and plain clicks as before.
#include <functional>
#include <iterator>
#include <set>
#include <vector>

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include "grid/gridctrl.h"
#include "grid/gridgeometry.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"
#include "grid/gridmultiselect.h"
#include "grid/sheetheadings.h"

namespace lumo {
namespace {

// A grid that installs the sheet headings during setup and records its callbacks. The heading
// pointers stay null until CreateGrid has run OnSetup.
class SheetGrid : public CGridCtrl
{
public:
    void OnSetup() override
    {
        // The grid takes ownership of both headings and deletes one when it is replaced, so these
        // members are plain borrowed pointers. Replacing a heading from outside leaves the member
        // pointing at a deleted object.
        top = new CSheetTopHdg();
        SetNewTopHdg(top);
        side = new CSheetSideHdg();
        SetNewSideHdg(side);
    }
    void OnSelectionChanged(int, long, int, long, int) override { ++selectionChanges; }
    void OnTH_LClicked(int col, long, int updn, GridRect*, QPoint*, int) override
    {
        // updn is 1 for the press and 0 for the release, so one plain click records two pairs.
        topClicks.push_back({col, updn});
    }
    // Writes a size and still returns false, to show that the value left in the argument counts
    // even when the answer is a refusal.
    bool OnTopHdgSizing(int* height) override
    {
        *height = ownerHeight;
        return false;
    }
    bool OnSideHdgSizing(int* width) override
    {
        *width = ownerWidth;
        return false;
    }

    CSheetTopHdg* top = nullptr;
    CSheetSideHdg* side = nullptr;
    int selectionChanges = 0;
    std::vector<std::pair<int, int>> topClicks;
    // Chosen to differ from the dragged height of 26, so the test can tell the owner's value from
    // the mouse's.
    int ownerHeight = 33;
    int ownerWidth = 57;
};

// Delivers the event straight to the widget and returns when it has been handled, so results can
// be checked on the next line. Positions are local to the widget and may lie outside it: column 7
// is clicked at x 562 in a grid 500 wide. button is the one that changed, buttons those still
// held, so a move passes NoButton with LeftButton held.
void Send(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
          Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

void Click(QWidget* w, QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    Send(w, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, mods);
    Send(w, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, mods);
}

// 10 columns of 75 and 40 rows of 20.
class SheetHeadings : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // OnSetup runs inside this call, so grid.top and grid.side can be used from here on.
        grid.CreateGrid(nullptr, 1, QRect(0, 0, 500, 400));
        grid.SetNumberCols(10);
        grid.SetNumberRows(40);
        // Without multiple selection the headings fall back to plain clicks and nothing in most of
        // these tests would be selected.
        grid.SetMultiSelectMode(1);
        grid.AdjustComponentSizes();
        ASSERT_EQ(grid.GetTopHdg(), grid.top);
        ASSERT_EQ(grid.GetSideHdg(), grid.side);
    }
    // The middle of a column, clear of the edges where a press would start sizing: column 2 gives
    // x 187. It holds only for unscrolled columns of the default width.
    static QPoint ColPoint(int col) { return {col * 75 + 37, 10}; }
    // Row 3 gives y 70, again in the middle and for unscrolled rows of the default height.
    static QPoint RowPoint(long row) { return {20, static_cast<int>(row) * 20 + 10}; }
    void ClickCol(int col, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Click(grid.top, ColPoint(col), mods);
    }
    void ClickRow(long row, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Click(grid.side, RowPoint(row), mods);
    }
    // The columns whose every cell is selected, and whether any other cell is.
    std::vector<int> WholeCols()
    {
        std::vector<int> cols;
        for (int c = 0; c < 10; ++c) {
            bool all = true;
            for (long r = 0; r < 40; ++r)
                all = all && grid.IsSelected(c, r);
            if (all)
                cols.push_back(c);
        }
        return cols;
    }
    // Counterpart of WholeCols: a row counts when its 10 cells are all selected, so a partly
    // selected row is left out and shows up only in SelectedCells.
    std::vector<long> WholeRows()
    {
        std::vector<long> rows;
        for (long r = 0; r < 40; ++r) {
            bool all = true;
            for (int c = 0; c < 10; ++c)
                all = all && grid.IsSelected(c, r);
            if (all)
                rows.push_back(r);
        }
        return rows;
    }
    // Guards against stray cells that WholeCols and WholeRows ignore. A whole column adds 40 and a
    // whole row 10, so columns 2 and 5 must give exactly 80.
    int SelectedCells()
    {
        int n = 0;
        for (int c = 0; c < 10; ++c)
            for (long r = 0; r < 40; ++r)
                n += grid.IsSelected(c, r) ? 1 : 0;
        return n;
    }

    SheetGrid grid;
};

TEST_F(SheetHeadings, ClickSelectsAColumnAndCtrlAddsAnother)
{
    ClickCol(2);
    EXPECT_EQ(WholeCols(), std::vector<int>({2}));
    EXPECT_EQ(SelectedCells(), 40);
    EXPECT_EQ(grid.GetCurrentCol(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    // The release ends the drag state and sets the last line reached back to -1, so a later drag
    // starts afresh.
    EXPECT_FALSE(grid.top->IsSelecting());
    EXPECT_EQ(grid.top->GetLastSel(), -1);

    ClickCol(5, Qt::ControlModifier);
    EXPECT_EQ(WholeCols(), std::vector<int>({2, 5}));
    EXPECT_EQ(SelectedCells(), 80);
    // Ctrl keeps column 2 as its own block and opens a second one, rather than stretching the
    // first across columns 3 and 4.
    EXPECT_EQ(grid.GetGridInfo()->multiSelect->GetNumberBlocks(), 2);
    EXPECT_EQ(grid.GetCurrentCol(), 5);

    ClickCol(7);
    EXPECT_EQ(WholeCols(), std::vector<int>({7})) << "a plain click clears the others first";
    EXPECT_EQ(SelectedCells(), 40);
}

TEST_F(SheetHeadings, ShiftTurnsACellBlockIntoWholeColumns)
{
    // Columns 3 to 4, rows 4 to 6. The Shift click keeps the starting column 3, moves the end to 6
    // and widens the block to the full height: 4 columns of 40 cells make 160.
    grid.SelectRange(3, 4, 4, 6);
    ASSERT_TRUE(grid.IsSelected(3, 4));
    ClickCol(6, Qt::ShiftModifier);
    EXPECT_EQ(WholeCols(), std::vector<int>({3, 4, 5, 6}));
    EXPECT_EQ(SelectedCells(), 160);

    // From whole columns Shift stretches the same block, leftwards too.
    ClickCol(1, Qt::ShiftModifier);
    // Column 3 is still the fixed end, so the block now runs from 3 back to 1 and columns 4 to 6
    // drop out.
    EXPECT_EQ(WholeCols(), std::vector<int>({1, 2, 3}));
}

TEST_F(SheetHeadings, ShiftWithoutABlockRunsFromTheCurrentColumn)
{
    grid.GotoCell(2, 7);
    // Removes any block that Shift could stretch but leaves the current cell at column 2, which
    // then serves as the fixed end.
    grid.ClearSelections();
    ClickCol(4, Qt::ShiftModifier);
    EXPECT_EQ(WholeCols(), std::vector<int>({2, 3, 4}));
}

TEST_F(SheetHeadings, DragExtendsColumnByColumn)
{
    QWidget* top = grid.top;
    Send(top, QEvent::MouseButtonPress, ColPoint(1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(grid.top->IsSelecting());
    // The press may notify as well, so the moves are counted from here.
    const int afterPress = grid.selectionChanges;
    // x goes from 112 to 132, still short of column 2 at 150. Only a change of column may alter
    // the selection and notify.
    Send(top, QEvent::MouseMove, ColPoint(1) + QPoint(20, 0), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(grid.selectionChanges, afterPress) << "same column: nothing happens";
    Send(top, QEvent::MouseMove, ColPoint(2), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(grid.selectionChanges, afterPress + 1);
    EXPECT_EQ(grid.top->GetLastSel(), 2);
    Send(top, QEvent::MouseMove, ColPoint(3), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(WholeCols(), std::vector<int>({1, 2, 3}));
    Send(top, QEvent::MouseButtonRelease, ColPoint(3), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(grid.top->IsSelecting());
    EXPECT_EQ(WholeCols(), std::vector<int>({1, 2, 3})) << "the blocks stay after the drag";
    // The current cell stays in the column where the drag began.
    EXPECT_EQ(grid.GetCurrentCol(), 1);
}

TEST_F(SheetHeadings, APressBesideTheColumnsSelectsNothingWhileDragging)
{
    ClickCol(2);
    // Right of the last column (x 750 and beyond).
    Send(grid.top, QEvent::MouseButtonPress, {760, 10}, Qt::LeftButton, Qt::LeftButton);
    // The drag state is entered even though the press hit no column. With no block begun, the
    // following move has nothing to extend, and column 2 from the earlier click is not cleared.
    EXPECT_TRUE(grid.top->IsSelecting());
    Send(grid.top, QEvent::MouseMove, ColPoint(5), Qt::NoButton, Qt::LeftButton);
    Send(grid.top, QEvent::MouseButtonRelease, ColPoint(5), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(WholeCols(), std::vector<int>({2}));
}

TEST_F(SheetHeadings, WithoutMultipleSelectionAClickIsAPlainHeadingClick)
{
    grid.SetMultiSelectMode(0);
    grid.GotoCell(1, 1);
    ClickCol(4);
    EXPECT_EQ(SelectedCells(), 0);
    EXPECT_EQ(grid.GetCurrentCol(), 1);
    // Fatal on purpose: the two lines below index the vector.
    ASSERT_EQ(grid.topClicks.size(), 2u);
    EXPECT_EQ(grid.topClicks[0], std::make_pair(4, 1));
    EXPECT_EQ(grid.topClicks[1], std::make_pair(4, 0));

    grid.SetMultiSelectMode(1);
    grid.topClicks.clear();
    ClickCol(4);
    EXPECT_TRUE(grid.topClicks.empty()) << "a selecting click is not a heading click";
}

TEST_F(SheetHeadings, MovingToTheSelectedColumnsLastRowStillMoves)
{
    ClickCol(3);
    // The selected block already ends at row 39 while the current cell is at row 0, so GotoCell
    // must not take the end of the block for the place it is already at.
    EXPECT_EQ(grid.GotoCell(3, 39), 0);
    EXPECT_EQ(grid.GetCurrentCol(), 3);
    EXPECT_EQ(grid.GetCurrentRow(), 39);
}

TEST_F(SheetHeadings, ColumnEdgesStillSize)
{
    QWidget* top = grid.top;
    // A move without a button comes first, because hovering is what sets onEdge; the press then
    // starts sizing instead of selecting. Dragging the edge from 75 to 95 widens column 0 by 20.
    Send(top, QEvent::MouseMove, {75, 10}, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(grid.top->Sizing().onEdge);
    Send(top, QEvent::MouseButtonPress, {75, 10}, Qt::LeftButton, Qt::LeftButton);
    Send(top, QEvent::MouseMove, {95, 10}, Qt::NoButton, Qt::LeftButton);
    Send(top, QEvent::MouseButtonRelease, {95, 10}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(grid.GetColWidth(0), 95);
    EXPECT_EQ(SelectedCells(), 0);
}

TEST_F(SheetHeadings, HeadingSizesTakeWhatTheOwnerLeavesEvenWhenItRefuses)
{
    CGridInfo* gi = grid.GetGridInfo();
    Send(grid.top, QEvent::MouseMove, {30, 20}, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(grid.top->Sizing().onEdge);
    // Kind 1 is sizing the heading's height, while the side heading's width below is kind 0.
    ASSERT_EQ(grid.top->Sizing().kind, 1);
    Send(grid.top, QEvent::MouseButtonPress, {30, 20}, Qt::LeftButton, Qt::LeftButton);
    Send(grid.top, QEvent::MouseMove, {30, 26}, Qt::NoButton, Qt::LeftButton);
    // Checked before the release, as sizes apply during the move. The total height takes the
    // owner's 33, while the heading row's own entry keeps the dragged 26.
    EXPECT_EQ(gi->topHdgHeight, 33);
    EXPECT_EQ(gi->topHdgHeights[0], 26);
    Send(grid.top, QEvent::MouseButtonRelease, {30, 26}, Qt::LeftButton, Qt::NoButton);

    // Read from the grid instead of assumed, since the press must land on the heading's actual
    // right edge.
    const int edge = gi->sideHdgWidth;
    Send(grid.side, QEvent::MouseMove, {edge, 50}, Qt::NoButton, Qt::NoButton);
    ASSERT_TRUE(grid.side->Sizing().onEdge);
    ASSERT_EQ(grid.side->Sizing().kind, 0);
    Send(grid.side, QEvent::MouseButtonPress, {edge, 50}, Qt::LeftButton, Qt::LeftButton);
    Send(grid.side, QEvent::MouseMove, {edge + 5, 50}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(gi->sideHdgWidth, 57);
    Send(grid.side, QEvent::MouseButtonRelease, {edge + 5, 50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(SelectedCells(), 0);
}

TEST_F(SheetHeadings, SideHeadingSelectsWholeRows)
{
    ClickRow(3);
    EXPECT_EQ(WholeRows(), std::vector<long>({3}));
    EXPECT_EQ(SelectedCells(), 10);
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 3);

    ClickRow(6, Qt::ControlModifier);
    EXPECT_EQ(WholeRows(), std::vector<long>({3, 6}));

    ClickRow(8, Qt::ShiftModifier);
    // Shift stretches the latest block, 6, down to 8; row 3 is a separate block and stays.
    EXPECT_EQ(WholeRows(), std::vector<long>({3, 6, 7, 8}));

    ClickRow(1);
    EXPECT_EQ(WholeRows(), std::vector<long>({1}));
    EXPECT_EQ(SelectedCells(), 10);
}

TEST_F(SheetHeadings, SideShiftTurnsACellBlockIntoWholeRowsAndDragsExtend)
{
    // Rows 5 to 6 in columns 2 to 3. Row 5 is the fixed end, so a Shift click on row 2 gives 2 to
    // 5 and row 6 drops out.
    grid.SelectRange(2, 5, 3, 6);
    ClickRow(2, Qt::ShiftModifier);
    EXPECT_EQ(WholeRows(), std::vector<long>({2, 3, 4, 5}));

    QWidget* side = grid.side;
    Send(side, QEvent::MouseButtonPress, RowPoint(10), Qt::LeftButton, Qt::LeftButton);
    Send(side, QEvent::MouseMove, RowPoint(11), Qt::NoButton, Qt::LeftButton);
    Send(side, QEvent::MouseMove, RowPoint(12), Qt::NoButton, Qt::LeftButton);
    Send(side, QEvent::MouseButtonRelease, RowPoint(12), Qt::LeftButton, Qt::NoButton);
    // The plain press at row 10 cleared the earlier block, so only the dragged rows remain.
    EXPECT_EQ(WholeRows(), std::vector<long>({10, 11, 12}));
}

TEST_F(SheetHeadings, SideShiftRunsFromTheCurrentRowAndStretchesWholeRows)
{
    grid.GotoCell(4, 6);
    grid.ClearSelections();
    ClickRow(8, Qt::ShiftModifier);
    EXPECT_EQ(WholeRows(), std::vector<long>({6, 7, 8}));
    EXPECT_EQ(grid.GetCurrentRow(), 6) << "Shift leaves the current cell where it was";

    // From whole rows Shift stretches the same block, upwards too.
    ClickRow(4, Qt::ShiftModifier);
    // Row 6 stays fixed, so rows 7 and 8 leave the selection when the block turns upwards.
    EXPECT_EQ(WholeRows(), std::vector<long>({4, 5, 6}));
    EXPECT_EQ(SelectedCells(), 30);
}

TEST_F(SheetHeadings, ScrolledColumnsAreFoundPastTheLockedOnes)
{
    grid.LockColumns(1);
    grid.SetLeftCol(4);
    // Column 0 is locked at x 0..74; the next visible column is 4.
    EXPECT_EQ(grid.top->ColFromX(10), 0);
    EXPECT_EQ(grid.top->ColFromX(80), 4);
    EXPECT_EQ(grid.top->ColFromX(160), 5);
    // Column 0 and columns 4 to 9 fill seven widths, up to x 525, so x 600 lies beyond the last
    // column.
    EXPECT_EQ(grid.top->ColFromX(75 * 8), -1);
    grid.SetTopRow(10);
    // No rows are locked here, so the first 20 pixels already belong to the top row, 10.
    EXPECT_EQ(grid.side->RowFromY(5), 10);
    EXPECT_EQ(grid.side->RowFromY(25), 11);
}

// The cell area, the plain heading's hit test and the sheet heading's selection find the same
// line under every point of the view, with a locked line, lines scrolled out and a hidden one;
// before the first line only the selection answers (a drag out there reaches the first line).
TEST_F(SheetHeadings, EveryPartFindsTheSameLineUnderAPoint)
{
    grid.LockColumns(1);
    // A width of 0 hides the column. The view then shows 0, 2, 3, 5 and onwards; with the rows set
    // up below, it shows 0, 9, 10, 12 and onwards.
    grid.SetColWidth(4, 0);
    grid.SetLeftCol(2);
    grid.LockRows(1);
    grid.SetRowHeight(11, 0);
    grid.SetTopRow(9);
    const CGridInfo* gi = grid.GetGridInfo();
    // One direction of the view with its three separate ways to turn a position into a line.
    // Keeping them as functions of a single coordinate lets one loop compare columns and rows
    // alike.
    struct Axis
    {
        const char* name;
        int extent;
        long firstInView;
        std::function<long(int)> area;
        std::function<long(int)> heading;
        std::function<long(int)> selection;
    };
    // Maps a failed lookup to -1 so that it can be compared with the other two lookups, and
    // returns long because rows are long.
    const auto areaLine = [this](int x, int y, bool cols) {
        int col = -1;
        long row = -1;
        if (grid.GetCellFromPoint(x, y, &col, &row) != GRID_SUCCESS)
            return -1L;
        return cols ? static_cast<long>(col) : row;
    };
    const auto headingLine = [](CGridHeading* heading, QPoint point, bool cols) {
        int col = -1;
        long row = -1;
        if (heading->GetCellFromPoint(point, &col, &row, nullptr) != GRID_SUCCESS)
            return -1L;
        return cols ? static_cast<long>(col) : row;
    };
    const Axis axes[] = {
        {"columns", gi->gridWidth, 2, [&](int x) { return areaLine(x, 5, true); },
         [&](int x) { return headingLine(grid.top, QPoint(x, 5), true); },
         [&](int x) { return static_cast<long>(grid.top->ColFromX(x)); }},
        {"rows", gi->gridHeight, 9, [&](int y) { return areaLine(5, y, false); },
         [&](int y) { return headingLine(grid.side, QPoint(5, y), false); },
         [&](int y) { return grid.side->RowFromY(y); }},
    };
    for (const Axis& axis : axes) {
        SCOPED_TRACE(axis.name);
        // Ordered, so the two smallest lines can be read off the front. A line scrolled out, such
        // as column 1, would show up there if it were found.
        std::set<long> seen;
        for (int pos = 0; pos < axis.extent; ++pos) {
            const long line = axis.area(pos);
            // The remaining columns and rows more than fill the view, so a miss inside it is an
            // error and ends the test.
            ASSERT_GE(line, 0) << pos;
            seen.insert(line);
            EXPECT_EQ(axis.heading(pos), line) << pos;
            EXPECT_EQ(axis.selection(pos), line) << pos;
        }
        EXPECT_EQ(axis.area(-1), -1);
        EXPECT_EQ(axis.heading(-1), -1);
        EXPECT_EQ(axis.selection(-1), 0);
        EXPECT_EQ(*seen.begin(), 0) << "the locked line";
        EXPECT_EQ(*std::next(seen.begin()), axis.firstInView) << "then the first in view";
    }
    // x 160 falls in the third visible column, and x 235 in the one after it, which is 5 because
    // column 4 takes no space.
    EXPECT_EQ(grid.top->ColFromX(75 + 75 + 10), 3) << "column 4 is hidden";
    EXPECT_EQ(grid.top->ColFromX(75 * 3 + 10), 5);
    EXPECT_EQ(grid.side->RowFromY(20 + 20 + 10), 10) << "row 11 is hidden";
    EXPECT_EQ(grid.side->RowFromY(20 * 3 + 10), 12);
}

// With one height for every row, a height set for any row, the default height or the switch to
// uniform heights moves the locked rows too: the rows below them start where they end, in the
// cell area and in the side heading alike.
TEST_F(SheetHeadings, UniformHeightsMoveTheLockedRowsEnd)
{
    // One way of changing the shared height, applied to a grid that is already locked and
    // scrolled.
    struct Case
    {
        const char* name;
        std::function<void(SheetGrid&)> change;
    };
    const Case cases[] = {
        {"a scrolled row's height", [](SheetGrid& g) { g.SetRowHeight(15, 30); }},
        {"the default height", [](SheetGrid& g) { g.SetDefRowHeight(30); }},
        {"a scrolled row's edge dragged",
         [](SheetGrid& g) {
             // Stores the size through the geometry function directly, without going through
             // SetRowHeight.
             gridgeometry::StoreGridLineSize(g.GetGridInfo(), GridAxis::Rows, 15, 30);
         }},
        {"uniform heights switched on over a locked row of its own",
         [](SheetGrid& g) {
             g.SetUniformRowHeight(0);
             // Row 0 gets its own height of 12 while heights are individual. Once they are uniform
             // again it must follow the default of 30.
             g.SetRowHeight(0, 12);
             g.SetDefRowHeight(30);
             g.SetUniformRowHeight(1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetGrid fresh;
        fresh.CreateGrid(nullptr, 1, QRect(0, 0, 500, 400));
        fresh.SetNumberCols(3);
        fresh.SetNumberRows(40);
        fresh.SetUniformRowHeight(1);
        fresh.LockRows(1);
        // Locking and scrolling come before the change, so the locked height is already worked out
        // from the old row height and has to be brought up to date.
        fresh.SetTopRow(10);
        c.change(fresh);
        const CGridInfo* gi = fresh.GetGridInfo();
        // lockRowHeight is a stored total, so it must match the height of the single locked row
        // after the change.
        EXPECT_EQ(gi->lockRowHeight, fresh.GetRowHeight(0));
        GridRect cell;
        GridRect heading;
        ASSERT_EQ(fresh.GetCellRect(0, 10, &cell), GRID_SUCCESS);
        ASSERT_EQ(fresh.side->GetCellRect(-1, 10, &heading), GRID_SUCCESS);
        // Row 10 is the first scrolled row, directly under locked row 0, so its top equals the new
        // height of 30.
        EXPECT_EQ(cell.top, 30);
        EXPECT_EQ(heading.top, 30);
    }
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

// A heading handed over in setup or later is the grid's child, placed and shown, and the one
// it replaces is gone.
TEST(HeadingReplacement, NewHeadingsAreAdoptedPlacedAndShown)
{
    SheetGrid grid;
    // A QPointer turns null when its object is deleted, which shows that the replaced heading is
    // really gone and not just detached.
    QPointer<CGridTopHdg> plainTop = grid.GetTopHdg();
    QPointer<CGridSideHdg> plainSide = grid.GetSideHdg();
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 400, 300));
    EXPECT_TRUE(plainTop.isNull());
    EXPECT_TRUE(plainSide.isNull());
    for (QWidget* heading : {static_cast<QWidget*>(grid.top), static_cast<QWidget*>(grid.side)}) {
        EXPECT_EQ(heading->parentWidget(), &grid);
        // isHidden rather than isVisible: the grid itself is never shown here, so its children
        // could not be visible yet.
        EXPECT_FALSE(heading->isHidden());
    }
    CGridInfo* gi = grid.GetGridInfo();
    EXPECT_EQ(grid.top->geometry(), gi->topHdgRect.ToQRect());
    EXPECT_EQ(grid.side->geometry(), gi->sideHdgRect.ToQRect());
    EXPECT_FALSE(grid.top->geometry().isEmpty());
    // Exactly one direct child of the type: a replaced heading left behind would make it two.
    EXPECT_EQ(grid.findChildren<CGridTopHdg*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(grid.findChildren<CGridSideHdg*>(Qt::FindDirectChildrenOnly).size(), 1);

    // Later, on a created grid, with hints and right-to-left carried over.
    grid.UseHints(1);
    grid.SetGridLayout(1);
    QPointer<CSheetTopHdg> old = grid.top;
    auto* next = new CSheetTopHdg();
    EXPECT_EQ(grid.SetNewTopHdg(next), 0);
    // The old heading was also grid.top, so from here on the test goes through next.
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(grid.GetTopHdg(), next);
    EXPECT_EQ(next->parentWidget(), &grid);
    EXPECT_FALSE(next->isHidden());
    EXPECT_EQ(next->geometry(), gi->topHdgRect.ToQRect());
    EXPECT_EQ(next->layoutDirection(), Qt::RightToLeft);
    EXPECT_TRUE(next->testAttribute(Qt::WA_AlwaysShowToolTips));

    // Handing over the heading it already has keeps it; none is refused.
    EXPECT_EQ(grid.SetNewTopHdg(next), 0);
    // Replacing a heading by itself must not delete it, or next would be left pointing at a
    // destroyed widget.
    EXPECT_EQ(grid.GetTopHdg(), next);
    EXPECT_FALSE(next->isHidden());
    // Null returns 1, and the side heading already in place is kept.
    EXPECT_EQ(grid.SetNewSideHdg(nullptr), 1);
    EXPECT_EQ(grid.GetSideHdg(), grid.side);
}

TEST(HeadingReplacement, BeforeCreationTheNewHeadingWaitsHidden)
{
    CGridCtrl grid;
    auto* top = new CSheetTopHdg();
    EXPECT_EQ(grid.SetNewTopHdg(top), 0);
    // Adopted at once, so the grid already owns it, but without a created grid there is no place
    // to show it; CreateGrid does the placing and showing.
    EXPECT_EQ(top->parentWidget(), &grid);
    EXPECT_TRUE(top->isHidden());
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 300, 200));
    EXPECT_FALSE(top->isHidden());
    EXPECT_EQ(top->geometry(), grid.GetGridInfo()->topHdgRect.ToQRect());
}

} // namespace
} // namespace lumo
