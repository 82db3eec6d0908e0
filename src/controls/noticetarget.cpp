/*
 * Routes a control's notices up its chain of parents and turns the number they carry back into a
 * widget. Posting queues an event, so the sender goes on before the host has handled it, and a
 * notice with no target is dropped. The host then looks the control up among its descendants.
 */
#include "controls/noticetarget.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QVariant>
#include <QWidget>

#include "qtplatform/qtmessagesink.h"

namespace lumo {
namespace {

const char* const kNoticeTargetProperty = "lumoNoticeTarget";

} // namespace

void MarkNoticeTarget(QWidget* host)
{
    host->setProperty(kNoticeTargetProperty, true);
}

QWidget* NoticeTarget(const QWidget* control)
{
    if (control == nullptr)
        return nullptr;
    // The walk starts at the parent, so a control that is itself marked does not become its own
    // target.
    for (QWidget* w = control->parentWidget(); w != nullptr; w = w->parentWidget()) {
        if (w->property(kNoticeTargetProperty).toBool())
            return w;
        if (w->isWindow())
            return w;
    }
    return nullptr;
}

void PostNotice(const QWidget* control, std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    if (QWidget* target = NoticeTarget(control))
        QCoreApplication::postEvent(target, new MessageEvent(message, wParam, lParam));
}

WPARAM NoticeParam(const QWidget* control)
{
    return reinterpret_cast<WPARAM>(control);
}

void NoticeFocus(const QWidget* control, const QFocusEvent& event)
{
    if (event.reason() != Qt::PopupFocusReason)
        PostNotice(control, UWM_CONTROL_FOCUS, NoticeParam(control), 0);
}

QWidget* NoticedControl(const QWidget* host, WPARAM wParam)
{
    if (host == nullptr || wParam == 0)
        return nullptr;
    // The number is compared with live widgets and not turned back into a pointer to follow.
    const auto children = host->findChildren<QWidget*>();
    for (QWidget* child : children)
        if (NoticeParam(child) == wParam)
            return child;
    return nullptr;
}

} // namespace lumo
