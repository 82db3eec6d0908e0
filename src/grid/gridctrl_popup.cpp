// The popup menu that every part of the grid opens on a right click, and the corner button's
// mouse, sizing, help and tip handling.
#include "grid/gridctrl.h"

#include <algorithm>

#include <QAction>
#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QToolTip>

#include "grid/gridarea.h"
#include "grid/gridcnrbtn.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"

namespace lumo {

namespace {

constexpr int kFirstOwnerItem = 1000;
constexpr int kSizeMargin = 4;

} // namespace

int CGridCtrl::AddMenuItem(int id, const QString& text)
{
    if (!m_menu)
        return 1;
    if (id == -1 || text.isEmpty()) {
        m_menu->addSeparator();
        return 0;
    }
    QAction* action = m_menu->addAction(text);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return 0;
}

int CGridCtrl::EmptyMenu()
{
    if (!m_menu)
        return 0;
    while (!m_menu->actions().isEmpty()) {
        QAction* action = m_menu->actions().constFirst();
        m_menu->removeAction(action);
        delete action;
    }
    return 0;
}

int CGridCtrl::StartMenu(int col, long row, const QPoint* screenPoint, int section)
{
    if (!m_GI->menuEnabled || !m_menu)
        return 1;
    if (section != GRID_SECTION_TABS && col >= 0 && row >= 0)
        GetJoinStartCell(&col, &row);
    if (!OnMenuStart(col, row, section))
        return 2;
    m_menuCol = col;
    m_menuRow = row;
    m_menuSection = section;
    if (m_menu->actions().isEmpty())
        return 3;
    // The chosen item arrives through OnCommand with this context.
    m_menu->popup(screenPoint ? *screenPoint : QCursor::pos());
    return 0;
}

void CGridCtrl::OnCommand(int id)
{
    if (id >= kFirstOwnerItem)
        OnMenuCommand(m_menuCol, m_menuRow, m_menuSection, id);
}

// ---- the corner button ----

namespace {

class CGridCornerInput : public QObject
{
public:
    CGridCornerInput(CGridCtrl* ctrl, CGridCnrBtn* corner)
        : QObject(ctrl), m_ctrl(ctrl), m_corner(corner)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_corner)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return Press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseMove:
            return Move(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            return Release(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() != Qt::LeftButton)
                return false;
            GridRect rect = Rect();
            QPoint point = me->position().toPoint();
            m_ctrl->OnCB_DClicked(&rect, &point, 0);
            return true;
        }
        case QEvent::ToolTip:
            return Tip(static_cast<QHelpEvent*>(event));
        case QEvent::WhatsThis:
            GridShowHelp(m_ctrl->OnGetContextHelpID(-1, -1, GRID_SECTION_CORNER));
            return true;
        case QEvent::QueryWhatsThis:
            event->accept();
            return true;
        default:
            return false;
        }
    }

