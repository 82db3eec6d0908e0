#pragma once
// The background of a value control in the colour of its state, painted by the style through
// the control's palette. Without a state the control gets its own palette back and looks
// exactly like a plain one. Each family has its own precedence of the states.
#include <initializer_list>
#include <optional>
#include <vector>

#include <QPalette>

#include "platform/colorref.h"

class QWidget;

namespace lumo {

// Buttons: changed wins over read-only.
std::optional<COLORREF> ButtonStateColor(bool changed, bool readOnly);
// Combo boxes and statics: read-only wins over changed.
std::optional<COLORREF> ComboStateColor(bool changed, bool readOnly);
// Edit fields: read-only wins over changed or being typed in.
std::optional<COLORREF> EditStateColor(bool changed, bool edited, bool readOnly);

class StateBackground
{
public:
    // roles: what the colour fills.
    explicit StateBackground(std::initializer_list<QPalette::ColorRole> roles);

    void Apply(QWidget& control, std::optional<COLORREF> color);

private:
    std::vector<QPalette::ColorRole> m_roles;
    std::optional<COLORREF> m_applied;
    QPalette m_plainPalette;
    bool m_hadOwnPalette = false;
};

} // namespace lumo
