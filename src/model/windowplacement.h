#pragma once
// A window's placement as the profile keeps it under the window's section: "flags", "showCmd",
// "x1", "y1", "x2", "y2" (the restored rectangle, right and bottom exclusive), all 32-bit
// integers. A value missing (read as -1) means that no placement is stored.
//
// The values come from a file anyone can edit, so every one of them may be any integer: the
// rectangle is fitted to the screens in 64-bit arithmetic before a window takes it.
#include <span>
#include <string_view>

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
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// A rectangle in screen pixels: its top left corner and its size.
struct ScreenRect
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool IsEmpty() const { return width <= 0 || height <= 0; }
    bool operator==(const ScreenRect&) const = default;
};

// Reads the six values in stored order; false at the first one missing (placement then holds
// the values read before it).
bool LoadWindowPlacement(const Profile& profile, std::string_view section,
                         WindowPlacement& placement);
void SaveWindowPlacement(Profile& profile, std::string_view section,
                         const WindowPlacement& placement);

// The stored rectangle of placement as a window can take it on screens (their available
// areas, the primary first): no larger than the screen that shows most of it, and at least
// partly on a screen. A rectangle wider or higher than that screen fills it in that direction;
// one that no screen shows moves to the centre of the primary screen. Empty when the stored
// rectangle is empty or inverted.
ScreenRect FitToScreens(const WindowPlacement& placement, std::span<const ScreenRect> screens);

// The restored rectangle of a window that has no stored placement: three quarters of the
// area, centred.
ScreenRect DefaultWindowRect(const ScreenRect& area);

} // namespace lumo
