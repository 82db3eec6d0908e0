#include "controls/statebackground.h"

#include <QWidget>

#include "controls/sharedcolors.h"

namespace lumo {

std::optional<COLORREF> ButtonStateColor(bool changed, bool readOnly)
{
    if (changed)
        return kChangedColor;
    if (readOnly)
        return ReadOnlyColor();
    return std::nullopt;
}

std::optional<COLORREF> ComboStateColor(bool changed, bool readOnly)
{
    if (readOnly)
        return ReadOnlyColor();
    if (changed)
        return kChangedColor;
    return std::nullopt;
}

std::optional<COLORREF> EditStateColor(bool changed, bool edited, bool readOnly)
{
    return ComboStateColor(changed || edited, readOnly);
}

StateBackground::StateBackground(std::initializer_list<QPalette::ColorRole> roles) : m_roles(roles)
{
}

void StateBackground::Apply(QWidget& control, std::optional<COLORREF> color)
{
    if (color == m_applied)
        return;
    if (!m_applied) {
        m_plainPalette = control.palette();
        m_hadOwnPalette = control.testAttribute(Qt::WA_SetPalette);
    }
    m_applied = color;
    if (!color) {
        // Back to inheriting the parent's palette, unless the control had one of its own.
        control.setPalette(m_hadOwnPalette ? m_plainPalette : QPalette());
        return;
    }
    QPalette palette = m_plainPalette;
    for (const QPalette::ColorRole role : m_roles)
        palette.setColor(role, ToQColor(*color));
    control.setPalette(palette);
}

} // namespace lumo
