// The top heading and what both headings share of drawing.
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

void DrawHeadingCell(CGridCtrl* ctrl, QPainter& p, int col, long row, const GridRect& rect)
{
    CGridCell cell;
    ctrl->GetCellIndirect(col, row, &cell);
    GridRect r = rect;
    p.save();
    ctrl->GetCellType(cell.GetCellType())->OnDraw(&p, &r, col, row, &cell, 0, 0);
    p.restore();
}

// ==== top heading ====

CGridTopHdg::CGridTopHdg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_TOPHDG));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    new CGridTipDelay(this);
}

void CGridTopHdg::CreatePart(CGridCtrl* ctrl)
{
    setParent(ctrl);
    show();
}

int CGridTopHdg::GetCellRect(int col, long row, GridRect* rect) const
{
    if (!m_GI || row >= 0 || row < -m_GI->numberTopHdgRows || col < 0 || col >= m_GI->numberCols)
        return 1;
    const CGridInfo* gi = m_GI;
    int endCol = col;
    long endRow = row;
    if (gi->joinsEnabled) {
        int c = col;
        long r = row;
        if (m_ctrl->GetJoinRange(&c, &r, &endCol, &endRow) == 0 && r < 0 && endRow < 0) {
            col = c;
            row = r;
        } else {
            endCol = col;
            endRow = row;
        }
    }
    const long long left = ColLeft(gi, col);
    long long right = ColLeft(gi, std::min(endCol, gi->numberCols - 1)) +
                      gi->ColWidth(std::min(endCol, gi->numberCols - 1));
    if (col >= gi->numLockCols && col < gi->leftCol && endCol < gi->leftCol)
        right = left;
    const int top = TopRowTop(gi, row);
    const int bottom = TopRowTop(gi, endRow) + TopRowHeight(gi, endRow);
    *rect = {ClampInt(left), top, ClampInt(right), bottom};
    return 0;
}

int CGridTopHdg::GetCellFromPoint(QPoint point, int* col, long* row, GridRect* rect)
{
    *col = -1;
    *row = -1;
    if (!m_GI)
        return 1;
    const CGridInfo* gi = m_GI;
    int foundCol = -1;
    ForVisibleCols(gi, std::max(gi->gridWidth, width()), [&](int c, int x, int w) {
        if (point.x() >= x && point.x() < x + w) {
            foundCol = c;
            return false;
        }
        return true;
    });
    long foundRow = 0;
    int y = 0;
    for (long r = -gi->numberTopHdgRows; r <= -1; ++r) {
        const int h = TopRowHeight(gi, r);
        if (point.y() >= y && point.y() < y + h) {
            foundRow = r;
            break;
        }
        y += h;
    }
    if (foundCol < 0 || foundRow == 0 || point.y() < 0)
        return 1;
    *col = foundCol;
    *row = foundRow;
    GridRect r;
    GetCellRect(foundCol, foundRow, &r);
    if (gi->joinsEnabled) {
        int c = foundCol;
        long rr = foundRow;
        int ec = c;
        long er = rr;
        if (m_ctrl->GetJoinRange(&c, &rr, &ec, &er) == 0 && rr < 0) {
            *col = c;
            *row = rr;
        }
    }
    if (rect)
        *rect = r;
    return 0;
}

void CGridTopHdg::Update()
{
    update();
}

void CGridTopHdg::UpdateAfterMove()
{
    if (m_GI && m_GI->leftCol != m_GI->lastLeftCol)
        update();
}

