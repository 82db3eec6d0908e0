#pragma once
// A window's placement (restored rectangle and shown state) in the profile under its section:
// "flags", "showCmd", "x1", "y1", "x2", "y2". A value missing (read as -1) means that no
// placement is stored.
#include <string>

#include <QRect>

#include "model/windowplacement.h"

class QWidget;

namespace lumo {

class Profile;

class CWPSaver
{
public:
    CWPSaver(QWidget* window, Profile& profile, std::string section);

    void Save();
    // True when a stored placement was applied (geometry and window state; the caller shows
    // the window). The stored rectangle is fitted to the screens (FitToScreens); an empty or
    // inverted one counts as no stored placement.
    bool Restore();
    bool Load(WindowPlacement& placement) const;

    WindowPlacement ReadPlacement() const;

private:
    QWidget* window_;
    Profile& profile_;
    std::string section_;
};

// rect fitted to the available areas of the screens (FitToScreens).
QRect KeepOnScreen(const QRect& rect);
// The restored rectangle of a window that has no stored placement: three quarters of the
// primary screen, centred.
QRect DefaultWindowRect();

} // namespace lumo
