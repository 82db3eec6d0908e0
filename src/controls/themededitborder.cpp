/*
 * Gives an edit-like control the style's frame and remembers whether it had one. Attach asks
 * TakeStyleFrame, which restyles a framed QFrame and only reads a line edit, and stores the answer
 * in a child object that Of looks up again.
 */
#include "controls/themededitborder.h"

#include <QFrame>
#include <QLineEdit>

namespace lumo {
namespace {

// True when the control had a frame, which is now the style's.
bool TakeStyleFrame(QWidget* control)
{
    if (auto* frame = qobject_cast<QFrame*>(control)) {
        if (frame->frameShape() == QFrame::NoFrame)
            return false;
        frame->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        return true;
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->hasFrame();
    return false;
}

} // namespace

bool CThemedEditBorder::Attach(QWidget* control)
{
    if (control == nullptr || Of(control) != nullptr)
        return false;
    // The control owns the border as its parent, so no pointer is kept here and a second Attach
    // finds it through Of.
    new CThemedEditBorder(control, TakeStyleFrame(control));
    return true;
}

CThemedEditBorder* CThemedEditBorder::Of(const QWidget* control)
{
    return control != nullptr
               ? control->findChild<CThemedEditBorder*>(QString(), Qt::FindDirectChildrenOnly)
               : nullptr;
}

CThemedEditBorder::CThemedEditBorder(QWidget* control, bool themed)
    : QObject(control), m_themed(themed)
{
}

} // namespace lumo
