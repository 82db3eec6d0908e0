#include "grid/grideditor.h"

#include <algorithm>

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include "controls/desktopbeep.h"
#include "controls/editkeys.h"
#include "controls/fieldleave.h"
#include "controls/pasterule.h"
#include "grid/gridkeys.h"
#include "grid/gridtypes.h"

namespace lumo {

namespace {

constexpr unsigned kDeleteCode = 127;
constexpr unsigned kFirstPrintable = 32;
constexpr int kWordWrapStyle = 2;

bool IsEditorKey(int key)
{
    return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return ||
           key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

CGridEditBase::CGridEditBase(QWidget* parent, int id) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(id));
    setFrame(false);
    hide();
    new CPasteRoutes(this, [this](const QString& pasted) { return TakePaste(pasted); });
    // A drop would bring text past the owner's checks of typed and pasted text (a digit dropped
    // after an address makes another address): the editors take none, and the paste routes
    // refuse any sent to them.
    setAcceptDrops(false);
    // An edit the grid has ended meanwhile (a command committed it) hid the editor: it is not
    // ended again.
    m_leave = new CFieldLeave(this, [this](QWidget* now) { EndEdit(now); });
}

bool CGridEditBase::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        // Tab, Enter and Escape belong to the editor, also inside dialogs, and so do the
        // editing keys, also in a read-only cell; undo and redo only while the editor has a
        // step of its own, else they are the window's (Changes > Undo).
        auto* ke = static_cast<QKeyEvent*>(e);
        if (IsEditorKey(ke->key())) {
            e->accept();
            return true;
        }
        if (ClaimStandardEditKey(this, e))
            return true;
    } else if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Tab || ke->key() == Qt::Key_Backtab) {
            keyPressEvent(ke);
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CGridEditBase::LeaveTowards(int col, long row)
{
    m_continueCol = col;
    m_continueRow = row;
    m_continueFlag = true;
    FocusGridAndEnd();
}

void CGridEditBase::FocusGridAndEnd()
{
    if (!m_host)
        return;
    m_ended = false;
    m_host->FocusGrid();
    if (!m_ended && !hasFocus())
        EndEdit(m_host->GridWindow());
}

void CGridEditBase::TypeChar(unsigned ch)
{
    if (ch == 0 || ch > 0xFFFF)
        return;
    QKeyEvent ev(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                 QString(QChar(static_cast<char16_t>(ch))));
    keyPressEvent(&ev);
}

bool CGridEditBase::CommitTyping()
{
    if (!m_host || isHidden())
        return true;
    m_cancel = false;
    m_continueFlag = false;
    m_refused = false;
    FocusGridAndEnd();
    return !m_refused;
}

bool CGridEditBase::TakePaste(const QString& pasted)
{
    QString text = pasted;
    switch (m_host ? m_host->VerifyPaste(&text) : EditPaste::kTyped) {
    case EditPaste::kRefused:
        DesktopBeep();
        return false;
    case EditPaste::kWhole:
        // Inserted over the whole text, not set: undo takes the paste back.
        selectAll();
        insert(text);
        return true;
    case EditPaste::kTyped:
        break;
    }
    // As if typed: every character verified and checked, up to the first line break.
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r')
            break;
        if (c.unicode() >= kFirstPrintable)
            TypeChar(c.unicode());
    }
    return true;
}

void CGridEditBase::HandleStandardEditKey(QKeyEvent* e)
{
    e->accept();
    if (TakeUndoKey(this, e))
        return;
    if (e->matches(QKeySequence::Cut) && hasSelectedText() && !isReadOnly()) {
        // Removes text as Delete does.
        unsigned key = kDeleteCode;
        if (m_host && !m_host->VerifyKey(&key))
            return;
    }
    QLineEdit::keyPressEvent(e);
}

bool CGridEditBase::HandleKey(QKeyEvent* e)
{
    // The modifiers of this very key event decide, never those of an earlier message.
    const bool shift = (e->modifiers() & Qt::ShiftModifier) || e->key() == Qt::Key_Backtab;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const int col = m_host ? m_host->EditCol() : 0;
    const long row = m_host ? m_host->EditRow() : 0;
    const int length = static_cast<int>(text().length());
    switch (m_lastKey) {
    case VK_TAB:
        LeaveTowards(shift ? col - 1 : col + 1, row);
        return true;
    case VK_RETURN:
        if (ctrl && m_host && (m_host->EditCellTypeEx() & kWordWrapStyle))
            return true;
        LeaveTowards(col, row + 1);
        return true;
    case VK_ESCAPE:
        m_cancel = true;
        m_continueFlag = false;
        FocusGridAndEnd();
        return true;
    case VK_LEFT:
        if (!hasSelectedText() && cursorPosition() == 0) {
            LeaveTowards(col - 1, row);
            return true;
        }
        return false;
    case VK_RIGHT:
        if ((!hasSelectedText() && cursorPosition() == length) ||
            (hasSelectedText() && selectionStart() == 0 && selectionLength() == length)) {
            LeaveTowards(col + 1, row);
            return true;
        }
        return false;
    case VK_UP:
        LeaveTowards(col, row - 1);
        return true;
    case VK_DOWN:
        LeaveTowards(col, row + 1);
        return true;
    case VK_DELETE: {
        unsigned key = kDeleteCode;
        return m_host && !m_host->VerifyKey(&key);
    }
    default:
        return false;
    }
}

