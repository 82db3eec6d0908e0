// Reading and writing cells through the data sources, joins, cell rectangles and the hit
// test, and pasting text.
#include "grid/gridctrl.h"

#include <algorithm>

#include "grid/gridcell.h"
#include "grid/griddatasource.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"

namespace lumo {
namespace {

constexpr std::uint32_t kThemeTopHeading = 32;
constexpr std::uint32_t kThemeSideHeading = 64;

} // namespace

CGridDataSource* CGridCtrl::ColSource(int col) const
{
    if (col >= 0 && col < m_GI->numberCols) {
        if (CGridDataSource* s = m_GI->colInfo[static_cast<std::size_t>(col)].dataSource)
            return s;
    }
    return m_GI->defDataSource;
}

int CGridCtrl::GetCell(int col, long row, CGridCell* cell)
{
    if (!cell || col >= m_GI->numberCols)
        return 1;
    cell->SetPropertyFlags(0);
    CGridDataSource* source = ColSource(col);
    if (!source)
        return 1;
    return source->GetCell(GetColTranslation(col), row, cell);
}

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
        if (row == -static_cast<long>(gi->numberTopHdgRows))
            cell->SetThemeElement(kThemeTopHeading);
        else if (col == -gi->numberSideHdgCols)
            cell->SetThemeElement(kThemeSideHeading);
    }
    if (row >= gi->numberRows)
        return 0;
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
    return 0;
}

int CGridCtrl::SetCell(int col, long row, CGridCell* cell)
{
    CGridInfo* gi = m_GI;
    if (!cell || col < -gi->numberSideHdgCols || col >= gi->numberCols ||
        row < -static_cast<long>(gi->numberTopHdgRows) || row > gi->numberRows)
        return 1;
    OnSetCell(col, row, cell);
    if (CGridDataSource* source = ColSource(col))
        source->SetCell(col >= 0 ? GetColTranslation(col) : col, row, cell);
    return 0;
}

int CGridCtrl::QuickSetText(int col, long row, const QString& text)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetText(text);
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetNumber(int col, long row, double number)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetNumber(number);
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetCellType(int col, long row, long typeIndex)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetCellType(static_cast<int>(typeIndex));
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetCellTypeEx(int col, long row, long style)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetCellTypeEx(static_cast<int>(style));
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetAlignment(int col, long row, std::uint16_t alignment)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetAlignment(alignment);
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetBitmap(int col, long row, const QPixmap* bitmap)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetBitmap(bitmap);
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetBackColor(int col, long row, COLORREF color)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetBackColor(color);
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetTextColor(int col, long row, COLORREF color)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetTextColor(color);
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

int CGridCtrl::QuickSetBorder(int col, long row, std::uint16_t border)
{
    m_cell.ClearAll();
    GetCell(col, row, &m_cell);
    m_cell.SetBorder(border);
    return SetCell(col, row, &m_cell) == 0 ? 0 : 1;
}

QString CGridCtrl::QuickGetText(int col, long row)
{
    CGridCell cell;
    GetCellIndirect(col, row, &cell);
    return cell.IsPropertySet(GCP_VALUE) ? cell.GetText() : QString();
}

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
    CGridInfo* gi = m_GI;
    if (startCol > endCol)
        std::swap(startCol, endCol);
    if (startRow > endRow)
        std::swap(startRow, endRow);
    if (startCol < 0 || endCol >= gi->numberCols || startRow < 0 || endRow >= gi->numberRows)
        return 1;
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
    return 0;
}

int CGridCtrl::UnJoinCells(int col, long row)
{
    int startCol = col;
    long startRow = row;
    int endCol = col;
    long endRow = row;
    if (GetJoinRange(&startCol, &startRow, &endCol, &endRow) != 0)
        return 1;
    for (long r = startRow; r <= endRow; ++r) {
        for (int c = startCol; c <= endCol; ++c) {
            CGridCell cell;
            if (GetCell(c, r, &cell) != 0)
                continue;
            cell.SetPropertyFlags(cell.GetPropertyFlags() & ~GCP_JOIN);
            SetCell(c, r, &cell);
        }
    }
    return 0;
}

int CGridCtrl::GetJoinStartCell(int* col, long* row, CGridCell* cell)
{
    if (!m_GI->joinsEnabled)
        return 1;
    GetCellIndirect(*col, *row, cell);
    int origin = 0;
    int colOffset = 0;
    int rowOffset = 0;
    if (cell->GetJoinInfo(&origin, &colOffset, &rowOffset) != 0)
        return 2;
    if (!origin) {
        *col += colOffset;
        *row += rowOffset;
        GetCellIndirect(*col, *row, cell);
    }
    return 0;
}

