#include "controls/editnc.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolTip>

#include "controls/editkeys.h"
#include "controls/noticetarget.h"

namespace lumo {
namespace {

// The gap a line edit keeps between its contents rectangle and its text, on either side.
constexpr int kTextSideGap = 2;

} // namespace

CEditNC::CEditNC(QWidget* parent) : QLineEdit(parent)
{
    // Setting a text puts the cursor after it, and the field scrolls the cursor into view: a
    // long text would show only its end.
    connect(this, &QLineEdit::cursorPositionChanged, this, &CEditNC::ShowStartWhenReadOnly);
}

CEditNC::~CEditNC() = default;

void CEditNC::ShowStartWhenReadOnly()
{
    // While the field has the focus the cursor is the user's, to read the rest with.
    if (isReadOnly() && !hasFocus() && cursorPosition() != 0)
        setCursorPosition(0);
}

bool CEditNC::IsTextCut() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                               .marginsRemoved(textMargins());
    return fontMetrics().horizontalAdvance(displayText()) > contents.width() - 2 * kTextSideGap;
}

bool CEditNC::event(QEvent* event)
{
    // A tip of the field's own wins; a password never shows.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && isReadOnly() &&
        echoMode() == QLineEdit::Normal && IsTextCut()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this, rect());
        return true;
    }
    return QLineEdit::event(event);
}

void CEditNC::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ReadOnlyChange)
        ShowStartWhenReadOnly();
}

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

void CEditNC::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    ShowStartWhenReadOnly();
}

void CEditNC::keyPressEvent(QKeyEvent* event)
{
    if (TakeUndoKey(this, event))
        return;
    QLineEdit::keyPressEvent(event);
}

} // namespace lumo
