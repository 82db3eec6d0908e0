// Layout of the parts and the cell and layout operations with their return codes.
#include <functional>
#include <string>

#include <QHBoxLayout>

#include <gtest/gtest.h>

#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridmem.h"
#include "grid/gridtab.h"

namespace lumo {
namespace {

// Holds a grid that each test creates itself, so a test can choose the size or set things up
// first. gi is null until Create has run; after that it points at the grid's own record, so values
// read through it after a later layout are the new ones.
class GridLayout : public ::testing::Test
{
protected:
    void Create(int w = 400, int h = 300)
    {
        // The null parent makes the grid a top-level window, so its rectangles depend on nothing
        // but the size given here.
        grid.CreateGrid(nullptr, 1, QRect(0, 0, w, h));
        grid.show();
        gi = grid.GetGridInfo();
    }
    void Relayout() { grid.AdjustComponentSizes(); }

    CGridCtrl grid;
    CGridInfo* gi = nullptr;
};

TEST_F(GridLayout, EverythingFitsShowsNoScrollBars)
{
    Create();
    grid.SetNumberCols(3);
    grid.SetNumberRows(5);
    Relayout();
    // Three columns of 75 need 225 of the 360 pixels beside the side heading, and five rows of 20
    // need 100 of the 280 below the top heading, so neither direction has to scroll.
    EXPECT_EQ(gi->gridRect, (GridRect{40, 20, 400, 300}));
    EXPECT_EQ(gi->vScrollRect.Width(), 0);
    EXPECT_EQ(gi->hScrollRect.Height(), 0);
    // GridRect holds four edges and QRect a position and a size, so edges 40 to 400 and 20 to 300
    // become 360 by 280.
    EXPECT_EQ(grid.GetArea()->geometry(), QRect(40, 20, 360, 280));
    EXPECT_EQ(gi->gridWidth, 360);
    EXPECT_EQ(gi->gridHeight, 280);
    // The remembered bar sizes come back for the next layout.
    EXPECT_GT(gi->vScrollWidth, 0);
    EXPECT_GT(gi->hScrollHeight, 0);
}

TEST_F(GridLayout, TabStripReservesTheBarRowAndSpansTheWidthWhenColumnsFit)
{
    Create();
    grid.SetNumberCols(3);
    grid.SetNumberRows(5);
    grid.SetTabWidth(100);
    Relayout();
    // The bar thickness is read from the grid and not written as a number, because it can differ
    // between platforms and styles.
    const int hh = gi->hScrollHeight;
    // The columns fit, yet the bottom row is given up, because the tabs sit where the horizontal
    // bar would be.
    EXPECT_EQ(gi->gridRect, (GridRect{40, 20, 400, 300 - hh}));
    // With no bar beside it the strip runs the full width and 6 pixels beyond the right edge, to
    // 406.
    EXPECT_EQ(gi->tabRect, (GridRect{0, 300 - hh, 406, 300}));
    EXPECT_EQ(gi->tabWidth, 100) << "the stored width is kept";
}

TEST_F(GridLayout, WideAndTallGridsGetTheirBars)
{
    Create();
    grid.SetNumberCols(10);
    grid.SetNumberRows(5);
    Relayout();
    const int hh = gi->hScrollHeight;
    const int vw = gi->vScrollWidth;
    // Ten columns of 75 need 750 pixels and get 360, so the horizontal bar appears; it starts at
    // 0, under the side heading too. The five rows still fit above it.
    EXPECT_EQ(gi->gridRect, (GridRect{40, 20, 400, 300 - hh}));
    EXPECT_EQ(gi->hScrollRect, (GridRect{0, 300 - hh, 400, 300}));

    grid.SetNumberRows(100);
    Relayout();
    // A hundred rows of 20 need 2000 pixels, so now both bars take their thickness from the cell
    // area. The vertical bar starts at the very top and stops where the horizontal one begins, and
    // both headings shrink along with the cells.
    EXPECT_EQ(gi->gridRect, (GridRect{40, 20, 400 - vw, 300 - hh}));
    EXPECT_EQ(gi->vScrollRect, (GridRect{400 - vw, 0, 400, 300 - hh}));
    EXPECT_EQ(gi->sideHdgRect, (GridRect{0, 20, 40, 300 - hh}));
    EXPECT_EQ(gi->topHdgRect, (GridRect{40, 0, 400 - vw, 20}));
    EXPECT_EQ(gi->cornerRect, (GridRect{0, 0, 40, 20}));
    EXPECT_GT(gi->maxTopRow, 0);
    EXPECT_GT(gi->maxLeftCol, 0);
}

// The grid hands its computed rectangles to this hook by pointer before it uses them, so an owner
// can move them in place.
class OwnerLayoutGrid : public CGridCtrl
{
public:
    void OnAdjustComponentSizes(GridRect* grid, GridRect* top, GridRect*, GridRect*, GridRect*,
                                GridRect*, GridRect*) override
    {
        // Both edges move together, so the top heading, now 30 high, still ends where the cells
        // start. Moving only one would leave a gap or an overlap.
        grid->top += 10;
        top->bottom += 10;
    }
};

TEST(GridLayoutOwner, OwnerMayChangeTheRectangles)
{
    OwnerLayoutGrid grid;
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 400, 300));
    EXPECT_EQ(grid.GetGridInfo()->gridRect.top, 30);
    EXPECT_EQ(grid.GetArea()->geometry().top(), 30);
    // The height is taken after the hook has run: 300 - 30 = 270.
    EXPECT_EQ(grid.GetGridInfo()->gridHeight, 270);
}

