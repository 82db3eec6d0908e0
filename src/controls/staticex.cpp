#include "controls/staticex.h"

#include <QBrush>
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
    update();
}

void CStaticEx::SetChanged(bool changed)
{
    if (changed_ == changed)
        return;
    changed_ = changed;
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
        QPainter painter(this);
        painter.fillRect(
            rect(), QColor(GetRValue(background), GetGValue(background), GetBValue(background)));
    }
    QLabel::paintEvent(event);
}

} // namespace lumo