int CGridCtrl::GetJoinStartCell(int* col, long* row)
{
    CGridCell cell;
    return GetJoinStartCell(col, row, &cell);
}

int CGridCtrl::GetJoinRange(int* col, long* row, int* endCol, long* endRow)
{
    if (!m_GI->joinsEnabled)
        return 1;
    CGridCell cell;
    const int rc = GetJoinStartCell(col, row, &cell);
    if (rc != 0)
        return rc;
    int origin = 0;
    int colOffset = 0;
    int rowOffset = 0;
    if (cell.GetJoinInfo(&origin, &colOffset, &rowOffset) != 0 || !origin)
        return 2;
    *endCol = *col + colOffset;
    *endRow = *row + rowOffset;
    return 0;
}

// ---- rectangles and hit test ----

int CGridCtrl::GetCellRect(int col, long row, GridRect* rect)
{
    return GetCellRect(&col, &row, rect);
}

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
    if (*row < 0 && *col >= 0)
        return m_CUGTopHdg->GetCellRect(*col, *row, rect);
    if (*col < 0)
        return m_CUGSideHdg->GetCellRect(*col, *row, rect);

    // Column edges: columns scrolled out to the left sit on the locked width.
    auto colLeft = [gi](int c) {
        long long x = 0;
        for (int i = 0; i < c && i < gi->numberCols; ++i) {
            if (i == gi->numLockCols && i < gi->leftCol) {
                if (c <= gi->leftCol)
                    return static_cast<long long>(gi->lockColWidth);
                i = gi->leftCol;
                if (i >= c)
                    break;
            }
            x += gi->ColWidth(i);
        }
        return x;
    };
    auto rowTop = [gi](long r) {
        long long y = 0;
        for (long i = 0; i < r && i < gi->numberRows; ++i) {
            if (i == gi->numLockRows && i < gi->topRow) {
                if (r <= gi->topRow)
                    return static_cast<long long>(gi->lockRowHeight);
                i = gi->topRow;
                if (i >= r)
                    break;
            }
            y += gi->RowHeight(i);
        }
        return y;
    };
    const bool colHidden = *col >= gi->numLockCols && *col < gi->leftCol;
    const bool rowHidden = *row >= gi->numLockRows && *row < gi->topRow;
    const long long left = colLeft(*col);
    long long right = left;
    if (!colHidden) {
        for (int c = *col; c <= endCol && c < gi->numberCols; ++c)
            right += gi->ColWidth(c);
    }
    const long long top = rowTop(*row);
    long long bottom = top;
    if (!rowHidden) {
        for (long r = *row; r <= endRow && r < gi->numberRows; ++r)
            bottom += gi->RowHeight(r);
    }
    auto clampInt = [](long long v) {
        return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
    };
    *rect = {clampInt(left), clampInt(top), clampInt(right), clampInt(bottom)};
    return 0;
}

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
    return 0;
}

int CGridCtrl::GetCellFromPoint(int x, int y, int* col, long* row, GridRect* rect)
{
    CGridInfo* gi = m_GI;
    if (x < 0 || x > gi->gridWidth || y < 0 || y > gi->gridHeight)
        return 1;
    int foundCol = -1;
    int left = 0;
    for (int c = 0; c < gi->numberCols; ++c) {
        if (c == gi->numLockCols && c < gi->leftCol)
            c = gi->leftCol;
        if (c >= gi->numberCols)
            break;
        const int w = gi->ColWidth(c);
        if (x >= left && x < left + w) {
            foundCol = c;
            break;
        }
        left += w;
        if (left > gi->gridWidth)
            break;
    }
    long foundRow = -1;
    long long top = 0;
    for (long r = 0; r < gi->numberRows; ++r) {
        if (r == gi->numLockRows && r < gi->topRow)
            r = gi->topRow;
        if (r >= gi->numberRows)
            break;
        const int h = gi->RowHeight(r);
        if (y >= top && y < top + h) {
            foundRow = r;
            break;
        }
        top += h;
        if (top > gi->gridHeight)
            break;
    }
    if (foundCol < 0 || foundRow < 0)
        return 1;
    *col = foundCol;
    *row = foundRow;
    GridRect r;
    GetCellRect(col, row, &r);
    if (rect)
        *rect = r;
    return 0;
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

    ClearSelections();
    SelectRange(startCol, startRow, maxCol, maxRow);
    RedrawAll();
    return 0;
}

} // namespace lumo
