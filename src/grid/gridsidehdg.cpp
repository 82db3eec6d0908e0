// The side heading: the top heading turned on its side.
#include "grid/gridheadings.h"

#include <algorithm>
#include <cstdlib>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "grid/gridarea.h"
#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/gridheadingutil.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtipdelay.h"

namespace lumo {

using namespace headingutil;

CGridSideHdg::CGridSideHdg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_SIDEHDG));
    // Qt does not clear the background of an opaque widget, so paintEvent has to fill what the
    // rows leave over. Mouse tracking delivers moves without a button, which FindEdge needs to
    // show the sizing cursor.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    new CGridTipDelay(this);
}

void CGridSideHdg::CreatePart(CGridCtrl* ctrl)
{
    // Changing the parent hides a widget in Qt, so show has to follow.
    setParent(ctrl);
    show();
}

// Heading columns run from -numberSideHdgCols at the left to -1 at the right. Returns 1 and leaves
// rect untouched for a cell outside these columns or the rows; a joined cell yields the rectangle
// of its whole join.
int CGridSideHdg::GetCellRect(int col, long row, GridRect* rect) const
{
    if (!m_GI || col >= 0 || col < -m_GI->numberSideHdgCols || row < 0 || row >= m_GI->numberRows)
        return 1;
    const CGridInfo* gi = m_GI;
    int endCol = col;
    long endRow = row;
    if (gi->joinsEnabled) {
        int c = col;
        long r = row;
        // A join counts only when both of its ends lie in the heading; otherwise the end values
        // the call may have changed are reset to the single cell.
        if (m_ctrl->GetJoinRange(&c, &r, &endCol, &endRow) == 0 && c < 0 && endCol < 0) {
            col = c;
            row = r;
        } else {
            endCol = col;
            endRow = row;
        }
    }
    const int left = SideColLeft(gi, col);
    const int right = SideColLeft(gi, endCol) + SideColWidth(gi, endCol);
    const long long top = RowTop(gi, row);
    const long last = std::min(endRow, gi->numberRows - 1);
    long long bottom = RowTop(gi, last) + gi->RowHeight(last);
    // A range wholly between the locked rows and the top row is scrolled out and gets no height:
    // with 2 locked rows and top row 10, rows 4 to 6 collapse, while a join of 4 to 12 keeps its
    // extent.
    if (row >= gi->numLockRows && row < gi->topRow && last < gi->topRow)
        bottom = top;
    *rect = {left, ClampInt(top), right, ClampInt(bottom)};
    return 0;
}

// Returns 1 with col and row at -1 when no cell is hit. The optional rect is that of the single
// cell, without its join.
int CGridSideHdg::GetCellFromPoint(QPoint point, int* col, long* row, GridRect* rect)
{
    *col = -1;
    *row = -1;
    if (!m_GI)
        return 1;
    const CGridInfo* gi = m_GI;
    long foundRow = -1;
    ForVisibleRows(gi, std::max(gi->gridHeight, height()), [&](long r, int y, int h) {
        if (point.y() >= y && point.y() < y + h) {
            foundRow = r;
            return false;
        }
        return true;
    });
    int foundCol = 0;
    int x = 0;
    for (int c = -gi->numberSideHdgCols; c <= -1; ++c) {
        const int w = SideColWidth(gi, c);
        if (point.x() >= x && point.x() < x + w) {
            foundCol = c;
            break;
        }
        x += w;
    }
    if (foundRow < 0 || foundCol == 0 || point.x() < 0)
        return 1;
    *col = foundCol;
    *row = foundRow;
    if (rect) {
        const int left = SideColLeft(gi, foundCol);
        const long long top = RowTop(gi, foundRow);
        *rect = {left, ClampInt(top), left + SideColWidth(gi, foundCol),
                 ClampInt(top + gi->RowHeight(foundRow))};
    }
    return 0;
}

void CGridSideHdg::Update()
{
    update();
}

