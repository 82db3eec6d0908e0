#pragma once
// The desktop's standard editing keys: select all, undo, redo, cut, copy and paste, in the
// bindings the platform gives them. While a text editor has the focus these keys are the
// editor's: they act on its text and on the desktop clipboard, never as a window's shortcut.
// Undo and redo are the editor's only while it has something of its own to undo or redo; with
// nothing, the key does what a window's command of the same name does (Changes > Undo), as a
// key the menu names does wherever the focused field has no use for it. Besides the desktop's
// bindings, Alt+Backspace is undo and Alt+Shift+Backspace redo on every desktop, in the fields
// as in the window's commands; a field never leaves them to the line edit's own handling, which
// on some desktops (X) takes them for Backspace and erases the selection.
// Chosen from a menu or a tool bar, a window's commands of the same names keep their meaning.
#include <map>

#include <QKeySequence>
#include <QList>

class QEvent;
class QKeyEvent;
class QWidget;

namespace lumo {

// The desktop's bindings of a standard key: the platform's, or, for the lifetime of a
// ScopedDesktopKeyBindings, those it holds for that key, so that tests can press keys as on
// another desktop (whose bindings differ: Alt+Backspace is Undo on some and Backspace on
// others).
QList<QKeySequence> DesktopKeyBindings(QKeySequence::StandardKey key);
// Whether the key is one of the desktop's bindings of the standard key.
bool MatchesDesktopKey(const QKeyEvent& key, QKeySequence::StandardKey standard);

class ScopedDesktopKeyBindings
{
public:
    using Bindings = std::map<QKeySequence::StandardKey, QList<QKeySequence>>;
    explicit ScopedDesktopKeyBindings(Bindings bindings);
    ~ScopedDesktopKeyBindings();
    ScopedDesktopKeyBindings(const ScopedDesktopKeyBindings&) = delete;
    ScopedDesktopKeyBindings& operator=(const ScopedDesktopKeyBindings&) = delete;

    const Bindings& Get() const { return m_bindings; }

private:
    Bindings m_bindings;
    const ScopedDesktopKeyBindings* m_previous;
};

// Alt+Backspace and Alt+Shift+Backspace, undo and redo whatever the desktop binds.
inline constexpr QKeyCombination kAltUndoKey{Qt::AltModifier, Qt::Key_Backspace};
inline constexpr QKeyCombination kAltRedoKey{Qt::AltModifier | Qt::ShiftModifier,
                                             Qt::Key_Backspace};

// Which step an editing key asks for: the desktop's bindings of undo and redo, and the two
// above.
enum class UndoKey
{
    kNone,
    kUndo,
    kRedo,
};
UndoKey UndoKeyOf(const QKeyEvent& key);

// Select all, cut, copy and paste in the desktop's bindings, and every key of undo and redo.
bool IsStandardEditKey(const QKeyEvent& key);
// A widget the user types text into: a line edit (read-only ones too: their text can still be
// selected and copied), an editable combo box, a text edit.
bool IsTextEditor(const QWidget* widget);
// Whether the text editor has typing of its own to undo (redo false) or to redo (true): the
// editor's own undo history, that of its line edit for an editable combo box or a spin box.
// A read-only editor has none.
bool HasOwnUndoStep(const QWidget* editor, bool redo);
// For the ShortcutOverride of a standard editing key to a text editor: decides whose the key
// is. The editor's: the key is taken from the window's shortcuts and reaches the editor as a
// key press (the event accepted). The window's (undo or redo with no step of the editor's own):
// the key goes to the window's shortcuts, whatever the editor's own default would be (the event
// ignored). True when it decided, either way; false for any other key or widget.
bool ClaimStandardEditKey(const QWidget* editor, QEvent* event);
// For a key press in a text editor: a key of undo or redo, in any binding, takes the editor's
// own step back or forward (none when it has none or is read-only) and is used up. True when
// it was such a key.
bool TakeUndoKey(QWidget* editor, QKeyEvent* event);

} // namespace lumo