TEST(GridLayoutUncreated, NothingMovesBeforeCreation)
{
    CGridCtrl grid;
    grid.resize(300, 200);
    grid.AdjustComponentSizes();
    EXPECT_FALSE(grid.IsCreated());
    // Either outcome will do: the cell area has no size yet, or it is not shown.
    EXPECT_TRUE(grid.GetArea()->geometry().isEmpty() || grid.GetArea()->isHidden());
}

TEST(GridAttach, TakesThePlaceOfThePlaceholder)
{
    QWidget dialog;
    auto* layout = new QHBoxLayout(&dialog);
    auto* placeholder = new QWidget(&dialog);
    // AttachGrid finds the widget to replace by its object name, "ctl" followed by the control
    // number, so 1011 matches and 999 does not.
    placeholder->setObjectName("ctl1011");
    layout->addWidget(placeholder);
    CGridCtrl grid;
    EXPECT_FALSE(grid.AttachGrid(&dialog, 999));
    ASSERT_TRUE(grid.AttachGrid(&dialog, 1011));
    EXPECT_EQ(grid.parentWidget(), &dialog);
    // The grid has taken over the name as well, so a later lookup by name finds the grid and not
    // the placeholder.
    EXPECT_EQ(dialog.findChild<QWidget*>("ctl1011"), &grid);
    // Index 0 is the placeholder's old slot, so the dialog's arrangement is kept.
    EXPECT_EQ(layout->indexOf(&grid), 0);
    EXPECT_NE(grid.GetGridInfo()->defFont, nullptr);
    EXPECT_EQ(grid.GetGridInfo()->layoutEnabled, 1);
    // A Qt parent deletes its children, and this grid is a local variable, so the tie to the
    // dialog is cut before the locals are destroyed.
    grid.setParent(nullptr);
}

// ---- return codes ----

struct CodeCase
{
    // Becomes part of the test's name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    std::string name;
    std::function<int(CGridCtrl&)> call;
    int expected;
};

class GridCodes : public ::testing::TestWithParam<CodeCase>
{
};

// Every case gets a fresh grid of 4 columns and 10 rows, so no case sees the changes of another.
// The valid columns are therefore 0 to 3 and the valid rows 0 to 9, which is what the indexes in
// the table are chosen around.
TEST_P(GridCodes, ReturnsItsCode)
{
    CGridCtrl grid;
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 400, 300));
    grid.SetNumberCols(4);
    grid.SetNumberRows(10);
    EXPECT_EQ(GetParam().call(grid), GetParam().expected) << GetParam().name;
}

// Lives at namespace scope so that the lambdas in the table can use it without a capture. The
// cases share it, and they check return codes only, not its contents.
CGridCell g_cell;