void CGridTopHdg::paintEvent(QPaintEvent* event)
{
    if (!CanPaint())
        return;
    CGridInfo* gi = m_GI;
    QPainter p(this);
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_TOPHDG);
    if (gi->defFont)
        p.setFont(*gi->defFont);
    const QRect clip = event->rect();
    const int limit = std::max(gi->gridWidth, 0);
    int widest = 0;
    for (long row = -gi->numberTopHdgRows; row <= -1; ++row) {
        const int top = TopRowTop(gi, row);
        const int height = TopRowHeight(gi, row);
        int reached = 0;
        ForVisibleCols(gi, limit, [&](int col, int x, int w) {
            reached = x + w;
            GridRect rect{x, top, x + w, top + height};
            int drawCol = col;
            long drawRow = row;
            m_ctrl->GetCellIndirect(col, row, &m_cell);
            if (gi->joinsEnabled && m_cell.IsPropertySet(GCP_JOIN)) {
                int endCol = col;
                long endRow = row;
                if (m_ctrl->GetJoinRange(&drawCol, &drawRow, &endCol, &endRow) == 0) {
                    if (m_drawHints.IsJoinDrawn(drawCol, drawRow))
                        return true;
                    m_drawHints.AddDrawnJoin(drawCol, drawRow);
                    GetCellRect(drawCol, drawRow, &rect);
                    m_ctrl->GetCellIndirect(drawCol, drawRow, &m_cell);
                }
            }
            if (rect.left < rect.right && rect.ToQRect().intersects(clip)) {
                GridRect drawRect = rect;
                p.save();
                m_ctrl->GetCellType(m_cell.GetCellType())
                    ->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, 0, 0);
                p.restore();
            }
            return true;
        });
        widest = std::max(widest, reached);
    }
    m_drawHints.Clear();
    if (widest < width())
        p.fillRect(QRect(widest, 0, width() - widest, height()),
                   ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_TOPHDG)));
    const int headingBottom = TopRowTop(gi, 0);
    if (headingBottom < height())
        p.fillRect(QRect(0, headingBottom, width(), height() - headingBottom),
                   ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_TOPHDG)));
}

bool CGridTopHdg::FindEdge(QPoint point)
{
    CGridInfo* gi = m_GI;
    m_size.onEdge = 0;
    int edgeCol = -1;
    ForVisibleCols(gi, gi->gridWidth, [&](int col, int x, int w) {
        if (std::abs(point.x() - (x + w)) < kEdgeReach) {
            edgeCol = col;
            return false;
        }
        return true;
    });
    if (edgeCol >= 0) {
        // A hidden column right of the edge is pulled open instead.
        if (edgeCol + 1 < gi->numberCols && gi->ColWidth(edgeCol + 1) == 0)
            ++edgeCol;
        if (m_ctrl->OnCanSizeCol(edgeCol)) {
            m_size = {0, 1, 0, edgeCol, gi->ColWidth(edgeCol), point.x(), 0, 0};
            setCursor(gi->sizeWECursor);
            return true;
        }
    }
    int boundary = gi->topHdgHeight;
    for (long k = 1; k <= gi->numberTopHdgRows; ++k) {
        if (std::abs(point.y() - boundary) < kEdgeReach) {
            if (m_ctrl->OnCanSizeTopHdg()) {
                m_size = {0, 1, 1, k - 1, TopRowHeight(gi, -k), point.y(), gi->topHdgHeight, 0};
                setCursor(gi->sizeNSCursor);
                return true;
            }
            break;
        }
        boundary -= TopRowHeight(gi, -k);
    }
    setCursor(gi->arrowCursor);
    return false;
}

void CGridTopHdg::mouseMoveEvent(QMouseEvent* event)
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
    if (m_size.kind == 0) {
        const int col = static_cast<int>(m_size.index);
        const int x = std::max(point.x(), m_size.start - m_size.initialSize);
        int w = std::min(x - m_size.start + m_size.initialSize, 1 << 20);
        for (long row = gi->topRow; row < gi->bottomRow && row < gi->numberRows; ++row) {
            m_ctrl->GetCellIndirect(col, row, &m_cell);
            m_ctrl->GetCellType(m_cell.GetCellType())->OnColSizing(col, row, &w);
        }
        m_ctrl->OnColSizing(col, &w);
        // Through the control: the cell types and OnColSized hear of every step.
        m_ctrl->SetColWidth(col, std::max(0, w));
        Update();
        if (CGridArea* area = m_ctrl->GetArea())
            area->SetTrackingLine({x - 1, 0, x + 1, gi->gridHeight});
    } else {
        const long k = m_size.index + 1;
        const int delta = point.y() - m_size.start;
        gi->topHdgHeights[static_cast<std::size_t>(k - 1)] =
            std::clamp(delta + m_size.initialSize, 0, CGridCtrl::kMaxHeadingSize);
        int height = std::clamp(delta + m_size.initialHeadingSize, 0, CGridCtrl::kMaxHeadingSize);
        if (m_ctrl->OnTopHdgSizing(&height)) {
            gi->topHdgHeight = std::clamp(height, 0, CGridCtrl::kMaxHeadingSize);
            m_ctrl->AdjustComponentSizes();
        }
        update();
    }
}

