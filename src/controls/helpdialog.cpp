/*
 * Routes the help gestures of a dialog to the help entry point: F1 asks for the dialog's own
 * topic, and the other gestures first find a control and combine its id with the dialog's. Both
 * paths go through the virtual GetHelpId(), so a derived dialog that answers another id changes
 * its controls' contexts too.
 */
#include "controls/helpdialog.h"

#include <QKeyEvent>

#include "controls/accessiblenames.h"
#include "controls/controlid.h"
#include "controls/focusmarkstyle.h"
#include "controls/helpcontext.h"
#include "controls/helppage.h"
#include "controls/helpservice.h"
#include "controls/noticetarget.h"

namespace lumo {

CHelpDialog::CHelpDialog(std::uint32_t templateId, QWidget* parent)
    : QDialog(parent), m_templateId(templateId)
{
    MarkNoticeTarget(this);
}

CHelpDialog::~CHelpDialog() = default;

std::uint32_t CHelpDialog::GetHelpId() const
{
    return m_templateId | HID_BASE_RESOURCE;
}

// With template id 100 (0x64) the help id is 0x20064; control 1001 (0x3E9) then gets the context
// 0x806403E9.
std::uint32_t CHelpDialog::HelpHitTest(const QPoint& pos) const
{
    const QWidget* control = HelpControlAt(this, pos);
    return control != nullptr ? ControlHelpContext(GetHelpId(), ControlId(control))
                              : kNoHelpContext;
}

void CHelpDialog::reject()
{
    if (isWindow())
        QDialog::reject();
}

bool CHelpDialog::event(QEvent* event)
{
    if (AnswerWhatsThis(event, [this](const QPoint& pos) { return HelpHitTest(pos); }))
        return true;
    // A dialog window's controls are all made by now. It has a default button, which the
    // desktop's style draws as it draws a focused one; a page inside another window has none,
    // and is named where it is placed.
    if (event->type() == QEvent::Show && isWindow()) {
        ShowFocusMarksOfButtons(this);
        NameControlsForScreenReaders(this);
    }
    return QDialog::event(event);
}

void CHelpDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F1) {
        QDialog::keyPressEvent(event);
        return;
    }
    // In context-help mode a plain F1 asks about the focused control, as Shift+F1 does.
    if (!(event->modifiers() & Qt::ShiftModifier) && !AppHelpMode()) {
        AppWinHelp(GetHelpId(), HELP_CONTEXT);
        return;
    }
    const QWidget* control = FocusedHelpControl(this);
    RequestControlHelp(control != nullptr ? ControlHelpContext(GetHelpId(), ControlId(control))
                                          : kNoHelpContext);
}

// The walk starts at child itself and does not stop at window borders, so a plain window owned by
// a help dialog gets that dialog's id.
std::uint32_t QueryHelpId(const QWidget* child)
{
    for (const QWidget* w = child; w != nullptr; w = w->parentWidget()) {
        if (const auto* dialog = qobject_cast<const CHelpDialog*>(w))
            return dialog->GetHelpId();
        if (const auto* page = qobject_cast<const CHelpPage*>(w))
            return page->GetHelpId();
    }
    return 0;
}

} // namespace lumo
