#include "controls/focusmarkstyle.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QWidget>

#include "controls/sharedcolors.h"
#include "controls/statecolor.h"

namespace lumo {
namespace {

// Room between the edge of a push button or a tab and the mark inside it.
constexpr int kMarkInset = 3;

class CFocusMarkStyle final : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        if (element != PE_FrameFocusRect) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        // As the desktop's style: the mark shows once the keyboard moved the focus.
        if (option->state & State_KeyboardFocusChange)
            DrawMark(*painter, option->rect, option->palette);
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        QProxyStyle::drawControl(element, option, painter, widget);
        // A push button, and the current tab of a focused row of tabs, which the desktop's
        // style leaves without a mark of its own.
        if ((element == CE_PushButton || element == CE_TabBarTabLabel) &&
            (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange)) {
            const QRect inside =
                option->rect.adjusted(kMarkInset, kMarkInset, -kMarkInset, -kMarkInset);
            DrawMark(*painter, inside, option->palette);
        }
    }

private:
    // A frame just inside rect, in the palette's highlight where that stands apart from every
    // face the style draws a control with (the window, a button, and the lighter shades of its
    // raised parts and tabs), else in a lighter or darker variant of it that does.
    static void DrawMark(QPainter& painter, const QRect& rect, const QPalette& palette)
    {
        const COLORREF mark = DistinctColor(ToColorRef(palette.color(QPalette::Highlight)),
                                            {ToColorRef(palette.color(QPalette::Window)),
                                             ToColorRef(palette.color(QPalette::Button)),
                                             ToColorRef(palette.color(QPalette::Midlight)),
                                             ToColorRef(palette.color(QPalette::Light))});
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(ToQColor(mark), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
        painter.restore();
    }
};

// One style for every widget that shows the mark, over the style the program draws with; the
// application ends it with itself.
QStyle* FocusMarkStyle()
{
    static QPointer<CFocusMarkStyle> style;
    if (!style) {
        style = new CFocusMarkStyle(QApplication::style()->name());
        style->setParent(QCoreApplication::instance());
    }
    return style;
}

} // namespace

void ShowFocusMark(QWidget* widget)
{
    widget->setStyle(FocusMarkStyle());
}

void ShowFocusMarksOfButtons(QWidget* dialog)
{
    QStyle* style = FocusMarkStyle();
    const auto buttons = dialog->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->style() != style)
            button->setStyle(style);
    }
}

} // namespace lumo
