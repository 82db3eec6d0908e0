/*
 * Decides which key events are standard editing keys and carries undo and redo out on whichever
 * kind of text widget has the focus. A key meets this code in two stages: ClaimStandardEditKey
 * answers the ShortcutOverride that Qt sends before it tries shortcuts, and TakeUndoKey acts on
 * the key press itself. Both classify through UndoKeyOf, so they agree on what counts as undo or
 * redo. Bindings can be replaced through one global pointer, which every lookup here consults
 * first.
 */
#include "controls/editkeys.h"

#include <array>
#include <utility>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

namespace lumo {
namespace {

// The standard editing keys besides undo and redo.
constexpr std::array kTextEditKeys{
    QKeySequence::SelectAll,
    QKeySequence::Cut,
    QKeySequence::Copy,
    QKeySequence::Paste,
};

// The innermost live override, not owned; null means the platform's bindings apply.
const ScopedDesktopKeyBindings* g_desktop = nullptr;

bool HasStep(const QLineEdit* line, bool redo)
{
    return line != nullptr && (redo ? line->isRedoAvailable() : line->isUndoAvailable());
}

bool HasStep(const QTextDocument* document, bool readOnly, bool redo)
{
    // A document does not know that its editor is read-only, so the caller passes that in.
    return !readOnly && (redo ? document->isRedoAvailable() : document->isUndoAvailable());
}

void Step(QLineEdit* line, bool redo)
{
    if (line == nullptr || line->isReadOnly())
        return;
    if (redo)
        line->redo();
    else
        line->undo();
}

// QTextEdit and QPlainTextEdit share no base class that declares undo and redo, hence a template;
// a QLineEdit still picks the plain overload above.
template <class TextEditor> void Step(TextEditor* text, bool redo)
{
    if (text->isReadOnly())
        return;
    if (redo)
        text->redo();
    else
        text->undo();
}

} // namespace

QList<QKeySequence> DesktopKeyBindings(QKeySequence::StandardKey key)
{
    if (g_desktop) {
        // An entry replaces the platform's list entirely, so an empty list unbinds the key; a key
        // without an entry falls through to the platform.
        if (const auto it = g_desktop->Get().find(key); it != g_desktop->Get().end())
            return it->second;
    }
    return QKeySequence::keyBindings(key);
}

bool MatchesDesktopKey(const QKeyEvent& key, QKeySequence::StandardKey standard)
{
    if (!g_desktop)
        return key.matches(standard);
    // As QKeyEvent::matches: the keypad and group switch modifiers make no difference.
    const QKeySequence pressed(key.keyCombination().toCombined() &
                               ~(Qt::KeypadModifier | Qt::GroupSwitchModifier));
    // pressed holds a single chord, so a binding made of two chords in a row never matches.
    return DesktopKeyBindings(standard).contains(pressed);
}

ScopedDesktopKeyBindings::ScopedDesktopKeyBindings(Bindings bindings)
    : m_bindings(std::move(bindings)), m_previous(g_desktop)
{
    // Scopes may nest but must end in reverse order, because each destructor puts back the pointer
    // its constructor found.
    g_desktop = this;
}

ScopedDesktopKeyBindings::~ScopedDesktopKeyBindings()
{
    g_desktop = m_previous;
}

UndoKey UndoKeyOf(const QKeyEvent& key)
{
    const QKeyCombination pressed(key.modifiers() & ~(Qt::KeypadModifier | Qt::GroupSwitchModifier),
                                  static_cast<Qt::Key>(key.key()));
    // Undo is tested first, so a key bound to both counts as undo. Shift stays in pressed, as it
    // alone tells the two Alt+Backspace keys apart.
    if (pressed == kAltUndoKey || MatchesDesktopKey(key, QKeySequence::Undo))
        return UndoKey::kUndo;
    if (pressed == kAltRedoKey || MatchesDesktopKey(key, QKeySequence::Redo))
        return UndoKey::kRedo;
    return UndoKey::kNone;
}

bool IsStandardEditKey(const QKeyEvent& key)
{
    if (UndoKeyOf(key) != UndoKey::kNone)
        return true;
    for (const QKeySequence::StandardKey standard : kTextEditKeys) {
        if (MatchesDesktopKey(key, standard))
            return true;
    }
    return false;
}

bool IsTextEditor(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

bool HasOwnUndoStep(const QWidget* editor, bool redo)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(editor))
        return HasStep(line, redo);
    if (const auto* combo = qobject_cast<const QComboBox*>(editor))
        return HasStep(combo->lineEdit(), redo);
    // The spin box's lineEdit() is protected, so its editor is looked up as a child; finding none
    // counts as no step.
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(editor))
        return !spin->isReadOnly() && HasStep(spin->findChild<const QLineEdit*>(), redo);
    if (const auto* text = qobject_cast<const QTextEdit*>(editor))
        return HasStep(text->document(), text->isReadOnly(), redo);
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(editor))
        return HasStep(plain->document(), plain->isReadOnly(), redo);
    return false;
}

bool ClaimStandardEditKey(const QWidget* editor, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !IsTextEditor(editor))
        return false;
    const auto& key = *static_cast<const QKeyEvent*>(event);
    if (!IsStandardEditKey(key))
        return false;
    const UndoKey step = UndoKeyOf(key);
    // With nothing typed, Ctrl+Z bound to undo ends here: ignored, yet answered with true, so that
    // the caller does not let the widget's default claim it after all.
    if (step != UndoKey::kNone && !HasOwnUndoStep(editor, step == UndoKey::kRedo)) {
        event->ignore();
        return true;
    }
    event->accept();
    return true;
}

bool TakeUndoKey(QWidget* editor, QKeyEvent* event)
{
    const UndoKey step = UndoKeyOf(*event);
    if (step == UndoKey::kNone || !IsTextEditor(editor))
        return false;
    const bool redo = step == UndoKey::kRedo;
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        Step(line, redo);
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        Step(combo->lineEdit(), redo);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(editor))
        Step(spin->isReadOnly() ? nullptr : spin->findChild<QLineEdit*>(), redo);
    else if (auto* text = qobject_cast<QTextEdit*>(editor))
        Step(text, redo);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        Step(plain, redo);
    // Accepted even when no step was taken, so the key does not travel on to the parent widget.
    event->accept();
    return true;
}

} // namespace lumo
