#include "app/wpsaver.h"

#include <climits>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/profile.h"

namespace lumo {
namespace {

constexpr char kSection[] = "Windows\\MainWnd";

// Writes all six values of a placement, as Load needs every one. QRect::right() and bottom() name
// the last pixel inside, while the profile holds the edge just past it, hence the added 1:
// QRect(10, 10, 300, 200) is stored as x1 10, y1 10, x2 310, y2 210.
void Store(Profile& profile, int flags, int showCmd, QRect normal)
{
    profile.WriteInt(kSection, "flags", flags);
    profile.WriteInt(kSection, "showCmd", showCmd);
    profile.WriteInt(kSection, "x1", normal.left());
    profile.WriteInt(kSection, "y1", normal.top());
    profile.WriteInt(kSection, "x2", normal.right() + 1);
    profile.WriteInt(kSection, "y2", normal.bottom() + 1);
}

TEST(WPSaver, SaveAndRestoreRoundTrip)
{
    MemoryProfile profile;
    const QRect normal(40, 30, 500, 320);
    {
        QWidget window;
        window.setGeometry(normal);
        window.show();
        // Saved while the widget is still alive and shown; it is gone before the second one is
        // made, so only the profile carries the placement over.
        CWPSaver(&window, profile, kSection).Save();
    }
    EXPECT_EQ(profile.GetInt(kSection, "showCmd", 0), SW_SHOWNORMAL);
    EXPECT_EQ(profile.GetInt(kSection, "x2", 0), 540) << "right edge exclusive";

    QWidget restored;
    ASSERT_TRUE(CWPSaver(&restored, profile, kSection).Restore());
    EXPECT_EQ(restored.geometry(), normal);
    EXPECT_FALSE(restored.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

// Each case pairs what the profile holds with the state the widget already has before Restore,
// since both decide the outcome.
TEST(WPSaver, ShownStates)
{
    struct Case
    {
        int flags;
        int stored;
        Qt::WindowStates current;
        Qt::WindowStates expected;
    };
    const Case cases[] = {
        {0, SW_SHOWMAXIMIZED, Qt::WindowNoState, Qt::WindowMaximized},
        // Closed while minimised: opens restored, not minimised.
        {0, SW_SHOWMINIMIZED, Qt::WindowNoState, Qt::WindowNoState},
        {WPF_RESTORETOMAXIMIZED, SW_SHOWMINIMIZED, Qt::WindowNoState, Qt::WindowMaximized},
        // The window's own state wins over a stored normal one.
        {0, SW_SHOWNORMAL, Qt::WindowMaximized, Qt::WindowMaximized},
        {0, SW_SHOWNORMAL, Qt::WindowMinimized, Qt::WindowMinimized},
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        Store(profile, c.flags, c.stored, QRect(10, 10, 300, 200));
        QWidget window;
        window.setWindowState(c.current);
        ASSERT_TRUE(CWPSaver(&window, profile, kSection).Restore());
        // Masked to the two states under test, so that other state bits cannot fail the
        // comparison.
        EXPECT_EQ(window.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized), c.expected)
            << c.stored << " from " << int(c.current);
        // The stored normal size is applied in every case, including those that end maximised or
        // minimised.
        EXPECT_EQ(window.geometry().size(), QSize(300, 200));
    }
}

TEST(WPSaver, AMissingValueOrALeftEdgeOfMinusOneIsNoPlacement)
{
    QWidget window;
    const QRect before(5, 5, 123, 77);
    // A geometry unlike any stored below, so that a partly applied placement would show in the
    // last check.
    window.setGeometry(before);
    {
        MemoryProfile empty;
        EXPECT_FALSE(CWPSaver(&window, empty, kSection).Restore());
    }
    {
        MemoryProfile profile;
        // Only the left edge is special here: width and height are sound, and x2 comes out as 299.
        // A left edge of -2 is a real position, as the extreme rectangles below show.
        Store(profile, 0, SW_SHOWNORMAL, QRect(-1, 20, 300, 200));
        WindowPlacement placement;
        EXPECT_FALSE(CWPSaver(&window, profile, kSection).Load(placement));
        EXPECT_FALSE(CWPSaver(&window, profile, kSection).Restore());
    }
    {
        MemoryProfile profile;
        Store(profile, 0, SW_SHOWNORMAL, QRect(10, 20, 300, 200));
        // Removing one value of a complete set shows that a single gap is enough to refuse it.
        profile.DeleteValue(kSection, "y2");
        EXPECT_FALSE(CWPSaver(&window, profile, kSection).Restore());
    }
    EXPECT_EQ(window.geometry(), before) << "nothing applied";
}

// Stored values straight from the profile, which a damaged or hand-edited file may set to
// anything.
void StoreEdges(Profile& profile, int x1, int y1, int x2, int y2)
{
    profile.WriteInt(kSection, "flags", 0);
    profile.WriteInt(kSection, "showCmd", SW_SHOWNORMAL);
    profile.WriteInt(kSection, "x1", x1);
    profile.WriteInt(kSection, "y1", y1);
    profile.WriteInt(kSection, "x2", x2);
    profile.WriteInt(kSection, "y2", y2);
}

TEST(WPSaver, ExtremeStoredRectanglesOpenWithinTheScreenAndAreSavedSo)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case
    {
        int x1, y1, x2, y2;
    };
    // The second case is wider than an int can hold, so width arithmetic in int would overflow.
    // The third and fourth are only 200 by 100 but lie at the ends of the number range, where
    // adding a margin would overflow.
    const Case cases[] = {
        {0, 0, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {INT_MIN, INT_MIN, INT_MIN + 200, INT_MIN + 100},
        {INT_MAX - 200, INT_MAX - 100, INT_MAX, INT_MAX},
        {-2, 10, INT_MAX, 100},
    };
    for (const Case& c : cases) {
        MemoryProfile profile;
        StoreEdges(profile, c.x1, c.y1, c.x2, c.y2);
        {
            QWidget window;
            ASSERT_TRUE(CWPSaver(&window, profile, kSection).Restore());
            EXPECT_TRUE(area.contains(window.geometry()))
                << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2 << " opened at "
                << window.geometry().x() << ',' << window.geometry().y() << ' '
                << window.geometry().width() << 'x' << window.geometry().height();
            CWPSaver(&window, profile, kSection).Save();
        }
        // What is saved on closing opens the same way, so the next start is no worse.
        const QRect saved(
            QPoint(profile.GetInt(kSection, "x1", 0), profile.GetInt(kSection, "y1", 0)),
            QPoint(profile.GetInt(kSection, "x2", 0) - 1, profile.GetInt(kSection, "y2", 0) - 1));
        // The stored right and bottom are exclusive, and QRect built from two points wants
        // inclusive corners, so 1 was taken off each before this check.
        EXPECT_TRUE(area.contains(saved)) << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2;
    }
}

TEST(WPSaver, EmptyOrInvertedStoredRectanglesAreNoPlacement)
{
    struct Case
    {
        int x1, y1, x2, y2;
    };
    // An empty case has equal edges, such as x1 10 and x2 10. In the fourth case INT_MIN - INT_MAX
    // would wrap to 1 in 32 bits and pass for a width, so the edges have to be compared without a
    // wrapping subtraction.
    const Case cases[] = {
        {100, 100, 50, 50},         {10, 10, 10, 300},
        {0, 0, INT_MIN, INT_MIN},   {INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {INT_MIN, 0, INT_MIN, 100},
    };
    const QRect before(5, 5, 123, 77);
    for (const Case& c : cases) {
        MemoryProfile profile;
        StoreEdges(profile, c.x1, c.y1, c.x2, c.y2);
        QWidget window;
        window.setGeometry(before);
        EXPECT_FALSE(CWPSaver(&window, profile, kSection).Restore())
            << c.x1 << ',' << c.y1 << ' ' << c.x2 << ',' << c.y2;
        EXPECT_EQ(window.geometry(), before);
    }
}

TEST(WPSaver, APlacementOnNoScreenOpensOnThePrimaryScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    MemoryProfile profile;
    // Starts 3000 pixels beyond the primary screen's right edge, so the test relies on no other
    // screen lying there.
    const QRect gone(area.right() + 3000, area.top() + 100, 400, 300);
    Store(profile, 0, SW_SHOWNORMAL, gone);
    QWidget window;
    ASSERT_TRUE(CWPSaver(&window, profile, kSection).Restore());
    EXPECT_TRUE(area.contains(window.geometry())) << "moved back where it can be seen";
    EXPECT_EQ(window.geometry().size(), QSize(400, 300));

    // Its left edge is 50 pixels inside the last column, so 51 of its 400 columns are on the
    // screen, and that is enough to leave it alone.
    const QRect partly(area.right() - 50, area.top() + 10, 400, 300);
    EXPECT_EQ(KeepOnScreen(partly), partly) << "a window partly on a screen stays";
    EXPECT_TRUE(area.contains(DefaultWindowRect()));
}

} // namespace
} // namespace lumo