bool CGridEditBase::HandleChars(QKeyEvent* e)
{
    const QString typed = e->text();
    if (typed.isEmpty())
        return true;
    const unsigned original = typed.at(0).unicode();
    m_lastKey = original;
    if (original == kTabChar || original == kEnterChar || original == kEscapeChar)
        return false;
    unsigned key = original;
    if (m_host && !m_host->VerifyKey(&key))
        return false;
    if (!AcceptChar(&key))
        return false;
    if (key != original || typed.length() > 1) {
        InsertChar(key);
        return false;
    }
    return true;
}

bool CGridEditBase::AcceptChar(unsigned* /*ch*/)
{
    return true;
}

void CGridEditBase::InsertChar(unsigned ch)
{
    if (ch == kBackspaceChar) {
        backspace();
        return;
    }
    if (ch < 32 || ch > 0xFFFF)
        return;
    insert(QString(QChar(static_cast<char16_t>(ch))));
}

void CGridEditBase::keyPressEvent(QKeyEvent* e)
{
    m_lastKey = VirtualKeyFromEvent(e);
    if (IsStandardEditKey(*e)) {
        HandleStandardEditKey(e);
        return;
    }
    if (HandleKey(e)) {
        e->accept();
        return;
    }
    if (m_lastKey == VK_DELETE) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (!HandleChars(e)) {
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void CGridEditBase::BeginEdit()
{
    m_lastKey = 0;
    m_cancel = false;
    m_continueFlag = false;
    const int length = static_cast<int>(text().length());
    // The whole text selected with the caret at its start.
    setSelection(length, -length);
    setReadOnly(m_host && m_host->EditCellReadOnly());
}

void CGridEditBase::EndEdit(QWidget* newFocus)
{
    if (m_ending)
        return;
    m_ending = true;
    m_ended = true;
    setReadOnly(false);
    if (m_host) {
        if (newFocus != m_host->GridWindow())
            m_host->KillFocusEx(newFocus);
        else
            m_host->FocusCellArea();
        AfterEndEdit();
        const int col = m_host->EditCol();
        const long row = m_host->EditRow();
        if (m_host->EditCtrlFinished(text(), m_cancel, m_continueFlag, m_continueCol,
                                     m_continueRow) == EDIT_STAYS) {
            // The owner refused the text: the user stays in this cell.
            m_refused = true;
            m_host->GotoCell(col, row);
            setFocus(Qt::OtherFocusReason);
        }
    }
    m_ending = false;
}

void CGridEditBase::focusInEvent(QFocusEvent* e)
{
    QLineEdit::focusInEvent(e);
    // The window, a menu or the menu bar giving the focus back goes on with the edit that its
    // leaving kept open (focusOutEvent): beginning anew would select what was typed, and the
    // next key would replace it.
    if (!IsLeaveReason(e->reason()))
        return;
    BeginEdit();
}

void CGridEditBase::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    // Another window, a menu or the menu bar coming to the front does not end the edit; the
    // focus going on from there to another control does.
    if (IsLeaveReason(e->reason()))
        EndEdit(QApplication::focusWidget());
    else
        m_leave->Await();
}

// ---- the plain editor ----

CGridEditor::CGridEditor(QWidget* parent) : CGridEditBase(parent, GRID_ID_EDIT)
{
    connect(this, &QLineEdit::textChanged, this, [this] { CalcEditRect(); });
}

bool CGridEditor::SetAutoSize(bool flag)
{
    const bool previous = m_autoSize;
    m_autoSize = flag;
    return previous;
}

void CGridEditor::BeginEdit()
{
    m_currentAutoSize = m_autoSize && m_host && m_host->EditCellCanOverflow();
    CalcEditRect();
    CGridEditBase::BeginEdit();
}

void CGridEditor::CalcEditRect()
{
    if (!m_currentAutoSize || !m_host || !m_host->TextOverflow())
        return;
    const QRect holder = m_host->HolderRect();
    if (holder.isEmpty())
        return;
    const QString probe = text() + QStringLiteral(" X X");
    const GridRect e = GridRect::FromQRect(geometry());
    const GridRect g = GridRect::FromQRect(holder);

    GridRect n = e;
    n.right = g.right;
    n.left += 2;
    const QRect measured = QFontMetrics(font()).boundingRect(
        QRect(n.left, n.top, std::max(n.Width(), 1), std::max(n.Height(), 1)),
        Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, probe);
    n.right = n.left + measured.width();
    n.bottom = n.top + measured.height();
    n.left -= 2;
    n.bottom = std::min(n.bottom, g.bottom - 1);

    QRect cell;
    if (n.right > e.right) {
        if (m_host->CellRectAt(QPoint(n.right + 1, n.top + 1), &cell))
            n.right = std::min(GridRect::FromQRect(cell).right, g.right) - 1;
        else
            n.right = std::min(n.right, g.right - 1);
    }
    if (n.bottom > e.bottom) {
        n.right = g.right;
        if (m_host->CellRectAt(QPoint(n.left + 1, n.bottom + 1), &cell))
            n.bottom = GridRect::FromQRect(cell).bottom - 1;
    }
    n.bottom = std::min(n.bottom, g.bottom - 1);
    n.bottom = std::max(n.bottom, e.bottom);
    n.right = std::max(n.right, e.right);
    if (n.right == e.right && n.bottom == e.bottom)
        return;
    setGeometry(n.ToQRect());
}

void CGridEditor::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
}

} // namespace lumo
