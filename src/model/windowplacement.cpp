#include "model/windowplacement.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "platform/profile.h"

namespace lumo {
namespace {

constexpr int kMissing = -1;
constexpr std::array<const char*, 6> kNames{"flags", "showCmd", "x1", "y1", "x2", "y2"};
constexpr int kDefaultShareNumerator = 3;
constexpr int kDefaultShareDenominator = 4;
// Where a window goes when the window system reports no screen with room on it.
constexpr ScreenRect kFallbackArea{0, 0, 1024, 768};

// One direction of a rectangle: where it starts and how long it is, wide enough for the
// difference of any two stored values.
struct Span
{
    std::int64_t start;
    std::int64_t length;
};

std::int64_t Overlap(Span a, Span b)
{
    const std::int64_t start = std::max(a.start, b.start);
    const std::int64_t end = std::min(a.start + a.length, b.start + b.length);
    return std::max<std::int64_t>(end - start, 0);
}

// span fitted into area in one direction: a longer one becomes the area; a shorter one keeps
// its place.
Span FitSpan(Span span, Span area)
{
    if (span.length > area.length)
        return area;
    return span;
}

Span Centred(std::int64_t length, Span area)
{
    const std::int64_t fitted = std::min(length, area.length);
    return {area.start + (area.length - fitted) / 2, fitted};
}

ScreenRect ToRect(Span x, Span y)
{
    // Every span here lies within or overlaps a screen's area, so it fits in an int.
    return {static_cast<int>(x.start), static_cast<int>(y.start), static_cast<int>(x.length),
            static_cast<int>(y.length)};
}

Span Horizontal(const ScreenRect& rect)
{
    return {rect.left, rect.width};
}

Span Vertical(const ScreenRect& rect)
{
    return {rect.top, rect.height};
}

} // namespace

bool LoadWindowPlacement(const Profile& profile, std::string_view section,
                         WindowPlacement& placement)
{
    const std::array<int*, 6> fields{&placement.flags, &placement.showCmd, &placement.x1,
                                     &placement.y1,    &placement.x2,      &placement.y2};
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        const int value = profile.GetInt(section, kNames[i], kMissing);
        if (value == kMissing)
            return false;
        *fields[i] = value;
    }
    return true;
}

void SaveWindowPlacement(Profile& profile, std::string_view section,
                         const WindowPlacement& placement)
{
    const std::array<int, 6> values{placement.flags, placement.showCmd, placement.x1,
                                    placement.y1,    placement.x2,      placement.y2};
    for (std::size_t i = 0; i < kNames.size(); ++i)
        profile.WriteInt(section, kNames[i], values[i]);
}

ScreenRect FitToScreens(const WindowPlacement& placement, std::span<const ScreenRect> screens)
{
    const Span x{placement.x1, std::int64_t{placement.x2} - placement.x1};
    const Span y{placement.y1, std::int64_t{placement.y2} - placement.y1};
    if (x.length <= 0 || y.length <= 0)
        return {};

    const ScreenRect* primary = nullptr;
    const ScreenRect* best = nullptr;
    std::int64_t bestShown = 0;
    for (const ScreenRect& screen : screens) {
        if (screen.IsEmpty())
            continue;
        if (!primary)
            primary = &screen;
        const std::int64_t shown = Overlap(x, Horizontal(screen)) * Overlap(y, Vertical(screen));
        if (shown > bestShown) {
            bestShown = shown;
            best = &screen;
        }
    }
    if (best)
        return ToRect(FitSpan(x, Horizontal(*best)), FitSpan(y, Vertical(*best)));
    const ScreenRect& area = primary ? *primary : kFallbackArea;
    return ToRect(Centred(x.length, Horizontal(area)), Centred(y.length, Vertical(area)));
}

ScreenRect DefaultWindowRect(const ScreenRect& area)
{
    const ScreenRect& used = area.IsEmpty() ? kFallbackArea : area;
    // A share of a sliver of a screen still leaves the window a pixel.
    const std::int64_t width = std::max<std::int64_t>(
        std::int64_t{used.width} * kDefaultShareNumerator / kDefaultShareDenominator, 1);
    const std::int64_t height = std::max<std::int64_t>(
        std::int64_t{used.height} * kDefaultShareNumerator / kDefaultShareDenominator, 1);
    return ToRect(Centred(width, Horizontal(used)), Centred(height, Vertical(used)));
}

} // namespace lumo
