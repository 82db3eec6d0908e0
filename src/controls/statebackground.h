#pragma once
// The background of a value control in the colour of its state, painted by the style through
// the control's palette, and its text in a colour that reads on that background: the state
// colours are fixed while the text follows the desktop's palette, which may be a dark one with
// light text. Without a state the control gets its own palette back and looks exactly like a
// plain one. Each family has its own precedence of the states.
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
    // fills: what the colour fills (none where the control fills its background itself);
    // texts: the text drawn on it.
    StateBackground(std::initializer_list<QPalette::ColorRole> fills,
                    std::initializer_list<QPalette::ColorRole> texts);

    void Apply(QWidget& control, std::optional<COLORREF> color);

private:
    std::vector<QPalette::ColorRole> m_fills;
    std::vector<QPalette::ColorRole> m_texts;
    std::optional<COLORREF> m_applied;
    QPalette m_plainPalette;
    bool m_hadOwnPalette = false;
};

} // namespace lumo
