/*
 * Keeps a grid's selection as a list of blocks, each stretched from a fixed anchor cell to a
 * current cell and marked selected or not. Clicks, key moves and drags lead to StartBlock, which
 * adds a block, or EndBlock, which moves the far corner of the newest one; a plain left click or
 * key move clears the list first. Where blocks overlap, Decide picks the one whose state counts,
 * the newest unless the mode favours the first. The enumerations keep their place in members
 * between calls, so a First call has to come before the Next ones.
 */
#include "grid/gridmultiselect.h"

#include <algorithm>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridtypes.h"

namespace lumo {

// Changes state only and repaints nothing, which is why RepaintAndClear asks for the range first.
// The -1 in m_lastCol and m_lastRow makes the next move onto a grid cell count as a move.
int CGridMultiSelect::ClearSelections()
{
    m_blocks.clear();
    m_inProgress = false;
    m_newBlock = false;
    m_enumActive = false;
    m_blockEnumActive = false;
    m_blockEnumIndex = 0;
    m_blockCount = 0;
    m_lastCol = -1;
    m_lastRow = -1;
    return GRID_SUCCESS;
}

int CGridMultiSelect::LastGridCol() const
{
    return m_GI ? std::max(m_GI->numberCols - 1, 0) : 0;
}

// The anchor may lie right of or below the current cell: anchor column 5 and current column 2 give
// left 2 and right 5. In row mode the edges span the grid, but the anchor and current columns stay
// as given.
void CGridMultiSelect::Order(Block& b) const
{
    b.left = std::min(b.anchorCol, b.currentCol);
    b.right = std::max(b.anchorCol, b.currentCol);
    b.top = std::min(b.anchorRow, b.currentRow);
    b.bottom = std::max(b.anchorRow, b.currentRow);
    if (RowMode()) {
        b.left = 0;
        b.right = LastGridCol();
    }
}

void CGridMultiSelect::RepaintRange(int left, long top, int right, long bottom)
{
    if (m_ctrl && m_ctrl->IsCreated())
        m_ctrl->RedrawRange(left, top, right, bottom);
}

void CGridMultiSelect::RepaintAndClear()
{
    // An empty selection has no range to repaint.
    int left = 0;
    int right = 0;
    long top = 0;
    long bottom = 0;
    if (GetTotalRange(&left, &top, &right, &bottom) == 0)
        RepaintRange(left, top, right, bottom);
    ClearSelections();
}

int CGridMultiSelect::StartBlock(int col, long row)
{
    m_originCol = m_anchorCol = col;
    m_originRow = m_anchorRow = row;
    m_inProgress = true;
    Block b;
    b.anchorCol = b.currentCol = col;
    b.anchorRow = b.currentRow = row;
    Order(b);
    m_blocks.push_back(b);
    m_newBlock = true;
    ++m_blockCount;
    if (m_ctrl)
        m_ctrl->OnSelectionChanged(b.left, b.top, b.right, b.bottom, m_blockCount);
    return GRID_SUCCESS;
}

int CGridMultiSelect::EndBlock(int col, long row)
{
    if (!m_inProgress || m_blocks.empty())
        return GRID_ERROR;
    Block& b = m_blocks.back();
    const Block old = b;
    b.currentCol = col;
    b.currentRow = row;
    Order(b);
    b.selected = 1;
    m_newBlock = false;
    if (m_ctrl)
        m_ctrl->OnSelectionChanged(b.left, b.top, b.right, b.bottom, m_blockCount);

    const int unionLeft = std::min(old.left, b.left);
    const int unionRight = std::max(old.right, b.right);
    const long unionTop = std::min(old.top, b.top);
    const long unionBottom = std::max(old.bottom, b.bottom);
    // Only the strips the moving corner crossed are repainted. Outside row mode, with the anchor
    // at column 1, row 1 and the corner going from row 3 to row 5 in column 3, rows 3 to 5 of
    // columns 1 to 3 are redrawn. The union with the old edges also covers cells that have just
    // left the block.
    if (old.currentRow != b.currentRow) {
        RepaintRange(unionLeft, std::min(old.currentRow, b.currentRow), unionRight,
                     std::max(old.currentRow, b.currentRow));
    }
    if (old.currentCol != b.currentCol) {
        RepaintRange(std::min(old.currentCol, b.currentCol), unionTop,
                     std::max(old.currentCol, b.currentCol), unionBottom);
    }
    return GRID_SUCCESS;
}

int CGridMultiSelect::OnLClick(int col, long row, unsigned keyFlags)
{
    m_lastCol = col;
    m_lastRow = row;
    if (keyFlags & MK_CONTROL)
        return StartBlock(col, row);
    if (keyFlags & MK_SHIFT)
        return EndBlock(col, row);
    RepaintAndClear();
    // RepaintAndClear has reset the last position, so it is set again; otherwise the first mouse
    // move within this cell would run EndBlock.
    m_lastCol = col;
    m_lastRow = row;
    return StartBlock(col, row);
}

int CGridMultiSelect::OnRClick(int col, long row, unsigned /*keyFlags*/)
{
    m_lastCol = col;
    m_lastRow = row;
    // A click on a selected cell leaves the selection as it is and returns the deciding block's
    // state; elsewhere it starts a new selection.
    if (const int selected = IsSelected(col, row, nullptr))
        return selected;
    RepaintAndClear();
    m_lastCol = col;
    m_lastRow = row;
    return StartBlock(col, row);
}

int CGridMultiSelect::OnKeyMove(int col, long row)
{
    return OnKeyMove(col, row, GridKeyFlags());
}

int CGridMultiSelect::OnKeyMove(int col, long row, unsigned keyFlags)
{
    if (col == m_lastCol && row == m_lastRow)
        return 0;
    int result = 0;
    // Shift is tested before Control here, while OnLClick does it the other way round: with both
    // held, a key move extends the block and a click starts another.
    if (keyFlags & MK_SHIFT) {
        result = EndBlock(col, row);
    } else if (keyFlags & MK_CONTROL) {
        result = StartBlock(col, row);
    } else {
        RepaintAndClear();
        result = StartBlock(col, row);
    }
    m_lastCol = col;
    m_lastRow = row;
    return result;
}

int CGridMultiSelect::OnMouseMove(int col, long row, unsigned /*keyFlags*/)
{
    if (col == m_lastCol && row == m_lastRow)
        return 0;
    m_lastCol = col;
    m_lastRow = row;
    return EndBlock(col, row);
}

int CGridMultiSelect::ToggleCell(int col, long row)
{
    const bool firstDecides = (m_mode & kModeFirstDecides) != 0;
    const int n = static_cast<int>(m_blocks.size());
    for (int k = 0; k < n; ++k) {
        // The scan follows the same preference as Decide: with three blocks and the last one
        // deciding it goes 2, 1, 0, so of several blocks on just this cell the favoured one is
        // toggled.
        Block& b = m_blocks[static_cast<std::size_t>(firstDecides ? k : n - 1 - k)];
        if (b.anchorCol == col && b.currentCol == col && b.anchorRow == row &&
            b.currentRow == row) {
            b.selected = b.selected ? 0 : 1;
            RepaintRange(b.left, b.top, b.right, b.bottom);
            return GRID_SUCCESS;
        }
    }
    // The state has to be read before StartBlock, because the new block would take part in the
    // answer. When the newest block decides, one with selected 0 takes a single cell out of a
    // larger block.
    const int was = IsSelected(col, row, nullptr);
    StartBlock(col, row);
    Block& b = m_blocks.back();
    b.selected = was ? 0 : 1;
    RepaintRange(b.left, b.top, b.right, b.bottom);
    return GRID_SUCCESS;
}

int CGridMultiSelect::GetOrigin(int* col, long* row) const
{
    if (!m_inProgress)
        return GRID_ERROR;
    *col = m_originCol;
    *row = m_originRow;
    return GRID_SUCCESS;
}

int CGridMultiSelect::GetCurrentBlock(int* left, long* top, int* right, long* bottom) const
{
    if (!m_inProgress || m_blocks.empty())
        return GRID_ERROR;
    const Block& b = m_blocks.back();
    *left = b.left;
    *top = b.top;
    *right = b.right;
    *bottom = b.bottom;
    return GRID_SUCCESS;
}

int CGridMultiSelect::GetTotalRange(int* left, long* top, int* right, long* bottom) const
{
    if (m_blocks.empty())
        return GRID_ERROR;
    int l = m_blocks.front().left;
    int r = m_blocks.front().right;
    long t = m_blocks.front().top;
    long btm = m_blocks.front().bottom;
    for (const Block& b : m_blocks) {
        l = std::min(l, b.left);
        r = std::max(r, b.right);
        t = std::min(t, b.top);
        btm = std::max(btm, b.bottom);
    }
    *left = l;
    *top = t;
    *right = r;
    *bottom = btm;
    return GRID_SUCCESS;
}

// Gives the index of the deciding block, or -1 if none matches. The scan keeps the last match,
// unless kModeFirstDecides stops it at the first.
template <typename Pred> int CGridMultiSelect::Decide(Pred contains) const
{
    int found = -1;
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        if (!contains(m_blocks[i]))
            continue;
        found = static_cast<int>(i);
        if (m_mode & kModeFirstDecides)
            break;
    }
    return found;
}

