// The cell area: the order in which clicks, drags, wheel turns and keys reach the cell type
// and the owner, the move reason the moves see, the automatic scrolling of a drag, and what a
// paint pass leaves at known pixels.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHelpEvent>
#include <QImage>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolTip>

#include "grid/gridarea.h"
#include "grid/gridcnrbtn.h"
#include "grid/gridheadings.h"
#include "grid/gridkeys.h"
#include "grid/gridpartops.h"
#include "grid/gridtipdelay.h"
#include "gridparts_fixture.h"
#include "support/eventwait.h"

namespace lumo::parts_test {
namespace {

// Sends mouse, wheel, key, focus and help events to the cell area and checks the outcome in the
// call log, in the grid's position fields and in pixels. The logging cell type writes into the
// same log as the grid, which makes the order between cell type and owner visible; it takes part
// only in cells assigned through UseType. A grab renders the whole widget afresh, so the tests of
// partial repainting show the grid and count draws or read the screen instead.
class GridArea : public PartsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, since the area is fetched from the grid it prepares.
        PartsFixture::SetUp();
        area = grid.GetArea();
        typeIndex = grid.AddCellType(&type);
    }
    void UseType(int col, long row) { grid.QuickSetCellType(col, row, typeIndex); }
    QColor PixelAt(QPoint p) { return area->grab().toImage().pixelColor(p); }
    template <typename Pred> static bool WaitFor(Pred pred) { return test::WaitUntil(pred); }

    // A reference, so log.clear() empties the grid's own log, the one the cell type writes to as
    // well.
    Log& log = grid.log;
    LogType type{&grid.log};
    int typeIndex = -1;
    CGridArea* area = nullptr;
};

TEST_F(GridArea, LeftClickMovesFirstThenTellsTheCellTypeThenTheOwner)
{
    UseType(2, 3);
    // The cell type's result is passed on as the last argument of the owner's click calls, hence
    // the closing 1 in both OnLClicked entries.
    type.result = 1;
    Click(area, CellCentre(2, 3));
    EXPECT_EQ(log, (Log{"OnCanMove(0,0,2,3)", "OnCellChange(0,2,0,3)", "type.OnLClicked(2,3,1)",
                        "OnLClicked(2,3,1,1)", "type.OnLClicked(2,3,0)", "OnLClicked(2,3,0,1)"}));
    EXPECT_EQ(grid.seenKeyState, 1);
    // The reason is set only for the duration of the move: the owner saw 1 during it, and it is
    // back to 0 once the click is over.
    EXPECT_EQ(gi->selectKeyState, 0);
    EXPECT_EQ(std::make_pair(gi->dragCol, gi->dragRow), std::make_pair(2, 3L));
}

TEST_F(GridArea, ShiftClickCarriesItsKeyFlagsIntoTheMove)
{
    Click(area, CellCentre(1, 1), Qt::LeftButton, Qt::ShiftModifier);
    EXPECT_EQ(grid.seenKeyState, 1);
    EXPECT_EQ(grid.seenParam, MK_LBUTTON | MK_SHIFT);
}

TEST_F(GridArea, ClicksOutsideTheCellsReachOnlyTheOwnerWithMinusOne)
{
    // Three rows of 20 pixels end at y = 60, so a click at y = 200 hits no cell. The log then
    // holds no move query and no cell type call.
    grid.SetNumberRows(3);
    log.clear();
    Click(area, QPoint(10, 200));
    Click(area, QPoint(10, 200), Qt::RightButton);
    EXPECT_EQ(log, (Log{"OnLClicked(-1,-1,1,0)", "OnLClicked(-1,-1,0,0)", "OnRClicked(-1,-1,1,0)",
                        "OnRClicked(-1,-1,0,0)"}));
}

TEST_F(GridArea, AReleaseWithoutAPressHereDoesNothing)
{
    Release(area, CellCentre(1, 1));
    Release(area, CellCentre(1, 1), Qt::RightButton);
    EXPECT_TRUE(log.empty());
}

