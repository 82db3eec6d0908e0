/*
 * Draws the cell at column -1, row -1 in the corner and turns the mouse there into heading sizing
 * or owner notifications. A move with the left button up looks for an edge under the pointer and
 * notes the result in m_canSize and the two direction flags. The next press only reads that
 * result, and the following moves and the release act on it, so sizing depends on a hover having
 * come first. New sizes go to the control's heading setters, followed by a new layout.
 */
#include "grid/gridcnrbtn.h"

#include <algorithm>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtipdelay.h"

namespace lumo {

CGridCnrBtn::CGridCnrBtn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_CORNER));
    // Without tracking, Qt reports moves only while a button is held, and no edge would be found
    // before the press.
    setMouseTracking(true);
    new CGridTipDelay(this);
}

void CGridCnrBtn::paintEvent(QPaintEvent*)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_CORNER)));
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_CORNER);
    if (m_GI->defFont)
        p.setFont(*m_GI->defFont);
    CGridCell cell;
    // GetCellType falls back to the normal type for an unknown index, so the drawing call below
    // always has a type to work with.
    m_ctrl->GetCellIndirect(-1, -1, &cell);
    GridRect r{0, 0, width(), height()};
    m_ctrl->GetCellType(cell.GetCellType())->OnDraw(&p, &r, -1, -1, &cell, 0, 0);
}

void CGridCnrBtn::mousePressEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    QPoint point = event->position().toPoint();
    GridRect rect{0, 0, width(), height()};
    if (event->button() == Qt::LeftButton) {
        if (CGridArea* area = m_ctrl->GetArea(); area && !area->hasFocus())
            area->setFocus(Qt::MouseFocusReason);
        // A press on an edge is not reported to the owner; its release is, with processed set to
        // 1.
        if (m_canSize)
            m_sizing = 1;
        else
            m_ctrl->OnCB_LClicked(1, &rect, &point, 0);
    } else if (event->button() == Qt::RightButton) {
        m_ctrl->OnCB_RClicked(1, &rect, &point, 0);
        if (m_GI->menuEnabled) {
            const QPoint global = mapToGlobal(point);
            m_ctrl->StartMenu(-1, -1, &global, GRID_SECTION_CORNER);
        }
    }
}

void CGridCnrBtn::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    const QPoint point = event->position().toPoint();
    if (m_sizing) {
        // A refused size leaves the heading as it is.
        if (m_sizingHeight) {
            // The corner starts at 0, so the pointer's y is the wanted height: -20 becomes 0. The
            // owner may change the value, hence the second clamp.
            int y = std::clamp(point.y(), 0, CGridCtrl::kMaxHeadingSize);
            if (m_ctrl->OnTopHdgSizing(&y))
                m_ctrl->SetTopHdgHeight(std::clamp(y, 0, CGridCtrl::kMaxHeadingSize));
        } else {
            int x = std::clamp(point.x(), 0, CGridCtrl::kMaxHeadingSize);
            if (m_ctrl->OnSideHdgSizing(&x))
                m_ctrl->SetSideHdgWidth(std::clamp(x, 0, CGridCtrl::kMaxHeadingSize));
        }
        m_ctrl->AdjustComponentSizes();
        return;
    }
    // A drag that began away from the edges must not turn into sizing when it reaches one.
    if (event->buttons() & Qt::LeftButton)
        return;
    m_canSize = 0;
    m_sizingHeight = 0;
    m_sizingWidth = 0;
    // Without user sizing no edge offers itself, also none found before it was switched off.
    if (m_GI->userSizing < 1)
        setCursor(m_GI->arrowCursor);
    else if (point.x() >= width() - kEdgeReach && m_ctrl->OnCanSizeSideHdg()) {
        // The right edge is tested first and wins where both meet. With a width of 50 it begins at
        // x 46; if the owner refuses it, the bottom edge is still tried.
        m_canSize = 1;
        m_sizingWidth = 1;
        setCursor(m_GI->sizeWECursor);
    } else if (point.y() >= height() - kEdgeReach && m_ctrl->OnCanSizeTopHdg()) {
        m_canSize = 1;
        m_sizingHeight = 1;
        setCursor(m_GI->sizeNSCursor);
    } else {
        setCursor(m_GI->arrowCursor);
    }
}

void CGridCnrBtn::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    QPoint point = event->position().toPoint();
    GridRect rect{0, 0, width(), height()};
    if (event->button() == Qt::LeftButton) {
        const int sized = m_sizing;
        if (m_sizing) {
            // Cleared before the owner is called, so IsSizing() is already false there; the copy
            // in sized still marks the click as processed.
            m_sizing = 0;
            // The owner may settle on another size than the one dragged to.
            if (m_sizingHeight) {
                int height = m_GI->topHdgHeight;
                m_ctrl->OnTopHdgSized(&height);
                if (height != m_GI->topHdgHeight) {
                    m_ctrl->SetTopHdgHeight(std::clamp(height, 0, CGridCtrl::kMaxHeadingSize));
                    m_ctrl->AdjustComponentSizes();
                }
            } else {
                int width = m_GI->sideHdgWidth;
                m_ctrl->OnSideHdgSized(&width);
                if (width != m_GI->sideHdgWidth) {
                    m_ctrl->SetSideHdgWidth(std::clamp(width, 0, CGridCtrl::kMaxHeadingSize));
                    m_ctrl->AdjustComponentSizes();
                }
            }
        }
        m_ctrl->OnCB_LClicked(0, &rect, &point, sized);
    } else if (event->button() == Qt::RightButton) {
        m_ctrl->OnCB_RClicked(0, &rect, &point, 0);
    }
}

void CGridCnrBtn::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt sends the second press of a double click here instead of to mousePressEvent, so it
    // neither starts sizing nor reports a press.
    if (!m_ctrl || event->button() != Qt::LeftButton)
        return;
    QPoint point = event->position().toPoint();
    GridRect rect{0, 0, width(), height()};
    m_ctrl->OnCB_DClicked(&rect, &point, 0);
}

bool CGridCnrBtn::event(QEvent* event)
{
    if (!m_ctrl || !m_GI)
        return QWidget::event(event);
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        if (!m_GI->hintsEnabled || !m_ctrl->OnHint(-1, -1, GRID_SECTION_CORNER, &text) ||
            text.isEmpty()) {
            // Returning true keeps QWidget's own tooltip handling out; ignoring the event marks
            // that no tip was shown.
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        QToolTip::showText(help->globalPos(), text, this, rect(), 32767);
        return true;
    }
    case QEvent::QueryWhatsThis:
        event->accept();
        return true;
    case QEvent::WhatsThis:
        // An id of 0 means the owner has no help for the corner.
        if (const std::uint32_t id = m_ctrl->OnGetContextHelpID(-1, -1, GRID_SECTION_CORNER))
            GridShowHelp(id);
        return true;
    case QEvent::ContextMenu:
        // The right press has already dealt with the menu, so this event must not travel on to the
        // parent.
        event->accept();
        return true;
    default:
        return QWidget::event(event);
    }
}

} // namespace lumo
