/*
 * Answers, for one paint pass, whether a cell still has to be drawn and whether a join was already
 * painted. Ranges are kept as given, overlaps and duplicates included, while one bounding box
 * around them lets IsInList reject distant cells before it scans. Joins are a separate list that
 * the box does not cover.
 */
#include "grid/griddrawhintlist.h"

#include <algorithm>

namespace lumo {

void CGridDrawHintList::AddRange(int startCol, long startRow, int endCol, long endRow)
{
    // Clear leaves the old box values in place, so the first range must overwrite them; merging
    // would keep the last pass's extent.
    if (m_ranges.empty()) {
        m_minCol = startCol;
        m_maxCol = endCol;
        m_minRow = startRow;
        m_maxRow = endRow;
    } else {
        m_minCol = std::min(m_minCol, startCol);
        m_maxCol = std::max(m_maxCol, endCol);
        m_minRow = std::min(m_minRow, startRow);
        m_maxRow = std::max(m_maxRow, endRow);
    }
    m_ranges.push_back({startCol, startRow, endCol, endRow});
}

int CGridDrawHintList::IsInList(int col, long row) const
{
    if (m_ranges.empty() || col < m_minCol || col > m_maxCol || row < m_minRow || row > m_maxRow)
        return 0;
    for (const Range& r : m_ranges) {
        if (col >= r.startCol && col <= r.endCol && row >= r.startRow && row <= r.endRow)
            return 1;
    }
    return 0;
}

void CGridDrawHintList::AddDrawnJoin(int col, long row)
{
    m_joins.push_back({col, row});
}

int CGridDrawHintList::IsJoinDrawn(int col, long row) const
{
    return std::any_of(m_joins.begin(), m_joins.end(),
                       [&](const Join& j) { return j.col == col && j.row == row; })
               ? 1
               : 0;
}

// The result is a bounding box: columns 1-2 widened by 5-6 become 1-5 or 1-6 as given, so cells
// between the two ranges count as listed too.
void CGridDrawHintList::ExtendFirstRange(int startCol, long startRow, int endCol, long endRow)
{
    if (m_ranges.empty()) {
        AddRange(startCol, startRow, endCol, endRow);
        return;
    }
    Range& first = m_ranges.front();
    first.startCol = std::min(first.startCol, startCol);
    first.startRow = std::min(first.startRow, startRow);
    first.endCol = std::max(first.endCol, endCol);
    first.endRow = std::max(first.endRow, endRow);
    m_minCol = std::min(m_minCol, startCol);
    m_maxCol = std::max(m_maxCol, endCol);
    m_minRow = std::min(m_minRow, startRow);
    m_maxRow = std::max(m_maxRow, endRow);
}

void CGridDrawHintList::Clear()
{
    m_ranges.clear();
    m_joins.clear();
}

} // namespace lumo
