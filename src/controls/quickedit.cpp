#include "controls/quickedit.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>

#include "controls/editkeys.h"
#include "controls/quicklist.h"

namespace lumo {
namespace {

bool IsEditorKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape ||
           key == Qt::Key_Delete;
}

} // namespace

CQuickEdit::CQuickEdit(CQuickList& list, int row, int column, const QString& text,
                       bool endOnFocusLoss, QWidget* parent)
    : QLineEdit(parent), m_list(list), m_row(row), m_column(column), m_initialText(text),
      m_endOnFocusLoss(endOnFocusLoss)
{
    setObjectName(QStringLiteral("ctl%1").arg(kControlId));
    setFont(parent ? parent->font() : list.font());
    setText(text);
    selectAll();
}

void CQuickEdit::EndEdit(unsigned key, bool commit)
{
    if (m_ending) {
        return;
    }
    m_ending = true;
    std::optional<QString> result;
    if (commit) {
        result = text();
    }
    // The list takes the focus back before the field goes, so that it does not pass through
    // the next control on its way (where a screen reader would follow it).
    if (hasFocus()) {
        m_list.setFocus(Qt::OtherFocusReason);
    }
    hide();
    deleteLater();
    m_list.OnEditEnded(this, key, result);
}

bool CQuickEdit::CommitTyping()
{
    if (!m_ending) {
        if (m_endOnFocusLoss)
            EndEdit(QE_ENDED_BY_FOCUS_LOSS, true);
        else
            m_list.OnEditorFocusLost();
    }
    return m_ending;
}

bool CQuickEdit::event(QEvent* event)
{
    // Dialogs and shortcuts must not take the keys that end or edit the cell.
    if (event->type() == QEvent::ShortcutOverride &&
        IsEditorKey(static_cast<QKeyEvent*>(event)->key())) {
        event->accept();
        return true;
    }
    // The editing keys are the field's, but for undo and redo with no step of its own: those
    // do what the window's menu names.
    if (ClaimStandardEditKey(this, event))
        return true;
    return QLineEdit::event(event);
}

void CQuickEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EndEdit(QE_ENDED_BY_ENTER, true);
        event->accept();
        return;
    case Qt::Key_Escape:
        EndEdit(QE_ENDED_BY_ESCAPE, false);
        event->accept();
        return;
    default:
        if (!TakeUndoKey(this, event))
            QLineEdit::keyPressEvent(event);
        return;
    }
}

void CQuickEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (m_ending || event->reason() == Qt::PopupFocusReason) {
        return;
    }
    if (m_list.window()->isHidden()) {
        // The window is closing (its owner may be half destroyed): the edit is dropped.
        m_ending = true;
        hide();
        deleteLater();
        m_list.OnEditorDropped(this);
        return;
    }
    if (m_endOnFocusLoss) {
        EndEdit(QE_ENDED_BY_FOCUS_LOSS, true);
    } else {
        m_list.OnEditorFocusLost();
    }
}

void CQuickEdit::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

} // namespace lumo