int CGridMultiSelect::IsSelected(int col, long row, int* block) const
{
    const int found = Decide([&](const Block& b) { return b.Contains(col, row); });
    if (found < 0)
        return 0;
    if (block)
        *block = found;
    return static_cast<int>(m_blocks[static_cast<std::size_t>(found)].selected);
}

int CGridMultiSelect::IsColSelected(int col) const
{
    // Every row block spans all columns; its left column is always inside it, even in a grid
    // of one column.
    if (RowMode())
        col = 0;
    const int found = Decide([&](const Block& b) { return col >= b.left && col <= b.right; });
    return found < 0 ? 0 : static_cast<int>(m_blocks[static_cast<std::size_t>(found)].selected);
}

int CGridMultiSelect::IsRowSelected(long row) const
{
    const int found = Decide([&](const Block& b) { return row >= b.top && row <= b.bottom; });
    return found < 0 ? 0 : static_cast<int>(m_blocks[static_cast<std::size_t>(found)].selected);
}

int CGridMultiSelect::SetMode(unsigned mode)
{
    ClearSelections();
    m_mode = mode;
    return GRID_SUCCESS;
}

int CGridMultiSelect::EnumFirstSelected(int* col, long* row)
{
    const int curCol = m_GI ? m_GI->currentCol : -1;
    const long curRow = m_GI ? m_GI->currentRow : -1;
    const bool haveCurrent = curCol >= 0 && curRow >= 0;
    m_enumActive = false;
    if (m_blocks.empty()) {
        // Without blocks the current cell is the selection; an empty grid has none.
        if (!haveCurrent)
            return GRID_ERROR;
        *col = curCol;
        *row = curRow;
        return GRID_SUCCESS;
    }
    GetTotalRange(&m_enumLeft, &m_enumTop, &m_enumRight, &m_enumBottom);
    // The current cell only widens the area to scan; EnumNextSelected reports it only if
    // IsSelected says so.
    if (haveCurrent) {
        m_enumLeft = std::min(m_enumLeft, curCol);
        m_enumRight = std::max(m_enumRight, curCol);
        m_enumTop = std::min(m_enumTop, curRow);
        m_enumBottom = std::max(m_enumBottom, curRow);
    }
    m_enumCol = m_enumLeft;
    m_enumRow = m_enumTop;
    m_enumActive = true;
    return EnumNextSelected(col, row);
}

