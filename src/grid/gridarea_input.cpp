// The cell area's input: mouse, wheel, keys, focus, tips and help.
#include "grid/gridarea.h"

#include <algorithm>

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QWheelEvent>

#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridpartops.h"
#include "grid/gridthemes.h"

namespace lumo {

// ---- mouse ----

bool CGridArea::HitTest(const QPoint& point, int* col, long* row, GridRect* rect)
{
    *col = -1;
    *row = -1;
    *rect = GridRect{};
    if (!m_ctrl || !m_GI)
        return false;
    // Zero means a hit. On a miss col and row are set back to -1, because the click handlers still
    // report them to the owner.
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
    // Focus is taken before the test for an open editor, so that test sees the state after the
    // focus change.
    if (left && !hasFocus())
        setFocus(Qt::MouseFocusReason);
    // A press dropped here does not set m_buttonPressed, and without that flag its release is not
    // reported either.
    if (m_ctrl->IsEditing())
        return;
    CGridInfo* gi = m_GI;
    QPoint point = event->position().toPoint();
    int col;
    long row;
    GridRect rect;
    const bool hit = HitTest(point, &col, &row, &rect);
    // The moves made by GotoCell happen under this state and these flags, so both are set before
    // it and the state is cleared after the notifications. It is 1 for left, 2 for right, 3 for a
    // mouse move and 4 for the wheel.
    gi->selectKeyState = left ? 1 : 2;
    gi->selectParam = MouseKeyFlags(event->buttons(), event->modifiers());
    int processed = 0;
    if (hit) {
        // The clicked cell becomes the current one before its cell type hears of the click.
        // Captured moves are later sent to the current cell, so they reach the same type.
        m_ctrl->GotoCell(col, row);
        CGridCellType* type = m_ctrl->GetCellType(col, row);
        processed = left ? type->OnLClicked(col, row, 1, &rect, &point)
                         : type->OnRClicked(col, row, 1, &rect, &point);
        // A left press the cell type has used gives it the mouse: until the left button is
        // released, moves go to it and do not drag.
        if (left && processed)
            m_capturedByCellType = 1;
    }
    // The owner is told of a press outside the cells as well, with col and row at -1 and processed
    // at 0.
    if (left)
        m_ctrl->OnLClicked(col, row, 1, &rect, &point, processed);
    else
        m_ctrl->OnRClicked(col, row, 1, &rect, &point, processed);
    gi->selectKeyState = 0;
    m_buttonPressed = 1;
    // The menu starts last, after the cell has become current and both the cell type and the owner
    // have seen the press.
    if (right) {
        const QPoint global = mapToGlobal(point);
        m_ctrl->StartMenu(col, row, &global, GRID_SECTION_AREA);
    }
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
    // The release goes to the cell under the pointer now, which may differ from the one that was
    // pressed.
    if (HitTest(point, &col, &row, &rect)) {
        CGridCellType* type = m_ctrl->GetCellType(col, row);
        processed = left ? type->OnLClicked(col, row, 0, &rect, &point)
                         : type->OnRClicked(col, row, 0, &rect, &point);
    }
    if (left)
        m_ctrl->OnLClicked(col, row, 0, &rect, &point, processed);
    else
        m_ctrl->OnRClicked(col, row, 0, &rect, &point, processed);
    // KeyDown counts its steps from dragCol and dragRow, so they are brought back to the current
    // cell when the drag ends.
    m_GI->dragCol = m_GI->currentCol;
    m_GI->dragRow = m_GI->currentRow;
    if (left)
        m_capturedByCellType = 0;
    m_buttonPressed = 0;
}

void CGridArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends a double click in place of the second press. m_buttonPressed stays 0 here, so the
    // release that follows it is not reported as a click.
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
    if (!m_ctrl || !m_GI || m_ctrl->IsEditing())
        return;
    // A new position ends the automatic scrolling of the previous one.
    m_dragTimer.stop();
    CGridInfo* gi = m_GI;
    QPoint point = event->position().toPoint();
    const unsigned flags = MouseKeyFlags(event->buttons(), event->modifiers());
    // The cursor is set only when its shape differs, since this runs on each move.
    if (cursor().shape() != gi->arrowCursor)
        setCursor(gi->arrowCursor);
    if (m_capturedByCellType) {
        // While captured, moves go to the current cell even when the pointer is over another one,
        // and the return keeps them from selecting or scrolling.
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
        // A tip belongs to the cell ToolTipEvent remembered; moving to another cell hides it.
        if ((col != m_hintCol || row != m_hintRow) && QToolTip::isVisible())
            QToolTip::hideText();
        gi->selectKeyState = 3;
        gi->selectParam = flags;
        const int processed = m_ctrl->GetCellType(col, row)->OnMouseMove(col, row, &point, flags);
        m_ctrl->OnMouseMove(col, row, &point, flags, processed);
        gi->selectKeyState = 0;
    }
    if (flags & MK_LBUTTON) {
        // Timer ticks have no mouse event of their own, so the position and flags are kept for
        // DragPass to use again.
        m_dragPoint = point;
        m_dragFlags = flags;
        // The edge marks hold for one pointer position only; a new position must earn them again.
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
        // bottomRow is the row cut off by the edge. The mark outlasts this pass on purpose of
        // repetition: after a scroll the resting pointer may lie over another row, yet the next
        // tick still scrolls on.
        if (row == gi->bottomRow)
            m_atBottom = true;
        if (col == gi->rightCol)
            m_atRight = true;
        m_ctrl->GotoCell(col, row);
    }
    bool scrolling = false;
    // Each pass moves one column and one row at most. A pointer resting at x = -5 steps one column
    // left per tick, and past a corner both axes move in the same pass.
    if (m_dragPoint.x() < 0) {
        m_ctrl->MoveCurrentCol(GRID_MOVE_PREV);
        scrolling = true;
    } else if (m_dragPoint.x() > gi->gridWidth || m_atRight) {
        m_ctrl->MoveCurrentCol(GRID_MOVE_NEXT);
        scrolling = true;
    }
    if (m_dragPoint.y() < 0) {
        m_ctrl->MoveCurrentRow(GRID_MOVE_PREV);
        scrolling = true;
    } else if (m_dragPoint.y() > gi->gridHeight || m_atBottom) {
        m_ctrl->MoveCurrentRow(GRID_MOVE_NEXT);
        scrolling = true;
    }
    gi->selectKeyState = 0;
    // A running timer is left alone. A mouse move stops it first, makes one step at once through
    // DragPass and starts a full interval again.
    if (scrolling && !m_dragTimer.isActive())
        m_dragTimer.start();
    else if (!scrolling)
        m_dragTimer.stop();
}

