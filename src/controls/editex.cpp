#include "controls/editex.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "controls/fieldleave.h"
#include "controls/noticetarget.h"
#include "controls/skipnextfieldcheck.h"

namespace lumo {

CEditEx::CEditEx(QWidget* parent)
    : CEditNC(parent), m_leave(new CFieldLeave(this, [this](QWidget*) { LeaveField(); }))
{
    connect(this, &QLineEdit::textEdited, this, &CEditEx::OnTextEdited);
}

CEditEx::~CEditEx() = default;

void CEditEx::SetStateA(bool changed)
{
    if (changed == m_changed)
        return;
    m_changed = changed;
    Refresh();
}

void CEditEx::SetStateC(bool readOnly)
{
    if (readOnly == m_readOnly)
        return;
    m_readOnly = readOnly;
    Refresh();
}

bool CEditEx::IsValid()
{
    return true;
}

bool CEditEx::CommitTyping()
{
    if (m_edited)
        LeaveField();
    return !m_edited;
}

void CEditEx::TakeBackTyping()
{
    if (!m_edited)
        return;
    RestoreSavedText();
    emit typingTakenBack();
}

void CEditEx::RestoreSavedText()
{
    setText(m_savedText);
    m_edited = false;
    Refresh();
    PostNotice(this, UWM_EDIT_CHANGED, 0, 0);
}

std::uint64_t CEditEx::CurrentOwner() const
{
    return m_ownerSource ? m_ownerSource() : 0;
}

void CEditEx::Refresh()
{
    m_background.Apply(*this, EditStateColor(m_changed, m_edited, m_readOnly));
    update();
}

void CEditEx::OnTextEdited()
{
    if (m_edited)
        return;
    m_edited = true;
    m_owner = CurrentOwner();
    Refresh();
    PostNotice(this, UWM_EDIT_UPDATE, 0, 0);
}

void CEditEx::focusInEvent(QFocusEvent* event)
{
    if (!m_edited)
        m_savedText = text();
    CEditNC::focusInEvent(event);
}

void CEditEx::focusOutEvent(QFocusEvent* event)
{
    CEditNC::focusOutEvent(event);
    if (IsLeaveReason(event->reason()))
        LeaveField();
    else
        m_leave->Await();
}

void CEditEx::LeaveField()
{
    if (TakeSkipNextFieldCheck())
        return;
    // Typing for another than the owner named now would land where it was not meant for: it
    // is taken back before its text is checked, so no error is told about text not kept.
    if (m_edited && CurrentOwner() != m_owner) {
        TakeBackTyping();
        return;
    }
    if (!IsValid())
        return;
    if (m_edited) {
        m_edited = false;
        ForgetTypingSteps();
        Refresh();
        PostNotice(this, UWM_EDIT_KILLFOCUS, 0, 0);
    }
    emit killFocus();
}

void CEditEx::ForgetTypingSteps()
{
    // What was typed is the device's pending change from now on, which Changes > Undo takes
    // back: the field keeps no steps of its own that would step its text back behind the
    // change's back, so that the undo keys in it do what the menu names. Setting the text
    // anew is the one way to clear a line edit's steps; the cursor and selection stay.
    const int cursor = cursorPosition();
    const int selectionStart = this->selectionStart();
    const int selectionEnd = this->selectionEnd();
    const QSignalBlocker quiet(this);
    setText(text());
    if (selectionStart >= 0 && selectionEnd > selectionStart) {
        if (cursor == selectionStart)
            setSelection(selectionEnd, selectionStart - selectionEnd);
        else
            setSelection(selectionStart, selectionEnd - selectionStart);
    } else {
        setCursorPosition(cursor);
    }
}

void CEditEx::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The field takes Enter itself: it commits typing and never presses a default button.
        if (m_edited)
            LeaveField();
        event->accept();
        return;
    case Qt::Key_Escape:
        if (!m_edited) {
            event->ignore(); // the dialog cancels
            return;
        }
        RestoreSavedText();
        event->accept();
        return;
    default:
        CEditNC::keyPressEvent(event);
    }
}

} // namespace lumo
