#pragma once
// The cells still to be drawn in one paint pass of a part window, as inclusive ranges, and the
// joins already drawn in the pass so that a join listed cell by cell is drawn once.
#include <vector>

namespace lumo {

class CGridDrawHintList
{
public:
    void AddRange(int startCol, long startRow, int endCol, long endRow);
    void AddCell(int col, long row) { AddRange(col, row, col, row); }
    // 1 when some listed range holds the cell.
    int IsInList(int col, long row) const;
    void AddDrawnJoin(int col, long row);
    int IsJoinDrawn(int col, long row) const;
    // Widens the first range to take in the given one (adds it to an empty list).
    void ExtendFirstRange(int startCol, long startRow, int endCol, long endRow);
    void Clear();
    bool IsEmpty() const { return m_ranges.empty(); }

private:
    struct Range
    {
        int startCol;
        long startRow;
        int endCol;
        long endRow;
    };
    struct Join
    {
        int col;
        long row;
    };
    std::vector<Range> m_ranges;
    std::vector<Join> m_joins;
    // The box around every range listed since the list was last empty.
    int m_minCol = 0;
    int m_maxCol = 0;
    long m_minRow = 0;
    long m_maxRow = 0;
};

} // namespace lumo
