#pragma once
// A person's hands: clicks at a widget's point, keys to whatever has the keyboard focus (so a
// typed character reaches the editor a previous key opened), and waiting for what the program
// does in answer, with time-outs long enough for a loaded machine.
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QString>
#include <QWidget>

#include "app/mainframe_fixture.h"

namespace lumo::e2e {

inline constexpr int kPatienceMs = 30000;

// Runs the event loop until done() holds; false after timeoutMs.
inline bool WaitFor(const std::function<bool()>& done, int timeoutMs = kPatienceMs)
{
    return testing_frame::WaitUntil(done, timeoutMs);
}

// Brings w's window to the front and gives w the keyboard, as clicking into it does.
inline bool GiveFocus(QWidget* w)
{
    QWidget* window = w->window();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    w->setFocus(Qt::MouseFocusReason);
    return WaitFor([w] { return w->hasFocus(); });
}

inline void Mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button,
                  Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
{
    QMouseEvent event(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, modifiers);
    QApplication::sendEvent(w, &event);
}

// A left click at `at` of w (its middle by default).
inline void Click(QWidget* w, QPoint at = QPoint(-1, -1),
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (at == QPoint(-1, -1))
        at = w->rect().center();
    Mouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    Mouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, modifiers);
    QApplication::processEvents();
}

// One key pressed and released on the focus widget.
inline void PressKey(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString())
{
    QWidget* target = QApplication::focusWidget();
    if (!target)
        return;
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &down);
    // The press may have moved the focus (an editor opened); the release goes where it is.
    if (QWidget* now = QApplication::focusWidget())
        target = now;
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &up);
    QApplication::processEvents();
}

// Types text character by character with the keys a keyboard sends for them.
inline void TypeText(const QString& text)
{
    for (const QChar c : text) {
        int key = Qt::Key_unknown;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        if (c.isDigit()) {
            key = Qt::Key_0 + c.digitValue();
        } else if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            key = Qt::Key_A + (c.unicode() - 'a');
        } else if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) {
            key = Qt::Key_A + (c.unicode() - 'A');
            modifiers = Qt::ShiftModifier;
        } else if (c == QLatin1Char(' ')) {
            key = Qt::Key_Space;
        } else if (c == QLatin1Char('.')) {
            key = Qt::Key_Period;
        }
        PressKey(key, modifiers, QString(c));
    }
}

// Selects what the focused field holds and types text over it. (Not with Ctrl+A: the main
// window's accelerators win over the fields of its pages.)
inline void ReplaceText(const QString& text)
{
    PressKey(Qt::Key_Home);
    PressKey(Qt::Key_End, Qt::ShiftModifier);
    PressKey(Qt::Key_Delete);
    TypeText(text);
}

} // namespace lumo::e2e
