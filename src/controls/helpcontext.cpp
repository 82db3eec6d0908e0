/*
 * Finds the control that help explains, from a point or from the keyboard focus in a host widget,
 * and turns What's This events into help requests. Both lookups share one walk up the parent
 * chain, while AnswerWhatsThis leaves the step from point to help context to the caller's hitTest.
 */
#include "controls/helpcontext.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPoint>
#include <QWidget>

#include "controls/controlid.h"
#include "controls/helpservice.h"

namespace lumo {
namespace {

QWidget* ExplainedControl(const QWidget* host, QWidget* widget)
{
    for (QWidget* w = widget; w != nullptr && w != host; w = w->parentWidget()) {
        const int id = ControlId(w);
        // A label ends the search instead of passing it on, so it does not show the help of a
        // group around it.
        if (id == IDC_STATIC)
            return nullptr;
        if (id != 0)
            return w;
        // parentWidget() also leads from a window to its owner, so without this stop the walk
        // could leave the window.
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

} // namespace

QWidget* HelpControlAt(const QWidget* host, const QPoint& pos)
{
    return ExplainedControl(host, host->childAt(pos));
}

QWidget* FocusedHelpControl(const QWidget* host)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus == nullptr || !host->isAncestorOf(focus))
        return nullptr;
    return ExplainedControl(host, focus);
}

void RequestControlHelp(std::uint32_t context)
{
    if (context != kNoHelpContext)
        AppWinHelp(context, HELP_CONTEXTPOPUP);
    EndAppHelpMode();
}

bool AnswerWhatsThis(QEvent* event, const std::function<std::uint32_t(const QPoint&)>& hitTest)
{
    if (event->type() != QEvent::WhatsThis && event->type() != QEvent::QueryWhatsThis)
        return false;
    const std::uint32_t context = hitTest(static_cast<QHelpEvent*>(event)->pos());
    if (context == kNoHelpContext) {
        // Ignored yet reported as answered, so the caller does not hand the event on to its base
        // class.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::WhatsThis)
        RequestControlHelp(context);
    event->accept();
    return true;
}

} // namespace lumo
