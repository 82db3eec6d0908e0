#include "grid/gridmultiselect.h"

#include <algorithm>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"

namespace lumo {

int CGridMultiSelect::ClearSelections()
{
    m_blocks.clear();
    m_inProgress = false;
    m_blockCount = 0;
    return 0;
}

void CGridMultiSelect::Order(Block& b) const
{
    b.left = std::min(b.anchorCol, b.currentCol);
    b.right = std::max(b.anchorCol, b.currentCol);
    b.top = std::min(b.anchorRow, b.currentRow);
    b.bottom = std::max(b.anchorRow, b.currentRow);
    if (m_mode & kModeRows) {
        b.left = 0;
        b.right = m_GI ? m_GI->numberCols - 1 : b.right;
    }
}

int CGridMultiSelect::StartBlock(int col, long row)
{
    m_originCol = col;
    m_originRow = row;
    m_inProgress = true;
    Block b;
    b.anchorCol = b.currentCol = col;
    b.anchorRow = b.currentRow = row;
    Order(b);
    m_blocks.push_back(b);
    ++m_blockCount;
    if (m_ctrl)
        m_ctrl->OnSelectionChanged(b.left, b.top, b.right, b.bottom, m_blockCount);
    return 0;
}

int CGridMultiSelect::EndBlock(int col, long row)
{
    if (!m_inProgress || m_blocks.empty())
        return 1;
    Block& b = m_blocks.back();
    b.currentCol = col;
    b.currentRow = row;
    Order(b);
    if (m_ctrl)
        m_ctrl->OnSelectionChanged(b.left, b.top, b.right, b.bottom, m_blockCount);
    return 0;
}

int CGridMultiSelect::GetOrigin(int* col, long* row) const
{
    if (!m_inProgress)
        return 1;
    *col = m_originCol;
    *row = m_originRow;
    return 0;
}

int CGridMultiSelect::GetCurrentBlock(int* left, long* top, int* right, long* bottom) const
{
    if (!m_inProgress || m_blocks.empty())
        return 1;
    const Block& b = m_blocks.back();
    *left = b.left;
    *top = b.top;
    *right = b.right;
    *bottom = b.bottom;
    return 0;
}

int CGridMultiSelect::IsSelected(int col, long row, int* block) const
{
    int found = -1;
    for (std::size_t i = 0; i < m_blocks.size(); ++i) {
        const Block& b = m_blocks[i];
        if (col < b.left || col > b.right || row < b.top || row > b.bottom)
            continue;
        found = static_cast<int>(i);
        if (m_mode & kModeFirstDecides)
            break;
    }
    if (found < 0)
        return 0;
    if (block)
        *block = found;
    return static_cast<int>(m_blocks[static_cast<std::size_t>(found)].selected);
}

int CGridMultiSelect::SetMode(unsigned mode)
{
    ClearSelections();
    m_mode = mode;
    return 0;
}

} // namespace lumo