int CGridMultiSelect::EnumNextSelected(int* col, long* row)
{
    if (!m_enumActive)
        return GRID_ERROR;
    const bool byRow = m_mode == kModeRows;
    for (; m_enumRow <= m_enumBottom; ++m_enumRow, m_enumCol = m_enumLeft) {
        if (byRow) {
            if (m_enumCol == m_enumLeft && IsSelected(m_enumLeft, m_enumRow, nullptr)) {
                *col = m_enumLeft;
                *row = m_enumRow;
                ++m_enumRow;
                return GRID_SUCCESS;
            }
            continue;
        }
        // The column is stepped before returning, so the next call resumes behind the last hit.
        // With columns 1 to 2 selected in rows 5 and 6, the call after column 2 of row 5 finds
        // m_enumCol at 3, leaves this loop, and the outer step goes to column 1 of row 6.
        for (; m_enumCol <= m_enumRight; ++m_enumCol) {
            if (IsSelected(m_enumCol, m_enumRow, nullptr)) {
                *col = m_enumCol;
                *row = m_enumRow;
                ++m_enumCol;
                return GRID_SUCCESS;
            }
        }
    }
    m_enumActive = false;
    return GRID_ERROR;
}

int CGridMultiSelect::EnumFirstBlock(int* left, long* top, int* right, long* bottom)
{
    m_blockEnumIndex = 0;
    m_blockEnumActive = true;
    return EnumNextBlock(left, top, right, bottom);
}

// Deselected blocks are handed out too, without their state. Once the end is reached, calls keep
// failing until EnumFirstBlock starts over.
int CGridMultiSelect::EnumNextBlock(int* left, long* top, int* right, long* bottom)
{
    if (!m_blockEnumActive || m_blockEnumIndex >= m_blocks.size()) {
        m_blockEnumActive = false;
        return GRID_ERROR;
    }
    const Block& b = m_blocks[m_blockEnumIndex++];
    *left = b.left;
    *top = b.top;
    *right = b.right;
    *bottom = b.bottom;
    return GRID_SUCCESS;
}

} // namespace lumo
