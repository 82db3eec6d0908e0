// The popup menu that every part of the grid opens on a right click.
#include "grid/gridctrl.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include "grid/gridinfo.h"

namespace lumo {

namespace {

constexpr int kFirstOwnerItem = 1000;

} // namespace

int CGridCtrl::AddMenuItem(int id, const QString& text)
{
    if (!m_menu)
        return GRID_ERROR;
    if (id == -1 || text.isEmpty()) {
        m_menu->addSeparator();
        return GRID_SUCCESS;
    }
    QAction* action = m_menu->addAction(text);
    action->setData(id);
    return GRID_SUCCESS;
}

int CGridCtrl::EmptyMenu()
{
    if (!m_menu)
        return GRID_SUCCESS;
    while (!m_menu->actions().isEmpty()) {
        QAction* action = m_menu->actions().constFirst();
        m_menu->removeAction(action);
        QMenu* subMenu = QMenu::menuInAction(action);
        if (subMenu && subMenu->parent() == m_menu)
            delete subMenu; // takes its own menu action with it
        else
            delete action;
    }
    return GRID_SUCCESS;
}

int CGridCtrl::StartMenu(int col, long row, const QPoint* screenPoint, int section)
{
    if (!m_GI->menuEnabled || !m_menu)
        return GRID_ERROR;
    if (section != GRID_SECTION_TABS && col >= 0 && row >= 0)
        GetJoinStartCell(&col, &row);
    if (!OnMenuStart(col, row, section))
        return GRID_REFUSED;
    m_menuCol = col;
    m_menuRow = row;
    m_menuSection = section;
    if (m_menu->actions().isEmpty())
        return GRID_ERROR_THIRD;
    // The chosen item arrives through OnCommand with this context.
    m_menu->popup(screenPoint ? *screenPoint : QCursor::pos());
    return GRID_SUCCESS;
}

void CGridCtrl::OnCommand(int id)
{
    if (id >= kFirstOwnerItem)
        OnMenuCommand(m_menuCol, m_menuRow, m_menuSection, id);
    else
        OnPassOnCommand(id);
}

} // namespace lumo
