// The cell area's drawing: the walk of the view, listed cells, scrolling by moving pixels.
#include "grid/gridarea.h"

#include <algorithm>
#include <cstdlib>

#include <QPaintEvent>
#include <QPainter>

#include "grid/gridaccessible.h"
#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/griddatasource.h"
#include "grid/gridgeometry.h"
#include "grid/gridinfo.h"
#include "grid/gridmultiselect.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtipdelay.h"

namespace lumo {

using gridgeometry::FirstVisibleLine;
using gridgeometry::NextVisibleLine;
namespace {

// Pixels between two first visible columns (positive when the view moved right); stops
// counting once the distance passes `limit`.
long long ColDistance(const CGridInfo* gi, int from, int to, long long limit)
{
    // The walk runs from the lower to the higher column and the sign is put back at the end. With
    // columns 2, 3 and 4 at 50, 60 and 70 pixels, going from 2 to 5 gives 180 and from 5 to 2
    // gives -180. A result beyond the limit only tells that the limit was passed, not the true
    // distance.
    const int sign = to >= from ? 1 : -1;
    long long sum = 0;
    for (int c = std::min(from, to); c < std::max(from, to) && sum <= limit; ++c)
        sum += gi->ColWidth(c);
    return sign * sum;
}

long long RowDistance(const CGridInfo* gi, long from, long to, long long limit)
{
    const int sign = to >= from ? 1 : -1;
    const long lo = std::min(from, to);
    const long hi = std::max(from, to);
    // Equal heights need one multiplication, so a jump over many rows costs nothing; the limit
    // does not cap this result.
    if (gi->uniformRowHeight)
        return sign * static_cast<long long>(hi - lo) * gi->defRowHeight;
    long long sum = 0;
    for (long r = lo; r < hi && sum <= limit; ++r)
        sum += gi->RowHeight(r);
    return sign * sum;
}

} // namespace

CGridArea::CGridArea(QWidget* parent) : QWidget(parent)
{
    InstallGridAccessibility();
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_AREA));
    setFocusPolicy(Qt::StrongFocus);
    // Qt no longer clears the background before a paint pass, so PaintCells must itself fill
    // whatever lies right of and below the last cell.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive without a held button too, since mouseMoveEvent hides stale tips and
    // passes hovering on to the cell types.
    setMouseTracking(true);
    new CGridTipDelay(this);
    m_dragTimer.setInterval(kDragScrollIntervalMs);
    connect(&m_dragTimer, &QTimer::timeout, this, [this] { OnDragTimer(); });
}

// ---- drawing ----

void CGridArea::RedrawCell(int col, long row)
{
    if (!m_ctrl || col < 0 || row < 0)
        return;
    GridRect r;
    m_ctrl->GetCellRect(col, row, &r);
    if (!r.IsEmpty())
        update(r.ToQRect());
}

void CGridArea::RedrawRange(int startCol, long startRow, int endCol, long endRow)
{
    if (!m_ctrl)
        return;
    GridRect r;
    m_ctrl->GetRangeRect(startCol, startRow, endCol, endRow, &r);
    if (!r.IsEmpty())
        update(r.ToQRect());
}

void CGridArea::Refresh()
{
    // repaint() draws before it returns, whereas the other redraw methods only queue an update.
    repaint();
}

// Both the old and the new place are invalidated, so the old line is wiped by the cells drawn
// beneath it. Every empty rectangle is stored as (-1, -1, -1, -1), which gives "no line" a single
// form.
void CGridArea::SetTrackingLine(const GridRect& rect)
{
    if (m_trackingLine == rect)
        return;
    if (!m_trackingLine.IsEmpty())
        update(m_trackingLine.ToQRect());
    m_trackingLine = rect.IsEmpty() ? GridRect{-1, -1, -1, -1} : rect;
    if (!m_trackingLine.IsEmpty())
        update(m_trackingLine.ToQRect());
}

