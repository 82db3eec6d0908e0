#pragma once
// The desktop's beep, given when a control refuses what the user handed it (a paste that is
// not one whole address). User-interface thread only.
#include <functional>

namespace lumo {

void DesktopBeep();
// Tests: the listener hears each beep in the desktop's place; an empty one gives it back.
void SetDesktopBeepListener(std::function<void()> listener);

} // namespace lumo
