#pragma once
// Whether a control shows that it has the focus, measured from the pixels: the window is drawn
// with the focus elsewhere and with the focus on the control, come by the keyboard; what the
// focus changed in the control's area stands out from the background there by the contrast a
// focus indicator needs (WCAG 2, non-text: 3:1).
#include <string>
#include <vector>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "controls/textcontrast.h"
#include "support/lightness.h"
#include "support/readability.h"
#include "support/shots.h"

namespace lumo::test {

inline constexpr double kMinFocusContrast = 3.0;
// The margin round a control where its focus may show (a frame drawn just outside it).
inline constexpr int kFocusMargin = 3;

inline std::string DescribeControl(const QWidget* control)
{
    return control->metaObject()->className() + std::string(" ") +
           control->objectName().toStdString() + " \"" + control->accessibleName().toStdString() +
           "\"";
}

// How far what the focus on the control changes in its area (grown by margin) stands out from
// the background there; 1 when it changes nothing. The focus comes from elsewhere, a control of
// the same window outside that area. With LUMO_SHOTS_DIR set, the window is drawn there as
// <shotName>_without.png and <shotName>_with.png.
inline double FocusContrast(QWidget& window, QWidget* control, QWidget* elsewhere, int margin,
                            const QString& shotName)
{
    // A pixel the focus changed.
    constexpr double kChanged = 1.5;
    elsewhere->setFocus(Qt::TabFocusReason);
    const QImage before = Shoot(window, shotName + "_without").toImage();
    // As the Tab key leaves the window: the styles show the focus of a button or a check box
    // only once the keyboard moved it.
    window.setAttribute(Qt::WA_KeyboardFocusChange, true);
    control->setFocus(Qt::TabFocusReason);
    const QPixmap shot = Shoot(window, shotName + "_with");
    // A control may hand the focus on to a part of its own (a grid to its cell area).
    const QWidget* focused = QApplication::focusWidget();
    if (focused != control && !control->isAncestorOf(focused))
        return 1.0;
    const QImage after = shot.toImage();
    const qreal ratio = shot.devicePixelRatio();
    const QRect logical = QRect(control->mapTo(&window, QPoint(0, 0)), control->size())
                              .adjusted(-margin, -margin, margin, margin);
    const QRect area(logical.topLeft() * ratio, logical.size() * ratio);
    const COLORREF background = DominantColor(before, area);
    return MostContrastTo(background, after, area, [&](QPoint at) {
        return ContrastRatio(PixelColor(after, at), PixelColor(before, at)) >= kChanged;
    });
}

// The controls under root that Tab stops at now.
inline std::vector<QWidget*> TabStops(const QWidget* root)
{
    std::vector<QWidget*> stops;
    for (QWidget* control : root->findChildren<QWidget*>()) {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() &&
            control->isEnabled() && !control->focusProxy())
            stops.push_back(control);
    }
    return stops;
}

// A Tab stop of stops other than control whose area, grown by apart on every side, does not meet
// the control's grown the same way: the focus can come from there without its own mark
// showing in the control's area. Null when there is none.
inline QWidget* StopApartFrom(const std::vector<QWidget*>& stops, const QWidget* control, int apart)
{
    const auto area = [apart](const QWidget* widget) {
        return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size())
            .adjusted(-apart, -apart, apart, apart);
    };
    for (QWidget* other : stops) {
        if (other != control && !area(other).intersects(area(control)))
            return other;
    }
    return nullptr;
}

} // namespace lumo::test
