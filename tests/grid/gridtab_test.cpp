// The sheet tab strip: the tab limit, tab widths from the label, the scroll offset and its
// limit, clicks and the keys that turn to a tab, the strip's own width and what it paints.
#include <string>

#include <QAccessible>
#include <QFontMetrics>
#include <QImage>
#include <QScrollBar>

#include "controls/textcontrast.h"
#include "grid/gridarea.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtab.h"
#include "gridparts_fixture.h"
#include "support/readability.h"

namespace lumo::parts_test {
namespace {

// What a screen reader is told of the widget.
std::string Heard(QWidget* widget, QAccessible::Text kind)
{
    const QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(kind).toStdString() : std::string();
}

// The calls of the log with that name, in their order.
Log Calls(const Log& log, const std::string& name)
{
    Log calls;
    for (const std::string& call : log) {
        if (call.starts_with(name + "("))
            calls.push_back(call);
    }
    return calls;
}

class GridTab : public PartsFixture
{
protected:
    void SetUp() override
    {
        PartsFixture::SetUp();
        tab = grid.GetTab();
        grid.SetTabWidth(200);
        grid.AdjustComponentSizes();
    }
    int LabelWidth(const QString& s) const
    {
        return QFontMetrics(tab->GetLabelFont()).horizontalAdvance(s);
    }
    CGridTab* tab = nullptr;
};

TEST_F(GridTab, HoldsAtMostSixtyFourTabs)
{
    for (int i = 0; i < CGridTab::kMaxTabs; ++i)
        ASSERT_EQ(grid.AddTab(QStringLiteral("S%1").arg(i), i), 0);
    EXPECT_EQ(grid.AddTab(QStringLiteral("one more"), 99), 1);
    EXPECT_EQ(tab->GetTabCount(), CGridTab::kMaxTabs);
    EXPECT_EQ(tab->SetCurrentTab(99), 1);
}

TEST_F(GridTab, ATabIsItsLabelPlusTenPixels)
{
    for (const QString& label : {QStringLiteral("Sheet 1"), QString(), QStringLiteral("WWW")}) {
        grid.AddTab(label, 1);
        EXPECT_EQ(tab->TabWidthAt(tab->GetTabCount() - 1), LabelWidth(label) + 10)
            << label.toStdString();
    }
}

TEST_F(GridTab, TheScrollLimitIsTheOverflowPlusTwenty)
{
    ASSERT_EQ(tab->width(), 200);
    const int room = 200 - tab->GetArrowBarWidth();
    grid.AddTab(QStringLiteral("A"), 1);
    EXPECT_EQ(tab->GetMaxScrollOffset(), 0);
    tab->ArrowScroll(CGridTab::kLineRight);
    EXPECT_EQ(tab->GetScrollOffset(), 0);

    // Tabs that overflow the room by one pixel.
    const int first = tab->TabWidthAt(0);
    QString label;
    while (LabelWidth(label) + 10 < room - first + 1)
        label += QLatin1Char('i');
    if (LabelWidth(label) + 10 != room - first + 1)
        GTEST_SKIP() << "no label of the exact width in this font";
    grid.AddTab(label, 2);
    EXPECT_EQ(tab->GetMaxScrollOffset(), 21);
}

TEST_F(GridTab, ArrowsScrollFivePixelsWithinTheLimit)
{
    for (int i = 0; i < 10; ++i)
        grid.AddTab(QStringLiteral("Sheet %1").arg(i), i);
    const int max = tab->GetMaxScrollOffset();
    ASSERT_GT(max, 10);
    tab->ArrowScroll(CGridTab::kLineRight);
    EXPECT_EQ(tab->GetScrollOffset(), 5);
    for (int i = 0; i < 1000; ++i)
        tab->ArrowScroll(CGridTab::kLineRight);
    EXPECT_LE(tab->GetScrollOffset(), max);
    EXPECT_GT(tab->GetScrollOffset(), max - 10);
    for (int i = 0; i < 1000; ++i)
        tab->ArrowScroll(CGridTab::kLineLeft);
    EXPECT_EQ(tab->GetScrollOffset(), 0);

    // The arrow bar's own buttons take the same steps.
    auto* arrows = tab->findChild<QScrollBar*>(QStringLiteral("ctl100"));
    ASSERT_NE(arrows, nullptr);
    arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    arrows->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(tab->GetScrollOffset(), 10);
    arrows->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(tab->GetScrollOffset(), 5);
    tab->ArrowScroll(CGridTab::kLineLeft);

    // Selecting the last tab brings it into view.
    EXPECT_EQ(tab->SetCurrentTab(9), 0);
    EXPECT_EQ(tab->GetCurrentTab(), 9);
    EXPECT_GT(tab->GetScrollOffset(), 0);
    EXPECT_LE(tab->GetScrollOffset(), max);
}

TEST_F(GridTab, AClickMakesTheTabCurrentAndTellsTheOwner)
{
    grid.AddTab(QStringLiteral("One"), 10);
    grid.AddTab(QStringLiteral("Two"), 20);
    const int x = tab->GetArrowBarWidth() + tab->TabWidthAt(0) + 5;
    Click(tab, QPoint(x, 5));
    EXPECT_EQ(tab->GetCurrentTab(), 1);
    EXPECT_EQ(grid.log, Log{"OnTabSelected(20)"});

    grid.EnableMenu(1);
    Click(tab, QPoint(150, 5), Qt::RightButton);
    EXPECT_EQ(grid.log.back(), "OnMenuStart(-1,0,7)");
    Click(tab, QPoint(tab->GetArrowBarWidth() + 2, 5), Qt::RightButton);
    EXPECT_EQ(grid.log.back(), "OnMenuStart(0,0,7)");
}

// Ctrl+PgDn and Ctrl+PgUp in the cells turn to the next and the previous tab as a click on it
// does: the tab is made current, scrolled into view and the owner told, and a screen reader
// hears the strip named after it, also as the cells that keep the focus describe it. At either
// end the keys do nothing; a grid without two tabs pages with them as before.
TEST_F(GridTab, CtrlPageKeysInTheCellsTurnToTheNeighbouringTab)
{
    const int kTabs = 10;
    for (int i = 0; i < kTabs; ++i)
        grid.AddTab(QStringLiteral("Sheet %1").arg(i), 100 + i);
    ASSERT_GT(tab->GetMaxScrollOffset(), 0) << "the last tabs lie beyond the strip";
    CGridArea* area = grid.GetArea();
    const auto heardStrip = [this] { return Heard(tab, QAccessible::Name); };
    const auto heardCells = [area] { return Heard(area, QAccessible::Description); };
    EXPECT_EQ(heardStrip(), "Sheet 0");
    EXPECT_EQ(heardCells(), "Sheet 0");
    grid.GotoCell(2, 2);
    grid.log.clear();

    Key(area, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tab->GetCurrentTab(), 0) << "no tab before the first";
    for (int i = 1; i < kTabs; ++i) {
        Key(area, Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(tab->GetCurrentTab(), i);
    }
    Key(area, Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(tab->GetCurrentTab(), kTabs - 1) << "no tab after the last";
    Log turns;
    for (int i = 1; i < kTabs; ++i)
        turns.push_back(Call("OnTabSelected", {100 + i}));
    EXPECT_EQ(Calls(grid.log, "OnTabSelected"), turns);
    EXPECT_EQ(std::make_pair(gi->currentCol, gi->currentRow), std::make_pair(2, 2L))
        << "the keys did not page";
    EXPECT_EQ(heardStrip(), "Sheet 9");
    EXPECT_EQ(heardCells(), "Sheet 9");
    int start = tab->GetArrowBarWidth() - tab->GetScrollOffset();
    for (int i = 0; i < kTabs - 1; ++i)
        start += tab->TabWidthAt(i);
    EXPECT_GE(start, tab->GetArrowBarWidth());
    EXPECT_LE(start + tab->TabWidthAt(kTabs - 1), tab->width()) << "the tab is in view";

    Key(area, Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(tab->GetCurrentTab(), kTabs - 2);
    EXPECT_EQ(Calls(grid.log, "OnTabSelected").back(), Call("OnTabSelected", {100 + kTabs - 2}));
}

TEST_F(GridTab, WithoutTwoTabsTheCtrlPageKeysPage)
{
    for (const int tabs : {0, 1}) {
        SCOPED_TRACE(tabs);
        if (tabs == 1)
            grid.AddTab(QStringLiteral("Only"), 1);
        grid.GotoCell(2, 2);
        Key(grid.GetArea(), Qt::Key_PageDown, Qt::ControlModifier);
        EXPECT_EQ(gi->currentRow, 15);
        Key(grid.GetArea(), Qt::Key_PageUp, Qt::ControlModifier);
        EXPECT_EQ(gi->currentRow, 2);
        EXPECT_FALSE(grid.Has("OnTabSelected(1)"));
    }
}

TEST_F(GridTab, DraggingTheRightEdgeSizesTheStripNotBelowForty)
{
    MoveTo(tab, QPoint(197, 5));
    EXPECT_EQ(tab->cursor().shape(), Qt::SizeHorCursor);
    Press(tab, QPoint(197, 5));
    EXPECT_TRUE(tab->IsSizing());
    grid.tabSizingSeen.clear();
    MoveTo(tab, QPoint(150, 5), Qt::LeftButton);
    EXPECT_EQ(gi->tabWidth, 150);
    // The layout runs with the control's tab-sizing flag set: only the strip and the bar move.
    EXPECT_EQ(grid.tabSizingSeen, std::vector<int>{1});
    EXPECT_EQ(grid.IsTabSizing(), 0);
    EXPECT_EQ(tab->width(), 150);
    MoveTo(tab, QPoint(10, 5), Qt::LeftButton);
    EXPECT_EQ(gi->tabWidth, CGridTab::kMinStripWidth);
    Release(tab, QPoint(10, 5));
    MoveTo(tab, QPoint(20, 5));
    EXPECT_EQ(gi->tabWidth, CGridTab::kMinStripWidth);
}

// The own font is 14 pixels high as a whole line, and a label is drawn whole: nothing of it
// reaches the tab's lower edge, also in a strip lower than the font.
TEST_F(GridTab, LabelsAreDrawnWhole)
{
    EXPECT_LE(QFontMetrics(tab->GetLabelFont()).height(), CGridTab::kOwnFontHeight);
    grid.AddTab(QStringLiteral("gjpqy"), 1);
    grid.AddTab(QStringLiteral("Qgy"), 2);
    tab->SetCurrentTab(2);
    for (const int stripHeight : {gi->hScrollHeight, 11}) {
        gi->hScrollHeight = stripHeight;
        grid.AdjustComponentSizes();
        ASSERT_EQ(tab->height(), stripHeight);
        const QImage img = tab->grab().toImage();
        const int first = tab->GetArrowBarWidth();
        const int end = first + tab->TabWidthAt(0) + tab->TabWidthAt(1);
        int ink = 0;
        int inkOnEdge = 0;
        for (int x = first + 10; x < end; ++x) {
            for (int y = 1; y < img.height(); ++y) {
                const bool black = img.pixelColor(x, y).value() < 90;
                ink += black;
                inkOnEdge += black && y == img.height() - 1;
            }
        }
        EXPECT_GT(ink, 0) << stripHeight;
        EXPECT_EQ(inkOnEdge, 0) << "descenders cut at the strip of " << stripHeight;
        EXPECT_LE(QFontMetrics(tab->GetLabelFont()).height(), stripHeight - 2);
    }
}

// The changed-attribute grid shows its two tabs without the arrows: the tabs then start at the
// strip's left end.
TEST_F(GridTab, TheArrowBarCanBeHidden)
{
    grid.AddTab(QStringLiteral("One"), 10);
    ASSERT_GT(tab->GetArrowBarWidth(), 0);
    tab->ShowArrowBar(false);
    EXPECT_EQ(tab->GetArrowBarWidth(), 0);
    EXPECT_TRUE(tab->findChild<QScrollBar*>()->isHidden());
    Click(tab, QPoint(3, 5));
    EXPECT_EQ(grid.log.back(), "OnTabSelected(10)");
    tab->ShowArrowBar(true);
    EXPECT_GT(tab->GetArrowBarWidth(), 0);
}

TEST_F(GridTab, TheCurrentTabIsPaintedInItsOwnColour)
{
    grid.AddTab(QStringLiteral("One"), 10);
    grid.AddTab(QStringLiteral("Two"), 20);
    tab->SetTabBackColor(20, RGB(255, 0, 0));
    EXPECT_EQ(tab->SetTabBackColor(30, 0), 1);
    tab->SetCurrentTab(20);
    const int a = tab->GetArrowBarWidth();
    const int second = a + tab->TabWidthAt(0);
    const QImage img = tab->grab().toImage();
    // Inside each trapezoid near its lower left corner, left of the label.
    EXPECT_EQ(img.pixelColor(second + 8, tab->height() - 2), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(a + 8, tab->height() - 2), ToQColor(GridSysBtnFace()));
    EXPECT_EQ(img.pixelColor(tab->width() - 1, 5), QColor(0, 0, 0));
}

// The program's grids give their tabs the palette's light 3-D colour, while a current tab's text
// is black unless the owner says otherwise: under a dark palette that is black on dark grey.
class GridTabReadability : public GridTab,
                           public ::testing::WithParamInterface<test::DesktopPalette>
{
protected:
    test::ApplicationPalette palette{GetParam().make()};
};

TEST_P(GridTabReadability, LabelsReadOnTheirTabs)
{
    grid.AddTab(QStringLiteral("Device"), 10);
    grid.AddTab(QStringLiteral("Channels"), 20);
    tab->SetTabBackColor(10, GridSys3DLight());
    tab->SetTabBackColor(20, GridSys3DLight());
    for (const long current : {10L, 20L}) {
        tab->SetCurrentTab(current);
        const QImage img = tab->grab().toImage();
        int x = tab->GetArrowBarWidth();
        for (int i = 0; i < tab->GetTabCount(); ++i) {
            SCOPED_TRACE("tab " + std::to_string(i) + ", current " + std::to_string(current));
            const QRect label(x + 10, 1, tab->TabWidthAt(i) - 10, tab->height() - 2);
            EXPECT_GE(test::MeasuredTextContrast(img, label), kMinTextContrast);
            x += tab->TabWidthAt(i);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, GridTabReadability, ::testing::ValuesIn(test::kDesktopPalettes),
                         test::DesktopPaletteName);

} // namespace
} // namespace lumo::parts_test
