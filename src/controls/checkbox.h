#pragma once
// A check box with the changed and read-only backgrounds (statebutton.h).
#include <QCheckBox>

#include "controls/statebutton.h"

namespace lumo {

class CCheckBox : public CStateButton<QCheckBox>
{
public:
    using CStateButton::CStateButton;
};

} // namespace lumo