void CGridArea::WalkView()
{
    // The owner's OnHitBottom may change the grid and lead back here; m_walking makes such a
    // nested call return at once.
    if (!m_ctrl || !m_GI || m_walking)
        return;
    m_walking = true;
    CGridInfo* gi = m_GI;
    // This value stays when no column crosses the edge, so rightCol may equal numberCols and is
    // then not a valid column index.
    gi->rightCol = gi->numberCols;
    long long x = 0;
    for (long col = FirstVisibleLine(gi, GridAxis::Cols); col < gi->numberCols;
         col = NextVisibleLine(gi, GridAxis::Cols, col)) {
        const int width = gi->ColWidth(static_cast<int>(col));
        if (width <= 0)
            continue;
        // With columns of 100 pixels and a gridWidth of 250, columns 0 and 1 fit and column 2
        // would end at 300, so rightCol becomes 2. A column ending exactly at the edge counts as
        // fully shown. PaintCells uses the same comparison, and the two must agree.
        if (x + width > gi->gridWidth) {
            gi->rightCol = static_cast<int>(col);
            break;
        }
        x += width;
    }
    gi->bottomRow = gi->numberRows;
    long long y = 0;
    for (long row = FirstVisibleLine(gi, GridAxis::Rows); row < gi->numberRows;
         row = NextVisibleLine(gi, GridAxis::Rows, row)) {
        const int height = gi->RowHeight(row);
        if (height > 0 && y + height > gi->gridHeight) {
            gi->bottomRow = row;
            break;
        }
        y += std::max(0, height);
        if (row >= gi->numberRows - 1 && m_ctrl->IsCreated() && gi->layoutEnabled) {
            // The last row shows: the owner may add rows, which this walk then goes on into.
            const long rows = gi->numberRows;
            // The data source is asked first and its answer is handed to the control's own
            // notification.
            long found = 0;
            if (CGridDataSource* source = gi->defDataSource)
                source->OnHitBottom(rows, 1, &found);
            m_ctrl->OnHitBottom(rows, 1, found);
            // The loop reads numberRows afresh each time, so it continues into added rows.
            // bottomRow is moved to the new count first and is set again if one of those rows
            // crosses the edge.
            if (gi->numberRows > rows) {
                gi->bottomRow = gi->numberRows;
                update();
            }
        }
    }
    m_walking = false;
}

void CGridArea::UpdateAfterMove()
{
    if (!m_ctrl || !m_GI)
        return;
    // The walk comes before the CanPaint test, so rightCol and bottomRow follow the move even
    // while nothing can be drawn.
    WalkView();
    if (!CanPaint())
        return;
    const CGridInfo* gi = m_GI;
    long long dx = 0;
    long long dy = 0;
    // A negative last column or row means there is no earlier view to measure from, so everything
    // is repainted.
    bool full = gi->lastLeftCol < 0 || gi->lastTopRow < 0;
    if (!full) {
        // A positive dx means the view moved right, so the kept pixels shift left by the same
        // amount.
        dx = ColDistance(gi, gi->lastLeftCol, gi->leftCol, gi->gridWidth);
        dy = RowDistance(gi, gi->lastTopRow, gi->topRow, gi->gridHeight);
        // Once the distance reaches the size of the view no pixels remain to be reused. A move
        // along both axes is repainted whole as well, because the code below scrolls along one
        // axis only.
        full = std::llabs(dx) >= gi->gridWidth || std::llabs(dy) >= gi->gridHeight ||
               (dx != 0 && dy != 0);
    }
    if (full) {
        update();
        return;
    }
    // Locked columns and rows stay where they are; only the part beside them moves.
    if (dx != 0)
        scroll(static_cast<int>(-dx), 0,
               QRect(gi->lockColWidth, 0, width() - gi->lockColWidth, height()));
    else if (dy != 0)
        scroll(0, static_cast<int>(-dy),
               QRect(0, gi->lockRowHeight, width(), height() - gi->lockRowHeight));
    // The shifted pixels still show the previous current cell with its mark. Both cells are looked
    // up in the new view, where those pixels now lie.
    RedrawCell(gi->lastCol, gi->lastRow);
    RedrawCell(gi->currentCol, gi->currentRow);
}

