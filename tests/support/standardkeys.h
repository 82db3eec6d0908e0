#pragma once
// The desktop's standard editing keys as a keyboard delivers them: the platform's bindings of
// each (select all, undo, redo, cut, copy, paste), pressed where the keyboard focus is.
// Qt offers a key sent this way to the window's shortcuts first, as it does a typed one.
#include <array>

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace lumo::test {

struct StandardEditKey
{
    QKeySequence::StandardKey key;
    const char* name;
};

inline constexpr std::array kStandardEditKeys{
    StandardEditKey{QKeySequence::SelectAll, "select all"},
    StandardEditKey{QKeySequence::Undo, "undo"},
    StandardEditKey{QKeySequence::Redo, "redo"},
    StandardEditKey{QKeySequence::Cut, "cut"},
    StandardEditKey{QKeySequence::Copy, "copy"},
    StandardEditKey{QKeySequence::Paste, "paste"},
};

// Presses and releases the key combination at the widget. Ctrl with a letter carries its
// control character, as the X keyboard gives it.
inline void PressKeyCombinationAt(QWidget* focus, QKeyCombination combination)
{
    const int key = combination.key();
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    QString text;
    if ((modifiers & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        text = QChar(key - Qt::Key_A + 1);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(focus, &press);
    // Released where the focus is now (the press may have moved it).
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    if (QWidget* now = QApplication::focusWidget())
        QApplication::sendEvent(now, &release);
    // Qt takes the keyboard's modifiers from the last key pressed, not from a release: a key of
    // no meaning, pressed on a widget of none, lets them up again for what comes next.
    QWidget idle;
    QKeyEvent up(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
    QApplication::sendEvent(&idle, &up);
}

// The same at the focus widget.
inline void PressKeyCombination(QKeyCombination combination)
{
    if (QWidget* focus = QApplication::focusWidget())
        PressKeyCombinationAt(focus, combination);
}

// The platform's first binding of the standard key, pressed as above.
inline void PressStandardKey(QKeySequence::StandardKey standard)
{
    PressKeyCombination(QKeySequence::keyBindings(standard).value(0)[0]);
}

} // namespace lumo::test
