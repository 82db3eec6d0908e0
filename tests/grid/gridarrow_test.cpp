// The arrow cell type, checked on pictures of the cell area: which arrows each style draws and
// where, the colours on a highlighted cell, a cell too narrow for an arrow.
#include <map>

#include <QImage>

#include <gtest/gtest.h>

#include "grid/gridarea.h"
#include "grid/gridarrow.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridsyscolors.h"
#include "gridbuiltins_fixture.h"
#include "gridsized_fixture.h"
#include "support/casename.h"

namespace lumo {
namespace {

class ArrowCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateSizedGrid(grid, 400, 200, 3, 4);
        grid.QuickSetCellType(1, 1, types.arrowIndex);
        grid.GotoCell(2, 3);
        grid.show();
    }

    // Black pixels per column, keyed by the column's distance from the cell's centre.
    std::map<int, int> ArrowColumns()
    {
        const QImage img = grid.GetArea()->grab().toImage();
        GridRect r;
        grid.GetCellRect(1, 1, &r);
        // Inside the grid lines on the right and at the bottom.
        const int cx = r.left + (r.Width() - 1) / 2;
        std::map<int, int> columns;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                if (img.pixelColor(x, y) == QColor(Qt::black))
                    ++columns[x - cx];
        return columns;
    }

    CGridCtrl grid;
    GridBuiltInTypes types{grid};
};

struct ArrowCase
{
    int style;
    std::map<int, int> columns;
};

std::string TestName(const ArrowCase& c)
{
    return "style" + test::Token(c.style);
}

class ArrowStyles : public ArrowCells, public ::testing::WithParamInterface<ArrowCase>
{
};

TEST_P(ArrowStyles, DrawsItsArrowsAroundTheCentre)
{
    const ArrowCase& c = GetParam();
    if (c.style >= 0)
        grid.QuickSetCellTypeEx(1, 1, c.style);
    EXPECT_EQ(ArrowColumns(), c.columns);
}

const std::map<int, int> kRight{{-1, 7}, {0, 5}, {1, 3}, {2, 1}};
const std::map<int, int> kLeft{{1, 7}, {0, 5}, {-1, 3}, {-2, 1}};
INSTANTIATE_TEST_SUITE_P(
    Styles, ArrowStyles,
    ::testing::Values(
        ArrowCase{-1, kRight}, ArrowCase{0, kRight}, ArrowCase{16, kRight},
        ArrowCase{16 | 32, kRight}, ArrowCase{32, kLeft},
        ArrowCase{64, {{2, 7}, {3, 5}, {4, 3}, {5, 1}, {-4, 7}, {-3, 5}, {-2, 3}, {-1, 1}}},
        ArrowCase{128, {{4, 7}, {3, 5}, {2, 3}, {1, 1}, {-2, 7}, {-3, 5}, {-4, 3}, {-5, 1}}},
        ArrowCase{256, {}}),
    test::Namer());

TEST_F(ArrowCells, AHighlightedCellKeepsTheTextColourForItsArrow)
{
    grid.SetCurrentCellMode(2);
    grid.GotoCell(1, 1);
    EXPECT_EQ(ArrowColumns(), kRight);
    const QImage img = grid.GetArea()->grab().toImage();
    GridRect r;
    grid.GetCellRect(1, 1, &r);
    EXPECT_EQ(img.pixelColor(r.left + 3, r.top + 3), ToQColor(GridSysHighlight()));
}

TEST_F(ArrowCells, ANarrowCellShowsNoArrow)
{
    grid.SetColWidth(1, 4); // three pixels inside the grid line
    EXPECT_TRUE(ArrowColumns().empty());
}

TEST_F(ArrowCells, BestWidthForOneOrTwoArrows)
{
    CGridCell cell;
    QSize size(0, 17);
    types.arrow.GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size, QSize(10, 17));
    for (int style : {64, 128}) {
        cell.SetCellTypeEx(style);
        types.arrow.GetBestSize(nullptr, &size, &cell);
        EXPECT_EQ(size, QSize(14, 17));
    }
    EXPECT_EQ(types.arrow.GetEditorFlag(), 0u);
}

} // namespace
} // namespace lumo
