#pragma once
// What the headings share of input: the focus on a click, tool tips and help.
#include <QHelpEvent>
#include <QToolTip>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"
#include "grid/gridtypes.h"

namespace lumo::headingutil {

inline void FocusCellArea(CGridCtrl* ctrl)
{
    if (CGridArea* area = ctrl->GetArea(); area && !area->hasFocus())
        area->setFocus(Qt::MouseFocusReason);
}

inline void ShowTip(CGridCtrl* ctrl, QWidget* w, QHelpEvent* event, int col, long row,
                    GridRect rect, int section)
{
    QString text;
    if (!ctrl->OnHint(col, row, section, &text) || text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    QToolTip::showText(event->globalPos(), text, w, rect.ToQRect(), 32767);
}

// Tool tips, What's This help and the context menu, alike in both headings; false when the event
// is none of them.
template <class Heading>
bool HandleHelpEvent(Heading* heading, CGridCtrl* ctrl, const CGridInfo* gi, QEvent* event,
                     int section)
{
    int col;
    long row;
    GridRect rect;
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!gi->hintsEnabled || heading->GetCellFromPoint(help->pos(), &col, &row, &rect) != 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        ShowTip(ctrl, heading, help, col, row, rect, section);
        return true;
    }
    case QEvent::QueryWhatsThis:
        event->accept();
        return true;
    case QEvent::WhatsThis:
        heading->GetCellFromPoint(static_cast<QHelpEvent*>(event)->pos(), &col, &row, &rect);
        if (const std::uint32_t id = ctrl->OnGetContextHelpID(col, row, section))
            GridShowHelp(id);
        return true;
    case QEvent::ContextMenu:
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace lumo::headingutil
