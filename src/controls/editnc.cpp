#include "controls/editnc.h"

#include <QContextMenuEvent>
#include <QFocusEvent>

#include "controls/noticetarget.h"

namespace lumo {

CEditNC::CEditNC(QWidget* parent) : QLineEdit(parent) {}

CEditNC::~CEditNC() = default;

void CEditNC::contextMenuEvent(QContextMenuEvent* event)
{
    // Taken, so that no menu of the page appears either.
    event->accept();
}

void CEditNC::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    NoticeFocus(this, *event);
}

} // namespace lumo