TEST_F(GridArea, RightClickMovesWithReasonTwoAndOpensTheMenuWhenEnabled)
{
    UseType(1, 2);
    Click(area, CellCentre(1, 2), Qt::RightButton);
    EXPECT_EQ(grid.seenKeyState, 2);
    EXPECT_EQ(log, (Log{"OnCanMove(0,0,1,2)", "OnCellChange(0,1,0,2)", "type.OnRClicked(1,2,1)",
                        "OnRClicked(1,2,1,0)", "type.OnRClicked(1,2,0)", "OnRClicked(1,2,0,0)"}));
    // The first click was made with the menu off; its exact log shows that no menu call slipped
    // in.
    grid.EnableMenu(1);
    log.clear();
    Click(area, CellCentre(1, 2), Qt::RightButton);
    EXPECT_TRUE(grid.Has("OnMenuStart(1,2,1)"));
}

TEST_F(GridArea, DoubleClickGoesToTheCellTypeThenTheOwner)
{
    UseType(2, 2);
    type.result = 1;
    Mouse(area, QEvent::MouseButtonDblClick, CellCentre(2, 2), Qt::LeftButton, Qt::LeftButton);
    // Columns are 75 pixels wide and rows 20 high, so (343, 263) is in column 4, row 13. The next
    // point, y = 270, would still be in row 13 by that sum but lies past the bottom edge of the
    // area, and is reported as -1, -1.
    Mouse(area, QEvent::MouseButtonDblClick, QPoint(343, 263), Qt::LeftButton, Qt::LeftButton);
    Mouse(area, QEvent::MouseButtonDblClick, QPoint(340, 270), Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(log, (Log{"type.OnDClicked(2,2)", "OnDClicked(2,2,1)", "OnDClicked(4,13,0)",
                        "OnDClicked(-1,-1,0)"}));
}

TEST_F(GridArea, MovesAfterAPressTakenByTheCellTypeBelongToTheCurrentCell)
{
    UseType(1, 1);
    // The cell under the pointer gets the type too, so a move sent there by mistake would be
    // logged as type.OnMouseMove(3,3).
    UseType(3, 3);
    // A non-zero result from the press is what makes the cell type take the mouse until the
    // release.
    type.result = 1;
    grid.logMoves = true;
    Press(area, CellCentre(1, 1));
    EXPECT_TRUE(area->IsCapturedByCellType());
    log.clear();
    MoveTo(area, CellCentre(3, 3), Qt::LeftButton);
    EXPECT_EQ(log, (Log{"type.OnMouseMove(1,1)", "OnMouseMove(1,1,1)"}));
    Release(area, CellCentre(3, 3));
    EXPECT_FALSE(area->IsCapturedByCellType());
}

TEST_F(GridArea, DraggingSelectsWithReasonThree)
{
    grid.SetMultiSelectMode(1);
    Press(area, CellCentre(1, 1));
    MoveTo(area, CellCentre(3, 4), Qt::LeftButton);
    EXPECT_EQ(grid.seenKeyState, 3);
    EXPECT_EQ(std::make_pair(gi->dragCol, gi->dragRow), std::make_pair(3, 4L));
    Release(area, CellCentre(3, 4));
    // The drag spans columns 1 to 3 and rows 1 to 4; (2, 3) is inside that block, and column 4 is
    // outside it.
    EXPECT_TRUE(grid.IsSelected(2, 3));
    EXPECT_FALSE(grid.IsSelected(4, 4));
    EXPECT_FALSE(area->IsDragScrolling());
}

// The drag outside the cells takes one step when the mouse moves and one per timer tick after
// it, instead of looping until the next mouse message arrives.
TEST_F(GridArea, DragBelowTheCellsScrollsOneRowPerTick)
{
    // Row 12 is the last row wholly in view. Row 13 shows only its first few pixels, so making it
    // current also pushes the top row to 1.
    Press(area, CellCentre(0, 12));
    MoveTo(area, QPoint(10, 300), Qt::LeftButton);
    EXPECT_EQ(gi->currentRow, 13);
    EXPECT_EQ(gi->topRow, 1);
    EXPECT_TRUE(area->IsDragScrolling());
    ASSERT_TRUE(WaitFor([&] { return gi->currentRow >= 14; }));
    // A second tick may come in before the wait looks again, so 15 is allowed; stepping in a loop
    // would run past it.
    EXPECT_LE(gi->currentRow, 15);
    EXPECT_GE(gi->topRow, 2);
    Release(area, QPoint(10, 300));
    EXPECT_FALSE(area->IsDragScrolling());
    // Remembered after the release so that a tick still waiting in the event queue would show up
    // as a changed row.
    const long row = gi->currentRow;
    QCoreApplication::processEvents();
    EXPECT_EQ(gi->currentRow, row);
}

TEST_F(GridArea, DragAboveTheCellsStopsWhenTheMouseComesBack)
{
    // The top row is written directly, so the sizes are adjusted before cell positions are worked
    // out from it. Row 8 is then the fourth row in view, and the step goes to 7, counted from the
    // current row and not from the edge of the view.
    gi->topRow = 5;
    grid.AdjustComponentSizes();
    Press(area, CellCentre(0, 8));
    MoveTo(area, QPoint(10, -5), Qt::LeftButton);
    EXPECT_EQ(gi->currentRow, 7);
    EXPECT_TRUE(area->IsDragScrolling());
    MoveTo(area, CellCentre(0, 8), Qt::LeftButton);
    EXPECT_FALSE(area->IsDragScrolling());
    Release(area, CellCentre(0, 8));
}

TEST_F(GridArea, WheelTurnsWholeNotches)
{
    struct Case
    {
        int delta;
        long top;
    };
    // The delta is divided by 120 and the rest dropped: 60 and -119 do nothing, -240 moves two
    // rows down. The 60 from the first case is not added to the next one either, as -180 would
    // give top row 6 and not 7.
    for (const Case& c : {Case{60, 5}, Case{-240, 7}, Case{120, 4}, Case{-119, 5}}) {
        gi->topRow = 5;
        gi->lastTopRow = 5;
        Wheel(area, QPoint(10, 10), c.delta);
        EXPECT_EQ(gi->topRow, c.top) << c.delta;
    }
    gi->topRow = 5;
    Wheel(area, QPoint(10, 10), -120);
    EXPECT_EQ(grid.seenKeyState, 4);
    EXPECT_EQ(gi->selectKeyState, 0);
}

TEST_F(GridArea, KeysMoveTheCurrentCell)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        int col;
        long row;
    };
    // Each case starts at (2, 2) in a grid of 10 columns and 40 rows. A page is the 13 rows wholly
    // in view, so Page Down goes from 2 to 15, while Page Up would reach -11 and stops at 0. Ctrl
    // with Home or End changes the row and keeps the column.
    const Case cases[] = {
        {Qt::Key_Right, Qt::NoModifier, 3, 2},     {Qt::Key_Left, Qt::NoModifier, 1, 2},
        {Qt::Key_Up, Qt::NoModifier, 2, 1},        {Qt::Key_Down, Qt::NoModifier, 2, 3},
        {Qt::Key_Tab, Qt::NoModifier, 3, 2},       {Qt::Key_Backtab, Qt::ShiftModifier, 1, 2},
        {Qt::Key_Home, Qt::NoModifier, 0, 2},      {Qt::Key_End, Qt::NoModifier, 9, 2},
        {Qt::Key_Home, Qt::ControlModifier, 2, 0}, {Qt::Key_End, Qt::ControlModifier, 2, 39},
        {Qt::Key_PageDown, Qt::NoModifier, 2, 15}, {Qt::Key_PageUp, Qt::NoModifier, 2, 0},
    };
    for (const Case& c : cases) {
        grid.GotoCell(2, 2);
        Key(area, c.key, c.mods);
        EXPECT_EQ(std::make_pair(gi->currentCol, gi->currentRow), std::make_pair(c.col, c.row))
            << c.key;
    }
}

