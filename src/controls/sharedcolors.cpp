/*
 * Keeps one set of system colours, filled from the application's palette on first use, and
 * converts between QColor and COLORREF. SharedSystemColors hands out a reference to that set and
 * RereadSharedSystemColors overwrites it in place, so held references see the new values while
 * copies do not.
 */
#include "controls/sharedcolors.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace lumo {
namespace {

COLORREF FromPalette(const QPalette& palette, QPalette::ColorGroup group, QPalette::ColorRole role)
{
    return ToColorRef(palette.color(group, role));
}

SystemColors ReadSystemColors()
{
    // Without an application (a core test) the classic values stand in.
    if (!qGuiApp)
        return {RGB(255, 255, 255), RGB(0, 0, 0),       RGB(240, 240, 240), RGB(0, 0, 0),
                RGB(227, 227, 227), RGB(160, 160, 160), RGB(255, 255, 255), RGB(0, 120, 215),
                RGB(255, 255, 255), RGB(109, 109, 109), RGB(240, 240, 240)};
    const QPalette palette = QGuiApplication::palette();
    const auto active = QPalette::Active;
    // Filled by position: the order must follow the members of SystemColors. All are COLORREF, so
    // a swapped pair would still compile.
    return {FromPalette(palette, active, QPalette::Base),
            FromPalette(palette, active, QPalette::Text),
            FromPalette(palette, active, QPalette::Button),
            FromPalette(palette, active, QPalette::ButtonText),
            FromPalette(palette, active, QPalette::Midlight),
            FromPalette(palette, active, QPalette::Dark),
            FromPalette(palette, active, QPalette::Light),
            FromPalette(palette, active, QPalette::Highlight),
            FromPalette(palette, active, QPalette::HighlightedText),
            FromPalette(palette, QPalette::Disabled, QPalette::Text),
            FromPalette(palette, QPalette::Inactive, QPalette::Highlight)};
}

SystemColors& StoredSystemColors()
{
    // If the first call comes before the application object exists, the classic values stay until
    // RereadSharedSystemColors is called.
    static SystemColors colors = ReadSystemColors();
    return colors;
}

} // namespace

COLORREF ToColorRef(const QColor& color)
{
    // COLORREF has no alpha, so a translucent colour comes back opaque from ToQColor.
    return RGB(static_cast<std::uint8_t>(color.red()), static_cast<std::uint8_t>(color.green()),
               static_cast<std::uint8_t>(color.blue()));
}

const SystemColors& SharedSystemColors()
{
    return StoredSystemColors();
}

void RereadSharedSystemColors()
{
    StoredSystemColors() = ReadSystemColors();
}

COLORREF ReadOnlyColor()
{
    return SharedSystemColors().btnFace;
}

QColor ToQColor(COLORREF color)
{
    return QColor(GetRValue(color), GetGValue(color), GetBValue(color));
}

} // namespace lumo
