#pragma once
// A radio button with the changed and read-only backgrounds (statebutton.h).
#include <QRadioButton>

#include "controls/statebutton.h"

namespace lumo {

class CRadioButton : public CStateButton<QRadioButton>
{
public:
    using CStateButton::CStateButton;
};

} // namespace lumo
