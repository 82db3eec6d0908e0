/*
 * Checks how a grid's theme choice turns into drawing: style, element and state are looked up in a
 * table built on demand, the entry found names a theme class, part and state, and the theme opened
 * for that class is cached. The tests paint on a small image filled with a marker colour, so a
 * changed pixel proves drawing and an unchanged one backs up a refusal. Tables, cached themes and
 * the platform flag outlive a single test, so the fixture resets them on both sides of it. Draw
 * calls return whether they drew, and that result is checked together with the pixels.
 */
#include "grid/gridthemes.h"

#include <memory>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

namespace lumo {
namespace {

// The layer's caches are process-wide: every test starts with nothing loaded.
class GridThemesTest : public ::testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset()
    {
        // One test below leaves this flag true, so it is put back here along with the caches;
        // otherwise later tests would see a platform with styles.
        GridThemes::SetPlatformHasStylesForTesting(false);
        GridThemes::Cleanup();
    }
    static constexpr GridThemeChoice kOff{};
    static constexpr GridThemeChoice kOn{.enabled = true, .style = 0};
    static constexpr GridThemeChoice kOnStyle2{.enabled = true, .style = 2};
};

// Opaque magenta. The image format keeps eight bits per channel plus alpha, so pixel() returns
// exactly this value wherever nothing was painted.
constexpr QRgb kSentinel = 0xFFFF00FF;

QImage SentinelImage()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(kSentinel);
    return image;
}

// The code adds 4 for the first flag and 2 for the second, so both give 6. With neither set the
// result is 1, not 0.
TEST(GridThemeStates, SelectedAndCurrentGiveTheStateCode)
{
    EXPECT_EQ(CombineModeFlags(true, true), 6);
    EXPECT_EQ(CombineModeFlags(true, false), 4);
    EXPECT_EQ(CombineModeFlags(false, true), 2);
    EXPECT_EQ(CombineModeFlags(false, false), 1);
}

TEST_F(GridThemesTest, SwitchedOffNothingDrawsAndNothingLoads)
{
    QImage image = SentinelImage();
    QPainter painter(&image);
    const QRect rect(0, 0, 40, 20);
    EXPECT_FALSE(GridThemes::UseThemes(kOff));
    EXPECT_FALSE(GridThemes::DrawBackground(kOff, nullptr, &painter, GTE_CELL, GTS_NORMAL, rect));
    EXPECT_FALSE(
        GridThemes::DrawEdge(kOff, nullptr, &painter, GTE_CELL, GTS_NORMAL, rect, 0x2000, 0xF));
    EXPECT_FALSE(GridThemes::DrawText(kOff, nullptr, &painter, GTE_CELL, GTS_NORMAL,
                                      QStringLiteral("x"), -1, 0, rect));
    painter.end();
    // The refusal has to come before a theme is opened, so the count stays at zero.
    EXPECT_EQ(GridThemes::GetCachedThemeCount(), 0);
    EXPECT_EQ(image.pixel(20, 10), kSentinel);
}

// Visual styles belong to one system version that this platform is not: the switch alone
// leaves every grid with the classic look.
TEST_F(GridThemesTest, SwitchedOnThisPlatformStillHasNoStyles)
{
    EXPECT_FALSE(GridThemes::UseThemes(kOn));

    // UseThemes needs both the platform flag and the grid's own switch: with the flag forced on,
    // kOn passes and kOff still fails.
    GridThemes::SetPlatformHasStylesForTesting(true);
    EXPECT_TRUE(GridThemes::UseThemes(kOn));
    EXPECT_FALSE(GridThemes::UseThemes(kOff));
    // Opens a theme so that the Cleanup below has something to release; otherwise the zero count
    // would prove nothing.
    ASSERT_NE(GridThemes::CachedTheme(nullptr, QStringLiteral("TAB")), nullptr);
    GridThemes::Cleanup();
    EXPECT_EQ(GridThemes::GetCachedThemeCount(), 0);
    GridThemes::Cleanup(); // safe again with nothing open
}

// One row of the expected tables: style, element and state form the key, and the last three fields
// are the entry it must give.
struct LookupCase
{
    int style;
    int element;
    int state;
    const char* className; // null: no entry
    int part;
    int themeState;
};

