#pragma once
// The desktop's standard editing keys: select all, undo, redo, cut, copy and paste, in the
// bindings the platform gives them. While a text editor has the focus these keys are the
// editor's: they act on its text and on the desktop clipboard, never as a window's shortcut.
// Chosen from a menu or a tool bar, a window's commands of the same names keep their meaning.
class QEvent;
class QKeyEvent;
class QWidget;

namespace lumo {

bool IsStandardEditKey(const QKeyEvent& key);
// A widget the user types text into: a line edit (read-only ones too: their text can still be
// selected and copied), an editable combo box, a text edit.
bool IsTextEditor(const QWidget* widget);
// For the ShortcutOverride of a standard editing key to a text editor: takes the key from the
// window's shortcuts, so that it reaches the editor as a key press. True when it did.
bool ClaimStandardEditKey(const QWidget* editor, QEvent* event);

} // namespace lumo
