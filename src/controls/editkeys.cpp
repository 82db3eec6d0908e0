#include "controls/editkeys.h"

#include <array>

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

bool HasStep(const QLineEdit* line, bool redo)
{
    return line != nullptr && (redo ? line->isRedoAvailable() : line->isUndoAvailable());
}

bool HasStep(const QTextDocument* document, bool readOnly, bool redo)
{
    return !readOnly && (redo ? document->isRedoAvailable() : document->isUndoAvailable());
}

} // namespace

bool IsStandardEditKey(const QKeyEvent& key)
{
    for (const QKeySequence::StandardKey standard : kStandardEditKeys) {
        if (key.matches(standard))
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
    const bool undo = key.matches(QKeySequence::Undo);
    const bool redo = key.matches(QKeySequence::Redo);
    if ((undo || redo) && !HasOwnUndoStep(editor, redo)) {
        event->ignore();
        return true;
    }
    event->accept();
    return true;
}

} // namespace lumo
