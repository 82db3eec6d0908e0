// The headings: where a sizing edge is found, dragging columns, rows, heading rows and heading
// columns within their limits, the owner's refusals, clicks and the painted gap.
#include <algorithm>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QImage>

#include "grid/gridarea.h"
#include "grid/gridcnrbtn.h"
#include "grid/gridheadings.h"
#include "grid/gridpartops.h"
#include "grid/gridsyscolors.h"
#include "gridparts_fixture.h"
#include "support/eventwait.h"

namespace lumo::parts_test {
namespace {

// Drives the grid's top heading, side heading and corner button with synthetic mouse and help
// events, then checks the grid's settings and the log of owner calls. A move without a button
// makes a heading look for an edge and record it in Sizing(); a press, moves with the left button
// held and a release then carry out the sizing. Many tests clear the log just before the step they
// examine, so its last entry or whole content belongs to that step. Positions rest on the
// fixture's columns of 75 and rows of 20 pixels.
class GridHeadings : public PartsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first, because both headings are fetched from the grid it
        // prepares.
        PartsFixture::SetUp();
        top = grid.GetTopHdg();
        side = grid.GetSideHdg();
    }
    void Drag(QWidget* w, QPoint from, std::initializer_list<QPoint> path)
    {
        // The hover comes before the press so that the edge under the pointer is already recorded
        // when the button goes down.
        MoveTo(w, from);
        Press(w, from);
        // With an empty path the release falls on the starting point.
        QPoint last = from;
        for (QPoint p : path) {
            MoveTo(w, p, Qt::LeftButton);
            last = p;
        }
        Release(w, last);
    }
    CGridTopHdg* top = nullptr;
    CGridSideHdg* side = nullptr;
};

TEST_F(GridHeadings, AColumnEdgeIsFoundWithinTwoPixels)
{
    struct Case
    {
        int x;
        bool edge;
    };
    // Column 0 ends at 75, so 73 to 77 count as its edge while 72 and 78 do not; 148 lies two
    // pixels before column 1's edge at 150.
    for (const Case& c : {Case{72, false}, Case{73, true}, Case{75, true}, Case{77, true},
                          Case{78, false}, Case{148, true}}) {
        MoveTo(top, QPoint(c.x, 10));
        EXPECT_EQ(top->Sizing().onEdge != 0, c.edge) << c.x;
        EXPECT_EQ(top->cursor().shape(), c.edge ? Qt::SizeHorCursor : Qt::ArrowCursor) << c.x;
    }
    // These values are left by the loop's last case, x = 148, hence index 1.
    EXPECT_EQ(top->Sizing().kind, 0);
    EXPECT_EQ(top->Sizing().index, 1);
}

TEST_F(GridHeadings, AHiddenColumnRightOfTheEdgeIsTheOneSized)
{
    // At width 0, column 1 ends at 75 just as column 0 does. Picking index 1 lets a drag open the
    // hidden column again.
    grid.SetColWidth(1, 0);
    MoveTo(top, QPoint(75, 10));
    ASSERT_TRUE(top->Sizing().onEdge);
    EXPECT_EQ(top->Sizing().index, 1);
}

TEST_F(GridHeadings, DraggingAColumnEdgeSizesItAndNeverBelowZero)
{
    LogType type(&grid.log);
    grid.QuickSetCellType(0, 1, grid.AddCellType(&type));
    MoveTo(top, QPoint(75, 10));
    Press(top, QPoint(75, 10));
    // Clearing after the press keeps only what the drag steps and the release report.
    grid.log.clear();
    MoveTo(top, QPoint(100, 10), Qt::LeftButton);
    EXPECT_EQ(gi->ColWidth(0), 100);
    EXPECT_TRUE(grid.Has("type.OnColSizing(0,1)"));
    EXPECT_TRUE(grid.Has("OnColSizing(0,100)"));
    // Every step sets the width through the control, so the owner hears OnColSized each time.
    EXPECT_EQ(grid.log.back(), "OnColSized(0,100)");
    // The tracking line reaches one pixel to each side of the new edge at 100 and runs the full
    // height of the grid.
    EXPECT_EQ(grid.GetArea()->GetTrackingLine(), (GridRect{99, 0, 101, gi->gridHeight}));
    // Column 0 starts at 0, so the pointer at -20 would give a negative width, which is held at 0.
    MoveTo(top, QPoint(-20, 10), Qt::LeftButton);
    EXPECT_EQ(gi->ColWidth(0), 0);
    Release(top, QPoint(-20, 10));
    EXPECT_EQ(grid.log.back(), "OnColSized(0,0)");
    EXPECT_TRUE(grid.GetArea()->GetTrackingLine().IsEmpty());
    EXPECT_FALSE(top->Sizing().sizing);
}

