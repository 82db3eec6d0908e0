// The scroll bars: range and page from the view, the 0 to 1000 scale above 1000 top rows,
// the actions as row and column moves, live and deferred thumb tracking, and one view-moved
// report per change.
#include <QStyle>
#include <QStyleOptionSlider>

#include "grid/gridhint.h"
#include "grid/gridscroll.h"
#include "gridparts_fixture.h"

namespace lumo::parts_test {
namespace {

// Drives both scroll bars of a grid, mostly by calling HandleScroll with an action code and a
// position, then compares the grid's topRow or leftCol with the bar's own value. Some tests go
// through Qt instead, with mouse events or triggerAction, and must end in the same moves. A test
// that needs another range calls Rows first, which lays the grid out again so that maxTopRow and
// the bars are up to date.
class GridScroll : public PartsFixture
{
protected:
    void SetUp() override
    {
        PartsFixture::SetUp();
        v = grid.GetVScroll();
        h = grid.GetHScroll();
    }
    // The 1 turns uniform heights on and is not a height: 13 rows still fit the view, which is why
    // a caller asks for the wanted last top row plus 13.
    void Rows(long rows)
    {
        grid.SetUniformRowHeight(1);
        grid.SetNumberRows(rows);
        grid.AdjustComponentSizes();
        grid.log.clear();
    }
    CGridVScroll* v = nullptr;
    CGridHScroll* h = nullptr;
};

TEST_F(GridScroll, PlainRangeFollowsTheLargestTopRow)
{
    // 264 pixels show 13 rows of 20: the last top row is 40 - 13.
    EXPECT_EQ(gi->maxTopRow, 27);
    EXPECT_EQ(v->minimum(), 0);
    EXPECT_EQ(v->maximum(), 27);
    EXPECT_EQ(v->pageStep(), 13);
    EXPECT_EQ(v->GetRowScale(), 1.0);
    EXPECT_EQ(h->minimum(), 0);
    EXPECT_EQ(h->maximum(), gi->maxLeftCol);
    // Integer division gives 4: a column that shows only in part does not count towards the page.
    EXPECT_EQ(h->pageStep(), 344 / 75);
}

TEST_F(GridScroll, PageIsTheWholeRowsOfTheCellArea)
{
    // Takes off the widget what the cell area has above 205 pixels. 205 / 20 gives 10 whole rows,
    // and the 5 pixels left over do not count.
    grid.resize(400, 300 - (gi->gridHeight - 205));
    grid.AdjustComponentSizes();
    ASSERT_EQ(gi->gridHeight, 205);
    EXPECT_EQ(v->pageStep(), 10);
}

TEST_F(GridScroll, AboveAThousandTopRowsTheBarWorksOnAScale)
{
    struct Case
    {
        long maxTop;
        bool scaled;
    };
    for (const Case& c : {Case{1000, false}, Case{1001, true}}) {
        Rows(c.maxTop + 13);
        ASSERT_EQ(gi->maxTopRow, c.maxTop);
        EXPECT_EQ(v->maximum(), 1000);
        EXPECT_EQ(v->pageStep(), c.scaled ? 1 : 13);
        EXPECT_EQ(v->GetRowScale() != 1.0, c.scaled);
    }
    // The last top row is still 1001. Position 500 becomes 500 * 1001 / 1000 = 500.5, cut to row
    // 500; back on the scale that row is 500 * 1000 / 1001 = 499.5, cut to 499.
    v->HandleScroll(GSB_THUMBPOSITION, 500);
    EXPECT_EQ(gi->topRow, 500);
    EXPECT_EQ(v->value(), 499);
}

TEST_F(GridScroll, AMillionRowsReachTheEndFromTheThumb)
{
    Rows(1000000);
    v->HandleScroll(GSB_THUMBPOSITION, 1000);
    EXPECT_EQ(gi->topRow, gi->maxTopRow);
    EXPECT_EQ(v->value(), 1000);
    // With 999987 as the last top row, one step of the scale is 999.987 rows, cut to 999. The line
    // action after it still moves by a single row, to 1000.
    v->HandleScroll(GSB_THUMBPOSITION, 1);
    EXPECT_EQ(gi->topRow, (gi->maxTopRow) / 1000);
    v->HandleScroll(GSB_LINEDOWN, 0);
    EXPECT_EQ(gi->topRow, gi->maxTopRow / 1000 + 1);
}

TEST_F(GridScroll, ActionsMoveTheView)
{
    struct Case
    {
        int code;
        long top;
    };
    const Case cases[] = {{GSB_LINEDOWN, 6},      {GSB_LINEUP, 4},   {GSB_PAGEDOWN, 18},
                          {GSB_PAGEUP, 0},        {GSB_BOTTOM, 27},  {GSB_TOP, 0},
                          {GSB_THUMBPOSITION, 9}, {GSB_ENDSCROLL, 5}};
    for (const Case& c : cases) {
        // Each action starts from row 5. A page is 13 rows, so page down gives 18, and page up
        // would give -8 and stops at 0. The position 9 goes with every code, but only
        // GSB_THUMBPOSITION uses it.
        grid.SetTopRow(5);
        v->HandleScroll(c.code, 9);
        EXPECT_EQ(gi->topRow, c.top) << c.code;
        EXPECT_EQ(v->value(), c.top) << c.code;
    }
    v->HandleScroll(GSB_LINEDOWN, 0);
    EXPECT_EQ(grid.seenKeyState, 4);
    EXPECT_EQ(gi->selectKeyState, 0);
}

TEST_F(GridScroll, ThumbTrackingIsLiveOnlyInScrollModeOne)
{
    v->HandleScroll(GSB_THUMBTRACK, 7);
    EXPECT_EQ(gi->topRow, 0);
    EXPECT_EQ(v->GetTrackedRow(), 7);
    v->HandleScroll(GSB_THUMBPOSITION, 7);
    EXPECT_EQ(gi->topRow, 7);

    grid.SetVScrollMode(1);
    v->HandleScroll(GSB_THUMBTRACK, 3);
    EXPECT_EQ(gi->topRow, 3);

    // The vertical mode is 1 by now, yet this bar still waits for the release: each bar has its
    // own mode.
    h->HandleScroll(GSB_THUMBTRACK, 2);
    EXPECT_EQ(gi->leftCol, 0);
    EXPECT_EQ(h->GetTrackedCol(), 2);
    grid.SetHScrollMode(1);
    h->HandleScroll(GSB_THUMBTRACK, 2);
    EXPECT_EQ(gi->leftCol, 2);
}

// Where the bar's thumb is, in the bar's coordinates.
QRect ThumbRect(const QScrollBar* bar)
{
    // initStyleOption is protected in QScrollBar. The using declaration makes it nameable here,
    // and the pointer taken through Exposed is still a QScrollBar member pointer, so it works on a
    // bar that is no Exposed.
    struct Exposed : QScrollBar
    {
        using QScrollBar::initStyleOption;
    };
    QStyleOptionSlider option;
    (bar->*&Exposed::initStyleOption)(&option);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                        QStyle::SC_ScrollBarSlider, bar);
}

TEST_F(GridScroll, DraggingTheThumbShowsTheRowItWillShowBesideIt)
{
    CGridHint* hint = grid.GetHint();
    const QPoint grip = ThumbRect(v).center();
    Press(v, grip);
    MoveTo(v, grip + QPoint(0, v->height() / 3), Qt::LeftButton);
    ASSERT_GT(v->GetTrackedRow(), 0);
    EXPECT_EQ(gi->topRow, 0) << "the view waits for the release";
    ASSERT_TRUE(hint->isVisible());
    EXPECT_EQ(hint->GetText(), QStringLiteral("Row:%1").arg(v->GetTrackedRow()));
    const QRect shown = hint->geometry();
    const QRect thumb(v->mapToGlobal(ThumbRect(v).topLeft()), ThumbRect(v).size());
    EXPECT_LT(shown.right(), thumb.left());
    EXPECT_TRUE(shown.top() <= thumb.center().y() && thumb.center().y() <= shown.bottom())
        << "level with the thumb";

    // Read before the release, so that the view is compared with the row the hint announced.
    const int tracked = v->GetTrackedRow();
    Release(v, grip + QPoint(0, v->height() / 3));
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(gi->topRow, tracked);
    // The arrows move the view without a hint.
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_FALSE(hint->isVisible());
}

TEST_F(GridScroll, HorizontalActionsMoveTheLeftColumn)
{
    h->HandleScroll(GSB_LINEDOWN, 0);
    EXPECT_EQ(gi->leftCol, 1);
    h->HandleScroll(GSB_BOTTOM, 0);
    EXPECT_EQ(gi->leftCol, gi->maxLeftCol);
    h->HandleScroll(GSB_TOP, 0);
    EXPECT_EQ(gi->leftCol, 0);
    h->HandleScroll(GSB_THUMBPOSITION, 3);
    EXPECT_EQ(gi->leftCol, 3);
    EXPECT_EQ(h->value(), 3);
    h->HandleScroll(42, 0);
    EXPECT_EQ(gi->leftCol, 3);
}

TEST_F(GridScroll, TheBarsOwnArrowsScrollThroughTheSameActions)
{
    v->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(gi->topRow, 1);
    // Qt's slider steps its own position as well when an action is triggered; a value of 1 shows
    // that the step was not applied twice.
    EXPECT_EQ(v->value(), 1);
    v->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(gi->topRow, 14);
    EXPECT_EQ(v->value(), 14);
    h->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(gi->leftCol, 1);
}

TEST_F(GridScroll, ViewMovesAreReportedOncePerChange)
{
    grid.SetTopRow(4);
    v->Update();
    // Nothing moved since the first Update, so this one must add no line to the log.
    v->Update();
    EXPECT_EQ(grid.log, (Log{"OnTopRowChange(0,4)", "OnViewMoved(6,0,4)"}));
    grid.log.clear();
    grid.SetLeftCol(2);
    h->Update();
    EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "OnViewMoved(5,0,2)"), 1);
}

TEST_F(GridScroll, LockedRowsStartTheRange)
{
    grid.LockRows(2);
    grid.AdjustComponentSizes();
    EXPECT_EQ(v->minimum(), 2);
    v->HandleScroll(GSB_TOP, 0);
    EXPECT_EQ(gi->topRow, 2);
}

} // namespace
} // namespace lumo::parts_test