// Relies on lastTopRow and lastRow still holding the previous view: after a short move the picture
// is shifted, and only the exposed strip and the old and new current rows are repainted.
void CGridSideHdg::UpdateAfterMove()
{
    if (!m_GI || !m_ctrl)
        return;
    const CGridInfo* gi = m_GI;
    if (gi->topRow == gi->lastTopRow && gi->currentRow == gi->lastRow)
        return;
    if (gi->topRow != gi->lastTopRow) {
        long long dy = 0;
        const long lo = std::min(gi->topRow, gi->lastTopRow);
        const long hi = std::max(gi->topRow, gi->lastTopRow);
        if (gi->uniformRowHeight) {
            dy = static_cast<long long>(hi - lo) * gi->defRowHeight;
        } else {
            for (long r = lo; r < hi && dy <= gi->gridHeight; ++r)
                dy += gi->RowHeight(r);
        }
        if (gi->lastTopRow < 0 || dy >= gi->gridHeight) {
            update();
            return;
        }
        // From top row 10 to 13 with rows of 20, dy is 60 and the picture moves up by 60; the way
        // back makes dy -60 and moves it down. The locked rows stay outside the scrolled
        // rectangle.
        if (gi->topRow < gi->lastTopRow)
            dy = -dy;
        scroll(0, static_cast<int>(-dy),
               QRect(0, gi->lockRowHeight, width(), height() - gi->lockRowHeight));
    }
    for (long row : {gi->lastRow, gi->currentRow}) {
        if (row < 0 || row >= gi->numberRows)
            continue;
        const long long top = RowTop(gi, row);
        update(QRect(0, ClampInt(top), width(), gi->RowHeight(row)));
    }
}

void CGridSideHdg::paintEvent(QPaintEvent* event)
{
    // The side heading paints also while the layout is held.
    if (!m_ctrl || !m_GI || !m_ctrl->IsCreated() || !m_ctrl->GetPaintMode())
        return;
    CGridInfo* gi = m_GI;
    QPainter p(this);
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_SIDEHDG);
    if (gi->defFont)
        p.setFont(*gi->defFont);
    const QRect clip = event->rect();
    // Bottom of the last row visited. It is updated before the clip test, and rows below the clip
    // do not end the walk, so the fill at the end starts at the right height.
    int reached = 0;
    ForVisibleRows(gi, gi->gridHeight, [&](long row, int y, int h) {
        reached = y + h;
        if (y + h <= clip.top() || y > clip.bottom())
            return true;
        int x = 0;
        for (int col = -gi->numberSideHdgCols; col <= -1; ++col) {
            const int w = SideColWidth(gi, col);
            GridRect rect{x, y, x + w, y + h};
            x += w;
            if (w <= 0)
                continue;
            int drawCol = col;
            long drawRow = row;
            m_ctrl->GetCellIndirect(col, row, &m_cell);
            if (gi->joinsEnabled && m_cell.IsPropertySet(GCP_JOIN)) {
                int endCol = col;
                long endRow = row;
                if (m_ctrl->GetJoinRange(&drawCol, &drawRow, &endCol, &endRow) == 0) {
                    // A join is painted whole by the first of its cells met in this pass; the
                    // others skip it. The hints are cleared at the end so that the next pass
                    // paints it again.
                    if (m_drawHints.IsJoinDrawn(drawCol, drawRow))
                        continue;
                    m_drawHints.AddDrawnJoin(drawCol, drawRow);
                    GetCellRect(drawCol, drawRow, &rect);
                    m_ctrl->GetCellIndirect(drawCol, drawRow, &m_cell);
                }
            }
            GridRect drawRect = rect;
            // A cell type may change pen, font or clipping; saving lets each cell start from the
            // same painter state.
            p.save();
            m_ctrl->GetCellType(m_cell.GetCellType())
                ->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, 0, 0);
            p.restore();
        }
        return true;
    });
    m_drawHints.Clear();
    const QColor back = ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_SIDEHDG));
    if (reached < height())
        p.fillRect(QRect(0, reached, width(), height() - reached), back);
    const int headingRight = SideColLeft(gi, 0);
    if (headingRight < width())
        p.fillRect(QRect(headingRight, 0, width() - headingRight, reached), back);
}