void CGridArea::ListUpdateRect(const QRect& r)
{
    // The defaults span the whole grid. A corner that hits no cell leaves its side at them, so an
    // update reaching past the last cell still lists everything up to the end.
    const CGridInfo* gi = m_GI;
    int startCol = 0;
    long startRow = 0;
    int endCol = gi->numberCols;
    long endRow = gi->numberRows;
    if (!r.isEmpty() && !(r.left() == 0 && r.top() == 0 && r.right() < 0 && r.bottom() < 0)) {
        int c = 0;
        long row = 0;
        if (m_ctrl->GetCellFromPoint(r.left(), r.top(), &c, &row) == 0) {
            startCol = c;
            startRow = row;
        }
        if (m_ctrl->GetCellFromPoint(r.right(), r.bottom(), &c, &row) == 0) {
            int jc = c;
            long jr = row;
            int ec = c;
            long er = row;
            endCol = c;
            endRow = row;
            // A joined cell at the bottom right corner widens the range to the join's far end: a
            // hit on column 3 of a join over columns 3 to 4 makes endCol 4.
            if (m_ctrl->GetJoinRange(&jc, &jr, &ec, &er) == 0) {
                endCol = std::max(endCol, ec);
                endRow = std::max(endRow, er);
            }
        }
        // With locked columns or rows the corners may lie on both sides of the lock.
        if (startCol > endCol)
            startCol = 0;
        if (startRow > endRow)
            startRow = 0;
    }
    m_drawHints.AddRange(startCol, startRow, endCol, endRow);
    // PaintCells draws the focus mark over the current cell at the end of a pass, so that cell is
    // listed with every range except the one that consists of it alone.
    if (!(startCol == endCol && startRow == endRow && startCol == gi->currentCol &&
          startRow == gi->currentRow))
        m_drawHints.AddCell(gi->currentCol, gi->currentRow);
}

void CGridArea::paintEvent(QPaintEvent* event)
{
    if (!CanPaint())
        return;
    const QRect r = event->rect();
    if (r.isEmpty())
        return;
    QPainter p(this);
    // A few separate pieces (the old and the new current cell) are listed one by one, so that
    // the cells between them are not drawn for nothing.
    const QRegion& region = event->region();
    // Beyond eight pieces the bounding rectangle is listed in one go, which saves looking up two
    // corners for each piece.
    if (region.rectCount() > 1 && region.rectCount() <= 8) {
        for (const QRect& piece : region)
            ListUpdateRect(piece);
    } else {
        ListUpdateRect(r);
    }
    // AddDrawHint and AddOverflowRun accept cells only while this is set, and the region tells
    // them what the painter can reach.
    m_painting = true;
    m_paintRegion = region;
    PaintCells(p);
    m_painting = false;
    m_drawHints.Clear();
    if (!m_overflowRepaint.isEmpty()) {
        // Painted in a pass of their own: the painter of this one is clipped to its region.
        QMetaObject::invokeMethod(
            this, [this, repaint = m_overflowRepaint] { update(repaint); }, Qt::QueuedConnection);
        // The queued call holds its own copy, so the member can be emptied for the next pass. Qt
        // drops the call if the area is destroyed first.
        m_overflowRepaint = QRegion();
    }
}

void CGridArea::AddDrawHint(int col, long row)
{
    // PaintCells walks rows downwards and columns rightwards, so a hint added while a cell is
    // drawn takes effect in the same pass only for cells the walk has yet to reach.
    if (m_painting && m_GI && col >= 0 && col < m_GI->numberCols)
        m_drawHints.AddCell(col, row);
}

void CGridArea::AddOverflowRun(int col, long row)
{
    if (!m_painting || !m_ctrl || !m_GI || col < 0)
        return;
    const CGridInfo* gi = m_GI;
    // rightCol is one past the last column when nothing crosses the edge, hence the cap.
    const int last = std::min(gi->rightCol, gi->numberCols - 1);
    int end = col - 1;
    // A separate cell is used because the cell type being drawn still holds a pointer to m_cell.
    CGridCell cell;
    for (int c = col; c <= last; ++c) {
        m_ctrl->GetCellIndirect(c, row, &cell);
        // Starting at column 3 with 3 and 4 empty and text in 5, the run is 3 to 4. Text in the
        // starting cell leaves end at col - 1, which means no run.
        if (cell.GetTextLength() > 0)
            break;
        end = c;
    }
    if (end < col)
        return;
    m_drawHints.AddRange(col, row, end, row);
    GridRect r;
    m_ctrl->GetRangeRect(col, row, end, row, &r);
    // The painter is clipped to the update region, so the part of the run beyond it is collected
    // for a later update.
    const QRegion outside = QRegion(r.ToQRect()).subtracted(m_paintRegion);
    m_overflowRepaint += outside;
}

