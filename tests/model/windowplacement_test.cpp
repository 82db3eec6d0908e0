/*
 * Checks how stored window corners become a rectangle that can be seen on the present screens, how
 * the corners are saved and loaded, and which rectangle is the default. FitToScreens is tested
 * twice: against exact results for chosen cases, and against general rules for every combination
 * of extreme coordinates. Shown measures the visible area for those rules independently of the
 * code under test.
 */
#include "model/windowplacement.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "platform/profile.h"

namespace lumo {

// GoogleTest finds this through the namespace of its argument, so it stands outside the unnamed
// namespace below.
void PrintTo(const ScreenRect& rect, std::ostream* out)
{
    *out << rect.left << ',' << rect.top << ' ' << rect.width << 'x' << rect.height;
}

namespace {

// A primary screen with a task bar at the bottom and a smaller one to its right.
constexpr ScreenRect kPrimary{0, 0, 1920, 1040};
// It starts at x 1920, just where the primary screen ends, so one window can lie across both.
constexpr ScreenRect kSecond{1920, 0, 1280, 1024};
constexpr std::array kScreens{kPrimary, kSecond};

// The second corner is exclusive: 3000,100 to 3500,400 is 500 wide and 300 high.
WindowPlacement Stored(int x1, int y1, int x2, int y2)
{
    WindowPlacement placement;
    placement.x1 = x1;
    placement.y1 = y1;
    placement.x2 = x2;
    placement.y2 = y2;
    return placement;
}

// Gives the common area of two rectangles. The sums are done in 64 bits because an edge plus a
// length may pass INT_MAX. Each overlap is held at zero, or two negative ones would multiply to a
// positive area.
std::int64_t Shown(const ScreenRect& a, const ScreenRect& b)
{
    const auto overlap = [](std::int64_t start1, std::int64_t length1, std::int64_t start2,
                            std::int64_t length2) {
        return std::max<std::int64_t>(
            std::min(start1 + length1, start2 + length2) - std::max(start1, start2), 0);
    };
    return overlap(a.left, a.width, b.left, b.width) * overlap(a.top, a.height, b.top, b.height);
}

TEST(WindowPlacement, StoredRectanglesFitTheScreens)
{
    struct Case
    {
        WindowPlacement stored;
        ScreenRect expected;
    };
    // Each axis is fitted by itself: -40,-40 to 2000,900 is 2040 wide, so it is cut to 1920 and
    // moved to 0, while its height of 940 fits and the top stays at -40. Centring halves the room
    // left over: 400x300 on 1920x1040 gives 760 and 370.
    const Case cases[] = {
        // The oversized window of a damaged profile fills the screen it starts on.
        {Stored(0, 0, INT_MAX, INT_MAX), kPrimary},
        {Stored(INT_MIN, INT_MIN, INT_MAX, INT_MAX), kPrimary},
        {Stored(-40, -40, 2000, 900), {0, -40, 1920, 940}},
        // Mostly on the second screen: fitted to that one.
        {Stored(1900, -50, 3900, 2000), kSecond},
        // Partly on a screen and no larger than it: left where it is.
        {Stored(3000, 100, 3500, 400), {3000, 100, 500, 300}},
        {Stored(-350, 10, 50, 310), {-350, 10, 400, 300}},
        // On no screen: centred on the primary one, no larger than it.
        {Stored(INT_MIN, 5, INT_MIN + 400, 305), {760, 370, 400, 300}},
        {Stored(INT_MAX - 10, 0, INT_MAX, 100), {955, 470, 10, 100}},
        {Stored(5000, 5000, INT_MAX, 6000), {0, 20, 1920, 1000}},
        // Empty and inverted rectangles fit nowhere.
        {Stored(100, 100, 50, 50), {}},
        {Stored(10, 10, 10, 500), {}},
        {Stored(0, 0, INT_MIN, INT_MIN), {}},
        {Stored(INT_MAX, INT_MAX, INT_MIN, INT_MIN), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitToScreens(c.stored, kScreens), c.expected)
            << c.stored.x1 << ',' << c.stored.y1 << ' ' << c.stored.x2 << ',' << c.stored.y2;
    }
}

TEST(WindowPlacement, EveryExtremeRectangleEndsOnAScreenAndNoLargerThanIt)
{
    // Both ends of int are here because x2 - x1 can overflow it, as with INT_MAX and INT_MIN.
    const int values[] = {INT_MIN, INT_MIN + 1, -32768, -1,          0,
                          1,       1500,        32767,  INT_MAX - 1, INT_MAX};
    const std::vector<std::vector<ScreenRect>> layouts{
        {kPrimary, kSecond},
        {kSecond, {-1024, -768, 1024, 768}},
        {{0, 0, 0, 0}}, // a screen without room: as if there were none
        {},
    };
    for (const auto& screens : layouts) {
        // Screens without room are left out. If none remain, the expected area is 1024x768 at the
        // origin.
        std::vector<ScreenRect> usable;
        std::copy_if(screens.begin(), screens.end(), std::back_inserter(usable),
                     [](const ScreenRect& s) { return !s.IsEmpty(); });
        if (usable.empty())
            usable.push_back({0, 0, 1024, 768});
        for (int x1 : values)
            for (int y1 : values)
                for (int x2 : values)
                    for (int y2 : values) {
                        const ScreenRect fitted = FitToScreens(Stored(x1, y1, x2, y2), screens);
                        const bool empty = std::int64_t{x2} <= x1 || std::int64_t{y2} <= y1;
                        ASSERT_EQ(fitted.IsEmpty(), empty)
                            << x1 << ',' << y1 << ' ' << x2 << ',' << y2;
                        if (empty)
                            continue;
                        // The size limit is that of the screen showing most of the result, with
                        // the first one taken on a tie.
                        const auto home =
                            std::max_element(usable.begin(), usable.end(),
                                             [&](const ScreenRect& a, const ScreenRect& b) {
                                                 return Shown(fitted, a) < Shown(fitted, b);
                                             });
                        // Some part must be visible, not the whole: a window no larger than its
                        // screen may hang over the edge.
                        ASSERT_GT(Shown(fitted, *home), 0)
                            << x1 << ',' << y1 << ' ' << x2 << ',' << y2 << " on no screen";
                        ASSERT_LE(fitted.width, home->width);
                        ASSERT_LE(fitted.height, home->height);
                    }
    }
}

TEST(WindowPlacement, ValuesReadInOrderUntilOneIsMissing)
{
    MemoryProfile profile;
    constexpr char kSection[] = "Windows\\MainWnd";
    WindowPlacement written;
    written.flags = WPF_RESTORETOMAXIMIZED;
    written.showCmd = SW_SHOWMAXIMIZED;
    written.x1 = INT_MIN;
    written.y1 = 0;
    written.x2 = INT_MAX;
    // A negative value next to -1, which must still load as a real coordinate.
    written.y2 = -2;
    SaveWindowPlacement(profile, kSection, written);
    WindowPlacement read;
    ASSERT_TRUE(LoadWindowPlacement(profile, kSection, read));
    EXPECT_EQ(read.x1, INT_MIN);
    EXPECT_EQ(read.x2, INT_MAX);
    EXPECT_EQ(read.y2, -2);
    EXPECT_EQ(read.showCmd, SW_SHOWMAXIMIZED);

    // A stored -1 counts as missing, so the load fails although the other values are still there.
    profile.WriteInt(kSection, "y1", -1);
    EXPECT_FALSE(LoadWindowPlacement(profile, kSection, read));
    profile.WriteString(kSection, "y1", "not a number");
    EXPECT_FALSE(LoadWindowPlacement(profile, kSection, read));
}

TEST(WindowPlacement, DefaultRectangleIsThreeQuartersOfTheArea)
{
    // Three quarters of each side, with an eighth left before it: 1920 gives 1440 at 240, and 1040
    // gives 780 at 130.
    EXPECT_EQ(DefaultWindowRect(kPrimary), (ScreenRect{240, 130, 1440, 780}));
    // An eighth of 100 is cut to 12, hence INT_MAX - 88.
    EXPECT_EQ(DefaultWindowRect({INT_MAX - 100, INT_MAX - 100, 100, 100}),
              (ScreenRect{INT_MAX - 88, INT_MAX - 88, 75, 75}));
    // Even an empty area must give a window with some size.
    EXPECT_FALSE(DefaultWindowRect({}).IsEmpty());
    // Three quarters of a height of 1 would be cut to 0, so the result is held at 1.
    EXPECT_EQ(DefaultWindowRect({1, 0x1001C, 0x1D0000, 1}),
              (ScreenRect{1 + 0x3A000, 0x1001C, 0x15C000, 1}));
}

} // namespace
} // namespace lumo