// Most cases sit on or just past a limit. Where a call takes an index and a size, 1 is a bad index
// and 2 a bad size; calls with only a size answer 1. Index -1 is a heading and is accepted where
// headings have that size. SetCell takes row 10, one past the last, but not column 4, and a column
// may be moved to position 4, the end. BestFit tells its faults apart: 1 for the start, 2 for the
// end, 3 for the order.
INSTANTIATE_TEST_SUITE_P(
    Table, GridCodes,
    ::testing::Values(
        CodeCase{"cols_negative", [](CGridCtrl& g) { return g.SetNumberCols(-1); }, 1},
        CodeCase{"cols_too_many", [](CGridCtrl& g) { return g.SetNumberCols(32001); }, 1},
        CodeCase{"cols_max", [](CGridCtrl& g) { return g.SetNumberCols(32000, 0); }, 0},
        CodeCase{"rows_negative", [](CGridCtrl& g) { return g.SetNumberRows(-1); }, 1},
        CodeCase{"width_past_last", [](CGridCtrl& g) { return g.SetColWidth(4, 10); }, 1},
        CodeCase{"width_side_heading", [](CGridCtrl& g) { return g.SetColWidth(-1, 30); }, 0},
        CodeCase{"width_past_side_heading", [](CGridCtrl& g) { return g.SetColWidth(-2, 30); },
                 1},
        CodeCase{"width_side_heading_too_wide",
                 [](CGridCtrl& g) { return g.SetColWidth(-1, 1025); }, 2},
        CodeCase{"height_past_last", [](CGridCtrl& g) { return g.SetRowHeight(10, 10); }, 1},
        CodeCase{"height_top_heading", [](CGridCtrl& g) { return g.SetRowHeight(-1, 30); }, 0},
        CodeCase{"side_col_bad", [](CGridCtrl& g) { return g.SetSideHdgColWidth(0, 10); }, 1},
        CodeCase{"side_col_wide", [](CGridCtrl& g) { return g.SetSideHdgColWidth(-1, -1); }, 2},
        CodeCase{"top_row_bad", [](CGridCtrl& g) { return g.SetTopHdgRowHeight(-2, 10); }, 1},
        CodeCase{"side_width", [](CGridCtrl& g) { return g.SetSideHdgWidth(1025); }, 1},
        CodeCase{"top_height", [](CGridCtrl& g) { return g.SetTopHdgHeight(-1); }, 1},
        CodeCase{"def_row_0", [](CGridCtrl& g) { return g.SetDefRowHeight(0); }, 1},
        CodeCase{"def_row_1025", [](CGridCtrl& g) { return g.SetDefRowHeight(1025); }, 1},
        CodeCase{"def_row_1024", [](CGridCtrl& g) { return g.SetDefRowHeight(1024); }, 0},
        CodeCase{"cell_mode", [](CGridCtrl& g) { return g.SetCurrentCellMode(4); }, 1},
        CodeCase{"lock_cols", [](CGridCtrl& g) { return g.LockColumns(5); }, 1},
        CodeCase{"lock_cols_all", [](CGridCtrl& g) { return g.LockColumns(4); }, 0},
        CodeCase{"lock_rows", [](CGridCtrl& g) { return g.LockRows(11); }, 1},
        CodeCase{"move_col_from", [](CGridCtrl& g) { return g.MoveColPosition(4, 0, 1); }, 1},
        CodeCase{"move_col_to", [](CGridCtrl& g) { return g.MoveColPosition(0, 5, 1); }, 1},
        CodeCase{"move_col_end", [](CGridCtrl& g) { return g.MoveColPosition(0, 4, 1); }, 0},
        CodeCase{"fit_reversed", [](CGridCtrl& g) { return g.FitToWindow(2, 1); }, 1},
        CodeCase{"fit_past_last", [](CGridCtrl& g) { return g.FitToWindow(0, 4); }, 1},
        CodeCase{"best_fit_start", [](CGridCtrl& g) { return g.BestFit(-2, 1, 5, 0); }, 1},
        CodeCase{"best_fit_end", [](CGridCtrl& g) { return g.BestFit(0, 4, 5, 0); }, 2},
        CodeCase{"best_fit_order", [](CGridCtrl& g) { return g.BestFit(2, 1, 5, 0); }, 3},
        CodeCase{"set_cell_past_col", [](CGridCtrl& g) { return g.SetCell(4, 0, &g_cell); }, 1},
        CodeCase{"set_cell_end_row", [](CGridCtrl& g) { return g.SetCell(0, 10, &g_cell); }, 0},
        CodeCase{"set_cell_past_row", [](CGridCtrl& g) { return g.SetCell(0, 11, &g_cell); }, 1},
        CodeCase{"set_cell_heading", [](CGridCtrl& g) { return g.SetCell(-1, -1, &g_cell); }, 0},
        CodeCase{"get_cell_past_col", [](CGridCtrl& g) { return g.GetCell(4, 0, &g_cell); }, 1},
        CodeCase{"get_cell_missing", [](CGridCtrl& g) { return g.GetCell(0, 0, &g_cell); }, 1},
        CodeCase{"joins_off",
                 [](CGridCtrl& g) {
                     // Joins switched off give 1, which the caller can tell from the 2 of the next
                     // case, where joins are on but the cell belongs to none.
                     g.EnableJoins(0);
                     int c = 0;
                     long r = 0;
                     int ec = 0;
                     long er = 0;
                     return g.GetJoinRange(&c, &r, &ec, &er);
                 },
                 1},
        CodeCase{"not_joined",
                 [](CGridCtrl& g) {
                     int c = 0;
                     long r = 0;
                     int ec = 0;
                     long er = 0;
                     return g.GetJoinRange(&c, &r, &ec, &er);
                 },
                 2},
        CodeCase{"point_outside",
                 [](CGridCtrl& g) {
                     // An x of -1 lies left of the control, so no cell can be hit.
                     int c = 0;
                     long r = 0;
                     return g.GetCellFromPoint(-1, 5, &c, &r);
                 },
                 1},
        CodeCase{"goto_refused_range", [](CGridCtrl& g) { return g.GotoCell(9, 0); }, 1},
        CodeCase{"tab_unknown", [](CGridCtrl& g) { return g.SetTabSelected(77); }, 1}),
    [](const ::testing::TestParamInfo<CodeCase>& p) { return p.param.name; });

