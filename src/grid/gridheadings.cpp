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
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"
#include "grid/gridsyscolors.h"

namespace lumo {
namespace {

constexpr int kEdgeReach = 3;

// The outermost heading row (column) takes what the others leave of the heading's height
// (width), so that the heading cells always fill it.
int TopRowHeight(const CGridInfo* gi, long row)
{
    if (row == -gi->numberTopHdgRows) {
        int rest = gi->topHdgHeight;
        for (long r = -1; r > row; --r)
            rest -= gi->topHdgHeights[static_cast<std::size_t>(-r - 1)];
        return std::max(0, rest);
    }
    return gi->topHdgHeights[static_cast<std::size_t>(-row - 1)];
}

int SideColWidth(const CGridInfo* gi, int col)
{
    if (col == -gi->numberSideHdgCols) {
        int rest = gi->sideHdgWidth;
        for (int c = -1; c > col; --c)
            rest -= gi->sideHdgWidths[static_cast<std::size_t>(-c - 1)];
        return std::max(0, rest);
    }
    return gi->sideHdgWidths[static_cast<std::size_t>(-col - 1)];
}

// Top of a top heading row: the rows above it, from the top row -n down.
int TopRowTop(const CGridInfo* gi, long row)
{
    int y = 0;
    for (long r = -gi->numberTopHdgRows; r < row; ++r)
        y += TopRowHeight(gi, r);
    return y;
}

int SideColLeft(const CGridInfo* gi, int col)
{
    int x = 0;
    for (int c = -gi->numberSideHdgCols; c < col; ++c)
        x += SideColWidth(gi, c);
    return x;
}

// Left edge of a column in cell-area coordinates; columns scrolled out lie left of the lock.
long long ColLeft(const CGridInfo* gi, int col)
{
    long long x = 0;
    if (col < gi->numLockCols) {
        for (int c = 0; c < col; ++c)
            x += gi->ColWidth(c);
        return x;
    }
    x = gi->lockColWidth;
    if (col >= gi->leftCol) {
        for (int c = gi->leftCol; c < col; ++c)
            x += gi->ColWidth(c);
    } else {
        for (int c = col; c < gi->leftCol; ++c)
            x -= gi->ColWidth(c);
    }
    return x;
}

long long RowTop(const CGridInfo* gi, long row)
{
    if (gi->uniformRowHeight) {
        const long long h = gi->defRowHeight;
        if (row < gi->numLockRows)
            return row * h;
        return gi->lockRowHeight + (row - gi->topRow) * h;
    }
    if (row < gi->numLockRows) {
        long long y = 0;
        for (long r = 0; r < row; ++r)
            y += gi->RowHeight(r);
        return y;
    }
    long long y = gi->lockRowHeight;
    if (row >= gi->topRow) {
        for (long r = gi->topRow; r < row; ++r)
            y += gi->RowHeight(r);
    } else {
        for (long r = row; r < gi->topRow; ++r)
            y -= gi->RowHeight(r);
    }
    return y;
}

int ClampInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

// Calls fn(col, x, width) for the visible columns of nonzero width from the left edge, until
// fn returns false or a column passes `limit`.
template <typename Fn> void ForVisibleCols(const CGridInfo* gi, int limit, Fn fn)
{
    int x = 0;
    for (int col = 0; col < gi->numberCols; ++col) {
        if (col == gi->numLockCols && col < gi->leftCol)
            col = gi->leftCol;
        if (col >= gi->numberCols)
            break;
        const int w = gi->ColWidth(col);
        if (w <= 0)
            continue;
        if (!fn(col, x, w))
            return;
        x += w;
        if (x > limit)
            return;
    }
}

template <typename Fn> void ForVisibleRows(const CGridInfo* gi, int limit, Fn fn)
{
    int y = 0;
    for (long row = 0; row < gi->numberRows; ++row) {
        if (row == gi->numLockRows && row < gi->topRow)
            row = gi->topRow;
        if (row >= gi->numberRows)
            break;
        const int h = gi->RowHeight(row);
        if (h <= 0)
            continue;
        if (!fn(row, y, h))
            return;
        y += h;
        if (y > limit)
            return;
    }
}

// Sizes set while dragging go straight into the settings: the control's own setters would
// report a finished sizing on every mouse move.
void StoreColWidth(CGridInfo* gi, int col, int width)
{
    if (col < 0 || col >= gi->numberCols)
        return;
    gi->colInfo[static_cast<std::size_t>(col)].width = width;
    if (col < gi->numLockCols) {
        int sum = 0;
        for (int c = 0; c < gi->numLockCols && c < gi->numberCols; ++c)
            sum += gi->ColWidth(c);
        gi->lockColWidth = sum;
    }
}

void StoreRowHeight(CGridInfo* gi, long row, int height)
{
    if (row < 0 || row >= gi->numberRows)
        return;
    if (gi->uniformRowHeight)
        gi->defRowHeight = height;
    else if (static_cast<std::size_t>(row) < gi->rowHeights.size())
        gi->rowHeights[static_cast<std::size_t>(row)] = height;
    if (row < gi->numLockRows) {
        int sum = 0;
        for (long r = 0; r < gi->numLockRows && r < gi->numberRows; ++r)
            sum += gi->RowHeight(r);
        gi->lockRowHeight = sum;
    }
}

void FocusCellArea(CGridCtrl* ctrl)
{
    if (CGridArea* area = ctrl->GetArea(); area && !area->hasFocus())
        area->setFocus(Qt::MouseFocusReason);
}

void ShowTip(CGridCtrl* ctrl, QWidget* w, QHelpEvent* event, int col, long row, GridRect rect,
             int section)
{
    QString text;
    if (!ctrl->OnHint(col, row, section, &text) || text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    QToolTip::showText(event->globalPos(), text, w, rect.ToQRect(), 32767);
}

} // namespace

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
        StoreColWidth(gi, col, std::max(0, w));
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
        GridStartMenu(*m_ctrl, col, row, mapToGlobal(point), GRID_SECTION_TOPHDG);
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
    if (!m_ctrl || !m_GI)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        int col;
        long row;
        GridRect rect;
        if (!m_GI->hintsEnabled || GetCellFromPoint(help->pos(), &col, &row, &rect) != 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        ShowTip(m_ctrl, this, help, col, row, rect, GRID_SECTION_TOPHDG);
        return true;
    }
    case QEvent::QueryWhatsThis:
        event->accept();
        return true;
    case QEvent::WhatsThis: {
        int col;
        long row;
        GridRect rect;
        GetCellFromPoint(static_cast<QHelpEvent*>(event)->pos(), &col, &row, &rect);
        if (const std::uint32_t id = m_ctrl->OnGetContextHelpID(col, row, GRID_SECTION_TOPHDG))
            GridShowHelp(id);
        return true;
    }
    case QEvent::ContextMenu:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

// ==== side heading ====

CGridSideHdg::CGridSideHdg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_SIDEHDG));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void CGridSideHdg::CreatePart(CGridCtrl* ctrl)
{
    setParent(ctrl);
    show();
}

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
    if (row >= gi->numLockRows && row < gi->topRow && last < gi->topRow)
        bottom = top;
    *rect = {left, ClampInt(top), right, ClampInt(bottom)};
    return 0;
}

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
                    if (m_drawHints.IsJoinDrawn(drawCol, drawRow))
                        continue;
                    m_drawHints.AddDrawnJoin(drawCol, drawRow);
                    GetCellRect(drawCol, drawRow, &rect);
                    m_ctrl->GetCellIndirect(drawCol, drawRow, &m_cell);
                }
            }
            GridRect drawRect = rect;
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