void CGridArea::PaintCells(QPainter& p)
{
    CGridInfo* gi = m_GI;
    if (gi->defFont)
        p.setFont(*gi->defFont);
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_AREA);

    const int currentCol = gi->currentCol;
    const long currentRow = gi->currentRow;
    m_focusRect = {-1, -1, -1, -1};
    // Here -1 means that no strip is left over on that side.
    int rightGap = -1;
    int bottomGap = -1;
    int y = 0;
    bool rowCut = false;
    for (long row = FirstVisibleLine(gi, GridAxis::Rows); row < gi->numberRows;
         row = NextVisibleLine(gi, GridAxis::Rows, row)) {
        const int height = gi->RowHeight(row);
        if (height <= 0)
            continue;
        int x = 0;
        bool colCut = false;
        for (int col = static_cast<int>(FirstVisibleLine(gi, GridAxis::Cols)); col < gi->numberCols;
             col = static_cast<int>(NextVisibleLine(gi, GridAxis::Cols, col))) {
            const int width = gi->ColWidth(col);
            if (width <= 0)
                continue;
            GridRect rect{x, y, x + width, y + height};
            const bool isCurrent = col == currentCol && row == currentRow;
            // Cells not listed are still walked, because x, y and the focus rectangle depend on
            // every visible column and row.
            if (m_drawHints.IsInList(col, row)) {
                int drawCol = col;
                long drawRow = row;
                bool skip = false;
                m_ctrl->GetCellIndirect(col, row, &m_cell);
                if (gi->joinsEnabled && m_cell.IsPropertySet(GCP_JOIN)) {
                    int endCol = col;
                    long endRow = row;
                    if (m_ctrl->GetJoinRange(&drawCol, &drawRow, &endCol, &endRow) == 0) {
                        m_ctrl->GetCellRect(drawCol, drawRow, &rect);
                        // A join is drawn whole from its start cell, by whichever listed member
                        // the walk meets first. Later members find it recorded and are skipped;
                        // otherwise they would draw over it again.
                        if (m_drawHints.IsJoinDrawn(drawCol, drawRow)) {
                            skip = true;
                        } else {
                            m_drawHints.AddDrawnJoin(drawCol, drawRow);
                            m_ctrl->GetCellIndirect(drawCol, drawRow, &m_cell);
                        }
                    }
                }
                if (!skip) {
                    CGridCellType* type = m_ctrl->GetCellType(m_cell.GetCellType());
                    GridRect drawRect = rect;
                    // Whatever pen, font or clipping a cell type sets is undone before the next
                    // cell is drawn.
                    p.save();
                    if (drawCol == currentCol && drawRow == currentRow) {
                        type->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, 0, 1);
                    } else {
                        int block = 0;
                        // The block index is passed on plus one, so block 0 arrives as 1 and 0
                        // remains free to mean not selected.
                        if (gi->multiSelect &&
                            gi->multiSelect->IsSelected(drawCol, drawRow, &block))
                            type->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, block + 1, 0);
                        else
                            type->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, 0, 0);
                    }
                    p.restore();
                }
            }
            // For a joined cell rect has become the rectangle of the whole join, so the focus mark
            // surrounds all of it.
            if (isCurrent)
                m_focusRect = rect;
            if (x + width > gi->gridWidth) {
                colCut = true;
                break;
            }
            x += width;
        }
        // The strip starts at the smallest x of the rows walked, and a cut column means that row
        // leaves none.
        if (!colCut && x < gi->gridWidth)
            rightGap = rightGap < 0 ? x : std::min(rightGap, x);
        if (y + height > gi->gridHeight) {
            rowCut = true;
            break;
        }
        y += height;
    }
    if (!rowCut && y < gi->gridHeight)
        bottomGap = y;
    // Without rows or columns the loops draw nothing, so the entire area is filled.
    if (gi->numberRows <= 0 || gi->numberCols <= 0) {
        rightGap = 0;
        bottomGap = 0;
    }
    if (rightGap >= 0 || bottomGap >= 0) {
        const QColor back = ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_AREA));
        if (rightGap >= 0)
            p.fillRect(QRect(rightGap, 0, width() - rightGap, height()), back);
        if (bottomGap >= 0)
            p.fillRect(QRect(0, bottomGap, width(), height() - bottomGap), back);
    }
    // The mark comes after cells and background so that neither covers it, and it is left out
    // while a cell is being edited.
    if ((m_hasFocus || hasFocus()) && !m_ctrl->IsEditing() && currentCol >= 0 && currentRow >= 0) {
        GridRect focus = m_focusRect;
        m_ctrl->OnDrawFocusRect(&p, &focus);
    }
    if (!m_trackingLine.IsEmpty())
        p.fillRect(m_trackingLine.ToQRect(), QBrush(Qt::black, Qt::Dense4Pattern));
}

// A new size changes which column and row cross the edge and may bring the last row into view, so
// the walk is repeated without waiting for a scroll.
void CGridArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    WalkView();
}

} // namespace lumo