TEST_F(GridArea, PageDownNearTheEndAsksTheOwnerForMoreRows)
{
    grid.GotoCell(0, 35);
    log.clear();
    Key(area, Qt::Key_PageDown);
    // A page down from row 35 aims at row 48, nine past the last row, 39. The owner is told the
    // row count, 40, and that shortfall of 9; it adds nothing here, so the move ends on row 39.
    EXPECT_TRUE(grid.Has("OnHitBottom(40,9,0)"));
    EXPECT_EQ(gi->currentRow, 39);
}

TEST_F(GridArea, KeysReachTheCellTypeAndTheOwnerWhoMayChangeThem)
{
    grid.GotoCell(2, 2);
    UseType(2, 2);
    type.swapRightForDown = true;
    type.result = 1;
    log.clear();
    Key(area, Qt::Key_Right);
    // The cell type turned key 39, right, into 40, down. The owner is given the changed key and
    // the cell type's result, and the move follows it. The release still reports 39, as it comes
    // from the key itself.
    EXPECT_EQ(std::make_pair(gi->currentCol, gi->currentRow), std::make_pair(2, 3L));
    EXPECT_EQ(log.front(), "type.OnKeyDown(2,2,39)");
    EXPECT_EQ(log.at(1), "OnKeyDown(40,1)");
    EXPECT_TRUE(grid.Has("OnKeyUp(39,0)"));

    // The current cell is now (2, 3), which does not have the logging type, so only the owner's
    // calls appear. The key code is 65 for the A key, the character code 97 for the small letter.
    log.clear();
    Key(area, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    EXPECT_EQ(log, (Log{"OnKeyDown(65,0)", "OnCharDown(97,0)", "OnKeyUp(65,0)"}));
}

// Shift+Tab steps left as a plain move: neither the Shift it is typed with nor the flags of an
// earlier shifted click may grow the selection.
TEST_F(GridArea, ShiftTabIgnoresTheFlagsOfAnEarlierClick)
{
    grid.SetMultiSelectMode(1);
    Click(area, CellCentre(3, 3));
    Click(area, CellCentre(4, 3), Qt::LeftButton, Qt::ShiftModifier);
    // Makes sure the flags of the shifted click are really still stored; otherwise the test would
    // pass without proving anything.
    ASSERT_EQ(gi->selectParam, MK_LBUTTON | MK_SHIFT);
    // A value no move passes, so the 0 below must have been written by the Shift+Tab move.
    grid.seenParam = 99;
    Key(area, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(grid.seenKeyState, 1);
    EXPECT_EQ(grid.seenParam, 0u);
    EXPECT_EQ(gi->selectKeyState, 0);
    EXPECT_FALSE(grid.IsSelected(4, 3));
}

TEST_F(GridArea, PaintShowsCellColoursJoinsAndTheBackgroundPastTheGrid)
{
    grid.QuickSetBackColor(1, 1, RGB(255, 0, 0));
    EXPECT_EQ(PixelAt(CellCentre(1, 1)), QColor(255, 0, 0));

    grid.QuickSetBackColor(2, 4, RGB(0, 0, 255));
    UseType(2, 4);
    grid.JoinCells(2, 4, 3, 5);
    // PixelAt grabs once, which is one paint pass, so the count shows that the four joined cells
    // are drawn as a single cell. Its rectangle is two columns of 75 by two rows of 20, starting
    // at (150, 80).
    type.draws = 0;
    EXPECT_EQ(PixelAt(CellCentre(3, 5)), QColor(0, 0, 255));
    EXPECT_EQ(type.draws, 1);
    EXPECT_EQ(type.lastRect, (GridRect{150, 80, 300, 120}));

    grid.areaBack = RGB(0, 255, 0);
    // Two columns and two rows cover 150 by 40 pixels, so x = 200 is right of the cells and y =
    // 100 below them.
    grid.SetNumberCols(2);
    grid.SetNumberRows(2);
    const QImage img = area->grab().toImage();
    EXPECT_EQ(img.pixelColor(200, 10), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(10, 100), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(10, 10), QColor(255, 255, 255));
    EXPECT_EQ(area->GetFocusRect(), (GridRect{0, 0, 75, 20}));

    // Without rows there is no current cell to frame, and the focus rectangle becomes four times
    // -1 and not an empty rectangle at the origin.
    grid.SetNumberRows(0);
    EXPECT_EQ(PixelAt(QPoint(5, 5)), QColor(0, 255, 0));
    EXPECT_EQ(area->GetFocusRect(), (GridRect{-1, -1, -1, -1}));
}

TEST_F(GridArea, TrackingLineIsDrawnOverTheCells)
{
    area->SetTrackingLine({99, 0, 101, 280});
    const QImage img = area->grab().toImage();
    EXPECT_EQ(img.pixelColor(40, 100), QColor(255, 255, 255));
    // The rectangle covers columns 99 and 100. One black pixel in either column over ten rows is
    // enough, so the test does not depend on the line being solid.
    int dark = 0;
    for (int y = 100; y < 110; ++y)
        dark += img.pixelColor(99, y) == QColor(0, 0, 0) || img.pixelColor(100, y) == Qt::black;
    EXPECT_GT(dark, 0);
    area->SetTrackingLine({});
    EXPECT_TRUE(area->GetTrackingLine().IsEmpty());
}

// After a scroll by one row only the uncovered row and the old and new current cells are
// drawn again; the rest of the picture is moved.
TEST_F(GridArea, ScrollingByARowDrawsOnlyWhatItUncovers)
{
    for (int col = 0; col < 5; ++col) {
        // Two rows more than fit in the view, so a row that scrolls in is counted as well.
        for (long row = 0; row < 16; ++row)
            UseType(col, row);
    }
    grid.show();
    ASSERT_TRUE(WaitFor([&] { return type.draws > 0; }));
    QCoreApplication::processEvents();
    const int fullPass = type.draws;
    EXPECT_GE(fullPass, 5 * 14);

    type.draws = 0;
    // The old and the new top row together tell UpdateAfterMove how far to shift the picture, so
    // both are set by hand in place of a real move.
    gi->lastTopRow = 0;
    gi->topRow = 1;
    area->UpdateAfterMove();
    ASSERT_TRUE(WaitFor([&] { return type.draws > 0; }));
    QCoreApplication::processEvents();
    // The uncovered strip touches the row that was cut off and the next one. Allowing three rows
    // of five cells plus the two current cells gives 17, far below the 70 of a full pass.
    EXPECT_LE(type.draws, 3 * 5 + 2);
    EXPECT_EQ(gi->bottomRow, 14);

    // A jump of more than a screen redraws everything.
    type.draws = 0;
    // Three moves without event processing between them, so their repaints can merge. Each
    // lastTopRow repeats the topRow before it, and the view ends at row 0 where a wrongly shifted
    // picture would be left over. The jump of 15 rows leaves none of the 14 visible ones to reuse.
    gi->lastTopRow = 1;
    gi->topRow = 0;
    area->UpdateAfterMove();
    gi->lastTopRow = 0;
    gi->topRow = 15;
    area->UpdateAfterMove();
    gi->lastTopRow = 15;
    gi->topRow = 0;
    area->UpdateAfterMove();
    ASSERT_TRUE(WaitFor([&] { return type.draws > 0; }));
    QCoreApplication::processEvents();
    EXPECT_GE(type.draws, 5 * 14);
    grid.hide();
}

// The control's moves repaint through the parts: a one-row scroll moves the picture, a move
// of the current cell within the view draws the two cells it concerns.
TEST_F(GridArea, ControlMovesRepaintOnlyWhatChanged)
{
    for (int col = 0; col < 5; ++col) {
        for (long row = 0; row < 20; ++row)
            UseType(col, row);
    }
    grid.show();
    ASSERT_TRUE(WaitFor([&] { return type.draws > 0; }));
    QCoreApplication::processEvents();

    type.draws = 0;
    ASSERT_EQ(grid.MoveTopRow(1), 0);
    ASSERT_TRUE(WaitFor([&] { return type.draws > 0; }));
    QCoreApplication::processEvents();
    EXPECT_LE(type.draws, 3 * 5 + 2);

    type.draws = 0;
    ASSERT_EQ(grid.GotoCell(1, 3), 0);
    ASSERT_TRUE(WaitFor([&] { return type.draws > 0; }));
    QCoreApplication::processEvents();
    // One draw for the cell left and one for the cell entered.
    EXPECT_LE(type.draws, 2);
    grid.hide();
}

// Text running on into the empty cells to its right: when it is shortened and only its own
// cell is redrawn, the cells it ran into are drawn again too, so no old tail stays on screen;
// and the hints of a pass are gone once the pass is over.
TEST_F(GridArea, AShortenedTextLeavesNoTailInTheCellsItRanInto)
{
    grid.EnableTextOverflow(1);
    grid.QuickSetAlignment(0, 2, 1); // left
    const QColor ink(0, 0, 200);
    grid.QuickSetTextColor(0, 2, RGB(0, 0, 200));
    grid.QuickSetText(0, 2, QString(40, QLatin1Char('M')));
    grid.show();
    QCoreApplication::processEvents();
    // What the screen shows: the window's backing store, which partial updates change.
    const auto inkInCell = [&](int col) {
        // Run twice because handling the first round of events can post further repaints.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        const QImage shown = grid.screen()->grabWindow(grid.winId()).toImage();
        GridRect r;
        grid.GetCellRect(col, 2, &r);
        // The cell rectangle is relative to the area but the picture is of the whole grid, so the
        // offset made by the headings is added.
        const QPoint origin = area->mapTo(&grid, QPoint(0, 0));
        int n = 0;
        for (int x = r.left; x < r.right; ++x)
            for (int y = r.top; y < r.bottom; ++y)
                n += shown.pixelColor(origin + QPoint(x, y)) == ink;
        return n;
    };
    // If the long text had not run on, the zero counts further down would be met without any
    // redrawing.
    ASSERT_GT(inkInCell(2), 0) << "the long text runs on into column 2";

    grid.QuickSetText(0, 2, QStringLiteral("M"));
    // Only the text's own cell is asked for; clearing columns 1 and 2 is left to the area.
    grid.RedrawCell(0, 2);
    EXPECT_GT(inkInCell(0), 0);
    EXPECT_EQ(inkInCell(1), 0);
    EXPECT_EQ(inkInCell(2), 0) << "the old tail";
    EXPECT_FALSE(area->GetDrawHints().IsInList(1, 2)) << "the pass's hints went with it";
    grid.hide();
}

TEST_F(GridArea, TheDefaultFocusMarkInvertsADottedFrame)
{
    grid.defaultFocusMark = true;
    grid.show();
    grid.GotoCell(1, 2);
    // Taken before the area is given the focus, as the unmarked picture to compare with.
    const QImage plain = area->grab().toImage();
    grid.activateWindow();
    area->setFocus();
    ASSERT_TRUE(WaitFor([&] { return area->hasFocus(); }));
    const QImage img = area->grab().toImage();
    const GridRect r = grid.focusRect;
    ASSERT_EQ(r, (GridRect{75, 40, 150, 60}));
    const auto inverted = [&](int x, int y) {
        const QColor c = plain.pixelColor(x, y);
        return img.pixelColor(x, y) == QColor(255 - c.red(), 255 - c.green(), 255 - c.blue());
    };
    // The frame's pixels alternate between inverted and untouched; it ends one pixel short
    // of the cell's right and bottom edges, and nothing else changes.
    int marked = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const bool onFrame =
                x >= r.left && x <= r.right - 2 && y >= r.top && y <= r.bottom - 2 &&
                (x == r.left || x == r.right - 2 || y == r.top || y == r.bottom - 2);
            if (!onFrame) {
                ASSERT_EQ(img.pixelColor(x, y), plain.pixelColor(x, y)) << x << "," << y;
            } else if (inverted(x, y)) {
                ++marked;
                // Corners are left out on the left and as a starting point, since two edges of the
                // frame meet there; along the top edge no two neighbours may both be inverted.
                if (y == r.top && x > r.left && x < r.right - 2) {
                    EXPECT_FALSE(inverted(x + 1, y)) << x;
                }
            } else {
                EXPECT_EQ(img.pixelColor(x, y), plain.pixelColor(x, y)) << x << "," << y;
            }
        }
    }
    // For a cell of 75 by 20 this is 2 * 73 + 2 * 18 = 182, the pixels on a frame of 74 by 19.
    // Half are inverted, 91, and the margin of 4 allows for how the dots meet at the corners.
    const int frame = 2 * (r.Width() - 2) + 2 * (r.Height() - 2);
    EXPECT_GE(marked, frame / 2 - 4);
    EXPECT_LE(marked, frame / 2 + 4);
    grid.hide();
}

