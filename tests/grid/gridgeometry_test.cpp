// The grid's line arithmetic on settings alone, with no widget: heading line sizes and starts,
// where grid lines start with locked and scrolled-out lines, which line lies under a position,
// and sizes stored while an edge is dragged.
#include "grid/gridgeometry.h"

#include <vector>

#include <gtest/gtest.h>

#include "grid/gridinfo.h"

namespace lumo {
namespace {

using namespace gridgeometry;

// Five columns 10, 20, 30, 40, 50 wide, the first locked, scrolled so that column 2 is the first
// in view; six rows of 10, 0 (hidden), 10, 15, 10, 10 with none locked and row 2 on top.
void Fill(CGridInfo& gi)
{
    gi.numberCols = 5;
    gi.colInfo.resize(5);
    const int widths[] = {10, 20, 30, 40, 50};
    for (int c = 0; c < 5; ++c)
        gi.colInfo[static_cast<std::size_t>(c)].width = widths[c];
    gi.numLockCols = 1;
    gi.lockColWidth = 10;
    gi.leftCol = 2;
    gi.numberRows = 6;
    gi.rowHeights = {10, 0, 10, 15, 10, 10};
    gi.topRow = 2;
    gi.gridWidth = 70;
    gi.gridHeight = 30;
    gi.numberTopHdgRows = 2;
    gi.topHdgHeights = {8, 0};
    gi.topHdgHeight = 30;
    gi.numberSideHdgCols = 1;
    gi.sideHdgWidths = {25};
    gi.sideHdgWidth = 40;
}

TEST(GridGeometry, TheOutermostHeadingLineTakesWhatTheOthersLeave)
{
    CGridInfo gi;
    Fill(gi);
    // Top heading: row -1 is 8 high, row -2 (outermost) takes 30 - 8.
    EXPECT_EQ(HeadingLineSize(&gi, GridAxis::Cols, -1), 8);
    EXPECT_EQ(HeadingLineSize(&gi, GridAxis::Cols, -2), 22);
    EXPECT_EQ(HeadingLineStart(&gi, GridAxis::Cols, -2), 0);
    EXPECT_EQ(HeadingLineStart(&gi, GridAxis::Cols, -1), 22);
    EXPECT_EQ(HeadingLineStart(&gi, GridAxis::Cols, 0), 30) << "the heading's far edge";
    // Side heading: its only column is the outermost and fills the whole width.
    EXPECT_EQ(HeadingLineSize(&gi, GridAxis::Rows, -1), 40);
    CGridInfo narrow;
    Fill(narrow);
    narrow.topHdgHeight = 5;
    EXPECT_EQ(HeadingLineSize(&narrow, GridAxis::Cols, -2), 0) << "never negative";
}

TEST(GridGeometry, GridLinesStartAfterTheLockAndScrolledOutOnesLieBeforeIt)
{
    CGridInfo gi;
    Fill(gi);
    struct Case
    {
        GridAxis axis;
        long line;
        long long start;        // GridLineStart: scrolled-out lines before the lock
        long long visibleStart; // VisibleLineStart: scrolled-out lines on the lock's end
    };
    const Case cases[] = {
        {GridAxis::Cols, 0, 0, 0},   {GridAxis::Cols, 1, -10, 10}, {GridAxis::Cols, 2, 10, 10},
        {GridAxis::Cols, 3, 40, 40}, {GridAxis::Rows, 0, -10, 0},  {GridAxis::Rows, 2, 0, 0},
        {GridAxis::Rows, 3, 10, 10}, {GridAxis::Rows, 5, 35, 35},
    };
    for (const Case& c : cases) {
        const bool cols = c.axis == GridAxis::Cols;
        EXPECT_EQ(GridLineStart(&gi, c.axis, c.line), c.start) << cols << ' ' << c.line;
        EXPECT_EQ(VisibleLineStart(&gi, c.axis, c.line), c.visibleStart) << cols << ' ' << c.line;
    }
    CGridInfo uniform;
    Fill(uniform);
    uniform.uniformRowHeight = 1;
    uniform.rowHeights.clear();
    uniform.defRowHeight = 12;
    EXPECT_EQ(GridLineStart(&uniform, GridAxis::Rows, 4), 24) << "two rows below the top row";
    EXPECT_EQ(GridLineStart(&uniform, GridAxis::Rows, 0), -24) << "two rows above it";
}

TEST(GridGeometry, VisibleLinesSkipScrolledOutAndHiddenOnes)
{
    CGridInfo gi;
    Fill(gi);
    std::vector<long> cols;
    ForVisibleLines(&gi, GridAxis::Cols, 1000, [&](long line, int pos, int) {
        cols.push_back(line);
        EXPECT_EQ(pos, VisibleLineStart(&gi, GridAxis::Cols, line)) << line;
        return true;
    });
    EXPECT_EQ(cols, (std::vector<long>{0, 2, 3, 4}));
    std::vector<long> rows;
    ForVisibleLines(&gi, GridAxis::Rows, 12, [&](long line, int, int) {
        rows.push_back(line);
        return true;
    });
    EXPECT_EQ(rows, (std::vector<long>{2, 3})) << "the walk ends once past the limit";

    // x: column 0 (0-9), column 2 (10-39), column 3 (40-79) but the area ends at 70.
    EXPECT_EQ(VisibleLineAt(&gi, GridAxis::Cols, 5, gi.gridWidth), 0);
    EXPECT_EQ(VisibleLineAt(&gi, GridAxis::Cols, 10, gi.gridWidth), 2);
    EXPECT_EQ(VisibleLineAt(&gi, GridAxis::Cols, 45, gi.gridWidth), 3);
    EXPECT_EQ(VisibleLineAt(&gi, GridAxis::Cols, 85, gi.gridWidth), -1);
    EXPECT_EQ(VisibleLineAt(&gi, GridAxis::Rows, 12, gi.gridHeight), 3);
    EXPECT_EQ(VisibleLineAt(&gi, GridAxis::Rows, -1, gi.gridHeight), -1);
}

TEST(GridGeometry, StoredSizesKeepTheLockedExtent)
{
    CGridInfo gi;
    Fill(gi);
    StoreGridLineSize(&gi, GridAxis::Cols, 0, 14);
    EXPECT_EQ(gi.ColWidth(0), 14);
    EXPECT_EQ(gi.lockColWidth, 14) << "a locked column's size changes the locked width";
    StoreGridLineSize(&gi, GridAxis::Cols, 3, 44);
    EXPECT_EQ(gi.ColWidth(3), 44);
    EXPECT_EQ(gi.lockColWidth, 14);
    StoreGridLineSize(&gi, GridAxis::Cols, 5, 99); // past the last column: nothing
    StoreGridLineSize(&gi, GridAxis::Rows, -1, 99);
    EXPECT_EQ(gi.RowHeight(3), 15);
    gi.uniformRowHeight = 1;
    StoreGridLineSize(&gi, GridAxis::Rows, 3, 17);
    EXPECT_EQ(gi.defRowHeight, 17) << "one height for all rows";
}

} // namespace
} // namespace lumo
