#include "grid/gridarea.h"

#include <algorithm>
#include <cstdlib>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/griddatasource.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridmultiselect.h"
#include "grid/gridpartops.h"
#include "grid/gridsyscolors.h"
#include "grid/gridthemes.h"

namespace lumo {
namespace {

// Pixels between two first visible columns (positive when the view moved right); stops
// counting once the distance passes `limit`.
long long ColDistance(const CGridInfo* gi, int from, int to, long long limit)
{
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
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_AREA));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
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
    repaint();
}

int CGridArea::SetDoubleBufferMode(int mode)
{
    m_doubleBuffer = mode ? 1 : 0;
    return 0;
}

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
    if (!m_ctrl || !m_GI || m_walking)
        return;
    m_walking = true;
    CGridInfo* gi = m_GI;
    gi->rightCol = gi->numberCols;
    long long x = 0;
    for (int col = 0; col < gi->numberCols; ++col) {
        if (col == gi->numLockCols && col < gi->leftCol)
            col = gi->leftCol;
        if (col >= gi->numberCols)
            break;
        const int width = gi->ColWidth(col);
        if (width <= 0)
            continue;
        if (x + width > gi->gridWidth) {
            gi->rightCol = col;
            break;
        }
        x += width;
    }
    gi->bottomRow = gi->numberRows;
    long long y = 0;
    for (long row = 0; row < gi->numberRows; ++row) {
        if (row == gi->numLockRows && row < gi->topRow)
            row = gi->topRow;
        if (row >= gi->numberRows)
            break;
        const int height = gi->RowHeight(row);
        if (height > 0 && y + height > gi->gridHeight) {
            gi->bottomRow = row;
            break;
        }
        y += std::max(0, height);
        if (row >= gi->numberRows - 1 && m_ctrl->IsCreated() && gi->layoutEnabled) {
            // The last row shows: the owner may add rows, which this walk then goes on into.
            const long rows = gi->numberRows;
            long found = 0;
            if (CGridDataSource* source = gi->defDataSource)
                source->OnHitBottom(rows, 1, &found);
            m_ctrl->OnHitBottom(rows, 1, found);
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
    WalkView();
    if (!CanPaint())
        return;
    const CGridInfo* gi = m_GI;
    long long dx = 0;
    long long dy = 0;
    bool full = gi->lastLeftCol < 0 || gi->lastTopRow < 0;
    if (!full) {
        dx = ColDistance(gi, gi->lastLeftCol, gi->leftCol, gi->gridWidth);
        dy = RowDistance(gi, gi->lastTopRow, gi->topRow, gi->gridHeight);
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
    RedrawCell(gi->lastCol, gi->lastRow);
    RedrawCell(gi->currentCol, gi->currentRow);
}

void CGridArea::ListUpdateRect(const QRect& r)
{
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
    if (region.rectCount() > 1 && region.rectCount() <= 8) {
        for (const QRect& piece : region)
            ListUpdateRect(piece);
    } else {
        ListUpdateRect(r);
    }
    PaintCells(p);
    m_drawHints.Clear();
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
    int rightGap = -1;
    int bottomGap = -1;
    int y = 0;
    bool rowCut = false;
    for (long row = 0; row < gi->numberRows; ++row) {
        if (row == gi->numLockRows && row < gi->topRow)
            row = gi->topRow;
        if (row >= gi->numberRows)
            break;
        const int height = gi->RowHeight(row);
        if (height <= 0)
            continue;
        int x = 0;
        bool colCut = false;
        for (int col = 0; col < gi->numberCols; ++col) {
            if (col == gi->numLockCols && col < gi->leftCol)
                col = gi->leftCol;
            if (col >= gi->numberCols)
                break;
            const int width = gi->ColWidth(col);
            if (width <= 0)
                continue;
            GridRect rect{x, y, x + width, y + height};
            const bool isCurrent = col == currentCol && row == currentRow;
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
                    p.save();
                    if (drawCol == currentCol && drawRow == currentRow) {
                        type->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, 0, 1);
                    } else {
                        int block = 0;
                        if (gi->multiSelect &&
                            gi->multiSelect->IsSelected(drawCol, drawRow, &block))
                            type->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, block + 1, 0);
                        else
                            type->OnDraw(&p, &drawRect, drawCol, drawRow, &m_cell, 0, 0);
                    }
                    p.restore();
                }
            }
            if (isCurrent)
                m_focusRect = rect;
            if (x + width > gi->gridWidth) {
                colCut = true;
                break;
            }
            x += width;
        }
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
    if ((m_hasFocus || hasFocus()) && !GridEditing(*m_ctrl) && currentCol >= 0 && currentRow >= 0) {
        GridRect focus = m_focusRect;
        m_ctrl->OnDrawFocusRect(&p, &focus);
    }
    if (!m_trackingLine.IsEmpty())
        p.fillRect(m_trackingLine.ToQRect(), QBrush(Qt::black, Qt::Dense4Pattern));
}

void CGridArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    WalkView();
}

// ---- mouse ----

bool CGridArea::HitTest(const QPoint& point, int* col, long* row, GridRect* rect)
{
    *col = -1;
    *row = -1;
    *rect = GridRect{};
    if (!m_ctrl || !m_GI)
        return false;
    if (m_ctrl->GetCellFromPoint(point.x(), point.y(), col, row, rect) != 0) {
        *col = -1;
        *row = -1;
        return false;
    }
    return true;
}

void CGridArea::mousePressEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    if (!left && !right)
        return QWidget::mousePressEvent(event);
    if (left && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (GridEditing(*m_ctrl))
        return;
    CGridInfo* gi = m_GI;
    QPoint point = event->position().toPoint();
    int col;
    long row;
    GridRect rect;
    const bool hit = HitTest(point, &col, &row, &rect);
    gi->selectKeyState = left ? 1 : 2;
    gi->selectParam = MouseKeyFlags(event->buttons(), event->modifiers());
    int processed = 0;
    if (hit) {
        m_ctrl->GotoCell(col, row);
        CGridCellType* type = m_ctrl->GetCellType(col, row);
        processed = left ? type->OnLClicked(col, row, 1, &rect, &point)
                         : type->OnRClicked(col, row, 1, &rect, &point);
        if (left && processed)
            m_capturedByCellType = 1;
    }
    if (left)
        m_ctrl->OnLClicked(col, row, 1, &rect, &point, processed);
    else
        m_ctrl->OnRClicked(col, row, 1, &rect, &point, processed);
    gi->selectKeyState = 0;
    m_buttonPressed = 1;
    if (right)
        GridStartMenu(*m_ctrl, col, row, mapToGlobal(point), GRID_SECTION_AREA);
}

void CGridArea::mouseReleaseEvent(QMouseEvent* event)
{
    const bool left = event->button() == Qt::LeftButton;
    const bool right = event->button() == Qt::RightButton;
    if (!left && !right)
        return QWidget::mouseReleaseEvent(event);
    if (!m_buttonPressed || !m_ctrl || !m_GI)
        return;
    m_dragTimer.stop();
    QPoint point = event->position().toPoint();
    int col;
    long row;
    GridRect rect;
    int processed = 0;
    if (HitTest(point, &col, &row, &rect)) {
        CGridCellType* type = m_ctrl->GetCellType(col, row);
        processed = left ? type->OnLClicked(col, row, 0, &rect, &point)
                         : type->OnRClicked(col, row, 0, &rect, &point);
    }
    if (left)
        m_ctrl->OnLClicked(col, row, 0, &rect, &point, processed);
    else
        m_ctrl->OnRClicked(col, row, 0, &rect, &point, processed);
    m_GI->dragCol = m_GI->currentCol;
    m_GI->dragRow = m_GI->currentRow;
    if (left)
        m_capturedByCellType = 0;
    m_buttonPressed = 0;
}

void CGridArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_ctrl || !m_GI)
        return;
    QPoint point = event->position().toPoint();
    int col;
    long row;
    GridRect rect;
    int processed = 0;
    if (HitTest(point, &col, &row, &rect))
        processed = m_ctrl->GetCellType(col, row)->OnDClicked(col, row, &rect, &point);
    m_ctrl->OnDClicked(col, row, &rect, &point, processed);
}

void CGridArea::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || GridEditing(*m_ctrl))
        return;
    // A new position ends the automatic scrolling of the previous one.
    m_dragTimer.stop();
    CGridInfo* gi = m_GI;
    QPoint point = event->position().toPoint();
    const unsigned flags = MouseKeyFlags(event->buttons(), event->modifiers());
    if (cursor().shape() != gi->arrowCursor)
        setCursor(gi->arrowCursor);
    if (m_capturedByCellType) {
        const int col = gi->currentCol;
        const long row = gi->currentRow;
        const int processed = m_ctrl->GetCellType(col, row)->OnMouseMove(col, row, &point, flags);
        m_ctrl->OnMouseMove(col, row, &point, flags, processed);
        return;
    }
    int col;
    long row;
    GridRect rect;
    if (HitTest(point, &col, &row, &rect)) {
        if ((col != m_hintCol || row != m_hintRow) && QToolTip::isVisible())
            QToolTip::hideText();
        gi->selectKeyState = 3;
        gi->selectParam = flags;
        const int processed = m_ctrl->GetCellType(col, row)->OnMouseMove(col, row, &point, flags);
        m_ctrl->OnMouseMove(col, row, &point, flags, processed);
        gi->selectKeyState = 0;
    }
    if (flags & MK_LBUTTON) {
        m_dragPoint = point;
        m_dragFlags = flags;
        m_atBottom = false;
        m_atRight = false;
        DragPass();
    }
}

void CGridArea::DragPass()
{
    CGridInfo* gi = m_GI;
    if (!m_buttonPressed) {
        // The button went down elsewhere: nothing here follows it.
        m_dragTimer.stop();
        return;
    }
    gi->selectKeyState = 3;
    gi->selectParam = m_dragFlags;
    int col;
    long row;
    GridRect rect;
    if (HitTest(m_dragPoint, &col, &row, &rect)) {
        if (row == gi->bottomRow)
            m_atBottom = true;
        if (col == gi->rightCol)
            m_atRight = true;
        m_ctrl->GotoCell(col, row);
    }
    bool scrolling = false;
    if (m_dragPoint.x() < 0) {
        GridMoveCurrentCol(*m_ctrl, 0);
        scrolling = true;
    } else if (m_dragPoint.x() > gi->gridWidth || m_atRight) {
        GridMoveCurrentCol(*m_ctrl, 1);
        scrolling = true;
    }
    if (m_dragPoint.y() < 0) {
        GridMoveCurrentRow(*m_ctrl, 0);
        scrolling = true;
    } else if (m_dragPoint.y() > gi->gridHeight || m_atBottom) {
        GridMoveCurrentRow(*m_ctrl, 1);
        scrolling = true;
    }
    gi->selectKeyState = 0;
    if (scrolling && !m_dragTimer.isActive())
        m_dragTimer.start();
    else if (!scrolling)
        m_dragTimer.stop();
}

void CGridArea::OnDragTimer()
{
    if (!m_ctrl || !m_GI || !m_buttonPressed) {
        m_dragTimer.stop();
        return;
    }
    DragPass();
}

