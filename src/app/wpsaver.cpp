#include "app/wpsaver.h"

#include <array>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/profile.h"

namespace lumo {
namespace {

constexpr int kMissing = -1;
constexpr int kDefaultShareNumerator = 3;
constexpr int kDefaultShareDenominator = 4;
constexpr QSize kFallbackSize{1024, 768};
constexpr std::array<const char*, 6> kNames{"flags", "showCmd", "x1", "y1", "x2", "y2"};

// Window systems that place windows themselves do not let a program move its own.
bool CanPlaceWindows()
{
    return !QGuiApplication::platformName().startsWith(QStringLiteral("wayland"));
}

} // namespace

CWPSaver::CWPSaver(QWidget* window, Profile& profile, std::string section)
    : window_(window), profile_(profile), section_(std::move(section))
{
}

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
    const QRect normal =
        window_->normalGeometry().isValid() ? window_->normalGeometry() : window_->geometry();
    placement.x1 = normal.left();
    placement.y1 = normal.top();
    placement.x2 = normal.right() + 1;
    placement.y2 = normal.bottom() + 1;
    return placement;
}

void CWPSaver::Save()
{
    const WindowPlacement placement = ReadPlacement();
    const std::array<int, 6> values{placement.flags, placement.showCmd, placement.x1,
                                    placement.y1,    placement.x2,      placement.y2};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        profile_.WriteInt(section_, kNames[i], values[i]);
}

bool CWPSaver::Load(WindowPlacement& placement) const
{
    const std::array<int*, 6> fields{&placement.flags, &placement.showCmd, &placement.x1,
                                     &placement.y1,    &placement.x2,      &placement.y2};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const int value = profile_.GetInt(section_, kNames[i], kMissing);
        if (value == kMissing)
            return false;
        *fields[i] = value;
    }
    return true;
}

bool CWPSaver::Restore()
{
    const WindowPlacement current = ReadPlacement();
    WindowPlacement stored = current;
    if (!Load(stored))
        return false;

    if (current.showCmd == SW_SHOWMINIMIZED)
        stored.showCmd = SW_SHOWMINIMIZED;
    else if (current.showCmd == SW_SHOWMAXIMIZED)
        stored.showCmd = SW_SHOWMAXIMIZED;
    else if (stored.showCmd == SW_SHOWMINIMIZED)
        stored.showCmd = SW_RESTORE;

    const QRect normal = KeepOnScreen(stored.NormalRect());
    if (normal.isValid()) {
        if (CanPlaceWindows())
            window_->setGeometry(normal);
        else
            window_->resize(normal.size());
    }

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
    if (!rect.isValid())
        return rect;
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(rect))
            return rect;
    }
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return rect;
    const QRect area = primary->availableGeometry();
    QRect moved(QPoint(0, 0), rect.size().boundedTo(area.size()));
    moved.moveCenter(area.center());
    return moved;
}

QRect DefaultWindowRect()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return QRect(QPoint(0, 0), kFallbackSize);
    const QRect area = primary->availableGeometry();
    QRect rect(QPoint(0, 0), area.size() * kDefaultShareNumerator / kDefaultShareDenominator);
    rect.moveCenter(area.center());
    return rect;
}

} // namespace lumo