void CGridArea::OnDragTimer()
{
    // The button or the grid may be gone by the time a tick arrives, and DragPass uses m_GI
    // without checking it.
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
    // Qt reports 120 for one notch of a usual wheel. A value of 240 moves the view up two rows and
    // -120 moves it down one; anything short of 120 divides to 0 and is left to the base class.
    const long rows = event->angleDelta().y() / 120;
    if (rows == 0)
        return QWidget::wheelEvent(event);
    m_GI->selectKeyState = 4;
    m_ctrl->SetTopRow(m_GI->topRow - rows);
    // The side heading is a separate widget, so it is asked to repaint for the new top row.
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
        // QWidget::event would spend these keys on moving the focus before keyPressEvent saw them.
        // Qt usually reports Shift+Tab as Backtab, hence the second test.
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
        // Accepting tells Qt that help can be asked for here; HelpEvent answers the request
        // itself.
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
    // Alt combinations go to the base class before the cell type or the owner sees them.
    if (!m_ctrl || !m_GI || (event->modifiers() & Qt::AltModifier))
        return QWidget::keyPressEvent(event);
    const unsigned key = VirtualKeyFromEvent(event);
    if (key != 0) {
        const bool shift =
            (event->modifiers() & Qt::ShiftModifier) || event->key() == Qt::Key_Backtab;
        const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
        // The cell type and then the owner may change k through the pointer, and the movement
        // below follows what they leave in it. Their processed result alone does not stop the
        // move. The unchanged key is still needed for the text test further down.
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
            // With Ctrl, Home and End go to the first and last row; without it KeyDown takes them
            // as first and last column.
            m_ctrl->MoveCurrentRow(k == VK_HOME ? GRID_MOVE_FIRST : GRID_MOVE_LAST);
        } else if ((k == VK_PRIOR || k == VK_NEXT) && ctrl && m_ctrl->HasTabsToTurn()) {
            // As in spreadsheets: the sheets turn, so that the keyboard alone reaches each.
            m_ctrl->MoveCurrentTab(k == VK_PRIOR ? GRID_MOVE_PREV : GRID_MOVE_NEXT);
        } else {
            // A Tab without Shift moves like the right arrow, including its steps over joined
            // cells.
            KeyDown(k == VK_TAB ? VK_RIGHT : k);
        }
    }
    const QString text = event->text();
    // One press can raise both a key and a character notification. Delete is kept out of the
    // second, since its text may be the delete character.
    if (!text.isEmpty() && key != VK_DELETE && text.at(0).unicode() != kDeleteChar) {
        unsigned ch = text.at(0).unicode();
        // The position is read again because the key part above may have moved the current cell;
        // the character belongs to the cell that is current now.
        const int col = m_GI->currentCol;
        const long row = m_GI->currentRow;
        const int processed = m_ctrl->GetCellType(col, row)->OnCharDown(col, row, &ch);
        m_ctrl->OnCharDown(&ch, processed);
    }
    // Only a press that gave neither a key nor text is left to the base class.
    if (key == 0 && text.isEmpty())
        return QWidget::keyPressEvent(event);
    event->accept();
}

