/*
 * Stores a window's position and state in a profile section and brings them back, fitted to the
 * screens present now. Save writes what ReadPlacement finds; Restore reads the current and the
 * stored placement, merges their states and applies the result to the window. The free functions
 * offer the same fitting for plain rectangles. Conversions between Qt's rectangles and the stored
 * form stay in the helpers at the top.
 */
#include "app/wpsaver.h"

#include <vector>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/profile.h"

namespace lumo {
namespace {

// Window systems that place windows themselves do not let a program move its own.
bool CanPlaceWindows()
{
    // A prefix test, because Qt has several Wayland platforms, such as "wayland-egl".
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

ScreenRect ToScreenRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.width(), rect.height()};
}

QRect ToQRect(const ScreenRect& rect)
{
    return QRect(rect.left, rect.top, rect.width, rect.height);
}

// The restored rectangle as it is stored: right and bottom exclusive.
void SetNormalRect(WindowPlacement& placement, const QRect& rect)
{
    // Computed from width and height because QRect::right() is inclusive: left 100 and width 800
    // store x2 as 900, where right() would give 899.
    placement.x1 = rect.left();
    placement.y1 = rect.top();
    placement.x2 = rect.left() + rect.width();
    placement.y2 = rect.top() + rect.height();
}

// The screens' available areas, the primary screen's first.
std::vector<ScreenRect> AvailableAreas()
{
    std::vector<ScreenRect> areas;
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        areas.push_back(ToScreenRect(primary->availableGeometry()));
    for (const QScreen* screen : QGuiApplication::screens()) {
        // The primary is already in the list; this keeps it from appearing twice.
        if (screen != QGuiApplication::primaryScreen())
            areas.push_back(ToScreenRect(screen->availableGeometry()));
    }
    return areas;
}

} // namespace

CWPSaver::CWPSaver(QWidget* window, Profile& profile, std::string section)
    : window_(window), profile_(profile), section_(std::move(section))
{
}

// A window can be minimized and maximized at once in Qt. It is then recorded as minimized, with a
// flag that it returns to maximized.
WindowPlacement CWPSaver::ReadPlacement() const
{
    WindowPlacement placement;
    const Qt::WindowStates state = window_->windowState();
    if (state & Qt::WindowMinimized) {
        placement.showCmd = SW_SHOWMINIMIZED;
        if (state & Qt::WindowMaximized)
            placement.flags = WPF_RESTORETOMAXIMIZED;
    } else if (state & Qt::WindowMaximized) {
        placement.showCmd = SW_SHOWMAXIMIZED;
    }
    // The normal geometry is the size without maximizing, so a maximized window does not store the
    // whole screen as its restored size. Where Qt has none, the present geometry stands in.
    SetNormalRect(placement, window_->normalGeometry().isValid() ? window_->normalGeometry()
                                                                 : window_->geometry());
    return placement;
}

void CWPSaver::Save()
{
    SaveWindowPlacement(profile_, section_, ReadPlacement());
}

bool CWPSaver::Load(WindowPlacement& placement) const
{
    return LoadWindowPlacement(profile_, section_, placement);
}

// False means that nothing was stored or no screen area fits; the window has not been touched
// then.
bool CWPSaver::Restore()
{
    const WindowPlacement current = ReadPlacement();
    WindowPlacement stored = current;
    if (!Load(stored))
        return false;
    const ScreenRect fitted = FitToScreens(stored, AvailableAreas());
    if (fitted.IsEmpty())
        return false;

    // A window already minimized or maximized keeps that state over the stored one. Otherwise a
    // stored minimized state becomes SW_RESTORE, so the window does not come back hidden: if it
    // was maximized before being minimized, the flag makes it maximized below.
    if (current.showCmd == SW_SHOWMINIMIZED)
        stored.showCmd = SW_SHOWMINIMIZED;
    else if (current.showCmd == SW_SHOWMAXIMIZED)
        stored.showCmd = SW_SHOWMAXIMIZED;
    else if (stored.showCmd == SW_SHOWMINIMIZED)
        stored.showCmd = SW_RESTORE;

    if (CanPlaceWindows())
        window_->setGeometry(ToQRect(fitted));
    else
        window_->resize(fitted.width, fitted.height);

    // Only these two bits are replaced; others, such as full screen, stay. The state follows the
    // geometry, so that the fitted rectangle is in place before the window is maximized or
    // minimized.
    Qt::WindowStates state = window_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (stored.showCmd == SW_SHOWMAXIMIZED ||
        (stored.showCmd == SW_RESTORE && (stored.flags & WPF_RESTORETOMAXIMIZED)))
        state |= Qt::WindowMaximized;
    else if (stored.showCmd == SW_SHOWMINIMIZED)
        state |= Qt::WindowMinimized;
    window_->setWindowState(state);
    return true;
}

QRect KeepOnScreen(const QRect& rect)
{
    WindowPlacement placement;
    SetNormalRect(placement, rect);
    const ScreenRect fitted = FitToScreens(placement, AvailableAreas());
    // When no area fits, as with no screen, the rectangle comes back unchanged.
    return fitted.IsEmpty() ? rect : ToQRect(fitted);
}

QRect DefaultWindowRect()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Calls the overload that takes a screen area; without a primary screen it gets a default
    // ScreenRect.
    return ToQRect(lumo::DefaultWindowRect(primary ? ToScreenRect(primary->availableGeometry())
                                                   : ScreenRect{}));
}

} // namespace lumo