private:
    CGridInfo* Info() const { return m_ctrl->GetGridInfo(); }
    GridRect Rect() const { return GridRect::FromQRect(m_corner->rect()); }

    bool Press(QMouseEvent* me)
    {
        GridRect rect = Rect();
        QPoint point = me->position().toPoint();
        if (me->button() == Qt::LeftButton) {
            if (CGridArea* area = m_ctrl->GetArea(); area && !area->hasFocus())
                area->setFocus(Qt::MouseFocusReason);
            if (m_canSize) {
                m_sizing = true;
                return true;
            }
            m_ctrl->OnCB_LClicked(1, &rect, &point, 0);
            return true;
        }
        if (me->button() == Qt::RightButton) {
            m_ctrl->OnCB_RClicked(1, &rect, &point, 0);
            if (Info()->menuEnabled) {
                const QPoint global = me->globalPosition().toPoint();
                m_ctrl->StartMenu(-1, -1, &global, GRID_SECTION_CORNER);
            }
            return true;
        }
        return false;
    }

    bool Move(QMouseEvent* me)
    {
        const QPoint p = me->position().toPoint();
        CGridInfo* gi = Info();
        if (!m_sizing && !(me->buttons() & Qt::LeftButton) && gi->userSizing >= 1) {
            m_canSize = m_sizeHeight = m_sizeWidth = false;
            if (p.x() >= m_corner->width() - kSizeMargin && m_ctrl->OnCanSizeSideHdg()) {
                m_canSize = m_sizeWidth = true;
            } else if (p.y() >= m_corner->height() - kSizeMargin && m_ctrl->OnCanSizeTopHdg()) {
                m_canSize = m_sizeHeight = true;
            }
            UpdateCursor();
            return true;
        }
        if (!m_sizing)
            return false;
        if (m_sizeHeight) {
            int y = std::max(p.y(), 0);
            m_ctrl->OnTopHdgSizing(&y);
            m_ctrl->SetTopHdgHeight(y);
        } else if (m_sizeWidth) {
            int x = std::max(p.x(), 0);
            m_ctrl->OnSideHdgSizing(&x);
            m_ctrl->SetSideHdgWidth(x);
        }
        m_ctrl->AdjustComponentSizes();
        return true;
    }

    bool Release(QMouseEvent* me)
    {
        GridRect rect = Rect();
        QPoint point = me->position().toPoint();
        if (me->button() == Qt::RightButton) {
            m_ctrl->OnCB_RClicked(0, &rect, &point, 0);
            return true;
        }
        if (me->button() != Qt::LeftButton)
            return false;
        const bool sized = m_sizing;
        if (m_sizing) {
            m_sizing = false;
            CGridInfo* gi = Info();
            if (m_sizeHeight) {
                int height = gi->topHdgHeight;
                m_ctrl->OnTopHdgSized(&height);
                if (height != gi->topHdgHeight) {
                    m_ctrl->SetTopHdgHeight(height);
                    m_ctrl->AdjustComponentSizes();
                }
            } else if (m_sizeWidth) {
                int width = gi->sideHdgWidth;
                m_ctrl->OnSideHdgSized(&width);
                if (width != gi->sideHdgWidth) {
                    m_ctrl->SetSideHdgWidth(width);
                    m_ctrl->AdjustComponentSizes();
                }
            }
        }
        m_ctrl->OnCB_LClicked(0, &rect, &point, sized ? 1 : 0);
        return true;
    }

    bool Tip(QHelpEvent* he)
    {
        QString text;
        if (m_ctrl->OnHint(-1, -1, GRID_SECTION_CORNER, &text) && !text.isEmpty())
            QToolTip::showText(he->globalPos(), text, m_corner, QRect(), 32767);
        else
            QToolTip::hideText();
        return true;
    }

    void UpdateCursor()
    {
        CGridInfo* gi = Info();
        if (m_sizeWidth && m_sizeHeight)
            m_corner->setCursor(Qt::SizeFDiagCursor);
        else if (m_sizeWidth)
            m_corner->setCursor(gi->sizeWECursor);
        else if (m_sizeHeight)
            m_corner->setCursor(gi->sizeNSCursor);
        else
            m_corner->setCursor(gi->arrowCursor);
    }

    CGridCtrl* m_ctrl;
    CGridCnrBtn* m_corner;
    bool m_sizing = false;
    bool m_canSize = false;
    bool m_sizeHeight = false;
    bool m_sizeWidth = false;
};

} // namespace

void CGridCtrl::InstallCornerInput()
{
    if (!m_CUGCnrBtn || m_CUGCnrBtn->property("lumoCornerInput").toBool())
        return;
    m_CUGCnrBtn->setProperty("lumoCornerInput", true);
    m_CUGCnrBtn->setMouseTracking(true);
    m_CUGCnrBtn->installEventFilter(new CGridCornerInput(this, m_CUGCnrBtn));
}

} // namespace lumo
