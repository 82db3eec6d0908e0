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

constexpr std::array kStandardEditKeys{
    QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo,
    QKeySequence::Cut,       QKeySequence::Copy, QKeySequence::Paste,
};

const ScopedDesktopKeyBindings* g_desktop = nullptr;

bool HasStep(const QLineEdit* line, bool redo)
{
    return line != nullptr && (redo ? line->isRedoAvailable() : line->isUndoAvailable());
}

bool HasStep(const QTextDocument* document, bool readOnly, bool redo)
{
    return !readOnly && (redo ? document->isRedoAvailable() : document->isUndoAvailable());
}

} // namespace

QList<QKeySequence> DesktopKeyBindings(QKeySequence::StandardKey key)
{
    if (g_desktop) {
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
    return DesktopKeyBindings(standard).contains(pressed);
}

ScopedDesktopKeyBindings::ScopedDesktopKeyBindings(Bindings bindings)
    : m_bindings(std::move(bindings)), m_previous(g_desktop)
{
    g_desktop = this;
}

ScopedDesktopKeyBindings::~ScopedDesktopKeyBindings()
{
    g_desktop = m_previous;
}

bool IsStandardEditKey(const QKeyEvent& key)
{
    for (const QKeySequence::StandardKey standard : kStandardEditKeys) {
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
    const bool undo = MatchesDesktopKey(key, QKeySequence::Undo);
    const bool redo = MatchesDesktopKey(key, QKeySequence::Redo);
    if ((undo || redo) && !HasOwnUndoStep(editor, redo)) {
        event->ignore();
        return true;
    }
    event->accept();
    return true;
}

} // namespace lumo