// ---- sizes ----

TEST_F(GridLayout, ManyRowsSwitchToUniformHeightForGood)
{
    Create();
    grid.SetNumberRows(10);
    grid.SetRowHeight(5, 33);
    EXPECT_EQ(grid.GetRowHeight(5), 33);
    // With this many rows the grid stops using heights per row, so the 33 given to row 5 no longer
    // counts and every row reports the default.
    grid.SetNumberRows(64001);
    EXPECT_EQ(gi->uniformRowHeight, 1);
    EXPECT_EQ(grid.GetRowHeight(5), gi->defRowHeight);
    // Going back to few rows does not bring the heights per row back; only the explicit call below
    // does.
    grid.SetNumberRows(100);
    EXPECT_EQ(gi->uniformRowHeight, 1);
    grid.SetUniformRowHeight(0);
    EXPECT_EQ(grid.GetRowHeight(99), gi->defRowHeight);
    // Row 99 was added while heights were uniform, so this shows that it has a height of its own
    // again and can be changed alone.
    EXPECT_EQ(grid.SetRowHeight(99, 7), 0);
    EXPECT_EQ(grid.GetRowHeight(99), 7);
    // This overload returns the height itself, so a row past the end can only answer 0. The one
    // with an out parameter returns a code instead: 0 for the heading row -1, and 1 for -2.
    EXPECT_EQ(grid.GetRowHeight(100), 0);
    int h = 0;
    EXPECT_EQ(grid.GetRowHeight(-1, &h), 0);
    EXPECT_EQ(h, 20);
    EXPECT_EQ(grid.GetRowHeight(-2, &h), 1);
}

TEST_F(GridLayout, HiddenUniformRowsDivideByNothing)
{
    Create();
    grid.SetNumberCols(2);
    grid.SetNumberRows(100000);
    ASSERT_EQ(gi->uniformRowHeight, 1);
    // In uniform mode there is one height for all rows, so setting it on row 3 sets the default,
    // and 0 hides every row. Layout and scrolling then have a row height of 0 to work with, which
    // must not end up as a divisor.
    ASSERT_EQ(grid.SetRowHeight(3, 0), 0);
    EXPECT_EQ(gi->defRowHeight, 0);
    grid.AdjustComponentSizes();
    // Going to a row in the middle still works, although no row takes up any space.
    EXPECT_EQ(grid.GotoRow(50000), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 50000);
}