TEST_F(GridArea, FocusIsReportedAndMarksTheCurrentCell)
{
    grid.show();
    grid.activateWindow();
    area->setFocus();
    ASSERT_TRUE(WaitFor([&] { return area->hasFocus(); }));
    EXPECT_TRUE(grid.Has("OnSectionSetFocus(1)"));
    grid.GotoCell(1, 2);
    // Reset after the move, so that only the grab below is counted.
    grid.focusMarks = 0;
    area->grab();
    EXPECT_EQ(grid.focusMarks, 1);
    EXPECT_EQ(grid.focusRect, (GridRect{75, 40, 150, 60}));
    area->clearFocus();
    EXPECT_FALSE(area->hasFocus());
    grid.focusMarks = 0;
    area->grab();
    EXPECT_EQ(grid.focusMarks, 0);
    grid.hide();
}

TEST_F(GridArea, TheWalkFindsTheEdgeCellsAndLetsTheOwnerAddRows)
{
    area->WalkView();
    EXPECT_EQ(gi->rightCol, 4);
    EXPECT_EQ(gi->bottomRow, 13);
    // The 40 rows more than fill the view, so the walk has no reason to ask for more.
    EXPECT_FALSE(grid.Has("OnHitBottom(40,1,0)"));

    grid.SetNumberRows(5);
    grid.addRowsOnHitBottom = 3;
    log.clear();
    area->WalkView();
    EXPECT_EQ(log.front(), "OnHitBottom(5,1,0)");
    EXPECT_EQ(gi->numberRows, 8);
    // Eight rows take 160 pixels and do not fill the view, so the bottom row is one past the last
    // row, 7.
    EXPECT_EQ(gi->bottomRow, 8);
}

