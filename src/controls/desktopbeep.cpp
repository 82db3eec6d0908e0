/*
 * Sends each beep to the installed listener, or to the application when there is none.
 */
#include "controls/desktopbeep.h"

#include <QApplication>

namespace lumo {
namespace {

std::function<void()>& Listener()
{
    // Made on first use, and empty until one is set.
    static std::function<void()> listener;
    return listener;
}

} // namespace

void DesktopBeep()
{
    if (Listener())
        Listener()();
    else
        QApplication::beep();
}

void SetDesktopBeepListener(std::function<void()> listener)
{
    Listener() = std::move(listener);
}

} // namespace lumo
