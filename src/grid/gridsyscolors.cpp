#include "grid/gridsyscolors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace lumo {
namespace {

COLORREF FromPalette(QPalette::ColorRole role, COLORREF classic)
{
    if (!qGuiApp)
        return classic;
    const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

} // namespace

COLORREF GridSysBtnFace()
{
    return FromPalette(QPalette::Button, RGB(240, 240, 240));
}
COLORREF GridSysBtnHighlight()
{
    return FromPalette(QPalette::Light, RGB(255, 255, 255));
}
COLORREF GridSysBtnShadow()
{
    return FromPalette(QPalette::Dark, RGB(160, 160, 160));
}
COLORREF GridSys3DLight()
{
    return FromPalette(QPalette::Midlight, RGB(227, 227, 227));
}

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace lumo