// A tip shows 200 ms after the pointer comes to rest on the cells, a heading or the corner,
// not after the toolkit's own longer wait: before a timer halfway between the two, started with
// the move, falls due (timers fall due in the order of their deadlines, however late).
TEST_F(GridArea, TipsShowAfterTwoHundredMilliseconds)
{
    grid.UseHints(1);
    grid.show();
    const int toolkitWaitMs = grid.style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay);
    ASSERT_GT(toolkitWaitMs, CGridTipDelay::kDelayMs);
    struct Part
    {
        QWidget* widget;
        QPoint point;
        int section;
    };
    const Part parts[] = {
        {area, CellCentre(1, 2), GRID_SECTION_AREA},
        {grid.GetTopHdg(), QPoint(CellCentre(2, 0).x(), 5), GRID_SECTION_TOPHDG},
        {grid.GetSideHdg(), QPoint(5, CellCentre(0, 3).y()), GRID_SECTION_SIDEHDG},
        {grid.GetCornerButton(), QPoint(2, 2), GRID_SECTION_CORNER},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.section);
        // A tip left from the part before would end the wait at once.
        QToolTip::hideText();
        ASSERT_TRUE(WaitFor([] { return !QToolTip::isVisible(); }));
        const std::size_t hintsBefore = grid.hintCalls;
        QElapsedTimer rest;
        rest.start();
        QMouseEvent move(QEvent::MouseMove, part.point, part.widget->mapToGlobal(part.point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(part.widget, &move);
        bool halfwayPassed = false;
        // The halfway mark depends on the style: with a wait of 700 ms it falls at 450 ms.
        QTimer::singleShot((CGridTipDelay::kDelayMs + toolkitWaitMs) / 2, Qt::PreciseTimer,
                           [&halfwayPassed] { halfwayPassed = true; });
        ASSERT_TRUE(WaitFor([&] { return QToolTip::isVisible() || halfwayPassed; }));
        const qint64 shownAfter = rest.elapsed();
        RecordProperty("tip_shown_after_ms", static_cast<int>(shownAfter));
        EXPECT_TRUE(QToolTip::isVisible()) << "no tip before the toolkit's own wait";
        // The 20 ms of slack allow for a timer that fires slightly early.
        EXPECT_GE(shownAfter, CGridTipDelay::kDelayMs - 20);
        EXPECT_GT(grid.hintCalls, static_cast<int>(hintsBefore));
        EXPECT_EQ(QToolTip::text(), QStringLiteral("tip"));
        // The reference timer goes before its flag does.
        ASSERT_TRUE(WaitFor([&] { return halfwayPassed; }));
    }
    QToolTip::hideText();
    grid.hide();
}

TEST_F(GridArea, TipsAndHelpAskTheOwnerForTheCellUnderThePointer)
{
    std::vector<std::uint32_t> shown;
    SetGridHelpHandler([&](std::uint32_t id) { shown.push_back(id); });
    const QPoint p = CellCentre(1, 2);
    QHelpEvent tip(QEvent::ToolTip, p, area->mapToGlobal(p));
    QApplication::sendEvent(area, &tip);
    // Hints are still off here, so a tip event must not reach the owner.
    EXPECT_EQ(grid.hintCalls, 0);
    grid.UseHints(1);
    QApplication::sendEvent(area, &tip);
    EXPECT_TRUE(grid.Has("OnHint(1,2,1)"));

    QHelpEvent help(QEvent::WhatsThis, p, area->mapToGlobal(p));
    QApplication::sendEvent(area, &help);
    EXPECT_TRUE(grid.Has("OnGetContextHelpID(1,2,1)"));
    EXPECT_EQ(shown, std::vector<std::uint32_t>{0x1001u});
    // The handler refers to the local vector, so it is removed before that goes out of scope.
    SetGridHelpHandler(nullptr);
}

} // namespace
} // namespace lumo::parts_test