TEST_F(GridThemesTest, ElementTablesOfTheThreeStyles)
{
    const LookupCase cases[] = {
        {0, GTE_CELL, GTS_NORMAL, "TAB", 1, 1},
        {0, GTE_CELL, GTS_SELECTED, "TAB", 1, 2},
        {0, GTE_TOPHEADING, GTS_CURRENT, "TASKBAR", 7, 0},
        {0, GTE_CHECK3, GTS_THIRDSTATE, "BUTTON", 3, 12},
        {0, GTE_BUTTON, GTS_PRESSED, "BUTTON", 1, 3},
        {0, GTE_SPINDOWN, GTS_PRESSED, "SPIN", 2, 3},
        {0, GTE_PROGRESSBAR, GTS_SELECTEDCURRENT, "PROGRESS", 1, 1},
        {1, GTE_CELL, GTS_SELECTEDCURRENT, "LISTVIEW", 1, 5},
        {1, GTE_SIDEHEADING, GTS_NORMAL, "EXPLORERBAR", 1, 0},
        {1, GTE_GRIDBACKGROUND, GTS_NORMAL, "EXPLORERBAR", 5, 0},
        {1, GTE_DROPBUTTON, GTS_SELECTEDCURRENT, "EXPLORERBAR", 4, 3},
        {1, GTE_SPINUP, GTS_SELECTED, "SCROLLBAR", 1, 2},
        {1, GTE_SPINDOWN, GTS_PRESSED, "SCROLLBAR", 1, 7},
        {1, GTE_PROGRESSCHUNK, GTS_NORMAL, "EXPLORERBAR", 12, 0},
        {2, GTE_CELL, GTS_CURRENT, "LISTVIEW", 1, 3},
        {2, GTE_DROPBUTTON, GTS_NORMAL, "COMBOBOX", 1, 0},
        {2, GTE_SPINUP, GTS_PRESSED, "SPIN", 1, 3},
        {2, GTE_RADIO2, GTS_SELECTED, "BUTTON", 2, 7},
        // Keys no style defines: the table is built again and gives nothing.
        {2, GTE_CELL, GTS_PRESSED, nullptr, 0, 0},
        {0, GTE_GRIDBACKGROUND, GTS_CURRENT, nullptr, 0, 0},
        {7, GTE_CELL, GTS_NORMAL, "TAB", 1, 1}, // any other style number is style 0
    };
    for (const LookupCase& c : cases) {
        // Lookup runs before the count is read because it builds the table; GetEntryCount alone
        // does not, as the zeros after Cleanup show.
        const GridThemeEntry* entry = GridThemes::Lookup(c.style, c.element, c.state);
        EXPECT_EQ(GridThemes::GetEntryCount(c.style), 53) << c.style;
        if (c.className == nullptr) {
            EXPECT_EQ(entry, nullptr) << std::hex << (c.element | c.state);
            // A miss rebuilds the table, and the count must still be 53: entries are replaced, not
            // added a second time.
            EXPECT_EQ(GridThemes::GetEntryCount(c.style), 53);
            continue;
        }
        ASSERT_NE(entry, nullptr) << std::hex << (c.element | c.state);
        EXPECT_EQ(entry->GetClassName(), QString::fromLatin1(c.className));
        EXPECT_EQ(entry->GetPart(), c.part);
        EXPECT_EQ(entry->GetState(), c.themeState);
    }
    GridThemes::Cleanup();
    for (const int style : {0, 1, 2})
        EXPECT_EQ(GridThemes::GetEntryCount(style), 0) << style;
    ASSERT_NE(GridThemes::Lookup(0, GTE_CELL, GTS_NORMAL), nullptr); // built again on demand
}

// The platform flag is false here, yet drawing succeeds: the draw calls go by the choice passed
// in, while UseThemes is the test that also asks the platform.
TEST_F(GridThemesTest, DrawsThemedAndReportsIt)
{
    QImage image = SentinelImage();
    QPainter painter(&image);
    EXPECT_TRUE(GridThemes::DrawBackground(kOnStyle2, nullptr, &painter, GTE_CELL, GTS_NORMAL,
                                           QRect(0, 0, 20, 20)));
    // A check box is drawn over the cell background, which fills its whole rectangle.
    EXPECT_TRUE(GridThemes::DrawBackground(kOnStyle2, nullptr, &painter, GTE_CHECK2, GTS_NORMAL,
                                           QRect(20, 0, 20, 20)));
    painter.end();
    EXPECT_NE(image.pixel(10, 10), kSentinel);
    // One pixel in from the corner of the second rectangle, to catch the cell background rather
    // than the box drawn on it.
    EXPECT_NE(image.pixel(21, 1), kSentinel);
    // The background under the check box reuses the LISTVIEW theme opened by the first call, so
    // two draws with three paint steps leave two themes.
    EXPECT_EQ(GridThemes::GetCachedThemeCount(), 2); // LISTVIEW and BUTTON

    // Grids of different styles draw side by side, each from its own table.
    EXPECT_EQ(GridThemes::Lookup(0, GTE_CELL, GTS_NORMAL)->GetClassName(), QStringLiteral("TAB"));
    EXPECT_EQ(GridThemes::Lookup(2, GTE_CELL, GTS_NORMAL)->GetClassName(),
              QStringLiteral("LISTVIEW"));
    GridThemes::Cleanup();
    EXPECT_EQ(GridThemes::GetCachedThemeCount(), 0);
}