TEST_F(GridHeadings, ADoubleClickOnAColumnEdgeFitsTheColumn)
{
    grid.QuickSetText(0, 1, QStringLiteral("a text far wider than seventy-five pixels"));
    MoveTo(top, QPoint(75, 10));
    grid.log.clear();
    // On an edge the double click is used up by the fitting, so the owner gets no OnTH_DClicked
    // for it.
    Mouse(top, QEvent::MouseButtonDblClick, QPoint(75, 10), Qt::LeftButton, Qt::LeftButton);
    EXPECT_GT(gi->ColWidth(0), 75);
    EXPECT_EQ(grid.log.back(), Call("OnColSized", {0, gi->ColWidth(0)}));
    EXPECT_FALSE(grid.Has("OnTH_DClicked(0,-1,0)"));
}

TEST_F(GridHeadings, AHeadingRowKeepsItsHeightWhenTheOwnerRefusesTheHeadingHeight)
{
    gi->numberTopHdgRows = 2;
    gi->topHdgHeights = {10, 10};
    grid.allowTopHdgSizing = false;
    // The lower edge of row -2 lies 10 pixels above the cells.
    Drag(top, QPoint(30, 10), {QPoint(30, 16)});
    // Index 1 holds row -2. Its own height is stored although the owner refuses the total of 16 +
    // 10 = 26, so the heading stays at 20.
    EXPECT_EQ(gi->topHdgHeights[1], 16);
    EXPECT_EQ(gi->topHdgHeight, 20);
    EXPECT_TRUE(grid.Has("OnTopHdgSizing(26)"));

    grid.allowTopHdgSizing = true;
    gi->numberTopHdgRows = 1;
    gi->topHdgHeights = {20};
    grid.log.clear();
    Drag(top, QPoint(30, 19), {QPoint(30, 29)});
    EXPECT_EQ(gi->topHdgHeight, 30);
    EXPECT_EQ(gi->topHdgRect.bottom, 30);
    EXPECT_EQ(grid.log.back(), "OnTopHdgSized(30)");
}