// Looks for a column or row edge near the point, records in m_size what a drag from here would
// size, and sets the cursor. The press only starts the sizing, so it relies on what the last move
// recorded.
bool CGridSideHdg::FindEdge(QPoint point)
{
    CGridInfo* gi = m_GI;
    m_size.onEdge = 0;
    int boundary = gi->sideHdgWidth;
    // Edges are tried from the right: widths 30 and 40 give 70 for column -1, then 30 for column
    // -2. A column of width 0 shares its edge with its left neighbour and is tried first, so it
    // can be pulled open again.
    for (int k = 1; k <= gi->numberSideHdgCols; ++k) {
        if (std::abs(point.x() - boundary) < kEdgeReach) {
            if (m_ctrl->OnCanSizeSideHdg()) {
                m_size = {0, 1, 0, k - 1, SideColWidth(gi, -k), point.x(), gi->sideHdgWidth, 0};
                setCursor(gi->sizeWECursor);
                return true;
            }
            break;
        }
        boundary -= SideColWidth(gi, -k);
    }
    long edgeRow = -1;
    ForVisibleRows(gi, gi->gridHeight, [&](long row, int y, int h) {
        if (std::abs(point.y() - (y + h)) < kEdgeReach) {
            edgeRow = row;
            return false;
        }
        return true;
    });
    if (edgeRow >= 0) {
        // The edge above a hidden row counts as that row's own, so dragging it opens the hidden
        // row instead of resizing the visible one.
        if (edgeRow + 1 < gi->numberRows && gi->RowHeight(edgeRow + 1) == 0)
            ++edgeRow;
        if (m_ctrl->OnCanSizeRow(edgeRow)) {
            // Rows between the top and the edge, rounded: a grab at 61 with rows of 20 gives (61 +
            // 10) / 20 = 3. Dragging to 90 then makes the rows 90 / 3 = 30 high, which keeps the
            // edge under the mouse.
            long above = 0;
            if (gi->uniformRowHeight && gi->defRowHeight > 0)
                above = (point.y() + gi->defRowHeight / 2) / gi->defRowHeight;
            m_size = {0, 1, 1, edgeRow, gi->RowHeight(edgeRow), point.y(), 0, above};
            setCursor(gi->sizeNSCursor);
            return true;
        }
    }
    setCursor(gi->arrowCursor);
    return false;
}

void CGridSideHdg::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    CGridInfo* gi = m_GI;
    const QPoint point = event->position().toPoint();
    if (!m_size.sizing) {
        if (!(event->buttons() & Qt::LeftButton))
            FindEdge(point);
        return;
    }
    if (m_size.kind == 1) {
        const long row = m_size.index;
        int h;
        if (gi->uniformRowHeight && m_size.rowsAbove > 0) {
            // Every row takes the same share of the distance to the top; the share stays a
            // usable row height.
            h = std::clamp(static_cast<int>(std::max(point.y(), 1) / m_size.rowsAbove), 1,
                           CGridCtrl::kMaxHeadingSize);
        } else {
            // Measured from where the edge was found: start 61, height 20 and a mouse at 75 give
            // 34. An individual height may reach 0, which hides the row; a uniform one stays at 1
            // or more.
            h = std::max(0, point.y() - m_size.start + m_size.initialSize);
            if (gi->uniformRowHeight)
                h = std::clamp(h, 1, CGridCtrl::kMaxHeadingSize);
        }
        // The cell types along the visible columns, then the control, may alter the height, hence
        // the second clamp for uniform rows.
        for (int col = gi->leftCol; col < gi->rightCol && col < gi->numberCols; ++col) {
            m_ctrl->GetCellIndirect(col, row, &m_cell);
            m_ctrl->GetCellType(m_cell.GetCellType())->OnRowSizing(col, row, &h);
        }
        m_ctrl->OnRowSizing(row, &h);
        if (gi->uniformRowHeight)
            h = std::clamp(h, 1, CGridCtrl::kMaxHeadingSize);
        // Through the control: the cell types and OnRowSized hear of every step.
        m_ctrl->SetRowHeight(row, std::max(0, h));
        Update();
        if (CGridArea* area = m_ctrl->GetArea())
            area->SetTrackingLine({0, point.y() - 1, gi->gridWidth, point.y() + 1});
    } else {
        const int delta = point.x() - m_size.start;
        // Computed from the width at the start, not from the last step, so clamping during the
        // drag leaves no drift.
        gi->sideHdgWidths[static_cast<std::size_t>(m_size.index)] =
            std::clamp(delta + m_size.initialSize, 0, CGridCtrl::kMaxHeadingSize);
        int w = std::clamp(delta + m_size.initialHeadingSize, 0, CGridCtrl::kMaxHeadingSize);
        if (m_ctrl->OnSideHdgSizing(&w)) {
            gi->sideHdgWidth = std::clamp(w, 0, CGridCtrl::kMaxHeadingSize);
            m_ctrl->AdjustComponentSizes();
        }
        update();
    }
}

