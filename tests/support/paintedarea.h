#pragma once
// What of one window is painted while a PaintedArea lives, in the window's coordinates: for
// widget tests that a refresh draws only what changed.
#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace lumo::test {

class PaintedArea final : public QObject
{
public:
    explicit PaintedArea(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~PaintedArea() override { qApp->removeEventFilter(this); }
    PaintedArea(const PaintedArea&) = delete;
    PaintedArea& operator=(const PaintedArea&) = delete;

    // Where a rectangle of a widget of the window lies in the window.
    QRect InWindow(const QWidget* widget, const QRect& rect) const
    {
        return rect.translated(widget->mapTo(window_, QPoint(0, 0)));
    }

    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && widget->window() == window_)
            region += static_cast<const QPaintEvent*>(event)->region().translated(
                widget->mapTo(window_, QPoint(0, 0)));
        return false;
    }

private:
    QWidget* window_;
};

} // namespace lumo::test
