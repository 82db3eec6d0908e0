/*
 * Paints a label over a background chosen by two flags: a flag that changes goes through Refresh,
 * which updates the text colour and asks for a repaint, and the paint then works out the
 * background from the same flags.
 */
#include "controls/staticex.h"

#include <QPainter>

#include "controls/sharedcolors.h"

namespace lumo {

CStaticEx::CStaticEx(QWidget* parent) : QLabel(parent) {}

CStaticEx::CStaticEx(const QString& text, QWidget* parent) : QLabel(text, parent) {}

void CStaticEx::SetPlain(bool plain)
{
    if (plain_ == plain)
        return;
    plain_ = plain;
    Refresh();
}

void CStaticEx::SetChanged(bool changed)
{
    if (changed_ == changed)
        return;
    changed_ = changed;
    Refresh();
}

void CStaticEx::Refresh()
{
    COLORREF color = 0;
    background_.Apply(*this, GetBackground(color) ? std::optional<COLORREF>(color) : std::nullopt);
    update();
}

bool CStaticEx::GetBackground(COLORREF& color) const
{
    if (plain_) {
        color = SharedSystemColors().btnFace;
        return true;
    }
    if (changed_) {
        color = kChangedColor;
        return true;
    }
    return false;
}

void CStaticEx::paintEvent(QPaintEvent* event)
{
    COLORREF background = 0;
    if (GetBackground(background)) {
        // The block ends the painter before QLabel paints on the same widget. The fill has to come
        // first, or it would cover the text.
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(background));
    }
    QLabel::paintEvent(event);
}

} // namespace lumo
