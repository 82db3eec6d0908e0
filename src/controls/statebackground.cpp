#include "controls/statebackground.h"

#include <QWidget>

#include "controls/sharedcolors.h"
#include "controls/textcontrast.h"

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

StateBackground::StateBackground(std::initializer_list<QPalette::ColorRole> fills,
                                 std::initializer_list<QPalette::ColorRole> texts)
    : m_fills(fills), m_texts(texts)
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
    for (const QPalette::ColorRole role : m_fills)
        palette.setColor(role, ToQColor(*color));
    // Disabled text keeps its dimmed colour: it has to look disabled, and dimmed is what it is
    // meant to be.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (const QPalette::ColorRole role : m_texts) {
            const COLORREF text = ToColorRef(m_plainPalette.color(group, role));
            palette.setColor(group, role, ToQColor(ReadableTextColor(text, *color)));
        }
    }
    control.setPalette(palette);
}

} // namespace lumo
