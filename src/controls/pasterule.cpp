#include "controls/pasterule.h"

#include <algorithm>
#include <string_view>

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include "controls/desktopbeep.h"
#include "model/ipaddress.h"

namespace lumo {
namespace {

using Source = std::function<std::optional<QString>(QClipboard::Mode)>;

Source& TestSource()
{
    static Source source;
    return source;
}

// Whether text goes in whole beside the kept characters of the field.
bool FitsBeside(const QLineEdit& field, qsizetype kept, const QString& text)
{
    return kept + text.size() <= field.maxLength();
}

// Puts text in place of the selection, or at the cursor, when the field holds it whole.
bool InsertWhole(QLineEdit& field, const QString& text)
{
    if (!FitsBeside(field, field.text().size() - field.selectedText().size(), text))
        return false;
    // Inserted, not set: the field's undo takes the paste back, and the field hears of it as
    // of typing.
    field.insert(text);
    return true;
}

} // namespace

std::optional<QString> PastedAddress(const QString& pasted, int maxLength)
{
    const QString address = pasted.trimmed();
    if (address.isEmpty() || address.size() > maxLength ||
        ParseIPAddress(std::string_view(address.toStdString())) == kInvalidIPAddress)
        return std::nullopt;
    return address;
}

std::optional<QString> PastedPath(const QString& pasted)
{
    const QString path = pasted.trimmed();
    // Line ends are control characters too: two lines are refused as well.
    if (path.isEmpty() || HoldsControlCharacter(path))
        return std::nullopt;
    return path;
}

bool HoldsControlCharacter(const QString& text)
{
    return std::ranges::any_of(text, [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<QString> PastedText(QClipboard::Mode mode)
{
    if (TestSource())
        return TestSource()(mode);
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (mode == QClipboard::Selection && !clipboard->supportsSelection())
        return std::nullopt;
    return clipboard->text(mode);
}

void SetPasteSource(Source source)
{
    TestSource() = std::move(source);
}

CPasteRoutes::CPasteRoutes(QLineEdit* field, Take take, Fits fits)
    : QObject(field), m_field(field), m_take(std::move(take)), m_fits(std::move(fits))
{
    field->installEventFilter(this);
    if (QWidget* focus = field->focusProxy())
        focus->installEventFilter(this);
}

bool CPasteRoutes::eventFilter(QObject* watched, QEvent* event)
{
    // The widget the field takes the focus for hands the keys and an input method's text on to
    // the field's own code.
    const bool focus = watched == m_field || watched == m_field->focusProxy();
    if (focus && event->type() == QEvent::KeyPress) {
        if (!static_cast<const QKeyEvent*>(event)->matches(QKeySequence::Paste))
            return false;
        Paste(QClipboard::Clipboard);
        return true;
    }
    if (focus && event->type() == QEvent::InputMethod) {
        if (!HoldsControlCharacter(static_cast<const QInputMethodEvent*>(event)->commitString()))
            return false;
        DesktopBeep();
        return true;
    }
    if (watched != m_field)
        return false;
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return Drop(event);
    case QEvent::DragLeave:
        m_dragFits.reset();
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent*>(event)->button() == Qt::MiddleButton;
    case QEvent::MouseButtonRelease:
        if (static_cast<const QMouseEvent*>(event)->button() != Qt::MiddleButton)
            return false;
        Paste(QClipboard::Selection);
        return true;
    case QEvent::ContextMenu:
        if (!m_standardMenu)
            return false;
        ShowStandardMenu(static_cast<const QContextMenuEvent*>(event)->globalPos());
        return true;
    default:
        return false;
    }
}

void CPasteRoutes::Paste(QClipboard::Mode mode)
{
    if (m_field->isReadOnly())
        return;
    if (const std::optional<QString> pasted = PastedText(mode))
        m_take(*pasted);
}

bool CPasteRoutes::TakesDropOf(const QMimeData* data) const
{
    return m_field->acceptDrops() && !m_field->isReadOnly() && m_fits && data != nullptr &&
           data->hasText();
}

bool CPasteRoutes::Drop(QEvent* event)
{
    auto* drop = static_cast<QDropEvent*>(event);
    // The field's own text moved within it brings nothing new.
    if (m_field->acceptDrops() && drop->source() == m_field)
        return false;
    const auto refuse = [drop] {
        drop->setDropAction(Qt::IgnoreAction);
        drop->ignore();
        return true;
    };
    if (event->type() != QEvent::Drop) {
        if (event->type() == QEvent::DragEnter || !m_dragFits)
            m_dragFits = TakesDropOf(drop->mimeData()) && m_fits(drop->mimeData()->text());
        // Taken: the line edit shows where the text would go.
        return *m_dragFits ? false : refuse();
    }
    m_dragFits.reset();
    // A drop comes only after a drag the field took; the take decides, with the beep of a
    // refused paste, should the field have changed meanwhile.
    if (!TakesDropOf(drop->mimeData()))
        return refuse();
    m_field->deselect();
    m_field->setCursorPosition(m_field->cursorPositionAt(drop->position().toPoint()));
    if (!m_take(drop->mimeData()->text()))
        return refuse();
    drop->acceptProposedAction();
    return true;
}

void CPasteRoutes::ShowStandardMenu(QPoint globalPos)
{
    QMenu* menu = m_field->createStandardContextMenu();
    const auto actions = menu->actions();
    for (QAction* action : actions) {
        // Qt connects its menu by the signal's and the slot's names.
        if (disconnect(action, SIGNAL(triggered()), m_field, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, m_field, &QLineEdit::paste))
            connect(action, &QAction::triggered, this, [this] { Paste(QClipboard::Clipboard); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void UseAddressPasteRule(QLineEdit* field)
{
    field->setAcceptDrops(false);
    new CPasteRoutes(field, [field](const QString& pasted) {
        const std::optional<QString> address = PastedAddress(pasted, field->maxLength());
        if (!address) {
            DesktopBeep();
            return false;
        }
        field->selectAll();
        return InsertWhole(*field, *address);
    });
}

CPasteRoutes* UsePathPasteRule(QLineEdit* field)
{
    const auto fits = [field](const QString& dropped) {
        const std::optional<QString> path = PastedPath(dropped);
        return path && FitsBeside(*field, field->text().size(), *path);
    };
    return new CPasteRoutes(
        field,
        [field](const QString& pasted) {
            const std::optional<QString> path = PastedPath(pasted);
            if (!path || !InsertWhole(*field, *path)) {
                DesktopBeep();
                return false;
            }
            return true;
        },
        fits);
}

} // namespace lumo
