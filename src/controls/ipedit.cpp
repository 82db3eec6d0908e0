#include "controls/ipedit.h"

#include <string>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QRegularExpressionValidator>

#include "controls/controlid.h"
#include "controls/editkeys.h"
#include "controls/noticetarget.h"
#include "controls/pasterule.h"
#include "model/ipaddress.h"
#include "qtplatform/qtmessagesink.h"

namespace lumo {
namespace {

std::uint32_t ParseText(const QString& text)
{
    return ParseIPAddress(std::string_view(text.toStdString()));
}

// The main window the control lives in (through the windows that own its dialog), else the
// application's first one.
QWidget* MainWindowOf(const QWidget* control)
{
    for (QWidget* w = control->window(); w != nullptr;
         w = w->parentWidget() != nullptr ? w->parentWidget()->window() : nullptr)
        if (qobject_cast<QMainWindow*>(w) != nullptr)
            return w;
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows)
        if (qobject_cast<QMainWindow*>(w) != nullptr)
            return w;
    return nullptr;
}

bool IsAddressCharacter(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.');
}

} // namespace

CIPEdit::CIPEdit(QWidget* parent) : CEditEx(parent)
{
    UseAddressPasteRule(this);
    // What bypasses the keys and the pastes (an input method) still brings nothing but digits
    // and dots.
    setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
}

CIPEdit::~CIPEdit() = default;

bool CIPEdit::IsValid()
{
    if (ParseText(text()) != kInvalidIPAddress)
        return true;
    PostNotice(this, UWM_CONTROL_ERROR, static_cast<WPARAM>(ControlId(this)), -1);
    return false;
}

bool CIPEdit::PassesFilter(const QKeyEvent& event) const
{
    switch (event.key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    // Selecting, copying, cutting and undoing work on the field's text as in any field.
    if (IsStandardEditKey(event))
        return true;
    const QString text = event.text();
    const Qt::KeyboardModifiers chord = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (!text.isEmpty())
        return text.size() == 1 && IsAddressCharacter(text.front()) && !(event.modifiers() & chord);
    // Ctrl with a letter is a control character (copy, cut, select all ...): dropped.
    if ((event.modifiers() & Qt::ControlModifier) && event.key() >= Qt::Key_A &&
        event.key() <= Qt::Key_Z)
        return false;
    // Moving, deleting and function keys.
    return true;
}

void CIPEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F3) {
        const std::uint32_t address = ParseText(text());
        if (address != kInvalidIPAddress)
            if (QWidget* main = MainWindowOf(this))
                QCoreApplication::postEvent(main, new MessageEvent(UWM_SHOW_DEVICE, address, 0));
    }
    if (!PassesFilter(*event)) {
        event->accept();
        return;
    }
    CEditEx::keyPressEvent(event);
}

} // namespace lumo