bool CGridSideHdg::FindEdge(QPoint point)
{
    CGridInfo* gi = m_GI;
    m_size.onEdge = 0;
    int boundary = gi->sideHdgWidth;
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
        if (edgeRow + 1 < gi->numberRows && gi->RowHeight(edgeRow + 1) == 0)
            ++edgeRow;
        if (m_ctrl->OnCanSizeRow(edgeRow)) {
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
            h = std::max(0, point.y() - m_size.start + m_size.initialSize);
            if (gi->uniformRowHeight)
                h = std::clamp(h, 1, CGridCtrl::kMaxHeadingSize);
        }
        for (int col = gi->leftCol; col < gi->rightCol && col < gi->numberCols; ++col) {
            m_ctrl->GetCellIndirect(col, row, &m_cell);
            m_ctrl->GetCellType(m_cell.GetCellType())->OnRowSizing(col, row, &h);
        }
        m_ctrl->OnRowSizing(row, &h);
        if (gi->uniformRowHeight)
            h = std::clamp(h, 1, CGridCtrl::kMaxHeadingSize);
        StoreRowHeight(gi, row, std::max(0, h));
        Update();
        if (CGridArea* area = m_ctrl->GetArea())
            area->SetTrackingLine({0, point.y() - 1, gi->gridWidth, point.y() + 1});
    } else {
        const int delta = point.x() - m_size.start;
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
        GridStartMenu(*m_ctrl, col, row, mapToGlobal(point), GRID_SECTION_SIDEHDG);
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
    if (!m_ctrl || !m_GI)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        int col;
        long row;
        GridRect rect;
        if (!m_GI->hintsEnabled || GetCellFromPoint(help->pos(), &col, &row, &rect) != 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        ShowTip(m_ctrl, this, help, col, row, rect, GRID_SECTION_SIDEHDG);
        return true;
    }
    case QEvent::QueryWhatsThis:
        event->accept();
        return true;
    case QEvent::WhatsThis: {
        int col;
        long row;
        GridRect rect;
        GetCellFromPoint(static_cast<QHelpEvent*>(event)->pos(), &col, &row, &rect);
        if (const std::uint32_t id = m_ctrl->OnGetContextHelpID(col, row, GRID_SECTION_SIDEHDG))
            GridShowHelp(id);
        return true;
    }
    case QEvent::ContextMenu:
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace lumo