TEST_F(GridLayout, CurrentColumnFollowsTheColumnCount)
{
    Create();
    grid.SetNumberRows(3);
    EXPECT_EQ(grid.SetNumberCols(0), 0);
    // Without columns there is no current one, and -1 says so; the first columns added later make
    // it 0 again.
    EXPECT_EQ(grid.GetCurrentCol(), -1);
    grid.SetNumberCols(3);
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    grid.GotoCell(2, 2);
    // The current cell was (2, 2). Losing columns or rows moves it back to the last one left, here
    // column 1 and then row 0.
    grid.SetNumberCols(2);
    EXPECT_EQ(grid.GetCurrentCol(), 1);
    grid.SetNumberRows(1);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
}

TEST_F(GridLayout, NewColumnsTakeTheDefaults)
{
    Create();
    CGridCell def;
    def.SetBackColor(RGB(1, 2, 3));
    // The default is set before any column exists, and no cell is ever stored, so the colour read
    // at the end can only have come from the default.
    grid.SetGridDefault(&def);
    grid.SetNumberCols(2);
    EXPECT_EQ(grid.GetColWidth(1), 75);
    EXPECT_EQ(gi->colInfo[1].dataSource, gi->defDataSource);
    // A new column shows the data column of the same number until columns are moved.
    EXPECT_EQ(grid.GetColTranslation(1), 1);
    CGridCell cell;
    grid.SetNumberRows(1);
    grid.GetCellIndirect(1, 0, &cell);
    EXPECT_EQ(cell.GetBackColor(), RGB(1, 2, 3));
}

TEST_F(GridLayout, HeadingSizesScaleToTheNewTotal)
{
    Create();
    EXPECT_EQ(gi->sideHdgWidths, std::vector<int>{25});
    EXPECT_EQ(gi->sideHdgWidth, 40);
    // Sets up two heading columns directly in the grid's record, with widths that add up to the
    // current total of 40.
    gi->numberSideHdgCols = 2;
    gi->sideHdgWidths = {25, 15};
    EXPECT_EQ(grid.SetSideHdgWidth(60), 0);
    // Each width is scaled by 60 / 40: 25 becomes 37.5 and 15 becomes 22.5, both rounded up. The
    // rounded widths add up to 61, while the heading rectangle keeps the 60 asked for.
    EXPECT_EQ(gi->sideHdgWidths, (std::vector<int>{38, 23}));
    EXPECT_EQ(gi->sideHdgRect.right, 60);

    // Nothing to scale by: the last heading column takes the whole width.
    gi->sideHdgWidths = {0, 0};
    EXPECT_EQ(grid.SetSideHdgWidth(50), 0);
    EXPECT_EQ(gi->sideHdgWidths, (std::vector<int>{0, 50}));
    gi->topHdgHeights = {0};
    EXPECT_EQ(grid.SetTopHdgHeight(30), 0);
    EXPECT_EQ(gi->topHdgHeights, std::vector<int>{30});
}

TEST_F(GridLayout, FitToWindowSharesTheWidth)
{
    Create();
    grid.SetNumberCols(3);
    grid.SetNumberRows(3);
    grid.SetColWidth(0, 50);
    grid.SetColWidth(1, 100);
    grid.SetColWidth(2, 50);
    // The widths 50, 100 and 50 are shares of 200, so an area of 360 is split into 90, 180 and 90.
    ASSERT_EQ(grid.FitToWindow(0, 2), 0);
    // Read after the fit, so that it is the width the columns were fitted to.
    const int client = grid.GetArea()->width();
    EXPECT_EQ(grid.GetColWidth(0), client / 4);
    // The sum has to match exactly: a pixel too many would call for a scroll bar, and one too few
    // would leave a strip uncovered.
    EXPECT_EQ(grid.GetColWidth(0) + grid.GetColWidth(1) + grid.GetColWidth(2), client);

    // All widths 0: no division, the last column gets the client width.
    for (int c = 0; c < 3; ++c)
        grid.SetColWidth(c, 0);
    ASSERT_EQ(grid.FitToWindow(0, 2), 0);
    EXPECT_EQ(grid.GetColWidth(0), 0);
    EXPECT_EQ(grid.GetColWidth(2), grid.GetArea()->width());
}

class FixedSizeType : public CGridCellType
{
public:
    // A fixed answer keeps the expected width independent of fonts and of the cell's contents.
    void GetBestSize(QPainter*, QSize* size, CGridCell*) override { *size = QSize(50, 10); }
};

