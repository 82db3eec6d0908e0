// Moving the current cell, the view and the current tab: permissions first, then the after-move
// step that settles the current cell and raises the change notifications in their fixed order.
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
#include "grid/gridtab.h"

namespace lumo {

// After this call ShiftDown and CtrlDown answer from the two given values and no longer ask the
// keyboard.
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
        // A line that is cut off counts as outside. With 200 pixels, 50 of them locked, leftCol 3
        // and columns 80 wide, column 3 ends at 130 and column 4 would end at 210, so rightCol
        // becomes 4.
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

// Shifts leftCol and topRow towards the drag position after a move has set it. A position among
// the locked lines leaves its axis alone, because those lines do not scroll. The caller must
// follow with MoveCompleted, which notices the shifted view and repaints.
void CGridCtrl::KeepInView()
{
    CGridInfo* gi = m_GI;
    if (gi->dragCol >= gi->numLockCols) {
        if (gi->leftCol > gi->dragCol)
            gi->leftCol = gi->dragCol;
        if (gi->leftCol != gi->dragCol) {
            // Walks back from the target column until the space is used up. With 300 pixels,
            // columns of 100, leftCol 0 and a target of 5, columns 5, 4 and 3 use it all, column 2
            // overflows, and leftCol becomes 3. The maxLeftCol test lets the walk go on past later
            // columns, so leftCol does not end beyond that limit.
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
                    // One division replaces the walk when rows share a height. With 100 pixels,
                    // rows of 20 and a target of 30, the top becomes 30 - 5 + 1 = 26, and rows 26
                    // to 30 fill the view.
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

// The shared last step of cell moves and view moves. Callers have already set dragCol, dragRow,
// leftCol and topRow; this settles the current cell and then finds what changed by comparing with
// the last* fields. Those fields must therefore keep the old position until the notifications are
// out.
void CGridCtrl::MoveCompleted()
{
    CGridInfo* gi = m_GI;
    // Without multiple selection, or during an edit, the current cell simply follows the drag
    // position and no selection is touched.
    if (!gi->multiSelectMode || m_editInProgress) {
        gi->currentCol = gi->dragCol;
        gi->currentRow = gi->dragRow;
    } else {
        CGridMultiSelect* ms = gi->multiSelect.get();
        const int col = gi->dragCol;
        const long row = gi->dragRow;
        switch (gi->selectKeyState) {
        case 0:
            // A keyboard move carries no mouse flags, so they are built from the keys held now.
            // The mouse cases pass on the flags stored with the event.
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
    // Both answers are taken before the first notification, so they stay fixed while handlers run.
    // For each change the data source hears of it before the control's own hook. A pure scroll
    // leaves both false and skips the cell notifications.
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
        // A negative last position names no cell, so there is no cell type to tell about losing
        // focus. Otherwise the old cell loses focus before the new one gains it.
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
        // With no repaint to work out the visible block, rightCol and bottomRow are refreshed here
        // so that they match the new position.
        WalkView(gi);
    }

    // Now the old position can go. Moving these lines up would hide the change from the
    // comparisons above, and leaving one out would report the same move again next time.
    gi->lastTopRow = gi->topRow;
    gi->lastRow = gi->currentRow;
    gi->lastLeftCol = gi->leftCol;
    gi->lastCol = gi->currentCol;

    // Sent last, when the view has settled and the last* fields already equal the current
    // position. The cell is fetched afresh, after the handlers and the updates have run.
    if (colChanged || rowChanged) {
        CGridCell cell;
        GetCellIndirect(gi->currentCol, gi->currentRow, &cell);
        GetCellType(cell.GetCellType())->OnViewCellChange(gi->currentCol, gi->currentRow, &cell);
    }
}

// Both the data source and the control's hook must agree. A refusal by the source ends the matter
// without asking the hook.
bool CGridCtrl::MovePermitted(int oldCol, long oldRow, int newCol, long newRow)
{
    if (CGridDataSource* source = m_GI->defDataSource) {
        if (!source->OnCanMove(oldCol, oldRow, newCol, newRow))
            return false;
    }
    return OnCanMove(oldCol, oldRow, newCol, newRow);
}

// The checks and permissions all come before the drag position changes, so a refusal leaves cell
// and view as they were. A target outside the grid is an error here, whereas GotoLine pulls it
// back inside.
int CGridCtrl::GotoCell(int col, long row)
{
    CGridInfo* gi = m_GI;
    // Already there: no permission is asked and no move is completed. With Shift in multiple
    // selection the cell still goes to the selection as a click, so it can be selected without
    // moving.
    if (col == gi->dragCol && row == gi->dragRow) {
        if (!ShiftDown() || !gi->multiSelectMode)
            return GRID_SUCCESS;
        // From the keyboard the keys held now count, not the flags of an earlier click.
        const unsigned flags =
            gi->selectKeyState == 0 ? (MK_SHIFT | (CtrlDown() ? MK_CONTROL : 0u)) : gi->selectParam;
        gi->multiSelect->OnLClick(col, row, flags);
        UpdateParts();
        return GRID_SUCCESS;
    }
    if (col < 0 || col >= gi->numberCols || row < 0 || row >= gi->numberRows)
        return GRID_ERROR;
    // Done before the permission check, so the handlers are asked about the cell where the move
    // will really land.
    if (gi->joinsEnabled)
        GetJoinStartCell(&col, &row);
    if (!MovePermitted(gi->currentCol, gi->currentRow, col, row))
        return GRID_REFUSED;
    // Column widths or the view may have changed since the last walk, so the visible block is
    // measured again before deciding whether the target lies outside it.
    WalkView(gi);
    const bool outside =
        col < gi->leftCol || col >= gi->rightCol || row < gi->topRow || row >= gi->bottomRow;
    if (outside && !OnCanViewMove(gi->leftCol, gi->topRow, col, row))
        return GRID_REFUSED;
    gi->dragCol = col;
    gi->dragRow = row;
    KeepInView();
    MoveCompleted();
    return GRID_SUCCESS;
}

namespace {

// One axis of the view and of the drag position: the column moves and the row moves are one
// piece of code over it.
struct MoveAxis
{
    // Positions and counts are read through this pointer at each call and not copied. That is why
    // Count() in GotoLine gives the new number once a handler has added rows.
    CGridInfo* gi;
    GridAxis axis;

    bool Cols() const { return axis == GridAxis::Cols; }
    long Count() const { return Cols() ? gi->numberCols : gi->numberRows; }
    long Drag() const { return Cols() ? gi->dragCol : gi->dragRow; }
    long OtherDrag() const { return Cols() ? gi->dragRow : gi->dragCol; }
    void SetDrag(long line) const
    {
        if (Cols())
            gi->dragCol = static_cast<int>(line);
        else
            gi->dragRow = line;
    }
    long First() const { return Cols() ? gi->leftCol : gi->topRow; }
    void SetFirst(long line) const
    {
        if (Cols())
            gi->leftCol = static_cast<int>(line);
        else
            gi->topRow = line;
    }
    long MaxFirst() const { return Cols() ? gi->maxLeftCol : gi->maxTopRow; }
    long LockCount() const { return Cols() ? gi->numLockCols : gi->numLockRows; }
    // The first line past the view, as WalkView left it.
    long End() const { return Cols() ? gi->rightCol : gi->bottomRow; }
    int Size(long line) const
    {
        return Cols() ? gi->ColWidth(static_cast<int>(line)) : gi->RowHeight(line);
    }
    // Sizes outside the grid count as the default size (at least one pixel, so that a page count
    // always ends).
    long long CountedSize(long line) const
    {
        if (line < 0 || line >= Count())
            return std::max(Cols() ? gi->defColWidth : gi->defRowHeight, 1);
        return Size(line);
    }
    // The cell area less its locked part.
    long long Page() const
    {
        return Cols() ? static_cast<long long>(gi->gridWidth) - gi->lockColWidth
                      : static_cast<long long>(gi->gridHeight) - gi->lockRowHeight;
    }
    // The cell at this line and the other axis' position.
    void Cell(long line, long other, int* col, long* row) const
    {
        *col = static_cast<int>(Cols() ? line : other);
        *row = Cols() ? other : line;
    }
};

// The target of a page step from start: sizes counted one by one against the cell area less
// its locked part. Rows stop before one that would not fit; columns take it.
long PageTarget(const MoveAxis& a, long start, int direction)
{
    // Rows of 20 on a page of 100, starting at 10, go down to 15, as row 16 finds no space left.
    // Columns of 40 on the same page, starting at 0, reach 3, because the one that overflows is
    // still taken. The result may lie outside the grid; GotoLine and SetFirstLine bring it back
    // in.
    const bool stopBeforeTooLarge = !a.Cols();
    long long remaining = a.Page();
    long pos = start;
    while (remaining >= 0) {
        const long next = direction < 0 ? pos - 1 : pos + 1;
        const long long s = a.CountedSize(next);
        if (stopBeforeTooLarge && s > remaining)
            break;
        remaining -= s;
        pos = next;
    }
    return pos;
}

} // namespace

// Moves along one axis and keeps the drag position on the other. The target is adjusted first
// (added rows, grid ends, joins), then both permissions are asked, and just then is anything
// moved.
int CGridCtrl::GotoLine(GridAxis axis, long line)
{
    CGridInfo* gi = m_GI;
    const MoveAxis a{gi, axis};
    // A plain keyboard move starts from the current cell, not from the roaming end of a block.
    // With a block from column 2, row 3 to column 5, row 8, GotoCol(4) lands on row 3.
    if (gi->selectKeyState == 0 && !ShiftDown() && !CtrlDown()) {
        gi->dragCol = gi->currentCol;
        gi->dragRow = gi->currentRow;
    }
    if (line == a.Drag())
        return GRID_SUCCESS;
    if (a.Cols() && gi->numberCols <= 0)
        return GRID_ERROR;
    if (line >= a.Count()) {
        if (!a.Cols()) {
            // Past the last row the data source and the owner may add rows.
            const long rowsPast = line - gi->numberRows + 1;
            long rowsFound = 0;
            if (CGridDataSource* source = gi->defDataSource)
                source->OnHitBottom(gi->numberRows, rowsPast, &rowsFound);
            OnHitBottom(gi->numberRows, rowsPast, rowsFound);
            if (gi->numberRows <= 0)
                return GRID_ERROR;
        }
        // Standing on the last line with nothing beyond it is reported as an error, so a caller
        // can tell that the end was reached.
        if (a.Drag() == a.Count() - 1)
            return GRID_ERROR;
        line = a.Count() - 1;
    }
    if (line < 0)
        line = 0;
    // With a negative position on the other axis there is no cell whose join could be looked up.
    if (gi->joinsEnabled && a.OtherDrag() >= 0) {
        int startCol;
        long startRow;
        a.Cell(line, a.OtherDrag(), &startCol, &startRow);
        int endCol = startCol;
        long endRow = startRow;
        if (GetJoinRange(&startCol, &startRow, &endCol, &endRow) == 0) {
            // For a join over columns 3 to 5, going from column 2 to 3 or 4 lands on 3, the start.
            // Going on from 3 to 4 jumps to 6, if there is such a column.
            const long start = a.Cols() ? startCol : startRow;
            const long end = a.Cols() ? endCol : endRow;
            // A join is stepped over whole.
            if (line > a.Drag()) {
                if (a.Drag() < start)
                    line = start;
                else if (end + 1 < a.Count())
                    line = end + 1;
            } else if (a.Drag() <= end && start - 1 > 0) {
                line = start - 1;
            }
        }
    }
    // The adjustments may have led back to the starting line; then nobody is asked and nothing is
    // notified.
    if (line == a.Drag())
        return GRID_SUCCESS;
    int col;
    long row;
    a.Cell(line, a.OtherDrag(), &col, &row);
    // Asks with the drag position as the old cell, whereas GotoCell gives the current cell. The
    // two differ while a block is being extended.
    if (!MovePermitted(gi->dragCol, gi->dragRow, col, row))
        return GRID_REFUSED;
    WalkView(gi);
    int viewCol;
    long viewRow;
    a.Cell(line, a.Cols() ? gi->topRow : gi->leftCol, &viewCol, &viewRow);
    // The view question is put just when the target lies outside the block WalkView measured. The
    // other axis is passed with its present first line, since it does not scroll.
    if ((line < a.First() || line >= a.End()) &&
        !OnCanViewMove(gi->leftCol, gi->topRow, viewCol, viewRow))
        return GRID_REFUSED;
    a.SetDrag(line);
    KeepInView();
    MoveCompleted();
    return GRID_SUCCESS;
}

int CGridCtrl::GotoCol(int col)
{
    return GotoLine(GridAxis::Cols, col);
}

int CGridCtrl::GotoRow(long row)
{
    return GotoLine(GridAxis::Rows, row);
}

// Scrolls without moving the drag position, and does not call KeepInView, so the current cell may
// leave the view.
int CGridCtrl::SetFirstLine(GridAxis axis, long line)
{
    CGridInfo* gi = m_GI;
    const MoveAxis a{gi, axis};
    if (line == a.First())
        return GRID_SUCCESS;
    // The lock count is applied last and so wins over the maximum. With 2 locked lines and a
    // maximum of 40, a request for 0 gives 2 and one for 55 gives 40.
    line = std::max(a.LockCount(), std::min(line, a.MaxFirst()));
    if (line == a.First())
        return GRID_SUCCESS;
    int col;
    long row;
    a.Cell(line, a.Cols() ? gi->topRow : gi->leftCol, &col, &row);
    if (!OnCanViewMove(gi->leftCol, gi->topRow, col, row))
        return GRID_REFUSED;
    a.SetFirst(line);
    MoveCompleted();
    return GRID_SUCCESS;
}

int CGridCtrl::SetLeftCol(int col)
{
    return SetFirstLine(GridAxis::Cols, col);
}

int CGridCtrl::SetTopRow(long row)
{
    return SetFirstLine(GridAxis::Rows, row);
}

// Sets a block directly: no permission is asked, the corners are not checked against the grid, and
// MoveCompleted is not run. Outside multiple selection it does nothing, yet still returns success.
int CGridCtrl::SelectRange(int startCol, long startRow, int endCol, long endRow)
{
    CGridInfo* gi = m_GI;
    if (gi->multiSelectMode) {
        gi->multiSelect->StartBlock(startCol, startRow);
        gi->multiSelect->EndBlock(endCol, endRow);
        // The drag position rests on the end corner, so a following Shift move goes on from there.
        gi->dragCol = endCol;
        gi->dragRow = endRow;
        RedrawRange(startCol, startRow, endCol, endRow);
    }
    return GRID_SUCCESS;
}

// The drag position returns to the current cell, since no block is left for it to be the far end
// of.
int CGridCtrl::ClearSelections()
{
    m_GI->multiSelect->ClearSelections();
    m_GI->dragCol = m_GI->currentCol;
    m_GI->dragRow = m_GI->currentRow;
    if (m_created)
        m_CUGGrid->update();
    return GRID_SUCCESS;
}

int CGridCtrl::IsSelected(int col, long row, int* block)
{
    return m_GI->multiSelect->IsSelected(col, row, block);
}

// Steps count from the drag position, so with Shift held they carry on from the moving end of the
// block. Targets before or past the grid are left for GotoLine to settle.
int CGridCtrl::MoveCurrentLine(GridAxis axis, int direction)
{
    const MoveAxis a{m_GI, axis};
    switch (direction) {
    case GRID_MOVE_PREV:
        return GotoLine(axis, a.Drag() - 1);
    case GRID_MOVE_NEXT:
        return GotoLine(axis, a.Drag() + 1);
    case GRID_MOVE_PAGE_PREV:
        return GotoLine(axis, PageTarget(a, a.Drag(), -1));
    case GRID_MOVE_PAGE_NEXT:
        return GotoLine(axis, PageTarget(a, a.Drag(), 1));
    case GRID_MOVE_FIRST:
        return GotoLine(axis, 0);
    case GRID_MOVE_LAST:
        return GotoLine(axis, a.Count() - 1);
    default:
        return GRID_ERROR;
    }
}

// Scrolls the view where MoveCurrentLine moves the cell. Columns step by exactly one, while rows
// pass over hidden ones: with topRow 5 and rows 6 and 7 hidden, the next step goes to 8.
int CGridCtrl::MoveFirstLine(GridAxis axis, int direction)
{
    CGridInfo* gi = m_GI;
    const MoveAxis a{gi, axis};
    if (a.Count() <= 0)
        return GRID_ERROR;
    switch (direction) {
    case GRID_MOVE_PREV:
    case GRID_MOVE_NEXT: {
        const long step = direction == GRID_MOVE_PREV ? -1 : 1;
        if (a.Cols())
            return SetFirstLine(axis, a.First() + step);
        // Hidden rows are stepped over; with nothing shown beyond, the view stays.
        long row = gi->topRow + step;
        // Under one height for all rows, one hidden row means all are.
        while (row >= 0 && row < gi->numberRows && gi->RowHeight(row) == 0 && !gi->uniformRowHeight)
            row += step;
        if (row >= 0 && row < gi->numberRows && gi->RowHeight(row) == 0)
            return GRID_SUCCESS;
        // Running off either end is a success without a scroll, not an error.
        if (row < 0 || row >= gi->numberRows)
            return GRID_SUCCESS;
        return SetFirstLine(axis, row);
    }
    case GRID_MOVE_PAGE_PREV:
        return SetFirstLine(axis, PageTarget(a, a.First(), -1));
    case GRID_MOVE_PAGE_NEXT:
        return SetFirstLine(axis, PageTarget(a, a.First(), 1));
    case GRID_MOVE_FIRST:
        return SetFirstLine(axis, 0);
    case GRID_MOVE_LAST:
        return SetFirstLine(axis, a.MaxFirst());
    default:
        return GRID_ERROR;
    }
}

int CGridCtrl::MoveCurrentCol(int direction)
{
    return MoveCurrentLine(GridAxis::Cols, direction);
}

int CGridCtrl::MoveCurrentRow(int direction)
{
    return MoveCurrentLine(GridAxis::Rows, direction);
}

int CGridCtrl::MoveLeftCol(int direction)
{
    return MoveFirstLine(GridAxis::Cols, direction);
}

int CGridCtrl::MoveTopRow(int direction)
{
    return MoveFirstLine(GridAxis::Rows, direction);
}

// Just single steps make sense for tabs; page, first and last are refused. The new index is not
// range-checked here, and ChooseTab's answer is passed back as it is.
int CGridCtrl::MoveCurrentTab(int direction)
{
    if (!m_CUGTab || (direction != GRID_MOVE_PREV && direction != GRID_MOVE_NEXT))
        return GRID_ERROR;
    const int step = direction == GRID_MOVE_NEXT ? 1 : -1;
    return m_CUGTab->ChooseTab(m_CUGTab->GetCurrentTab() + step);
}

// With a single tab there is no other to turn to, so at least two are required.
bool CGridCtrl::HasTabsToTurn() const
{
    return m_CUGTab && m_CUGTab->GetTabCount() > 1;
}

} // namespace lumo
