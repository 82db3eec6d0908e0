#include "controls/editkeys.h"

#include <array>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace lumo {
namespace {

constexpr std::array kStandardEditKeys{
    QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo,
    QKeySequence::Cut,       QKeySequence::Copy, QKeySequence::Paste,
};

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

bool ClaimStandardEditKey(const QWidget* editor, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride || !IsTextEditor(editor) ||
        !IsStandardEditKey(*static_cast<const QKeyEvent*>(event)))
        return false;
    event->accept();
    return true;
}

} // namespace lumo