TEST_F(GridHeadings, HeadingClicksReachTheOwnerWithTheHeadingCell)
{
    // x = 100 falls in column 1 (75 to 149), x = 340 in column 4 (300 to 374), and y = 50 in row 2
    // (40 to 59). A click is logged twice, with 1 for the press and 0 for the release; a double
    // click adds one entry.
    Click(top, QPoint(100, 10));
    Click(top, QPoint(340, 10), Qt::RightButton);
    Click(side, QPoint(10, 50));
    Mouse(side, QEvent::MouseButtonDblClick, QPoint(10, 50), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(grid.log,
              (Log{"OnTH_LClicked(1,-1,1,0)", "OnTH_LClicked(1,-1,0,0)", "OnTH_RClicked(4,-1,1,0)",
                   "OnTH_RClicked(4,-1,0,0)", "OnSH_LClicked(-1,2,1,0)", "OnSH_LClicked(-1,2,0,0)",
                   "OnSH_DClicked(-1,2,0)"}));
    grid.EnableMenu(1);
    Click(top, QPoint(100, 10), Qt::RightButton);
    EXPECT_TRUE(grid.Has("OnMenuStart(1,-1,2)"));
}

TEST_F(GridHeadings, PaintFillsTheHeadingPastTheLastColumn)
{
    // Two columns end at 150, so the pixel at x = 250 lies beyond them.
    grid.SetNumberCols(2);
    const QImage img = top->grab().toImage();
    EXPECT_EQ(img.pixelColor(250, 10), ToQColor(grid.OnGetDefBackColor(2)));
}

// Under uniform row height every row takes the dragged row's share of the distance to the top,
// held between 1 and 1024 pixels.
TEST_F(GridHeadings, UniformRowsShareTheDraggedHeight)
{
    grid.SetUniformRowHeight(1);
    grid.log.clear();
    MoveTo(side, QPoint(20, 60));
    ASSERT_TRUE(side->Sizing().onEdge);
    EXPECT_EQ(side->Sizing().index, 2);
    // Rows 0 to 2 lie above the edge at 60, the dragged one included, so dragging to 90 gives 90 /
    // 3 = 30 for every row.
    EXPECT_EQ(side->Sizing().rowsAbove, 3);
    Drag(side, QPoint(20, 60), {QPoint(20, 90)});
    EXPECT_EQ(gi->defRowHeight, 30);
    EXPECT_TRUE(grid.Has("OnRowSizing(2,30)"));
    EXPECT_EQ(grid.log.back(), "OnRowSized(2,30)");

    struct Case
    {
        int y;
        int height;
    };
    for (const Case& c : {Case{5000, 1024}, Case{-40, 1}, Case{0, 1}}) {
        // Each case starts again from height 20, which puts row 0's edge back at y = 20. With one
        // row above it the height equals y before the limits apply.
        grid.SetDefRowHeight(20);
        grid.AdjustComponentSizes();
        Drag(side, QPoint(20, 20), {QPoint(20, c.y)});
        EXPECT_EQ(gi->defRowHeight, c.height) << c.y;
    }
}

TEST_F(GridHeadings, UniformRowsOfHeightZeroOfferNoEdge)
{
    grid.SetUniformRowHeight(1);
    grid.SetDefRowHeight(0);
    grid.AdjustComponentSizes();
    // With all heights 0 the row edges collapse onto y = 0, and both positions would be within
    // reach of an edge there.
    MoveTo(side, QPoint(20, 0));
    MoveTo(side, QPoint(20, 1));
    EXPECT_FALSE(side->Sizing().onEdge);
}

TEST_F(GridHeadings, AHiddenRowBelowTheEdgeIsTheOneSized)
{
    grid.SetRowHeight(3, 0);
    grid.log.clear();
    // Rows 2 and 3 both end at 60. The 15 pixels go to hidden row 3, and row 2 keeps its 20.
    Drag(side, QPoint(20, 60), {QPoint(20, 75)});
    EXPECT_EQ(gi->RowHeight(3), 15);
    EXPECT_EQ(gi->RowHeight(2), 20);
    EXPECT_EQ(grid.log.back(), "OnRowSized(3,15)");
    EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "OnRowSized(3,15)"), 2)
        << "the step and the release";
}

TEST_F(GridHeadings, SideHeadingWidthFollowsOnlyWhenTheOwnerAgrees)
{
    grid.allowSideHdgSizing = false;
    Drag(side, QPoint(39, 10), {QPoint(49, 10)});
    EXPECT_EQ(gi->sideHdgWidth, 40);
    EXPECT_EQ(gi->sideHdgWidths[0], 50);
    grid.allowSideHdgSizing = true;
    grid.log.clear();
    // The second drag starts from the displayed width of 40, not from the stored column width of
    // 50, so it ends at 50 rather than 60.
    Drag(side, QPoint(39, 10), {QPoint(49, 10)});
    EXPECT_EQ(gi->sideHdgWidth, 50);
    EXPECT_EQ(gi->sideHdgRect.right, 50);
    EXPECT_EQ(grid.log.back(), "OnSideHdgSized(50)");
}

TEST_F(GridHeadings, ScrollingMovesTheSideHeadingsPixels)
{
    LogType type(&grid.log);
    const int index = grid.AddCellType(&type);
    for (long row = 0; row < 16; ++row)
        grid.QuickSetCellType(-1, row, index);
    grid.show();
    ASSERT_TRUE(test::WaitUntil([&] { return type.draws > 0; }));
    // Draining the pending events lets the first paint finish before the counter is reset.
    QCoreApplication::processEvents();
    EXPECT_GE(type.draws, 14);

    type.draws = 0;
    // The two fields describe a scroll down by one row. At most four draws may follow, against at
    // least 14 for the full paint, so the rows still in view are not drawn again.
    gi->lastTopRow = 0;
    gi->topRow = 1;
    side->UpdateAfterMove();
    ASSERT_TRUE(test::WaitUntil([&] { return type.draws > 0; }));
    QCoreApplication::processEvents();
    EXPECT_GE(type.draws, 1);
    EXPECT_LE(type.draws, 4);
    // The cell type is a local that is destroyed before the fixture's grid, so the grid is hidden
    // while the type still exists.
    grid.hide();
}