void CGridTopHdg::mousePressEvent(QMouseEvent* event)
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
        if (m_size.onEdge) {
            m_size.sizing = 1;
            return;
        }
        int processed = 0;
        if (hit) {
            m_pressCol = col;
            m_ctrl->OnColSwapStart(col);
            processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 1, &rect, &point);
        }
        m_ctrl->OnTH_LClicked(col, row, 1, &rect, &point, processed);
    } else if (event->button() == Qt::RightButton) {
        int processed = 0;
        if (hit)
            processed = m_ctrl->GetCellType(col, row)->OnRClicked(col, row, 1, &rect, &point);
        m_ctrl->OnTH_RClicked(col, row, 1, &rect, &point, processed);
        const QPoint global = mapToGlobal(point);
        m_ctrl->StartMenu(col, row, &global, GRID_SECTION_TOPHDG);
    }
}

void CGridTopHdg::ColWidthSet(int col)
{
    CGridInfo* gi = m_GI;
    int w = gi->ColWidth(col);
    const int before = w;
    for (long row = gi->topRow; row < gi->bottomRow && row < gi->numberRows; ++row) {
        m_ctrl->GetCellIndirect(col, row, &m_cell);
        m_ctrl->GetCellType(m_cell.GetCellType())->OnChangingCellWidth(col, row, &w);
    }
    m_ctrl->OnColSized(col, &w);
    if (w != before)
        StoreColWidth(gi, col, std::max(0, w));
}

void CGridTopHdg::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    CGridInfo* gi = m_GI;
    QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton) {
        if (m_size.sizing) {
            m_size.sizing = 0;
            if (CGridArea* area = m_ctrl->GetArea())
                area->SetTrackingLine({});
            if (m_size.kind == 0)
                ColWidthSet(static_cast<int>(m_size.index));
            else
                m_ctrl->OnTopHdgSized(&gi->topHdgHeight);
            update();
            m_ctrl->AdjustComponentSizes();
            if (CGridArea* area = m_ctrl->GetArea())
                area->update();
        } else {
            int col;
            long row;
            GridRect rect;
            int processed = 0;
            if (GetCellFromPoint(point, &col, &row, &rect) == 0)
                processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 0, &rect, &point);
            m_ctrl->OnTH_LClicked(col, row, 0, &rect, &point, processed);
        }
        m_pressCol = -1;
        m_secondCol = -1;
    } else if (event->button() == Qt::RightButton) {
        int col;
        long row;
        GridRect rect;
        int processed = 0;
        if (GetCellFromPoint(point, &col, &row, &rect) == 0)
            processed = m_ctrl->GetCellType(col, row)->OnRClicked(col, row, 0, &rect, &point);
        m_ctrl->OnTH_RClicked(col, row, 0, &rect, &point, processed);
    }
}

void CGridTopHdg::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || event->button() != Qt::LeftButton)
        return;
    QPoint point = event->position().toPoint();
    if (m_size.onEdge) {
        // Only a column edge fits its column; a heading-row edge has nothing to fit.
        if (m_size.kind == 0) {
            const int col = static_cast<int>(m_size.index);
            m_ctrl->BestFit(col, col, 20, 1);
            FindEdge(point);
            ColWidthSet(col);
            m_ctrl->AdjustComponentSizes();
        }
        m_size.sizing = 0;
        return;
    }
    int col;
    long row;
    GridRect rect;
    int processed = 0;
    if (GetCellFromPoint(point, &col, &row, &rect) == 0)
        processed = m_ctrl->GetCellType(col, row)->OnDClicked(col, row, &rect, &point);
    m_ctrl->OnTH_DClicked(col, row, &rect, &point, processed);
}

bool CGridTopHdg::event(QEvent* event)
{
    if (m_ctrl && m_GI && HandleHelpEvent(this, m_ctrl, m_GI, event, GRID_SECTION_TOPHDG))
        return true;
    return QWidget::event(event);
}

} // namespace lumo
