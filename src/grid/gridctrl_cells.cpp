// Reading and writing cells through the data sources, joins, cell rectangles and the hit
// test, and pasting text.
#include "grid/gridctrl.h"

#include <algorithm>

#include "grid/gridcell.h"
#include "grid/griddatasource.h"
#include "grid/gridgeometry.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"
#include "grid/gridthemes.h"

namespace lumo {

// Picks the column's own data source if it has one and otherwise the grid's default source.
// Heading columns (negative) and columns past the end also get the default. The result can be
// null, so callers test it before use.
CGridDataSource* CGridCtrl::ColSource(int col) const
{
    if (col >= 0 && col < m_GI->numberCols) {
        if (CGridDataSource* s = m_GI->colInfo[static_cast<std::size_t>(col)].dataSource)
            return s;
    }
    return m_GI->defDataSource;
}

// Reads only what the data source holds, without column defaults, formats or styles. The methods
// that read a cell, change it and write it back with SetCell rely on this: with GetCellIndirect
// they would store inherited properties as the cell's own.
int CGridCtrl::GetCell(int col, long row, CGridCell* cell)
{
    if (!cell || col >= m_GI->numberCols)
        return GRID_ERROR;
    // Clears the flags left from an earlier use of the same cell object, so that old properties do
    // not pass for ones the source has set.
    cell->SetPropertyFlags(0);
    CGridDataSource* source = ColSource(col);
    if (!source)
        return GRID_ERROR;
    return source->GetCell(GetColTranslation(col), row, cell);
}

// Builds the cell as it is shown, in layers: the column default or heading default, then the data
// source, then OnGetCell, then the cell's format, and the cell style last. The order matters,
// since each layer works on what the earlier ones left in the cell.
int CGridCtrl::GetCellIndirect(int col, long row, CGridCell* cell)
{
    CGridInfo* gi = m_GI;
    cell->SetPropertyFlags(0);
    const bool normalCol = col >= 0 && col < gi->numberCols;
    if (normalCol && row >= 0) {
        if (const CGridCell* def = gi->colInfo[static_cast<std::size_t>(col)].defaultCell.get())
            cell->CopyInfoFrom(def);
    } else {
        cell->CopyInfoFrom(gi->headingDefault.get());
        // Only the outermost heading line gets the theme element: with two top heading rows that
        // is row -2, not row -1. In the corner, where both tests can hold, the top heading wins.
        if (row == -static_cast<long>(gi->numberTopHdgRows))
            cell->SetThemeElement(GTE_TOPHEADING);
        else if (col == -gi->numberSideHdgCols)
            cell->SetThemeElement(GTE_SIDEHEADING);
    }
    // Rows past the end never reach the source. The caller still gets success and a cell holding
    // just the defaults.
    if (row >= gi->numberRows)
        return GRID_SUCCESS;
    if (CGridDataSource* source = ColSource(col)) {
        if (normalCol) {
            const int translated = GetColTranslation(col);
            source->GetCell(translated, row, cell);
            OnGetCell(translated, row, cell);
        } else {
            source->GetCell(col, row, cell);
            OnGetCell(col, row, cell);
        }
    }
    if (CGridCellFormat* format = cell->GetFormat())
        format->ApplyFormat(cell);
    if (const CGridCell* style = cell->GetCellStyle())
        cell->AddInfoFrom(style);
    return GRID_SUCCESS;
}

// Heading cells can be written too, so the lower limits are the negative heading counts. OnSetCell
// runs first on the same cell object, so a change it makes there reaches the source. The source's
// own result is not passed on.
int CGridCtrl::SetCell(int col, long row, CGridCell* cell)
{
    CGridInfo* gi = m_GI;
    if (!cell || col < -gi->numberSideHdgCols || col >= gi->numberCols ||
        row < -static_cast<long>(gi->numberTopHdgRows) || row > gi->numberRows)
        return GRID_ERROR;
    OnSetCell(col, row, cell);
    // Only normal columns go through the translation; a heading column keeps its negative number.
    if (CGridDataSource* source = ColSource(col))
        source->SetCell(col >= 0 ? GetColTranslation(col) : col, row, cell);
    return GRID_SUCCESS;
}

// Shared body of the QuickSet methods: read the stored cell, let apply change one property, write
// it back, so the other stored properties survive. The result of GetCell is ignored, and a cell
// that could not be read is written with just the new property.
template <typename Apply> int CGridCtrl::QuickSet(int col, long row, Apply apply)
{
    // m_cell is one scratch cell shared by all QuickSet calls, so it has to be emptied first. It
    // is still in use while SetCell calls OnSetCell; a QuickSet call made from there would
    // overwrite the cell being stored.
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    apply(m_cell);
    return SetCell(col, row, &m_cell) == 0 ? GRID_SUCCESS : GRID_ERROR;
}

int CGridCtrl::QuickSetText(int col, long row, const QString& text)
{
    return QuickSet(col, row, [&](CGridCell& cell) { cell.SetText(text); });
}

int CGridCtrl::QuickSetNumber(int col, long row, double number)
{
    return QuickSet(col, row, [&](CGridCell& cell) { cell.SetNumber(number); });
}

int CGridCtrl::QuickSetCellType(int col, long row, long typeIndex)
{
    return QuickSet(col, row,
                    [&](CGridCell& cell) { cell.SetCellType(static_cast<int>(typeIndex)); });
}

int CGridCtrl::QuickSetCellTypeEx(int col, long row, long style)
{
    return QuickSet(col, row,
                    [&](CGridCell& cell) { cell.SetCellTypeEx(static_cast<int>(style)); });
}

int CGridCtrl::QuickSetAlignment(int col, long row, std::uint16_t alignment)
{
    return QuickSet(col, row, [&](CGridCell& cell) { cell.SetAlignment(alignment); });
}

int CGridCtrl::QuickSetBitmap(int col, long row, const QPixmap* bitmap)
{
    return QuickSet(col, row, [&](CGridCell& cell) { cell.SetBitmap(bitmap); });
}

int CGridCtrl::QuickSetBackColor(int col, long row, COLORREF color)
{
    return QuickSet(col, row, [&](CGridCell& cell) { cell.SetBackColor(color); });
}

int CGridCtrl::QuickSetTextColor(int col, long row, COLORREF color)
{
    return QuickSet(col, row, [&](CGridCell& cell) { cell.SetTextColor(color); });
}

int CGridCtrl::QuickSetBorder(int col, long row, std::uint16_t border)
{
    return QuickSet(col, row, [&](CGridCell& cell) { cell.SetBorder(border); });
}

// Reads the merged cell, so a text that comes from the column default or from OnGetCell counts as
// well. A cell without a value gives a null string.
QString CGridCtrl::QuickGetText(int col, long row)
{
    CGridCell cell;
    GetCellIndirect(col, row, &cell);
    return cell.IsPropertySet(GCP_VALUE) ? cell.GetText() : QString();
}

// Falls back to the normal type when no layer of the merged cell has set a type.
CGridCellType* CGridCtrl::GetCellType(int col, long row)
{
    CGridCell cell;
    if (GetCellIndirect(col, row, &cell) != 0 || !cell.IsPropertySet(GCP_CELLTYPE))
        return GetCellType(kNormalType);
    return GetCellType(cell.GetCellType());
}

// ---- joins ----

int CGridCtrl::JoinCells(int startCol, long startRow, int endCol, long endRow)
{
    // The corners may come in either order; they are sorted before the range check. Heading cells
    // cannot be joined.
    CGridInfo* gi = m_GI;
    if (startCol > endCol)
        std::swap(startCol, endCol);
    if (startRow > endRow)
        std::swap(startRow, endRow);
    if (startCol < 0 || endCol >= gi->numberCols || startRow < 0 || endRow >= gi->numberRows)
        return GRID_ERROR;
    // The start cell stores the distance to the end, the others the distance back to the start.
    // Joining columns 2 to 4 and rows 5 to 6 gives cell (2,5) the values 1, 2, 1 and cell (4,6)
    // the values 0, -2, -1.
    for (long row = startRow; row <= endRow; ++row) {
        for (int col = startCol; col <= endCol; ++col) {
            CGridCell cell;
            GetCell(col, row, &cell);
            if (col == startCol && row == startRow)
                cell.SetJoinInfo(1, endCol - startCol, static_cast<int>(endRow - startRow));
            else
                cell.SetJoinInfo(0, startCol - col, static_cast<int>(startRow - row));
            SetCell(col, row, &cell);
        }
    }
    return GRID_SUCCESS;
}

// Works from any cell of the join, because GetJoinRange first finds the whole range. With joins
// switched off it fails and changes nothing.
int CGridCtrl::UnJoinCells(int col, long row)
{
    int startCol = col;
    long startRow = row;
    int endCol = col;
    long endRow = row;
    if (GetJoinRange(&startCol, &startRow, &endCol, &endRow) != 0)
        return GRID_ERROR;
    for (long r = startRow; r <= endRow; ++r) {
        for (int c = startCol; c <= endCol; ++c) {
            CGridCell cell;
            if (GetCell(c, r, &cell) != 0)
                continue;
            // Drops just the join property; the rest of the cell is written back as it was read.
            cell.SetPropertyFlags(cell.GetPropertyFlags() & ~GCP_JOIN);
            SetCell(c, r, &cell);
        }
    }
    return GRID_SUCCESS;
}

// Moves col and row to the start of the join and fills cell with that start cell. GRID_ERROR means
// joins are off and cell was not filled; GRID_ERROR_SECOND means the cell is in no join, but it
// has been read.
int CGridCtrl::GetJoinStartCell(int* col, long* row, CGridCell* cell)
{
    if (!m_GI->joinsEnabled)
        return GRID_ERROR;
    GetCellIndirect(*col, *row, cell);
    int origin = 0;
    int colOffset = 0;
    int rowOffset = 0;
    if (cell->GetJoinInfo(&origin, &colOffset, &rowOffset) != 0)
        return GRID_ERROR_SECOND;
    // A member cell holds negative offsets: from (4,6) with -2 and -1 this arrives at (2,5). The
    // cell is then read again, so the caller gets the start cell's contents.
    if (!origin) {
        *col += colOffset;
        *row += rowOffset;
        GetCellIndirect(*col, *row, cell);
    }
    return GRID_SUCCESS;
}

int CGridCtrl::GetJoinStartCell(int* col, long* row)
{
    CGridCell cell;
    return GetJoinStartCell(col, row, &cell);
}

// On success col and row become the start of the join, and the end is the start plus its stored
// offsets, such as 2 + 2 = 4 and 5 + 1 = 6. On failure endCol and endRow stay untouched.
int CGridCtrl::GetJoinRange(int* col, long* row, int* endCol, long* endRow)
{
    if (!m_GI->joinsEnabled)
        return GRID_ERROR;
    CGridCell cell;
    const int rc = GetJoinStartCell(col, row, &cell);
    if (rc != 0)
        return rc;
    int origin = 0;
    int colOffset = 0;
    int rowOffset = 0;
    if (cell.GetJoinInfo(&origin, &colOffset, &rowOffset) != 0 || !origin)
        return GRID_ERROR_SECOND;
    *endCol = *col + colOffset;
    *endRow = *row + rowOffset;
    return GRID_SUCCESS;
}

// ---- rectangles and hit test ----

int CGridCtrl::GetCellRect(int col, long row, GridRect* rect)
{
    return GetCellRect(&col, &row, rect);
}

// For a joined cell the rectangle covers the whole join, and col and row are moved to its start.
// The overload taking values works on its own copies, so its caller does not see that move.
int CGridCtrl::GetCellRect(int* col, long* row, GridRect* rect)
{
    CGridInfo* gi = m_GI;
    int endCol = *col;
    long endRow = *row;
    if (*col >= 0 && *row >= 0 && gi->joinsEnabled) {
        int startCol = *col;
        long startRow = *row;
        if (GetJoinRange(&startCol, &startRow, &endCol, &endRow) == 0) {
            *col = startCol;
            *row = startRow;
        }
    }
    // Headings are measured by their own windows. The corner, with both numbers negative, goes to
    // the side heading.
    if (*row < 0 && *col >= 0)
        return m_CUGTopHdg->GetCellRect(*col, *row, rect);
    if (*col < 0)
        return m_CUGSideHdg->GetCellRect(*col, *row, rect);

    // Lines scrolled away behind the locked ones get no extent. With 2 locked columns and leftCol
    // 5, columns 2 to 4 are hidden and right stays equal to left.
    const bool colHidden = *col >= gi->numLockCols && *col < gi->leftCol;
    const bool rowHidden = *row >= gi->numLockRows && *row < gi->topRow;
    // The edges are summed in long long and clamped at the end, so a very wide or tall join cannot
    // overflow an int.
    const long long left = gridgeometry::VisibleLineStart(gi, GridAxis::Cols, *col);
    long long right = left;
    if (!colHidden) {
        for (int c = *col; c <= endCol && c < gi->numberCols; ++c)
            right += gi->ColWidth(c);
    }
    const long long top = gridgeometry::VisibleLineStart(gi, GridAxis::Rows, *row);
    long long bottom = top;
    if (!rowHidden) {
        for (long r = *row; r <= endRow && r < gi->numberRows; ++r)
            bottom += gi->RowHeight(r);
    }
    using gridgeometry::ClampInt;
    *rect = {ClampInt(left), ClampInt(top), ClampInt(right), ClampInt(bottom)};
    return GRID_SUCCESS;
}

// Starts from a rectangle reaching 10 pixels beyond the grid on every side and pulls in only those
// edges whose column or row is visible. A range that runs out of view therefore has its edge
// outside the window and not at a false place inside it.
int CGridCtrl::GetRangeRect(int startCol, long startRow, int endCol, long endRow, GridRect* rect)
{
    CGridInfo* gi = m_GI;
    GridRect r{-10, -10, gi->gridWidth + 10, gi->gridHeight + 10};
    GridRect a;
    GridRect b;
    GetCellRect(startCol, startRow, &a);
    GetCellRect(endCol, endRow, &b);
    const auto colVisible = [gi](int c) {
        return c < gi->numLockCols || (c >= gi->leftCol && c <= gi->rightCol);
    };
    const auto rowVisible = [gi](long row) {
        return row < gi->numLockRows || (row >= gi->topRow && row <= gi->bottomRow);
    };
    if (colVisible(startCol))
        r.left = a.left;
    if (rowVisible(startRow))
        r.top = a.top;
    if (colVisible(endCol))
        r.right = b.right;
    if (rowVisible(endRow))
        r.bottom = b.bottom;
    *rect = r;
    return GRID_SUCCESS;
}

// On a hit, col and row name the start of a join if the point lies in one, and rect, which may be
// null, covers all of it. On a miss none of the outputs is written.
int CGridCtrl::GetCellFromPoint(int x, int y, int* col, long* row, GridRect* rect)
{
    CGridInfo* gi = m_GI;
    if (x < 0 || x > gi->gridWidth || y < 0 || y > gi->gridHeight)
        return GRID_ERROR;
    const int foundCol =
        static_cast<int>(gridgeometry::VisibleLineAt(gi, GridAxis::Cols, x, gi->gridWidth));
    const long foundRow = gridgeometry::VisibleLineAt(gi, GridAxis::Rows, y, gi->gridHeight);
    if (foundCol < 0 || foundRow < 0)
        return GRID_ERROR;
    *col = foundCol;
    *row = foundRow;
    GridRect r;
    GetCellRect(col, row, &r);
    if (rect)
        *rect = r;
    return GRID_SUCCESS;
}

int CGridCtrl::GetCellFromPoint(int x, int y, int* col, long* row)
{
    return GetCellFromPoint(x, y, col, row, nullptr);
}

// ---- paste ----

int CGridCtrl::Paste(const QString& text)
{
    CGridInfo* gi = m_GI;
    const int startCol = gi->currentCol;
    const long startRow = gi->currentRow;
    int col = startCol;
    long row = startRow;
    int maxCol = startCol;
    long maxRow = startRow;
    QString field;

    // Stores the collected field in the current target. A field that falls outside the grid or on
    // a read-only cell is dropped but still uses up its place, so later fields keep their columns.
    // The maximums grow only with cells really written.
    auto flush = [&]() {
        if (col >= 0 && col < gi->numberCols && row >= 0 && row < gi->numberRows) {
            CGridCell cell;
            GetCell(col, row, &cell);
            if (!cell.GetReadOnly()) {
                cell.SetText(field);
                SetCell(col, row, &cell);
                maxCol = std::max(maxCol, col);
                maxRow = std::max(maxRow, row);
            }
        }
        // Cleared even when nothing was stored, or the dropped text would run into the next field.
        field.clear();
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = text.at(i);
        if (ch == u'\t') {
            flush();
            ++col;
        } else if (ch == u'\r' || ch == u'\n') {
            flush();
            // A carriage return followed by a line feed counts as one break; without the extra
            // step every second row would be left out.
            if (ch == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
            col = startCol;
            ++row;
        } else {
            field += ch;
        }
    }
    // A text ending in a line break leaves no field behind it.
    if (!field.isEmpty() || (n > 0 && text.at(n - 1) != u'\n' && text.at(n - 1) != u'\r'))
        flush();

    // The old selection goes first, so that only the pasted block is selected afterwards.
    ClearSelections();
    SelectRange(startCol, startRow, maxCol, maxRow);
    RedrawAll();
    return 0;
}

} // namespace lumo