void CGridArea::MoveIntoJoin(int col, long row)
{
    const CGridInfo* gi = m_GI;
    // The target becomes the start cell of its join. The same shift is then applied to the drag
    // position: with dragCol 7, currentCol 5 and a join starting at column 2, the shift is -3 and
    // the move goes to column 4.
    m_ctrl->GetJoinStartCell(&col, &row);
    m_ctrl->GotoCell(gi->dragCol - (gi->currentCol - col), gi->dragRow - (gi->currentRow - row));
}

void CGridArea::KeyDown(unsigned key)
{
    const CGridInfo* gi = m_GI;
    const int cc = gi->currentCol;
    const long cr = gi->currentRow;
    // The bounds are tested before the join is looked up, so a step past the last column or row
    // counts as not joined. The copies keep the caller's position unchanged.
    auto joined = [this](int col, long row) {
        int c = col;
        long r = row;
        return m_GI->joinsEnabled && col >= 0 && row >= 0 && col < m_GI->numberCols &&
               row < m_GI->numberRows && m_ctrl->GetJoinStartCell(&c, &r) == 0;
    };
    // These stay at the current cell unless it is joined; the steps right and down are measured
    // from them.
    int startCol = cc;
    long startRow = cr;
    int endCol = cc;
    long endRow = cr;
    const bool currentJoined =
        cc >= 0 && cr >= 0 && m_ctrl->GetJoinRange(&startCol, &startRow, &endCol, &endRow) == 0;
    switch (key) {
    case VK_LEFT:
        // The neighbour is looked up from the current cell, but a plain step counts from dragCol,
        // which can differ from it during a selection.
        if (cc - 1 >= 0 && joined(cc - 1, cr))
            MoveIntoJoin(cc - 1, cr);
        else
            m_ctrl->GotoCol(gi->dragCol - 1);
        break;
    case VK_RIGHT: {
        // A step right must clear the whole join: from the start of one over columns 2 to 4 the
        // step is 3 and lands on column 5. A step of 1 would stay inside it.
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
        // Downwards the height of the join counts in the same way, so one over rows 1 to 2 gives a
        // step of 2.
        const long step = currentJoined ? endRow - startRow + 1 : 1;
        if (joined(cc, cr + step))
            MoveIntoJoin(cc, cr + step);
        else
            m_ctrl->GotoRow(gi->dragRow + step);
        break;
    }
    case VK_PRIOR:
        m_ctrl->MoveCurrentRow(GRID_MOVE_PAGE_PREV);
        break;
    case VK_NEXT:
        m_ctrl->MoveCurrentRow(GRID_MOVE_PAGE_NEXT);
        break;
    case VK_HOME:
        m_ctrl->MoveCurrentCol(GRID_MOVE_FIRST);
        break;
    case VK_END:
        m_ctrl->MoveCurrentCol(GRID_MOVE_LAST);
        break;
    default:
        break;
    }
}

