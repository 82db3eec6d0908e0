/*
 * Carries drags over the grid's cell area to the grid control and the control's answers back to
 * Qt. Register puts an event filter on the area; eventFilter hands each enter, move and drop to a
 * virtual step, and Answer turns the returned number into a drop action. m_window is the watched
 * widget and is null while nothing is watched.
 */
#include "grid/griddroptarget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"

namespace lumo {
namespace {

// The drop effects the owner's answers stand for: none, copy, move, link.
Qt::DropAction ToDropAction(int effect)
{
    // The lowest bit wins: 3 (copy and move) gives a copy. A nonzero effect with none of the three
    // bits, such as 8, also counts as a copy.
    if (effect & 1)
        return Qt::CopyAction;
    if (effect & 2)
        return Qt::MoveAction;
    if (effect & 4)
        return Qt::LinkAction;
    return Qt::CopyAction;
}

void Answer(QDropEvent* event, int effect)
{
    if (effect == 0) {
        event->setDropAction(Qt::IgnoreAction);
        event->ignore();
        return;
    }
    event->setDropAction(ToDropAction(effect));
    event->accept();
}

} // namespace

CGridDropTarget::CGridDropTarget(CGridCtrl* ctrl, QObject* parent) : QObject(parent), m_ctrl(ctrl)
{
}

CGridDropTarget::~CGridDropTarget()
{
    Revoke();
}

bool CGridDropTarget::Register()
{
    QWidget* area = m_ctrl ? m_ctrl->GetArea() : nullptr;
    if (!area)
        return false;
    // Registering again for the same area changes nothing; for a new area the filter moves over.
    if (m_window == area)
        return true;
    Revoke();
    m_window = area;
    m_window->installEventFilter(this);
    // The area may be destroyed before this object; clearing the pointer keeps Revoke from
    // touching a dead widget.
    connect(m_window, &QObject::destroyed, this, [this] { m_window = nullptr; });
    return true;
}

void CGridDropTarget::Revoke()
{
    if (!m_window)
        return;
    m_window->removeEventFilter(this);
    // If the connection stayed, the later end of an old area would clear m_window while it points
    // to a new one.
    disconnect(m_window, nullptr, this, nullptr);
    m_window = nullptr;
}

bool CGridDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window || !m_window)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto* e = static_cast<QDragEnterEvent*>(event);
        Answer(e, OnDragEnter(m_window, e->mimeData(), e->position().toPoint()));
        // True ends the event here, so the area's own drag handlers do not see it and cannot
        // change the answer.
        return true;
    }
    case QEvent::DragMove: {
        auto* e = static_cast<QDragMoveEvent*>(event);
        const QPoint point = e->position().toPoint();
        // Scrolling comes before the cell lookup, so the owner hears of the cell that lies under
        // the pointer afterwards.
        OnDragScroll(m_window, point);
        Answer(e, OnDragOver(m_window, e->mimeData(), point));
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        Answer(e, OnDrop(m_window, e->mimeData(), e->position().toPoint()));
        return true;
    }
    case QEvent::DragLeave:
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

int CGridDropTarget::OnDragEnter(QWidget*, const QMimeData* data, QPoint)
{
    return m_ctrl->OnDragEnter(data);
}

int CGridDropTarget::OnDragOver(QWidget*, const QMimeData* data, QPoint point)
{
    int col = -1;
    long row = -1;
    // A nonzero result means no cell, which the owner sees as -1, -1.
    if (m_ctrl->GetCellFromPoint(point.x(), point.y(), &col, &row) != 0) {
        col = -1;
        row = -1;
    }
    return m_ctrl->OnDragOver(data, col, row);
}

int CGridDropTarget::OnDragScroll(QWidget* window, QPoint point)
{
    const int width = window->width();
    const int height = window->height();
    // One step per move, with columns tested before rows: in a corner at (3, 3) only the column
    // changes. In an area 200 wide, x from 0 to 9 scrolls left and x from 191 on scrolls right.
    if (point.x() < kScrollEdge)
        m_ctrl->SetLeftCol(m_ctrl->GetLeftCol() - 1);
    else if (point.x() > width - kScrollEdge)
        m_ctrl->SetLeftCol(m_ctrl->GetLeftCol() + 1);
    else if (point.y() < kScrollEdge)
        m_ctrl->SetTopRow(m_ctrl->GetTopRow() - 1);
    else if (point.y() > height - kScrollEdge)
        m_ctrl->SetTopRow(m_ctrl->GetTopRow() + 1);
    return 0;
}

int CGridDropTarget::OnDrop(QWidget*, const QMimeData* data, QPoint point)
{
    int col = -1;
    long row = -1;
    // Stricter than OnDragOver: a negative column or row counts as no cell here, since text cannot
    // be pasted there.
    const bool onCell =
        m_ctrl->GetCellFromPoint(point.x(), point.y(), &col, &row) == 0 && col >= 0 && row >= 0;
    if (!onCell) {
        col = -1;
        row = -1;
    }
    // The owner is asked even when the drop missed the cells. Its answer stands as it is when it
    // refuses or when the data holds no text.
    const int result = m_ctrl->OnDragDrop(data, col, row);
    if (result == 0 || !data || !data->hasText())
        return result;
    // Text that lands nowhere is reported as not taken, so a source that moves its text keeps
    // it; pasting where the owner refused the move would write over other cells.
    if (!onCell)
        return 0;
    if (m_ctrl->GotoCell(col, row) != 0 || m_ctrl->GetCurrentCol() != col ||
        m_ctrl->GetCurrentRow() != row)
        return 0;
    m_ctrl->Paste(data->text());
    return result;
}

} // namespace lumo
