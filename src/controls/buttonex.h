#pragma once
// A push button with the changed and read-only backgrounds (statebutton.h).
#include <QPushButton>

#include "controls/statebutton.h"

namespace lumo {

class CButtonEx : public CStateButton<QPushButton>
{
public:
    using CStateButton::CStateButton;
};

} // namespace lumo