void CGridArea::wheelEvent(QWheelEvent* event)
{
    if (!m_ctrl || !m_GI)
        return QWidget::wheelEvent(event);
    const long rows = event->angleDelta().y() / 120;
    if (rows == 0)
        return QWidget::wheelEvent(event);
    m_GI->selectKeyState = 4;
    m_ctrl->SetTopRow(m_GI->topRow - rows);
    if (CGridSideHdg* side = m_ctrl->GetSideHdg())
        side->update();
    m_GI->selectKeyState = 0;
    event->accept();
}

// ---- keyboard ----

bool CGridArea::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        // Tab and Shift+Tab move the current cell instead of the focus.
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
        break;
    }
    case QEvent::ToolTip:
        return ToolTipEvent(static_cast<QHelpEvent*>(event));
    case QEvent::WhatsThis:
        return HelpEvent(static_cast<QHelpEvent*>(event));
    case QEvent::QueryWhatsThis:
        event->accept();
        return true;
    case QEvent::ContextMenu:
        // The right press has already raised the notifications and the menu.
        event->accept();
        return true;
    case QEvent::StyleChange:
        // Cached visual-style data belongs to the style that is gone.
        GridThemes::Cleanup();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void CGridArea::keyPressEvent(QKeyEvent* event)
{
    if (!m_ctrl || !m_GI || (event->modifiers() & Qt::AltModifier))
        return QWidget::keyPressEvent(event);
    const unsigned key = VirtualKeyFromEvent(event);
    if (key != 0) {
        const bool shift =
            (event->modifiers() & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
        const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
        unsigned k = key;
        m_GI->selectKeyState = 0;
        const int col = m_GI->currentCol;
        const long row = m_GI->currentRow;
        const int processed = m_ctrl->GetCellType(col, row)->OnKeyDown(col, row, &k);
        m_ctrl->OnKeyDown(&k, processed);
        if (k == VK_TAB && shift) {
            // Shift+Tab steps left as a plain move; the held Shift must not extend the
            // selection, and no earlier mouse flags count.
            const unsigned savedParam = m_GI->selectParam;
            m_GI->selectKeyState = 1;
            m_GI->selectParam = 0;
            KeyDown(VK_LEFT);
            m_GI->selectKeyState = 0;
            m_GI->selectParam = savedParam;
        } else if ((k == VK_HOME || k == VK_END) && ctrl) {
            GridMoveCurrentRow(*m_ctrl, k == VK_HOME ? 4 : 5);
        } else {
            KeyDown(k == VK_TAB ? VK_RIGHT : k);
        }
    }
    const QString text = event->text();
    if (!text.isEmpty() && key != VK_DELETE && text.at(0).unicode() != 0x7F) {
        unsigned ch = text.at(0).unicode();
        const int col = m_GI->currentCol;
        const long row = m_GI->currentRow;
        const int processed = m_ctrl->GetCellType(col, row)->OnCharDown(col, row, &ch);
        m_ctrl->OnCharDown(&ch, processed);
    }
    if (key == 0 && text.isEmpty())
        return QWidget::keyPressEvent(event);
    event->accept();
}

void CGridArea::MoveIntoJoin(int col, long row)
{
    const CGridInfo* gi = m_GI;
    m_ctrl->GetJoinStartCell(&col, &row);
    m_ctrl->GotoCell(gi->dragCol - (gi->currentCol - col), gi->dragRow - (gi->currentRow - row));
}

void CGridArea::KeyDown(unsigned key)
{
    const CGridInfo* gi = m_GI;
    const int cc = gi->currentCol;
    const long cr = gi->currentRow;
    auto joined = [this](int col, long row) {
        int c = col;
        long r = row;
        return m_GI->joinsEnabled && col >= 0 && row >= 0 && col < m_GI->numberCols &&
               row < m_GI->numberRows && m_ctrl->GetJoinStartCell(&c, &r) == 0;
    };
    int startCol = cc;
    long startRow = cr;
    int endCol = cc;
    long endRow = cr;
    const bool currentJoined =
        cc >= 0 && cr >= 0 && m_ctrl->GetJoinRange(&startCol, &startRow, &endCol, &endRow) == 0;
    switch (key) {
    case VK_LEFT:
        if (cc - 1 >= 0 && joined(cc - 1, cr))
            MoveIntoJoin(cc - 1, cr);
        else
            m_ctrl->GotoCol(gi->dragCol - 1);
        break;
    case VK_RIGHT: {
        const int step = currentJoined ? endCol - startCol + 1 : 1;
        if (joined(cc + step, cr))
            MoveIntoJoin(cc + step, cr);
        else
            m_ctrl->GotoCol(gi->dragCol + step);
        break;
    }
    case VK_UP:
        if (cr - 1 >= 0 && joined(cc, cr - 1))
            MoveIntoJoin(cc, cr - 1);
        else
            m_ctrl->GotoRow(gi->dragRow - 1);
        break;
    case VK_DOWN: {
        const long step = currentJoined ? endRow - startRow + 1 : 1;
        if (joined(cc, cr + step))
            MoveIntoJoin(cc, cr + step);
        else
            m_ctrl->GotoRow(gi->dragRow + step);
        break;
    }
    case VK_PRIOR:
        GridMoveCurrentRow(*m_ctrl, 2);
        break;
    case VK_NEXT:
        GridMoveCurrentRow(*m_ctrl, 3);
        break;
    case VK_HOME:
        GridMoveCurrentCol(*m_ctrl, 4);
        break;
    case VK_END:
        GridMoveCurrentCol(*m_ctrl, 5);
        break;
    default:
        break;
    }
}

void CGridArea::keyReleaseEvent(QKeyEvent* event)
{
    if (!m_ctrl || !m_GI || event->isAutoRepeat())
        return QWidget::keyReleaseEvent(event);
    unsigned key = VirtualKeyFromEvent(event);
    if (key == 0)
        return QWidget::keyReleaseEvent(event);
    const int col = m_GI->currentCol;
    const long row = m_GI->currentRow;
    const int processed = m_ctrl->GetCellType(col, row)->OnKeyUp(col, row, &key);
    m_ctrl->OnKeyUp(&key, processed);
    event->accept();
}

// ---- focus, tips, help ----

void CGridArea::focusInEvent(QFocusEvent* event)
{
    m_hasFocus = 1;
    m_capturedByCellType = 0;
    QWidget::focusInEvent(event);
    if (!m_ctrl || !m_GI)
        return;
    m_ctrl->OnSectionSetFocus(GRID_SECTION_AREA);
    RedrawCell(m_GI->currentCol, m_GI->currentRow);
}

void CGridArea::focusOutEvent(QFocusEvent* event)
{
    m_hasFocus = 0;
    m_dragTimer.stop();
    QWidget::focusOutEvent(event);
    if (!m_ctrl || !m_GI)
        return;
    m_ctrl->OnKillFocusEx(GRID_SECTION_AREA, QApplication::focusWidget());
    RedrawCell(m_GI->currentCol, m_GI->currentRow);
}

bool CGridArea::ToolTipEvent(QHelpEvent* event)
{
    int col;
    long row;
    GridRect rect;
    if (!m_ctrl || !m_GI || !m_GI->hintsEnabled || !HitTest(event->pos(), &col, &row, &rect)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    m_hintCol = col;
    m_hintRow = row;
    QString text;
    if (!m_ctrl->OnHint(col, row, GRID_SECTION_AREA, &text) || text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    QToolTip::showText(event->globalPos(), text, this, rect.ToQRect(), 32767);
    return true;
}

bool CGridArea::HelpEvent(QHelpEvent* event)
{
    int col;
    long row;
    GridRect rect;
    if (!m_ctrl || !HitTest(event->pos(), &col, &row, &rect))
        return true;
    if (const std::uint32_t id = m_ctrl->OnGetContextHelpID(col, row, GRID_SECTION_AREA))
        GridShowHelp(id);
    event->accept();
    return true;
}

} // namespace lumo