void CGridArea::keyReleaseEvent(QKeyEvent* event)
{
    // A held key makes Qt send repeated releases, and those are passed to the base class so that
    // OnKeyUp hears only the real one.
    if (!m_ctrl || !m_GI || event->isAutoRepeat())
        return QWidget::keyReleaseEvent(event);
    unsigned key = VirtualKeyFromEvent(event);
    if (key == 0)
        return QWidget::keyReleaseEvent(event);
    const int col = m_GI->currentCol;
    const long row = m_GI->currentRow;
    // The owner receives the key as the cell type left it, since both work on the same variable.
    const int processed = m_ctrl->GetCellType(col, row)->OnKeyUp(col, row, &key);
    m_ctrl->OnKeyUp(&key, processed);
    event->accept();
}

// ---- focus, tips, help ----

void CGridArea::focusInEvent(QFocusEvent* event)
{
    m_hasFocus = 1;
    // A capture left from before the focus was lost ends here. mousePressEvent takes the focus
    // before it sets a capture, so a new one is not undone.
    m_capturedByCellType = 0;
    QWidget::focusInEvent(event);
    if (!m_ctrl || !m_GI)
        return;
    m_ctrl->OnSectionSetFocus(GRID_SECTION_AREA);
    // The focus mark is drawn only while the area has the focus, so the current cell is redrawn on
    // gaining and on losing it.
    RedrawCell(m_GI->currentCol, m_GI->currentRow);
}

void CGridArea::focusOutEvent(QFocusEvent* event)
{
    m_hasFocus = 0;
    // Without the focus a drag must not keep scrolling by itself.
    m_dragTimer.stop();
    QWidget::focusOutEvent(event);
    if (!m_ctrl || !m_GI)
        return;
    // The owner is told which widget holds the focus now; this is null when none in the program
    // does.
    m_ctrl->OnKillFocusEx(GRID_SECTION_AREA, QApplication::focusWidget());
    RedrawCell(m_GI->currentCol, m_GI->currentRow);
}

bool CGridArea::ToolTipEvent(QHelpEvent* event)
{
    int col;
    long row;
    GridRect rect;
    // Any tip still showing is hidden when tips are off or the pointer is over no cell, so it
    // cannot outlive its cell.
    if (!m_ctrl || !m_GI || !m_GI->hintsEnabled || !HitTest(event->pos(), &col, &row, &rect)) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // mouseMoveEvent compares against this cell. The initial -2 matches neither a real cell nor
    // the -1 of a miss.
    m_hintCol = col;
    m_hintRow = row;
    QString text;
    if (!m_ctrl->OnHint(col, row, GRID_SECTION_AREA, &text) || text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    // Qt hides the tip once the pointer leaves the cell's rectangle; the last value is the longest
    // display time in milliseconds, about 33 seconds.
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
    // An id of 0 means the cell has no help, and the request then ends here without showing any.
    if (const std::uint32_t id = m_ctrl->OnGetContextHelpID(col, row, GRID_SECTION_AREA))
        GridShowHelp(id);
    event->accept();
    return true;
}

} // namespace lumo
