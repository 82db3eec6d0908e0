// Grid size, column widths, row heights, heading sizes, locks, and the settings accessors.
#include "grid/gridctrl.h"

#include <algorithm>

#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridgeometry.h"
#include "grid/gridinfo.h"
#include "grid/gridmultiselect.h"
#include "grid/gridscroll.h"

namespace lumo {

// ---- settings accessors ----

int CGridCtrl::GetNumberCols() const
{
    return m_GI->numberCols;
}
long CGridCtrl::GetNumberRows() const
{
    return m_GI->numberRows;
}
int CGridCtrl::GetCurrentCol() const
{
    return m_GI->currentCol;
}
long CGridCtrl::GetCurrentRow() const
{
    return m_GI->currentRow;
}
int CGridCtrl::GetLeftCol() const
{
    return m_GI->leftCol;
}
long CGridCtrl::GetTopRow() const
{
    return m_GI->topRow;
}
int CGridCtrl::GetRightCol() const
{
    return m_GI->rightCol;
}
long CGridCtrl::GetBottomRow() const
{
    return m_GI->bottomRow;
}
int CGridCtrl::GetVScrollWidth() const
{
    return m_GI->vScrollWidth;
}
int CGridCtrl::GetHScrollHeight() const
{
    return m_GI->hScrollHeight;
}

int CGridCtrl::SetCurrentCellMode(int mode)
{
    // A mode outside 0 to 3 is refused and the current one stays.
    if (mode < 0 || mode > 3)
        return GRID_ERROR;
    m_GI->currentCellMode = mode;
    return GRID_SUCCESS;
}

int CGridCtrl::SetMultiSelectMode(int mode)
{
    m_GI->multiSelectMode = mode;
    // The settings keep the mode as given, while the selection object knows only off and
    // kModeCells: a mode of 2 is stored as 2 but switches on kModeCells.
    m_GI->multiSelect->SetMode(mode ? CGridMultiSelect::kModeCells : 0);
    return GRID_SUCCESS;
}

int CGridCtrl::SetDefRowHeight(int height)
{
    if (height < 1 || height > kMaxHeadingSize)
        return GRID_ERROR;
    // With individual heights, existing rows keep theirs. The new default then serves rows that
    // SetNumberRows adds later, and the array that SetUniformRowHeight fills when it is empty.
    m_GI->defRowHeight = height;
    // Uniform heights: every row, the locked ones too, took it.
    SumLockRowHeight();
    return GRID_SUCCESS;
}

// Switching to uniform heights discards the individual ones for good; switching back starts all
// rows at defRowHeight.
int CGridCtrl::SetUniformRowHeight(int flag)
{
    if (flag) {
        m_GI->rowHeights.clear();
        m_GI->rowHeights.shrink_to_fit();
        m_GI->uniformRowHeight = 1;
    } else {
        m_GI->uniformRowHeight = 0;
        // Filled only when empty, so a repeated call with flag 0 keeps heights set in the
        // meantime. With no rows there is nothing to fill, and SetNumberRows sizes the array
        // later.
        if (m_GI->rowHeights.empty() && m_GI->numberRows >= 1)
            m_GI->rowHeights.assign(static_cast<std::size_t>(m_GI->numberRows), m_GI->defRowHeight);
    }
    SumLockRowHeight();
    return GRID_SUCCESS;
}

int CGridCtrl::SetVScrollMode(int mode)
{
    m_GI->vScrollMode = mode;
    m_CUGVScroll->Update();
    return GRID_SUCCESS;
}

int CGridCtrl::SetHScrollMode(int mode)
{
    m_GI->hScrollMode = mode;
    m_CUGHScroll->Update();
    return GRID_SUCCESS;
}

int CGridCtrl::EnableMenu(int flag)
{
    m_GI->menuEnabled = flag ? 1 : 0;
    return GRID_SUCCESS;
}

int CGridCtrl::EnableJoins(int flag)
{
    m_GI->joinsEnabled = flag ? 1 : 0;
    return GRID_SUCCESS;
}

int CGridCtrl::EnableTextOverflow(int flag)
{
    m_GI->textOverflow = flag ? 1 : 0;
    return GRID_SUCCESS;
}

int CGridCtrl::GetGridDefault(CGridCell* cell) const
{
    return m_GI->gridDefault->CopyInfoTo(cell);
}

int CGridCtrl::SetGridDefault(const CGridCell* cell)
{
    return m_GI->gridDefault->CopyInfoFrom(cell);
}

int CGridCtrl::GetHeadingDefault(CGridCell* cell) const
{
    return m_GI->headingDefault->CopyInfoTo(cell);
}

int CGridCtrl::SetHeadingDefault(const CGridCell* cell)
{
    return m_GI->headingDefault->CopyInfoFrom(cell);
}

// ---- grid size ----

int CGridCtrl::SetNumberCols(int cols, int redraw)
{
    if (cols < 0 || cols > kMaxCols)
        return GRID_ERROR;
    CGridInfo* gi = m_GI;
    // Keeps at least one column unlocked: with 5 locked columns, a new count of 3 leaves 2 locked.
    // It runs before the resize because LockColumns checks and measures against the old columns.
    if (cols >= 1 && cols <= gi->numLockCols)
        LockColumns(cols - 1);

    const std::size_t oldCount = gi->colInfo.size();
    // Shrinking destroys the settings of the dropped columns, their default cells included.
    // Growing again later creates fresh ones.
    gi->colInfo.resize(static_cast<std::size_t>(cols));
    // Only the added columns are initialised. Each gets its own default cell and starts out
    // showing the data column with its own index.
    for (std::size_t i = oldCount; i < gi->colInfo.size(); ++i) {
        GridColInfo& c = gi->colInfo[i];
        c.width = gi->defColWidth;
        c.dataSource = gi->defDataSource;
        c.defaultCell = std::make_unique<CGridCell>(*gi->gridDefault);
        c.translatedCol = static_cast<int>(i);
    }
    gi->numberCols = cols;

    // Needs both the resized colInfo and the new numberCols, as it walks the columns from the last
    // one backwards.
    CalcMaxLeftCol();
    if (gi->currentCol >= cols) {
        // With cols 0 this gives -1, meaning no current column. The GotoCol(0) below picks one as
        // soon as the grid has columns again.
        gi->currentCol = cols - 1;
        gi->dragCol = cols - 1;
    }
    SumLockColWidth();
    if (gi->currentCol < 0 && cols >= 1)
        GotoCol(0);
    if (redraw && m_paintMode) {
        if (gi->layoutEnabled)
            AdjustComponentSizes();
        RedrawAll();
    }
    return GRID_SUCCESS;
}

int CGridCtrl::SetNumberRows(long rows, int redraw)
{
    if (rows < 0)
        return GRID_ERROR;
    CGridInfo* gi = m_GI;
    if (rows >= 1 && rows <= gi->numLockRows)
        LockRows(rows - 1);
    // Above this limit no height is kept per row. The switch is one-way: a later, smaller count
    // stays uniform until SetUniformRowHeight(0) is called.
    if (rows > kUniformRowsAbove) {
        gi->rowHeights.clear();
        gi->rowHeights.shrink_to_fit();
        gi->uniformRowHeight = 1;
    }
    // Rows that remain keep their heights; added ones take the default.
    if (!gi->uniformRowHeight)
        gi->rowHeights.resize(static_cast<std::size_t>(rows), gi->defRowHeight);
    gi->numberRows = rows;

    const long oldTop = gi->topRow;
    CalcMaxTopRow();
    // CalcMaxTopRow also pulls topRow back into range. Only if that really scrolled the view is
    // the move reported.
    if (gi->topRow != oldTop)
        MoveCompleted();
    if (gi->currentRow >= rows) {
        gi->currentRow = rows - 1;
        gi->lastRow = rows - 1;
        gi->dragRow = rows - 1;
    }
    // dragRow can lie beyond the new end while the current row is still valid, so it needs its own
    // limit.
    gi->dragRow = std::min(gi->dragRow, rows - 1);
    SumLockRowHeight();
    if (gi->currentRow < 0 && rows >= 1)
        GotoRow(0);
    if (redraw && m_paintMode) {
        if (gi->layoutEnabled)
            AdjustComponentSizes();
        RedrawAll();
    }
    return GRID_SUCCESS;
}

// ---- widths and heights ----

int CGridCtrl::SetColWidth(int col, int width)
{
    // Negative columns are side headings and go to SetSideHdgColWidth. For data columns the new
    // width is stored but the view limits are not recalculated; FitToWindow and BestFit do that
    // through AdjustComponentSizes afterwards.
    CGridInfo* gi = m_GI;
    if (col < 0) {
        if (col >= -gi->numberSideHdgCols)
            return SetSideHdgColWidth(col, width);
        return GRID_ERROR;
    }
    if (col >= gi->numberCols)
        return GRID_ERROR;
    if (m_created && gi->layoutEnabled) {
        // The cell types of the rows in view, then the owner, may change width before it is
        // stored. The test against numberRows matters for an empty grid, where CalcBottomRow
        // leaves bottomRow equal to topRow. The shared m_cell is overwritten here.
        for (long row = gi->topRow; row <= gi->bottomRow && row < gi->numberRows; ++row) {
            GetCellIndirect(col, row, &m_cell);
            GetCellType(m_cell.GetCellType())->OnChangingCellWidth(col, row, &width);
        }
        OnColSized(col, &width);
    }
    gi->colInfo[static_cast<std::size_t>(col)].width = width;
    // lockColWidth is a stored sum, so it goes stale when a locked column changes.
    if (col < gi->numLockCols)
        SumLockColWidth();
    return GRID_SUCCESS;
}

int CGridCtrl::SetRowHeight(long row, int height)
{
    CGridInfo* gi = m_GI;
    if (row < 0) {
        if (row >= -gi->numberTopHdgRows)
            return SetTopHdgRowHeight(row, height);
        return GRID_ERROR;
    }
    if (row >= gi->numberRows)
        return GRID_ERROR;
    if (m_created && gi->layoutEnabled) {
        for (int col = gi->leftCol; col <= gi->rightCol && col < gi->numberCols; ++col) {
            GetCellIndirect(col, row, &m_cell);
            GetCellType(m_cell.GetCellType())->OnChangingCellHeight(col, row, &height);
        }
        OnRowSized(row, &height);
    }
    // With uniform heights there is no entry per row, so setting one row sets them all.
    if (gi->uniformRowHeight)
        gi->defRowHeight = height;
    else
        gi->rowHeights[static_cast<std::size_t>(row)] = height;
    // In uniform mode even an unlocked row changes the height of the locked ones.
    if (row < gi->numLockRows || gi->uniformRowHeight)
        SumLockRowHeight();
    return GRID_SUCCESS;
}

int CGridCtrl::GetColWidth(int col) const
{
    return m_GI->ColWidth(col);
}

int CGridCtrl::GetColWidth(int col, int* width) const
{
    if (col >= 0 && col < m_GI->numberCols) {
        *width = m_GI->ColWidth(col);
        return GRID_SUCCESS;
    }
    // Heading columns count downwards from -1, so -1 is entry 0 and -3 is entry 2. On GRID_ERROR
    // the caller's width is left untouched.
    if (col < 0 && col >= -m_GI->numberSideHdgCols) {
        *width = m_GI->sideHdgWidths[static_cast<std::size_t>(-col - 1)];
        return GRID_SUCCESS;
    }
    return GRID_ERROR;
}

int CGridCtrl::GetRowHeight(long row) const
{
    return m_GI->RowHeight(row);
}

int CGridCtrl::GetRowHeight(long row, int* height) const
{
    if (row >= 0 && row < m_GI->numberRows) {
        *height = m_GI->RowHeight(row);
        return GRID_SUCCESS;
    }
    if (row < 0 && row >= -m_GI->numberTopHdgRows) {
        *height = m_GI->topHdgHeights[static_cast<std::size_t>(-row - 1)];
        return GRID_SUCCESS;
    }
    return GRID_ERROR;
}

int CGridCtrl::SetSideHdgColWidth(int col, int width)
{
    if (col >= 0 || col < -m_GI->numberSideHdgCols)
        return GRID_ERROR;
    if (width < 0 || width > kMaxHeadingSize)
        return GRID_ERROR_SECOND;
    m_GI->sideHdgWidths[static_cast<std::size_t>(-col - 1)] = width;
    // A single heading column is the whole heading. With several, sideHdgWidth stays as it is
    // until SetSideHdgWidth sets the total.
    if (m_GI->numberSideHdgCols == 1)
        m_GI->sideHdgWidth = width;
    return GRID_SUCCESS;
}

int CGridCtrl::SetTopHdgRowHeight(long row, int height)
{
    if (row >= 0 || row < -m_GI->numberTopHdgRows)
        return GRID_ERROR;
    if (height < 0 || height > kMaxHeadingSize)
        return GRID_ERROR_SECOND;
    m_GI->topHdgHeights[static_cast<std::size_t>(-row - 1)] = height;
    if (m_GI->numberTopHdgRows == 1)
        m_GI->topHdgHeight = height;
    return GRID_SUCCESS;
}

// Spreads total over the sizes in their present proportion: 20 and 30 scaled to 100 become 40 and
// 60. A size of 0 stays 0 as long as another one is positive.
int CGridCtrl::ScaleHeadingSizes(std::vector<int>& sizes, int total)
{
    long long sum = 0;
    for (int s : sizes)
        sum += s;
    if (sizes.empty())
        return GRID_SUCCESS;
    if (sum <= 0) {
        // Nothing to scale by: the whole size goes to the last heading column (row).
        std::fill(sizes.begin(), sizes.end(), 0);
        sizes.back() = total;
        return GRID_SUCCESS;
    }
    const double scale = static_cast<double>(total) / static_cast<double>(sum);
    // Each size is rounded to the nearest pixel on its own, so the sum can differ slightly from
    // total: three sizes of 10 scaled to 100 become 33 each, 99 together.
    for (int& s : sizes)
        s = static_cast<int>(s * scale + 0.5);
    return GRID_SUCCESS;
}

int CGridCtrl::SetSideHdgWidth(int width)
{
    if (width < 0 || width > kMaxHeadingSize)
        return GRID_ERROR;
    m_GI->sideHdgWidth = width;
    // Keeps the single heading columns in step with the new total before the layout uses them.
    ScaleHeadingSizes(m_GI->sideHdgWidths, width);
    AdjustComponentSizes();
    return GRID_SUCCESS;
}

int CGridCtrl::SetTopHdgHeight(int height)
{
    if (height < 0 || height > kMaxHeadingSize)
        return GRID_ERROR;
    m_GI->topHdgHeight = height;
    ScaleHeadingSizes(m_GI->topHdgHeights, height);
    AdjustComponentSizes();
    return GRID_SUCCESS;
}

int CGridCtrl::LockColumns(int count)
{
    if (count < 0 || count > m_GI->numberCols)
        return GRID_ERROR;
    // An unchanged count returns early and so keeps the scroll position, which a real change
    // resets.
    if (count == m_GI->numLockCols)
        return GRID_SUCCESS;
    m_GI->numLockCols = count;
    // The locked width must be summed before CalcMaxLeftCol, which subtracts it from the grid
    // width. The view goes back to the first unlocked column.
    SumLockColWidth();
    m_GI->leftCol = count;
    m_GI->lastLeftCol = count;
    CalcMaxLeftCol();
    return GRID_SUCCESS;
}

int CGridCtrl::LockRows(long count)
{
    if (count < 0 || count > m_GI->numberRows)
        return GRID_ERROR;
    if (count == m_GI->numLockRows)
        return GRID_SUCCESS;
    m_GI->numLockRows = count;
    // Same order as for columns: CalcMaxTopRow needs the new locked height.
    SumLockRowHeight();
    m_GI->topRow = count;
    m_GI->lastTopRow = count;
    CalcMaxTopRow();
    return GRID_SUCCESS;
}

int CGridCtrl::GetColTranslation(int col) const
{
    // Heading columns and others out of range translate to themselves.
    if (col < 0 || col >= m_GI->numberCols)
        return col;
    return m_GI->colInfo[static_cast<std::size_t>(col)].translatedCol;
}

int CGridCtrl::SetColTranslation(int col, int dataCol)
{
    if (col < 0 || col >= m_GI->numberCols)
        return GRID_ERROR;
    m_GI->colInfo[static_cast<std::size_t>(col)].translatedCol = dataCol;
    return GRID_SUCCESS;
}

int CGridCtrl::SetColDataSource(int col, int sourceIndex)
{
    // Index 0 stands for the grid's default source. An index for which GetDataSource returns null
    // is refused below.
    CGridDataSource* source = sourceIndex == 0 ? m_GI->defDataSource : GetDataSource(sourceIndex);
    if (col < 0 || col >= m_GI->numberCols || !source)
        return GRID_ERROR;
    m_GI->colInfo[static_cast<std::size_t>(col)].dataSource = source;
    return GRID_SUCCESS;
}

int CGridCtrl::SetColDefault(int col, const CGridCell* cell)
{
    if (col < 0 || col >= m_GI->numberCols || !cell)
        return GRID_ERROR;
    m_GI->colInfo[static_cast<std::size_t>(col)].defaultCell->CopyInfoFrom(cell);
    return GRID_SUCCESS;
}

int CGridCtrl::GetColDefault(int col, CGridCell* cell) const
{
    if (col < 0 || col >= m_GI->numberCols || !cell)
        return GRID_ERROR;
    m_GI->colInfo[static_cast<std::size_t>(col)].defaultCell->CopyInfoTo(cell);
    return GRID_SUCCESS;
}

// Moves a column before or after toCol. toCol may equal the number of columns, which names the
// place after the last one.
int CGridCtrl::MoveColPosition(int col, int toCol, int insertBefore)
{
    const int n = m_GI->numberCols;
    if (col < 0 || col >= n || toCol < 0 || toCol > n)
        return GRID_ERROR;
    int dest = insertBefore ? toCol : toCol + 1;
    // Taking the column out shifts those behind it one to the left. In A B C D E, moving column 1
    // before column 3 gives dest 3, then 2, and the result A C B D E.
    if (dest > col)
        --dest;
    dest = std::clamp(dest, 0, n - 1);
    if (dest == col)
        return GRID_SUCCESS;
    auto& cols = m_GI->colInfo;
    // The whole entry moves, so width, source, default cell and translation travel with the
    // column. The data source itself is not touched.
    GridColInfo moving = std::move(cols[static_cast<std::size_t>(col)]);
    cols.erase(cols.begin() + col);
    cols.insert(cols.begin() + dest, std::move(moving));
    // A move across the lock boundary changes which columns are locked, and so their total width.
    SumLockColWidth();
    return GRID_SUCCESS;
}

// ---- view limits ----

void CGridCtrl::SumLockColWidth()
{
    gridgeometry::SumLockedExtent(m_GI, GridAxis::Cols);
}

void CGridCtrl::SumLockRowHeight()
{
    gridgeometry::SumLockedExtent(m_GI, GridAxis::Rows);
}

// Finds the furthest left column at which the last column is still fully in view, by filling the
// free width from the right. With a width of 350, one locked column of 50 and columns 1 to 5 of
// 100 each, columns 5, 4 and 3 use up the 300 left, column 2 no longer fits, and the limit is 3.
void CGridCtrl::CalcMaxLeftCol()
{
    CGridInfo* gi = m_GI;
    long long remaining = gi->gridWidth - gi->lockColWidth;
    int maxLeft = gi->numLockCols;
    for (int col = gi->numberCols - 1; col >= gi->numLockCols; --col) {
        remaining -= gi->ColWidth(col);
        if (remaining < 0) {
            // If even the last column is wider than the free width, col + 1 would lie past the
            // end, so the last column becomes the limit.
            maxLeft = std::min(col + 1, gi->numberCols - 1);
            break;
        }
    }
    gi->maxLeftCol = std::max(maxLeft, gi->numLockCols);
    AdjustLeftCol();
}

void CGridCtrl::AdjustLeftCol()
{
    CGridInfo* gi = m_GI;
    // The lower bound is applied last, so the view never starts inside the locked columns.
    gi->leftCol = std::max(gi->numLockCols, std::min(gi->leftCol, gi->maxLeftCol));
}

void CGridCtrl::CalcMaxTopRow()
{
    CGridInfo* gi = m_GI;
    const long oldMax = gi->maxTopRow;
    const long long available = static_cast<long long>(gi->gridHeight) - gi->lockRowHeight;
    long maxTop = gi->numLockRows;
    if (gi->uniformRowHeight) {
        // Every row has the same height: count instead of walking a million rows.
        const long fit = available < 0           ? 0
                         : gi->defRowHeight <= 0 ? gi->numberRows
                                                 : static_cast<long>(available / gi->defRowHeight);
        // A free height of 200 with rows of 20 fits 10 rows; with 100 unlocked rows the limit is
        // 90, showing rows 90 to 99. If not even one row fits, the last row becomes the limit.
        if (gi->numberRows - gi->numLockRows > fit)
            maxTop = std::min(gi->numberRows - fit, gi->numberRows - 1);
    } else {
        long long remaining = available;
        for (long row = gi->numberRows - 1; row >= gi->numLockRows; --row) {
            remaining -= gi->RowHeight(row);
            if (remaining < 0) {
                maxTop = std::min(row + 1, gi->numberRows - 1);
                break;
            }
        }
    }
    gi->maxTopRow = std::max(maxTop, gi->numLockRows);
    AdjustTopRow();
    // The layout is redone only when the limit changes between zero and nonzero. The depth counter
    // allows at most two nested layouts from here, so a limit that flips back and forth cannot
    // recurse without end.
    if ((oldMax == 0) != (gi->maxTopRow == 0) && gi->layoutEnabled && m_layoutDepth < 2) {
        ++m_layoutDepth;
        AdjustComponentSizes();
        --m_layoutDepth;
    }
}

void CGridCtrl::AdjustTopRow()
{
    CGridInfo* gi = m_GI;
    gi->topRow = std::max(gi->numLockRows, std::min(gi->topRow, gi->maxTopRow));
}

// rightCol is the last column that is at least partly visible. With no locked columns, a width of
// 250 and columns of 100 from column 0, column 2 starts at 200 and counts although it is cut off.
// A column starting exactly at the edge does not.
void CGridCtrl::CalcRightCol()
{
    CGridInfo* gi = m_GI;
    int x = gi->lockColWidth;
    int col = gi->leftCol;
    int right = col;
    for (; col < gi->numberCols && x < gi->gridWidth; ++col) {
        right = col;
        x += gi->ColWidth(col);
    }
    gi->rightCol = right;
}

void CGridCtrl::CalcBottomRow()
{
    CGridInfo* gi = m_GI;
    long long y = gi->lockRowHeight;
    long row = gi->topRow;
    long bottom = row;
    for (; row < gi->numberRows && y < gi->gridHeight; ++row) {
        bottom = row;
        y += gi->RowHeight(row);
    }
    gi->bottomRow = bottom;
}

// ---- fitting ----

int CGridCtrl::FitToWindow(int startCol, int endCol)
{
    CGridInfo* gi = m_GI;
    const int savedLayout = gi->layoutEnabled;
    // Layout is switched on for the duration so that the sizes read below are current. Each return
    // path has to restore the saved setting.
    if (!savedLayout) {
        gi->layoutEnabled = 1;
        AdjustComponentSizes();
    }
    if (startCol < 0 || startCol > endCol || endCol >= gi->numberCols) {
        gi->layoutEnabled = savedLayout;
        return GRID_ERROR;
    }
    const int clientWidth = m_created ? m_CUGGrid->width() : gi->gridWidth;
    long long sum = 0;
    for (int col = startCol; col <= endCol; ++col)
        sum += gi->ColWidth(col);
    int used = 0;
    if (sum > 0) {
        const double scale = static_cast<double>(clientWidth) / static_cast<double>(sum);
        // The scale is fixed before the loop and each width is read before it is replaced, so the
        // columns keep their proportions. Fractions are cut off.
        for (int col = startCol; col < endCol; ++col) {
            const int w = static_cast<int>(gi->ColWidth(col) * scale);
            SetColWidth(col, w);
            used += w;
        }
    } else {
        // No widths to scale: the whole width goes to the last column.
        for (int col = startCol; col < endCol; ++col)
            SetColWidth(col, 0);
    }
    // The last column takes what rounding left over: three columns of 100 fitted to 400 become
    // 133, 133 and 134.
    SetColWidth(endCol, clientWidth - used);
    gi->layoutEnabled = savedLayout;
    if (savedLayout)
        AdjustComponentSizes();
    UpdateParts();
    return GRID_SUCCESS;
}

// Measures up to rowsToCheck rows and gives each column the width of its widest cell. Heading
// columns may be included through a negative startCol; bit 1 of flags starts with the top heading
// rows, which count towards rowsToCheck.
int CGridCtrl::BestFit(int startCol, int endCol, int rowsToCheck, int flags)
{
    CGridInfo* gi = m_GI;
    if (startCol < -gi->numberSideHdgCols)
        return GRID_ERROR;
    if (endCol >= gi->numberCols)
        return GRID_ERROR_SECOND;
    if (startCol > endCol)
        return GRID_ERROR_THIRD;
    std::vector<int> best(static_cast<std::size_t>(endCol - startCol + 1), 3);

    long row = (flags & 1) ? -static_cast<long>(gi->numberTopHdgRows) : 0;
    for (int checked = 0; checked < rowsToCheck && row < gi->numberRows; ++checked, ++row) {
        // After the locked rows, measuring jumps to the rows in view: with 2 locked rows and
        // topRow 50, it checks rows 0, 1, 50, 51 and so on.
        if (row >= 0 && row == gi->numLockRows && row < gi->topRow)
            row = gi->topRow;
        if (row >= gi->numberRows)
            break;
        int height = 0;
        GetRowHeight(row, &height);
        for (int col = startCol; col <= endCol; ++col) {
            CGridCell cell;
            GetCellIndirect(col, row, &cell);
            // A joined cell can spread over several columns, so its content must not widen a
            // single one.
            if (cell.IsPropertySet(GCP_JOIN))
                continue;
            QSize size(GetColWidth(col), height);
            GetCellType(cell.GetCellType())->GetBestSize(nullptr, &size, &cell);
            int& b = best[static_cast<std::size_t>(col - startCol)];
            b = std::max(b, size.width());
        }
    }

    const int clientWidth = m_created ? m_CUGGrid->width() : 0;
    // Before the control has a width, 300 serves as the limit. A measured 120 then becomes 122,
    // and 450 is cut to 300.
    const int limit = clientWidth == 0 ? 300 : clientWidth - gi->vScrollWidth;
    int sideTotal = 0;
    for (int col = startCol; col <= endCol; ++col) {
        int width = best[static_cast<std::size_t>(col - startCol)];
        width = width <= limit ? width + 2 : limit;
        if (col < 0)
            sideTotal += width;
        for (long r = gi->topRow; r <= gi->bottomRow && r < gi->numberRows; ++r) {
            GetCellIndirect(col, r, &m_cell);
            GetCellType(m_cell.GetCellType())->OnChangingCellWidth(col, r, &width);
        }
        OnColSized(col, &width);
        SetColWidth(col, width);
    }
    // With several heading columns, SetColWidth leaves the total alone, so it is set here from the
    // sum of the fitted ones.
    if (sideTotal >= 1)
        SetSideHdgWidth(sideTotal);
    AdjustComponentSizes();
    return GRID_SUCCESS;
}

} // namespace lumo