TEST_F(GridLayout, BestFitAddsTwoPixels)
{
    Create();
    FixedSizeType type;
    const int index = grid.AddCellType(&type);
    grid.SetNumberCols(2);
    grid.SetNumberRows(3);
    grid.QuickSetCellType(1, 1, index);
    ASSERT_EQ(grid.BestFit(1, 1, 10, 0), 0);
    // The cell type asks for 50, and the column gets 50 + 2 = 52 in place of its default 75.
    EXPECT_EQ(grid.GetColWidth(1), 52);
}

TEST_F(GridLayout, LocksAndColumnMovesKeepTheData)
{
    Create();
    grid.SetNumberCols(4);
    grid.SetNumberRows(2);
    // Each text names the data column it was written to, so the checks below can tell which column
    // stands where.
    for (int c = 0; c < 4; ++c)
        grid.QuickSetText(c, 0, QString("c%1").arg(c));
    grid.SetColWidth(0, 30);
    grid.SetColWidth(1, 40);
    EXPECT_EQ(grid.LockColumns(2), 0);
    // The locked width is the sum of the locked columns, 30 + 40, and the first column that
    // scrolls is now 2.
    EXPECT_EQ(gi->lockColWidth, 70);
    EXPECT_EQ(grid.GetLeftCol(), 2);
    // With 1 as the last argument the column goes in front of the target, giving the order c3, c0,
    // c1, c2.
    ASSERT_EQ(grid.MoveColPosition(3, 0, 1), 0);
    EXPECT_EQ(grid.QuickGetText(0, 0), "c3");
    EXPECT_EQ(grid.QuickGetText(1, 0), "c0");
    // Only the mapping changes: position 0 now shows data column 3, and the stored cells stay
    // where they are.
    EXPECT_EQ(grid.GetColTranslation(0), 3);
    // The lock belongs to the first two positions and not to the columns once there, so it now
    // covers c3 with 75 and c0 with 30.
    EXPECT_EQ(gi->lockColWidth, 75 + 30);
    // With 0 the column goes behind the target and lands on position 3; in front of it, it would
    // have ended on 2.
    ASSERT_EQ(grid.MoveColPosition(0, 3, 0), 0);
    EXPECT_EQ(grid.QuickGetText(3, 0), "c3");
    // Moving a column onto itself is accepted and changes nothing.
    EXPECT_EQ(grid.MoveColPosition(1, 1, 1), 0);
    // Fewer columns than locked ones unlock down to one less.
    grid.SetNumberCols(1);
    EXPECT_EQ(gi->numLockCols, 0);
}

TEST_F(GridLayout, RectanglesAndHitTestAgree)
{
    Create();
    grid.SetNumberCols(5);
    grid.SetNumberRows(20);
    grid.SetColWidth(0, 50);
    GridRect r;
    ASSERT_EQ(grid.GetCellRect(1, 2, &r), 0);
    // Coordinates are relative to the cell area, without the headings: column 0 takes 0 to 50, so
    // column 1 is 50 to 125, and row 2 of height 20 is 40 to 60.
    EXPECT_EQ(r, (GridRect{50, 40, 125, 60}));
    int col = -1;
    long row = -1;
    GridRect hit;
    ASSERT_EQ(grid.GetCellFromPoint(60, 45, &col, &row, &hit), 0);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(hit, r);

    ASSERT_EQ(grid.JoinCells(1, 2, 2, 3), 0);
    // Starts from the last cell of the join. The overload taking pointers writes the join's first
    // cell back, so callers end up with the cell that stands for the whole block.
    col = 2;
    row = 3;
    ASSERT_EQ(grid.GetCellRect(&col, &row, &r), 0);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(r, (GridRect{50, 40, 200, 80}));
    // The point lies over cell (2, 3), but a hit anywhere in a join reports its first cell and the
    // full rectangle.
    ASSERT_EQ(grid.GetCellFromPoint(190, 75, &col, &row, &hit), 0);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(row, 2);
    EXPECT_EQ(hit, r);
    int endCol = 0;
    long endRow = 0;
    // Any cell of the join will do as the start, here the top right one.
    col = 2;
    row = 2;
    ASSERT_EQ(grid.GetJoinRange(&col, &row, &endCol, &endRow), 0);
    EXPECT_EQ(endCol, 2);
    EXPECT_EQ(endRow, 3);

    // A column scrolled out to the left sits on the locked width.
    grid.LockColumns(1);
    // The columns now need 50 + 500 + 3 * 75 = 775 pixels in an area of 360, so there is room to
    // scroll; the layout call below brings the scroll limits up to date before the left column is
    // set.
    grid.SetColWidth(1, 500);
    grid.AdjustComponentSizes();
    ASSERT_EQ(grid.SetLeftCol(2), 0);
    ASSERT_EQ(grid.GetCellRect(1, 0, &r), 0);
    // Column 1 is hidden behind the locked column, so both its edges collapse onto the locked
    // width of 50, and column 2 starts there.
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.right, 50);
    ASSERT_EQ(grid.GetCellRect(2, 0, &r), 0);
    EXPECT_EQ(r.left, 50);
    // Heading cells ask their heading.
    ASSERT_EQ(grid.GetCellRect(2, -1, &r), 0);
    // The heading measures from its own top, so the rectangle runs from 0 to 20 with the same left
    // and right edges as the cells below.
    EXPECT_EQ(r, (GridRect{50, 0, 125, 20}));
}