void CGridSideHdg::mousePressEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    QPoint point = event->position().toPoint();
    FocusCellArea(m_ctrl);
    int col;
    long row;
    GridRect rect;
    const bool hit = GetCellFromPoint(point, &col, &row, &rect) == 0;
    if (event->button() == Qt::LeftButton) {
        // A press on an edge starts the sizing and is reported neither to the cell type nor to the
        // control.
        if (m_size.onEdge) {
            m_size.sizing = 1;
            return;
        }
        int processed = 0;
        if (hit)
            processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 1, &rect, &point);
        m_ctrl->OnSH_LClicked(col, row, 1, &rect, &point, processed);
    } else if (event->button() == Qt::RightButton) {
        int processed = 0;
        if (hit)
            processed = m_ctrl->GetCellType(col, row)->OnRClicked(col, row, 1, &rect, &point);
        m_ctrl->OnSH_RClicked(col, row, 1, &rect, &point, processed);
        const QPoint global = mapToGlobal(point);
        m_ctrl->StartMenu(col, row, &global, GRID_SECTION_SIDEHDG);
    }
}

void CGridSideHdg::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    CGridInfo* gi = m_GI;
    QPoint point = event->position().toPoint();
    int col;
    long row;
    GridRect rect;
    if (event->button() == Qt::LeftButton) {
        if (m_size.sizing) {
            m_size.sizing = 0;
            if (CGridArea* area = m_ctrl->GetArea())
                area->SetTrackingLine({});
            if (m_size.kind == 0) {
                m_ctrl->OnSideHdgSized(&gi->sideHdgWidth);
            } else {
                const long sized = m_size.index;
                int h = gi->RowHeight(sized);
                const int before = h;
                // The height is already stored from the drag. The cell types and then the control
                // may still correct it, and it is written again only if it changed.
                for (int c = gi->leftCol; c < gi->rightCol && c < gi->numberCols; ++c) {
                    m_ctrl->GetCellIndirect(c, sized, &m_cell);
                    m_ctrl->GetCellType(m_cell.GetCellType())->OnChangingCellHeight(c, sized, &h);
                }
                m_ctrl->OnRowSized(sized, &h);
                if (gi->uniformRowHeight)
                    h = std::clamp(h, 1, CGridCtrl::kMaxHeadingSize);
                if (h != before)
                    StoreRowHeight(gi, sized, std::max(0, h));
            }
            m_ctrl->AdjustComponentSizes();
            update();
            if (CGridArea* area = m_ctrl->GetArea())
                area->update();
            return;
        }
        int processed = 0;
        if (GetCellFromPoint(point, &col, &row, &rect) == 0)
            processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 0, &rect, &point);
        m_ctrl->OnSH_LClicked(col, row, 0, &rect, &point, processed);
    } else if (event->button() == Qt::RightButton) {
        int processed = 0;
        if (GetCellFromPoint(point, &col, &row, &rect) == 0)
            processed = m_ctrl->GetCellType(col, row)->OnRClicked(col, row, 0, &rect, &point);
        m_ctrl->OnSH_RClicked(col, row, 0, &rect, &point, processed);
    }
}

void CGridSideHdg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || event->button() != Qt::LeftButton)
        return;
    // Qt sends a double click in place of the second press, so one on an edge starts no sizing and
    // is dropped here.
    if (m_size.onEdge)
        return;
    QPoint point = event->position().toPoint();
    int col;
    long row;
    GridRect rect;
    int processed = 0;
    if (GetCellFromPoint(point, &col, &row, &rect) == 0)
        processed = m_ctrl->GetCellType(col, row)->OnDClicked(col, row, &rect, &point);
    m_ctrl->OnSH_DClicked(col, row, &rect, &point, processed);
}

bool CGridSideHdg::event(QEvent* event)
{
    // Help events are offered to the shared handler first; what it does not take goes on to Qt's
    // dispatch, which calls the mouse and paint handlers above.
    if (m_ctrl && m_GI && HandleHelpEvent(this, m_ctrl, m_GI, event, GRID_SECTION_SIDEHDG))
        return true;
    return QWidget::event(event);
}

} // namespace lumo
