#pragma once
// A window's placement (restored rectangle and shown state) in the profile under its section:
// "flags", "showCmd", "x1", "y1", "x2", "y2". A value missing (read as -1) means that no
// placement is stored.
#include <string>

#include <QRect>

class QWidget;

namespace lumo {

class Profile;

// The shown states and flags as they are stored.
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_RESTORE = 9;
inline constexpr int WPF_RESTORETOMAXIMIZED = 2;

struct WindowPlacement
{
    int flags = 0;
    int showCmd = SW_SHOWNORMAL;
    // The restored (normal) rectangle; right and bottom are exclusive as stored.
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;

    QRect NormalRect() const { return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)); }
};

class CWPSaver
{
public:
    CWPSaver(QWidget* window, Profile& profile, std::string section);

    void Save();
    // True when a stored placement was applied (geometry and window state; the caller shows
    // the window). A rectangle that lies on no screen any more moves to the primary screen.
    bool Restore();
    bool Load(WindowPlacement& placement) const;

    WindowPlacement ReadPlacement() const;

private:
    QWidget* window_;
    Profile& profile_;
    std::string section_;
};

// rect, moved onto the primary screen's available area when no screen shows any of it.
QRect KeepOnScreen(const QRect& rect);
// The restored rectangle of a window that has no stored placement: three quarters of the
// primary screen, centred.
QRect DefaultWindowRect();

} // namespace lumo