TEST_F(GridLayout, PasteFillsFromTheCurrentCellAndSelects)
{
    Create();
    grid.SetNumberCols(3);
    grid.SetNumberRows(3);
    grid.SetMultiSelectMode(1);
    ASSERT_EQ(grid.GotoCell(1, 1), 0);
    // Tabs separate fields and line ends separate rows, CR LF here and a plain LF further down.
    // From (1, 1) that puts a and b next to each other and c below a.
    ASSERT_EQ(grid.Paste("a\tb\r\nc"), 0);
    EXPECT_EQ(grid.QuickGetText(1, 1), "a");
    EXPECT_EQ(grid.QuickGetText(2, 1), "b");
    EXPECT_EQ(grid.QuickGetText(1, 2), "c");
    // The selection is the whole rectangle the paste spans, so (2, 2) is selected although the
    // second line had no field for it.
    EXPECT_TRUE(grid.IsSelected(2, 2));
    EXPECT_TRUE(grid.IsSelected(1, 1));
    EXPECT_FALSE(grid.IsSelected(0, 1));

    // Fields past the grid are skipped; read-only cells keep their text.
    CGridCell cell;
    grid.GetCell(2, 2, &cell);
    cell.SetText("keep");
    cell.SetReadOnly(1);
    grid.SetCell(2, 2, &cell);
    ASSERT_EQ(grid.GotoCell(1, 2), 0);
    // x goes to (1, 2), y meets the read-only cell, z would need column 3 and w row 3. The call
    // still returns 0, so skipped fields are not a failure.
    ASSERT_EQ(grid.Paste("x\ty\tz\nw"), 0);
    EXPECT_EQ(grid.QuickGetText(1, 2), "x");
    EXPECT_EQ(grid.QuickGetText(2, 2), "keep");
}

// Counts each request and then answers as the store would, so a test can tell whether the grid
// asked its source at all.
class CountingSource : public CGridMem
{
public:
    int gets = 0;
    int GetCell(int col, long row, CGridCell* cell) override
    {
        ++gets;
        return CGridMem::GetCell(col, row, cell);
    }
};

TEST_F(GridLayout, CellsPastTheLastRowAreDefaultsOnly)
{
    Create();
    CountingSource source;
    const int id = grid.AddDataSource(&source);
    grid.SetNumberCols(2);
    grid.SetNumberRows(2);
    ASSERT_EQ(grid.SetColDataSource(0, id), 0);
    CGridCell cell;
    // Row 2 is one past the last of two rows. It has no data, so the grid fills the cell without
    // asking the source; row 1 does cause a request.
    grid.GetCellIndirect(0, 2, &cell);
    EXPECT_EQ(source.gets, 0);
    grid.GetCellIndirect(0, 1, &cell);
    EXPECT_EQ(source.gets, 1);

    // Heading cells take the heading default with their theme element.
    grid.GetCellIndirect(-1, -1, &cell);
    // The corner and the top heading share one theme element, and the side heading has another.
    EXPECT_EQ(cell.GetThemeElement(), 32u);
    EXPECT_EQ(cell.GetBorder(), 0x2000);
    EXPECT_EQ(cell.GetAlignment(), 36);
    grid.GetCellIndirect(-1, 0, &cell);
    EXPECT_EQ(cell.GetThemeElement(), 64u);
    grid.GetCellIndirect(0, -1, &cell);
    EXPECT_EQ(cell.GetThemeElement(), 32u);
}

} // namespace
} // namespace lumo