TEST_F(GridHeadings, TipsAndHelpNameTheHeadingCell)
{
    std::vector<std::uint32_t> shown;
    SetGridHelpHandler([&](std::uint32_t id) { shown.push_back(id); });
    grid.UseHints(1);
    // The positions lie over column 1 of the top heading and row 2 of the side heading; the
    // heading's own coordinate is reported as -1.
    for (auto [w, p] : {std::pair<QWidget*, QPoint>{top, QPoint(100, 10)},
                        std::pair<QWidget*, QPoint>{side, QPoint(10, 50)}}) {
        QHelpEvent tip(QEvent::ToolTip, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &tip);
        QHelpEvent help(QEvent::WhatsThis, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &help);
    }
    EXPECT_TRUE(grid.Has("OnHint(1,-1,2)"));
    EXPECT_TRUE(grid.Has("OnHint(-1,2,3)"));
    EXPECT_TRUE(grid.Has("OnGetContextHelpID(1,-1,2)"));
    EXPECT_TRUE(grid.Has("OnGetContextHelpID(-1,2,3)"));
    EXPECT_EQ(shown, (std::vector<std::uint32_t>{0x1002u, 0x1003u}));
    // The handler refers to the local vector and must be removed before that goes out of scope.
    SetGridHelpHandler(nullptr);
}

TEST_F(GridHeadings, TheCornerSizesTheHeadingsFromItsEdges)
{
    CGridCnrBtn* corner = grid.GetCornerButton();
    ASSERT_EQ(corner->size(), QSize(40, 20));
    // The lower edge is at 20, so y = 18 is just near enough to grab it. Dragging to -5 stops at
    // height 0.
    Drag(corner, QPoint(20, 18), {QPoint(20, -5)});
    EXPECT_EQ(gi->topHdgHeight, 0);
    // The second argument is 1 when the release ends a sizing; the plain click further down logs 0
    // there.
    EXPECT_EQ(grid.log.back(), "OnCB_LClicked(0,1)");
    EXPECT_TRUE(grid.Has("OnTopHdgSized(0)"));

    // The corner needs its height back before its right edge can be dragged.
    grid.SetTopHdgHeight(20);
    grid.log.clear();
    Drag(corner, QPoint(38, 5), {QPoint(60, 5)});
    // The width follows the pointer's position, 60, and not the distance moved, since 40 + 22
    // would give 62.
    EXPECT_EQ(gi->sideHdgWidth, 60);
    EXPECT_TRUE(grid.Has("OnSideHdgSized(60)"));

    gi->userSizing = 0;
    grid.log.clear();
    // x = 58 is two pixels from the edge at 60, yet with userSizing at 0 it is no sizing position
    // and the click stays an ordinary one.
    MoveTo(corner, QPoint(58, 5));
    EXPECT_FALSE(corner->CanSize());
    Click(corner, QPoint(58, 5));
    EXPECT_EQ(gi->sideHdgWidth, 60);
    EXPECT_EQ(grid.log, (Log{"OnCB_LClicked(1,0)", "OnCB_LClicked(0,0)"}));
}

TEST_F(GridHeadings, ARightClickOnTheCornerOpensTheMenuOnlyWhenEnabled)
{
    CGridCnrBtn* corner = grid.GetCornerButton();
    Click(corner, QPoint(5, 5), Qt::RightButton);
    EXPECT_EQ(grid.log, (Log{"OnCB_RClicked(1,0)", "OnCB_RClicked(0,0)"}));
    grid.EnableMenu(1);
    grid.log.clear();
    Click(corner, QPoint(5, 5), Qt::RightButton);
    // The menu call comes between the reports of press and release, with -1 for both column and
    // row.
    EXPECT_EQ(grid.log, (Log{"OnCB_RClicked(1,0)", "OnMenuStart(-1,-1,4)", "OnCB_RClicked(0,0)"}));
}

} // namespace
} // namespace lumo::parts_test
