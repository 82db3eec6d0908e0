#pragma once
// Every way a user pastes into a field: each binding of the desktop's paste key, with the text
// on the clipboard, and the middle button, with the text as the selection. An offscreen desktop
// has no selection: the paste source answers for it, so the middle button's route is taken on
// any desktop. The desktop's beeps are counted instead of sounded.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>

#include "controls/desktopbeep.h"
#include "controls/pasterule.h"
#include "support/standardkeys.h"

namespace lumo::test {

// A click of the middle button in the middle of the widget.
inline void MiddleClick(QWidget* widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, at, widget->mapToGlobal(at), Qt::MiddleButton,
                          type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &click);
    }
}

class PasteRoutes
{
public:
    using Paste = std::function<void(QWidget* field, const QString& text)>;
    using Route = std::pair<std::string, Paste>;

    PasteRoutes()
    {
        SetPasteSource([this](QClipboard::Mode mode) -> std::optional<QString> {
            if (mode == QClipboard::Selection)
                return selection;
            return QGuiApplication::clipboard()->text(mode);
        });
        SetDesktopBeepListener([this] { ++beeps; });
    }
    ~PasteRoutes()
    {
        SetPasteSource({});
        SetDesktopBeepListener({});
    }
    PasteRoutes(const PasteRoutes&) = delete;
    PasteRoutes& operator=(const PasteRoutes&) = delete;

    // The paste keys at the field, then the middle button on it.
    std::vector<Route> Routes()
    {
        std::vector<Route> routes;
        for (const QKeySequence& binding : QKeySequence::keyBindings(QKeySequence::Paste))
            routes.emplace_back(binding.toString().toStdString(),
                                [combination = binding[0]](QWidget* field, const QString& text) {
                                    QGuiApplication::clipboard()->setText(text);
                                    PressKeyCombinationAt(field, combination);
                                });
        routes.emplace_back("middle button", [this](QWidget* field, const QString& text) {
            selection = text;
            MiddleClick(field);
        });
        return routes;
    }

    QString selection;
    int beeps = 0;
};

} // namespace lumo::test