TEST_F(GridThemesTest, DidNotDrawPaths)
{
    QImage image = SentinelImage();
    QPainter painter(&image);
    const QRect rect(0, 0, 40, 20);
    // No entry for the key.
    EXPECT_FALSE(GridThemes::DrawBackground(kOn, nullptr, &painter, GTE_CELL, GTS_PRESSED, rect));
    EXPECT_FALSE(GridThemes::DrawEdge(kOn, nullptr, &painter, GTE_CELL, GTS_PRESSED, rect, 0, 0xF));
    EXPECT_FALSE(GridThemes::DrawText(kOn, nullptr, &painter, GTE_CELL, GTS_PRESSED,
                                      QStringLiteral("x"), -1, 0, rect));
    // No device to draw on.
    EXPECT_FALSE(GridThemes::DrawBackground(kOn, nullptr, nullptr, GTE_CELL, GTS_NORMAL, rect));
    EXPECT_FALSE(GridThemes::DrawEdge(kOn, nullptr, nullptr, GTE_CELL, GTS_NORMAL, rect, 0, 0xF));
    painter.end();
    EXPECT_EQ(image.pixel(20, 10), kSentinel);

    // A theme fails for what the style does not know and for a painter not drawing.
    const int cached = GridThemes::GetCachedThemeCount();
    std::unique_ptr<GridTheme> unknown =
        GridThemes::OpenTheme(nullptr, QStringLiteral("NOSUCHCLASS"));
    // Opening an unknown class still yields an object; the failure shows later, when something is
    // asked of it.
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(GridThemes::GetCachedThemeCount(), cached); // the caller's own, not cached
    EXPECT_FALSE(unknown->IsBackgroundPartiallyTransparent(1, 1));
    // The first painter has ended, so a fresh active one makes sure the refusal comes from the
    // unknown class.
    QPainter again(&image);
    EXPECT_FALSE(unknown->DrawBackground(&again, 1, 1, rect, nullptr));
    again.end();
    std::unique_ptr<GridTheme> button = GridThemes::OpenTheme(nullptr, QStringLiteral("BUTTON"));
    ASSERT_NE(button, nullptr);
    // BUTTON is a known class, which leaves the ended painter as the reason for the refusal.
    EXPECT_FALSE(button->DrawBackground(&again, 3, 1, rect, nullptr)) << "painter ended";
    EXPECT_FALSE(button->DrawText(nullptr, 1, 1, QString(), -1, 0, rect));
    EXPECT_EQ(image.pixel(20, 10), kSentinel);
}

TEST_F(GridThemesTest, EdgeKindFollowsTheRaisedBorderBit)
{
    const QPalette palette = QApplication::palette();
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    // If the palette gave both roles the same colour, the two edge kinds could not be told apart.
    ASSERT_NE(light, dark);
    const struct
    {
        // With 0x2000 set the outer line is dark and the inner one light; 0x1000 and 0 both give
        // the reverse.
        unsigned border;
        QRgb outerLeft;
        QRgb innerLeft;
    } cases[] = {{0x2000, dark, light}, {0x1000, light, dark}, {0, light, dark}};
    for (const auto& c : cases) {
        QImage image = SentinelImage();
        QPainter painter(&image);
        QRect content;
        EXPECT_TRUE(GridThemes::DrawEdge(kOn, nullptr, &painter, GTE_CELL, GTS_NORMAL,
                                         QRect(0, 0, 40, 20), c.border, GTEDGE_RECT, &content));
        painter.end();
        // The content rectangle comes back as the full input, not shrunk by the two edge lines.
        EXPECT_EQ(content, QRect(0, 0, 40, 20));
        EXPECT_EQ(image.pixel(0, 10), c.outerLeft) << c.border;
        EXPECT_EQ(image.pixel(1, 10), c.innerLeft) << c.border;
        EXPECT_EQ(image.pixel(20, 10), kSentinel); // an edge, not a fill
    }
}

TEST_F(GridThemesTest, TextIsDrawnWhenAttempted)
{
    QImage image = SentinelImage();
    image.fill(Qt::white);
    QPainter painter(&image);
    EXPECT_TRUE(GridThemes::DrawText(kOn, nullptr, &painter, GTE_CELL, GTS_NORMAL,
                                     QStringLiteral("WWWW"), 2, GTDT_SINGLELINE | GTDT_VCENTER,
                                     QRect(0, 0, 40, 20)));
    painter.end();
    // Glyph shapes depend on the font, so the test searches for one non-white pixel instead of
    // checking fixed positions, and stops at the first.
    bool inked = false;
    for (int x = 0; x < 40 && !inked; ++x) {
        for (int y = 0; y < 20 && !inked; ++y)
            inked = image.pixel(x, y) != QColor(Qt::white).rgb();
    }
    EXPECT_TRUE(inked);
}

} // namespace
} // namespace lumo
