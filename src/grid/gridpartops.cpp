#include "grid/gridpartops.h"

#include <algorithm>
#include <utility>

#include <QMenu>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"

namespace lumo {
namespace {

GridHelpHandler& HelpHandler()
{
    static GridHelpHandler handler;
    return handler;
}

// The column a page away from `from`: columns are counted off the unlocked width while they
// fit; past either end of the grid a column counts the default width, so that a page forward
// from near the end asks for a column past it (the move then stops at the last one).
int PageCol(const CGridInfo* gi, int from, int step)
{
    long long remaining = static_cast<long long>(gi->gridWidth) - gi->lockColWidth;
    int col = from;
    while (true) {
        const int next = col + step;
        const bool outside = next < 0 || next >= gi->numberCols;
        const int width = outside ? gi->defColWidth : gi->ColWidth(next);
        if (width > remaining || (outside && width <= 0) || next < -1 || next > gi->numberCols)
            break;
        remaining -= width;
        col = next;
    }
    return col == from ? from + step : col;
}

// The same for rows; a page forward past the last row lets the owner add rows.
long PageRow(const CGridInfo* gi, long from, long step)
{
    long long remaining = static_cast<long long>(gi->gridHeight) - gi->lockRowHeight;
    long row = from;
    while (true) {
        const long next = row + step;
        const bool outside = next < 0 || next >= gi->numberRows;
        const int height = outside ? gi->defRowHeight : gi->RowHeight(next);
        if (height > remaining || (outside && height <= 0))
            break;
        remaining -= height;
        row = next;
    }
    return row == from ? from + step : row;
}

} // namespace

int GridMoveCurrentCol(CGridCtrl& grid, int direction)
{
    const CGridInfo* gi = grid.GetGridInfo();
    const int from = gi->dragCol;
    switch (direction) {
    case 0:
        return grid.GotoCol(from - 1);
    case 1:
        return grid.GotoCol(from + 1);
    case 2:
        return grid.GotoCol(PageCol(gi, from, -1));
    case 3:
        return grid.GotoCol(PageCol(gi, from, 1));
    case 4:
        return grid.GotoCol(0);
    case 5:
        return grid.GotoCol(gi->numberCols - 1);
    default:
        return 1;
    }
}

int GridMoveCurrentRow(CGridCtrl& grid, int direction)
{
    const CGridInfo* gi = grid.GetGridInfo();
    const long from = gi->dragRow;
    switch (direction) {
    case 0:
        return grid.GotoRow(from - 1);
    case 1:
        return grid.GotoRow(from + 1);
    case 2:
        return grid.GotoRow(PageRow(gi, from, -1));
    case 3:
        return grid.GotoRow(PageRow(gi, from, 1));
    case 4:
        return grid.GotoRow(0);
    case 5:
        return grid.GotoRow(gi->numberRows - 1);
    default:
        return 1;
    }
}

int GridMoveLeftCol(CGridCtrl& grid, int direction)
{
    const CGridInfo* gi = grid.GetGridInfo();
    if (gi->numberCols <= 0)
        return 1;
    switch (direction) {
    case 0:
        return grid.SetLeftCol(gi->leftCol - 1);
    case 1:
        return grid.SetLeftCol(gi->leftCol + 1);
    case 2:
        return grid.SetLeftCol(PageCol(gi, gi->leftCol, -1));
    case 3:
        return grid.SetLeftCol(PageCol(gi, gi->leftCol, 1));
    case 4:
        return grid.SetLeftCol(0);
    case 5:
        return grid.SetLeftCol(gi->numberCols - 1);
    default:
        return 1;
    }
}

int GridMoveTopRow(CGridCtrl& grid, int direction)
{
    const CGridInfo* gi = grid.GetGridInfo();
    if (gi->numberRows <= 0)
        return 1;
    switch (direction) {
    case 0:
    case 1: {
        // Hidden rows are passed over; with nothing visible that way the view stays.
        const long step = direction == 0 ? -1 : 1;
        for (long row = gi->topRow + step; row >= 0 && row < gi->numberRows; row += step) {
            if (gi->RowHeight(row) > 0)
                return grid.SetTopRow(row);
            if (gi->uniformRowHeight)
                break;
        }
        return 0;
    }
    case 2:
        return grid.SetTopRow(PageRow(gi, gi->topRow, -1));
    case 3:
        return grid.SetTopRow(PageRow(gi, gi->topRow, 1));
    case 4:
        return grid.SetTopRow(0);
    case 5:
        return grid.SetTopRow(gi->numberRows - 1);
    default:
        return 1;
    }
}

int GridStartMenu(CGridCtrl& grid, int col, long row, QPoint screenPoint, int section)
{
    const CGridInfo* gi = grid.GetGridInfo();
    if (!gi->menuEnabled)
        return 1;
    if (section != 7 && col >= 0 && row >= 0)
        grid.GetJoinStartCell(&col, &row);
    if (!grid.OnMenuStart(col, row, section))
        return 2;
    QMenu* menu = grid.GetPopupMenu();
    if (!menu || menu->isEmpty())
        return 3;
    menu->popup(screenPoint);
    return 0;
}

bool GridEditing(const CGridCtrl& grid)
{
    const CGridInfo* gi = grid.GetGridInfo();
    if (!gi)
        return false;
    return (gi->editCtrl && gi->editCtrl->isVisible()) ||
           (gi->maskedEditCtrl && gi->maskedEditCtrl->isVisible());
}

void SetGridHelpHandler(GridHelpHandler handler)
{
    HelpHandler() = std::move(handler);
}

void GridShowHelp(std::uint32_t contextId)
{
    if (HelpHandler())
        HelpHandler()(contextId);
}

} // namespace lumo
