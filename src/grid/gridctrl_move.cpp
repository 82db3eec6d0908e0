// Moving the current cell and the view: permissions first, then the after-move step that
// settles the current cell and raises the change notifications in their fixed order.
#include "grid/gridctrl.h"

#include <algorithm>

#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridcnrbtn.h"
#include "grid/griddatasource.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridmultiselect.h"
#include "grid/gridscroll.h"

namespace lumo {

void CGridCtrl::SetKeyStateForTest(bool shift, bool ctrl)
{
    m_keyStateInjected = true;
    m_injectedShift = shift;
    m_injectedCtrl = ctrl;
}

bool CGridCtrl::ShiftDown() const
{
    if (m_keyStateInjected)
        return m_injectedShift;
    return GridKeyDown(VK_SHIFT);
}

bool CGridCtrl::CtrlDown() const
{
    if (m_keyStateInjected)
        return m_injectedCtrl;
    return GridKeyDown(VK_CONTROL);
}

namespace {

// Where the visible block ends, as the cell area's paint pass would find it, without drawing
// and without the bottom-reached notice (that comes with the repaint after the move): the
// first column and row that cross the cell area's edge, numberCols and numberRows when the
// grid ends inside it. Zero sizes never end the view.
void WalkView(CGridInfo* gi)
{
    gi->rightCol = gi->numberCols;
    long long x = gi->lockColWidth;
    for (int col = gi->leftCol; col < gi->numberCols; ++col) {
        const int width = gi->ColWidth(col);
        if (width <= 0)
            continue;
        if (x + width > gi->gridWidth) {
            gi->rightCol = col;
            break;
        }
        x += width;
    }
    gi->bottomRow = gi->numberRows;
    long long y = gi->lockRowHeight;
    for (long row = gi->topRow; row < gi->numberRows; ++row) {
        const int height = gi->RowHeight(row);
        if (height <= 0)
            continue;
        if (y + height > gi->gridHeight) {
            gi->bottomRow = row;
            break;
        }
        y += height;
    }
}

} // namespace

void CGridCtrl::KeepInView()
{
    CGridInfo* gi = m_GI;
    if (gi->dragCol >= gi->numLockCols) {
        if (gi->leftCol > gi->dragCol)
            gi->leftCol = gi->dragCol;
        if (gi->leftCol != gi->dragCol) {
            long long remaining = gi->gridWidth - gi->lockColWidth;
            for (int col = gi->dragCol; col >= gi->leftCol; --col) {
                remaining -= gi->ColWidth(col);
                if (remaining < 0 && col < gi->maxLeftCol) {
                    gi->leftCol = col + 1;
                    break;
                }
            }
        }
    }
    if (gi->dragRow >= gi->numLockRows) {
        if (gi->topRow > gi->dragRow)
            gi->topRow = gi->dragRow;
        if (gi->topRow != gi->dragRow) {
            const long long available = static_cast<long long>(gi->gridHeight) - gi->lockRowHeight;
            if (gi->uniformRowHeight) {
                // Rows of height 0 (all hidden) never push the view.
                if (gi->defRowHeight > 0) {
                    const long top =
                        gi->dragRow - static_cast<long>(available / gi->defRowHeight) + 1;
                    if (top > gi->topRow)
                        gi->topRow = top;
                }
            } else {
                long long remaining = available;
                for (long row = gi->dragRow; row >= gi->topRow; --row) {
                    remaining -= gi->RowHeight(row);
                    if (remaining < 0) {
                        gi->topRow = row + 1;
                        break;
                    }
                }
            }
        }
    }
}

void CGridCtrl::MoveCompleted()
{
    CGridInfo* gi = m_GI;
    if (!gi->multiSelectMode || m_editInProgress) {
        gi->currentCol = gi->dragCol;
        gi->currentRow = gi->dragRow;
    } else {
        CGridMultiSelect* ms = gi->multiSelect.get();
        const int col = gi->dragCol;
        const long row = gi->dragRow;
        switch (gi->selectKeyState) {
        case 0:
            ms->OnKeyMove(col, row, (ShiftDown() ? MK_SHIFT : 0u) | (CtrlDown() ? MK_CONTROL : 0u));
            break;
        case 1:
            ms->OnLClick(col, row, gi->selectParam);
            break;
        case 2:
            ms->OnRClick(col, row, gi->selectParam);
            break;
        case 3:
            ms->OnMouseMove(col, row, gi->selectParam);
            break;
        default:
            break;
        }
        // The current cell is where the block being shaped started; the moving end roams.
        int originCol = col;
        long originRow = row;
        ms->GetOrigin(&originCol, &originRow);
        gi->currentCol = originCol;
        gi->currentRow = originRow;
    }

    CGridDataSource* source = gi->defDataSource;
    const bool colChanged = gi->currentCol != gi->lastCol;
    const bool rowChanged = gi->currentRow != gi->lastRow;
    if (colChanged) {
        if (source)
            source->OnColChange(gi->lastCol, gi->currentCol);
        OnColChange(gi->lastCol, gi->currentCol);
    }
    if (rowChanged) {
        if (source)
            source->OnRowChange(gi->lastRow, gi->currentRow);
        OnRowChange(gi->lastRow, gi->currentRow);
    }
    if (colChanged || rowChanged)
        OnCellChange(gi->lastCol, gi->currentCol, gi->lastRow, gi->currentRow);
    const bool leftChanged = gi->leftCol != gi->lastLeftCol;
    const bool topChanged = gi->topRow != gi->lastTopRow;
    if (leftChanged)
        OnLeftColChange(gi->lastLeftCol, gi->leftCol);
    if (topChanged)
        OnTopRowChange(gi->lastTopRow, gi->topRow);

    if (colChanged || rowChanged) {
        CGridCell cell;
        if (gi->lastCol >= 0 && gi->lastRow >= 0) {
            GetCellIndirect(gi->lastCol, gi->lastRow, &cell);
            GetCellType(cell.GetCellType())->OnKillFocus(gi->lastCol, gi->lastRow, &cell);
        }
        GetCellIndirect(gi->currentCol, gi->currentRow, &cell);
        GetCellType(cell.GetCellType())->OnSetFocus(gi->currentCol, gi->currentRow, &cell);
    }

    if (gi->layoutEnabled && m_created) {
        // The cell area's walk also gives the owner its chance to add rows at the bottom.
        m_CUGGrid->UpdateAfterMove();
        m_CUGSideHdg->UpdateAfterMove();
        m_CUGTopHdg->UpdateAfterMove();
        m_CUGVScroll->Update();
        m_CUGHScroll->Update();
    } else {
        WalkView(gi);
    }

    gi->lastTopRow = gi->topRow;
    gi->lastRow = gi->currentRow;
    gi->lastLeftCol = gi->leftCol;
    gi->lastCol = gi->currentCol;

    if (colChanged || rowChanged) {
        CGridCell cell;
        GetCellIndirect(gi->currentCol, gi->currentRow, &cell);
        GetCellType(cell.GetCellType())->OnViewCellChange(gi->currentCol, gi->currentRow, &cell);
    }
}

bool CGridCtrl::MovePermitted(int oldCol, long oldRow, int newCol, long newRow)
{
    if (CGridDataSource* source = m_GI->defDataSource) {
        if (!source->OnCanMove(oldCol, oldRow, newCol, newRow))
            return false;
    }
    return OnCanMove(oldCol, oldRow, newCol, newRow);
}

int CGridCtrl::GotoCell(int col, long row)
{
    CGridInfo* gi = m_GI;
    if (col == gi->dragCol && row == gi->dragRow) {
        if (!ShiftDown() || !gi->multiSelectMode)
            return 0;
        // From the keyboard the keys held now count, not the flags of an earlier click.
        const unsigned flags =
            gi->selectKeyState == 0 ? (MK_SHIFT | (CtrlDown() ? MK_CONTROL : 0u)) : gi->selectParam;
        gi->multiSelect->OnLClick(col, row, flags);
        UpdateParts();
        return 0;
    }
    if (col < 0 || col >= gi->numberCols || row < 0 || row >= gi->numberRows)
        return 1;
    if (gi->joinsEnabled)
        GetJoinStartCell(&col, &row);
    if (!MovePermitted(gi->currentCol, gi->currentRow, col, row))
        return 2;
    WalkView(gi);
    const bool outside =
        col < gi->leftCol || col >= gi->rightCol || row < gi->topRow || row >= gi->bottomRow;
    if (outside && !OnCanViewMove(gi->leftCol, gi->topRow, col, row))
        return 2;
    gi->dragCol = col;
    gi->dragRow = row;
    KeepInView();
    MoveCompleted();
    return 0;
}

int CGridCtrl::GotoCol(int col)
{
    CGridInfo* gi = m_GI;
    if (gi->selectKeyState == 0 && !ShiftDown() && !CtrlDown()) {
        gi->dragCol = gi->currentCol;
        gi->dragRow = gi->currentRow;
    }
    if (col == gi->dragCol)
        return 0;
    if (gi->numberCols <= 0)
        return 1;
    if (col >= gi->numberCols) {
        if (gi->dragCol == gi->numberCols - 1)
            return 1;
        col = gi->numberCols - 1;
    }
    if (col < 0)
        col = 0;
    if (gi->joinsEnabled && gi->dragRow >= 0) {
        int startCol = col;
        long startRow = gi->dragRow;
        int endCol = col;
        long endRow = gi->dragRow;
        if (GetJoinRange(&startCol, &startRow, &endCol, &endRow) == 0) {
            if (col > gi->dragCol) {
                if (gi->dragCol < startCol)
                    col = startCol;
                else if (endCol + 1 < gi->numberCols)
                    col = endCol + 1;
            } else if (gi->dragCol <= endCol && startCol - 1 > 0) {
                col = startCol - 1;
            }
        }
    }
    if (col == gi->dragCol)
        return 0;
    if (!MovePermitted(gi->dragCol, gi->dragRow, col, gi->dragRow))
        return 2;
    WalkView(gi);
    if ((col < gi->leftCol || col >= gi->rightCol) &&
        !OnCanViewMove(gi->leftCol, gi->topRow, col, gi->topRow))
        return 2;
    gi->dragCol = col;
    KeepInView();
    MoveCompleted();
    return 0;
}

int CGridCtrl::GotoRow(long row)
{
    CGridInfo* gi = m_GI;
    if (gi->selectKeyState == 0 && !ShiftDown() && !CtrlDown()) {
        gi->dragCol = gi->currentCol;
        gi->dragRow = gi->currentRow;
    }
    if (row == gi->dragRow)
        return 0;
    if (row >= gi->numberRows) {
        const long rowsPast = row - gi->numberRows + 1;
        long rowsFound = 0;
        if (CGridDataSource* source = gi->defDataSource)
            source->OnHitBottom(gi->numberRows, rowsPast, &rowsFound);
        OnHitBottom(gi->numberRows, rowsPast, rowsFound);
        if (gi->numberRows <= 0 || gi->dragRow == gi->numberRows - 1)
            return 1;
        row = gi->numberRows - 1;
    }
    if (row < 0)
        row = 0;
    if (gi->joinsEnabled && gi->dragCol >= 0) {
        int startCol = gi->dragCol;
        long startRow = row;
        int endCol = gi->dragCol;
        long endRow = row;
        if (GetJoinRange(&startCol, &startRow, &endCol, &endRow) == 0) {
            if (row > gi->dragRow) {
                if (gi->dragRow < startRow)
                    row = startRow;
                else if (endRow + 1 < gi->numberRows)
                    row = endRow + 1;
            } else if (gi->dragRow <= endRow && startRow - 1 > 0) {
                row = startRow - 1;
            }
        }
    }
    if (row == gi->dragRow)
        return 0;
    if (!MovePermitted(gi->dragCol, gi->dragRow, gi->dragCol, row))
        return 2;
    WalkView(gi);
    if ((row < gi->topRow || row >= gi->bottomRow) &&
        !OnCanViewMove(gi->leftCol, gi->topRow, gi->leftCol, row))
        return 2;
    gi->dragRow = row;
    KeepInView();
    MoveCompleted();
    return 0;
}

int CGridCtrl::SetLeftCol(int col)
{
    CGridInfo* gi = m_GI;
    if (col == gi->leftCol)
        return 0;
    col = std::max(gi->numLockCols, std::min(col, gi->maxLeftCol));
    if (col == gi->leftCol)
        return 0;
    if (!OnCanViewMove(gi->leftCol, gi->topRow, col, gi->topRow))
        return 2;
    gi->leftCol = col;
    MoveCompleted();
    return 0;
}

int CGridCtrl::SetTopRow(long row)
{
    CGridInfo* gi = m_GI;
    if (row == gi->topRow)
        return 0;
    row = std::max(gi->numLockRows, std::min(row, gi->maxTopRow));
    if (row == gi->topRow)
        return 0;
    if (!OnCanViewMove(gi->leftCol, gi->topRow, gi->leftCol, row))
        return 2;
    gi->topRow = row;
    MoveCompleted();
    return 0;
}

int CGridCtrl::SelectRange(int startCol, long startRow, int endCol, long endRow)
{
    CGridInfo* gi = m_GI;
    if (gi->multiSelectMode) {
        gi->multiSelect->StartBlock(startCol, startRow);
        gi->multiSelect->EndBlock(endCol, endRow);
        gi->dragCol = endCol;
        gi->dragRow = endRow;
        RedrawRange(startCol, startRow, endCol, endRow);
    }
    return 0;
}

int CGridCtrl::ClearSelections()
{
    m_GI->multiSelect->ClearSelections();
    m_GI->dragCol = m_GI->currentCol;
    m_GI->dragRow = m_GI->currentRow;
    if (m_created)
        m_CUGGrid->update();
    return 0;
}

int CGridCtrl::IsSelected(int col, long row, int* block)
{
    return m_GI->multiSelect->IsSelected(col, row, block);
}

namespace {

// The target of a page step from start: sizes counted one by one against the cell area less
// its locked part; sizes outside the grid count as the default size (at least one pixel, so
// the count always ends).
template <typename SizeOf>
long PageTarget(long start, int direction, long long remaining, SizeOf size,
                bool stopBeforeTooLarge)
{
    long pos = start;
    while (remaining >= 0) {
        const long next = direction < 0 ? pos - 1 : pos + 1;
        const long long s = size(next);
        if (stopBeforeTooLarge && s > remaining)
            break;
        remaining -= s;
        pos = next;
    }
    return pos;
}

} // namespace

int CGridCtrl::MoveCurrentCol(int direction)
{
    CGridInfo* gi = m_GI;
    const auto width = [gi](long col) -> long long {
        if (col < 0 || col >= gi->numberCols)
            return std::max(gi->defColWidth, 1);
        return gi->ColWidth(static_cast<int>(col));
    };
    const long long page = static_cast<long long>(gi->gridWidth) - gi->lockColWidth;
    switch (direction) {
    case 0:
        return GotoCol(gi->dragCol - 1);
    case 1:
        return GotoCol(gi->dragCol + 1);
    case 2:
        return GotoCol(static_cast<int>(PageTarget(gi->dragCol, -1, page, width, false)));
    case 3:
        return GotoCol(static_cast<int>(PageTarget(gi->dragCol, 1, page, width, false)));
    case 4:
        return GotoCol(0);
    case 5:
        return GotoCol(gi->numberCols - 1);
    default:
        return 1;
    }
}

int CGridCtrl::MoveCurrentRow(int direction)
{
    CGridInfo* gi = m_GI;
    const auto height = [gi](long row) -> long long {
        if (row < 0 || row >= gi->numberRows)
            return std::max(gi->defRowHeight, 1);
        return gi->RowHeight(row);
    };
    const long long page = static_cast<long long>(gi->gridHeight) - gi->lockRowHeight;
    switch (direction) {
    case 0:
        return GotoRow(gi->dragRow - 1);
    case 1:
        return GotoRow(gi->dragRow + 1);
    case 2:
        return GotoRow(PageTarget(gi->dragRow, -1, page, height, true));
    case 3:
        return GotoRow(PageTarget(gi->dragRow, 1, page, height, true));
    case 4:
        return GotoRow(0);
    case 5:
        return GotoRow(gi->numberRows - 1);
    default:
        return 1;
    }
}

int CGridCtrl::MoveLeftCol(int direction)
{
    CGridInfo* gi = m_GI;
    if (gi->numberCols <= 0)
        return 1;
    const auto width = [gi](long col) -> long long {
        if (col < 0 || col >= gi->numberCols)
            return std::max(gi->defColWidth, 1);
        return gi->ColWidth(static_cast<int>(col));
    };
    const long long page = static_cast<long long>(gi->gridWidth) - gi->lockColWidth;
    switch (direction) {
    case 0:
        return SetLeftCol(gi->leftCol - 1);
    case 1:
        return SetLeftCol(gi->leftCol + 1);
    case 2:
        return SetLeftCol(static_cast<int>(PageTarget(gi->leftCol, -1, page, width, false)));
    case 3:
        return SetLeftCol(static_cast<int>(PageTarget(gi->leftCol, 1, page, width, false)));
    case 4:
        return SetLeftCol(0);
    case 5:
        return SetLeftCol(gi->maxLeftCol);
    default:
        return 1;
    }
}

int CGridCtrl::MoveTopRow(int direction)
{
    CGridInfo* gi = m_GI;
    if (gi->numberRows <= 0)
        return 1;
    const auto height = [gi](long row) -> long long {
        if (row < 0 || row >= gi->numberRows)
            return std::max(gi->defRowHeight, 1);
        return gi->RowHeight(row);
    };
    const long long page = static_cast<long long>(gi->gridHeight) - gi->lockRowHeight;
    switch (direction) {
    case 0:
    case 1: {
        // Hidden rows are stepped over; with nothing shown beyond, the view stays.
        const long step = direction == 0 ? -1 : 1;
        long row = gi->topRow + step;
        // Under one height for all rows, one hidden row means all are.
        while (row >= 0 && row < gi->numberRows && gi->RowHeight(row) == 0 && !gi->uniformRowHeight)
            row += step;
        if (row >= 0 && row < gi->numberRows && gi->RowHeight(row) == 0)
            return 0;
        if (row < 0 || row >= gi->numberRows)
            return 0;
        return SetTopRow(row);
    }
    case 2:
        return SetTopRow(PageTarget(gi->topRow, -1, page, height, true));
    case 3:
        return SetTopRow(PageTarget(gi->topRow, 1, page, height, true));
    case 4:
        return SetTopRow(0);
    case 5:
        return SetTopRow(gi->maxTopRow);
    default:
        return 1;
    }
}

} // namespace lumo
