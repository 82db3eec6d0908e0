// The program's grid base: its colours and pens, the tint of the current and selected cells,
// tips from the cell text, the sort order, the focus mark, the headings it installs and the
// notifications it answers differently from the grid control.
#include <cmath>
#include <limits>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include "editing/mygrid.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/griddroptarget.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"
#include "grid/gridthemes.h"
#include "grid/sheetheadings.h"

namespace lumo {
namespace {

// Counts calls that reach OnKillFocus, so that a test can tell whether another notification passes
// control on to it. The override does not call the base class, and the count starts at 0 with the
// grid.
class TestGrid : public MyGrid
{
public:
    void OnKillFocus(int) override { ++killFocusCalls; }
    int killFocusCalls = 0;
};

class MyGridTest : public ::testing::Test
{
protected:
    // Builds a grid of 5 columns by 10 rows in a 500 by 300 area without a parent. The component
    // sizes are adjusted last, once both counts are set, because the tests go on to compare
    // heading geometry and cell rectangles. Tests that just call handlers or read constants skip
    // this step.
    void Create(TestGrid& grid)
    {
        grid.CreateGrid(nullptr, 1, QRect(0, 0, 500, 300));
        grid.SetNumberCols(5);
        grid.SetNumberRows(10);
        grid.AdjustComponentSizes();
    }
};

TEST_F(MyGridTest, ColoursAndPens)
{
    EXPECT_EQ(MyGrid::kHeadingBackColor, RGB(214, 223, 247));
    EXPECT_EQ(MyGrid::kHeadingTextColor, RGB(38, 92, 192));
    EXPECT_EQ(MyGrid::kGridPenColor, RGB(127, 157, 185));
    // A COLORREF keeps red in its lowest byte, so the hex form reads blue, green, red: 185 is B9,
    // 157 is 9D and 127 is 7F.
    EXPECT_EQ(MyGrid::kGridPenColor, 0x00B99D7Fu);

    TestGrid grid;
    EXPECT_EQ(grid.GetDarkPen()->color(), QColor(127, 157, 185));
    EXPECT_EQ(grid.GetDarkPen()->width(), 1);
    EXPECT_EQ(grid.GetDarkPen()->style(), Qt::SolidLine);
    EXPECT_EQ(grid.GetLightPen()->color(), QColor(255, 255, 255));
    EXPECT_EQ(grid.OnGetDefBackColor(GRID_SECTION_AREA), GridSysBtnFace());
    EXPECT_EQ(grid.OnGetDefBackColor(GRID_SECTION_TOPHDG), GridSysBtnFace());
    EXPECT_EQ(grid.OnGetDefBackColor(GRID_SECTION_CORNER), GridSysBtnFace());
}

// The program's grids choose visual styles, table 2, for themselves; constructing one leaves
// every other grid as it was.
TEST_F(MyGridTest, ConstructionSwitchesVisualStylesOnForThatGridOnly)
{
    // Plain grids are built on both sides of the program grid, and another program grid has its
    // choice reset before the last one is constructed. A choice shared between grids would show up
    // in at least one of the three.
    CGridCtrl plainBefore;
    TestGrid switchedOff;
    switchedOff.SetThemeChoice({});
    TestGrid grid;
    CGridCtrl plainAfter;
    EXPECT_TRUE(grid.GetThemeChoice().enabled);
    EXPECT_EQ(grid.GetThemeChoice().style, 2);
    const CGridCtrl* const others[] = {&plainBefore, &plainAfter, &switchedOff};
    for (const CGridCtrl* other : others) {
        EXPECT_FALSE(other->GetThemeChoice().enabled);
        EXPECT_EQ(other->GetThemeChoice().style, 0);
    }
    // Where the platform has visual styles, the constructed grid draws with them and the
    // others keep the classic look.
    GridThemes::SetPlatformHasStylesForTesting(true);
    // The answers are kept in locals so that the platform switch, which belongs to no single grid,
    // is back off before anything is checked. The last expectation relies on it being off again.
    const bool themed = grid.UseThemes();
    const bool othersThemed =
        plainBefore.UseThemes() || plainAfter.UseThemes() || switchedOff.UseThemes();
    GridThemes::SetPlatformHasStylesForTesting(false);
    EXPECT_TRUE(themed);
    EXPECT_FALSE(othersThemed);
    EXPECT_FALSE(grid.UseThemes()) << "this platform has no visual styles";
}

TEST_F(MyGridTest, Light3DColourIsReadOnce)
{
    // This call makes sure the colour has been read before the palette changes. The second call
    // must return the same value although Midlight is now different. The palette belongs to the
    // whole application, so it is put back for the tests that follow.
    const COLORREF first = MyGrid::Light3DColor();
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Midlight, QColor(1, 2, 3));
    QApplication::setPalette(changed);
    EXPECT_EQ(MyGrid::Light3DColor(), first);
    QApplication::setPalette(saved);
}

// The headings only: a grid takes dropped text only where it switches its drop target on.
TEST_F(MyGridTest, SetupInstallsTheSheetHeadingsOnly)
{
    TestGrid grid;
    // The headings do not exist after construction; they appear while the grid is being created.
    EXPECT_EQ(grid.GetSheetTopHdg(), nullptr);
    Create(grid);
    ASSERT_NE(grid.GetSheetTopHdg(), nullptr);
    ASSERT_NE(grid.GetSheetSideHdg(), nullptr);
    EXPECT_EQ(grid.GetTopHdg(), grid.GetSheetTopHdg());
    EXPECT_EQ(grid.GetSideHdg(), grid.GetSheetSideHdg());
    EXPECT_EQ(grid.GetSheetTopHdg()->objectName(), QStringLiteral("ctl234752"));
    EXPECT_EQ(grid.GetSheetSideHdg()->objectName(), QStringLiteral("ctl234753"));
    EXPECT_EQ(grid.GetSheetTopHdg()->parentWidget(), &grid);
    EXPECT_FALSE(grid.GetSheetTopHdg()->isHidden());
    EXPECT_EQ(grid.GetSheetTopHdg()->geometry(), grid.GetGridInfo()->topHdgRect.ToQRect());
    EXPECT_EQ(grid.GetSheetSideHdg()->geometry(), grid.GetGridInfo()->sideHdgRect.ToQRect());
    // Both states count as switched off: no drop target object at all, or one that exists but is
    // not registered.
    EXPECT_TRUE(grid.GetDropTarget() == nullptr || !grid.GetDropTarget()->IsRegistered());
    EXPECT_FALSE(grid.GetArea()->acceptDrops());
    // Only the two installed headings remain as heading windows.
    EXPECT_EQ(grid.findChildren<CGridTopHdg*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(grid.findChildren<CGridSideHdg*>(Qt::FindDirectChildrenOnly).size(), 1);
}

TEST_F(MyGridTest, DroppedTextIsTakenAtTheDropCell)
{
    TestGrid grid;
    Create(grid);
    // Dropping has to be enabled first, since a created grid does not accept drops; 0 is the
    // successful result.
    ASSERT_EQ(grid.EnableDragDrop(1), 0);
    ASSERT_TRUE(grid.GetArea()->acceptDrops());
    QMimeData mime;
    // The tab splits the text into cells: dropped at column 2, row 3, x lands there and y in
    // column 3 of the same row.
    mime.setText(QStringLiteral("x\ty"));
    GridRect rect;
    int col = 2;
    long row = 3;
    ASSERT_EQ(grid.GetCellRect(&col, &row, &rect), 0);
    // Three pixels inside the cell's top left corner, clear of its edges, in the coordinates of
    // the area widget that receives the events.
    const QPoint point(rect.left + 3, rect.top + 3);
    QWidget* area = grid.GetArea();
    // The enter event goes first, as in a real drag, and must be accepted before the drop is sent.
    // Both events merely point at the mime data, so it has to outlive them.
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(area, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(grid.QuickGetText(2, 3), QStringLiteral("x"));
    EXPECT_EQ(grid.QuickGetText(3, 3), QStringLiteral("y"));
    EXPECT_EQ(grid.GetCurrentCol(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 3);
}

TEST_F(MyGridTest, AnswersThatDifferFromTheControl)
{
    TestGrid grid;
    EXPECT_EQ(grid.OnDragEnter(nullptr), 1);
    EXPECT_EQ(grid.OnDragOver(nullptr, 0, 0), 1);
    EXPECT_EQ(grid.OnDragDrop(nullptr, 0, 0), 1);
    grid.OnKillFocusEx(GRID_SECTION_AREA, nullptr);
    // OnKillFocusEx was called directly just before; a count of 0 shows that it does not forward
    // to OnKillFocus.
    EXPECT_EQ(grid.killFocusCalls, 0);
    EXPECT_TRUE(grid.OnCanSizeCol(0));
    EXPECT_TRUE(grid.OnCanSizeTopHdg());
}

// Darken subtracts the tint byte by byte and clamps at 0. The current tint takes 0x10 from red and
// green and the selected tint takes 0x18; blue is left alone. For 0x00FF0808 with the current
// tint, 08 minus 10 becomes 00 in both low bytes, giving 0x00FF0000, where one plain integer
// subtraction would give 0x00FEF7F8.
TEST(MyGridDarken, EachComponentStopsAtZero)
{
    struct Case
    {
        COLORREF color;
        COLORREF tint;
        COLORREF expected;
    };
    const Case cases[] = {
        {0x00FFFFFF, MyGrid::kCurrentTint, 0x00FFEFEF},
        {0x00FFFFFF, MyGrid::kSelectedTint, 0x00FFE7E7},
        {0x00C0FFFF, MyGrid::kCurrentTint, 0x00C0EFEF},
        // Components below the tint end at 0 instead of borrowing from their neighbour.
        {0x00FF0808, MyGrid::kCurrentTint, 0x00FF0000},
        {0x00801020, MyGrid::kSelectedTint, 0x00800008},
        {0x00000000, MyGrid::kCurrentTint, 0x00000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyGrid::Darken(c.color, c.tint), c.expected) << std::hex << c.color;
}

TEST_F(MyGridTest, CurrentAndSelectedCellsAreTinted)
{
    TestGrid grid;
    Create(grid);
    grid.SetMultiSelectMode(1);
    // A colour of its own shows that the tint is taken from the cell's back colour and not from
    // the window colour.
    grid.QuickSetBackColor(2, 2, RGB(200, 100, 50));
    grid.GotoCell(1, 1);
    grid.SelectRange(1, 1, 2, 2);
    // Moves the current cell back to 1,1 after the range is selected. The assertion that follows
    // confirms that the selection survived the move, otherwise the tint check on 2,2 would mean
    // nothing.
    grid.GotoCell(1, 1);
    ASSERT_TRUE(grid.IsSelected(2, 2));

    CGridCell cell;
    grid.GetCellIndirect(1, 1, &cell);
    EXPECT_EQ(cell.GetHBackColor(), MyGrid::Darken(GridSysWindow(), MyGrid::kCurrentTint))
        << "current beats selected";
    grid.GetCellIndirect(2, 2, &cell);
    // Red goes from 200 to 176 and green from 100 to 76, while blue stays at 50.
    EXPECT_EQ(cell.GetHBackColor(), RGB(200 - 0x18, 100 - 0x18, 50));
    grid.GetCellIndirect(4, 4, &cell);
    EXPECT_EQ(cell.GetHBackColor(), GridSysHighlight()) << "other cells keep their own colours";
}

TEST_F(MyGridTest, TintedCellsAsDrawn)
{
    TestGrid grid;
    Create(grid);
    // Visual styles are turned off so that the pixels compared below come from the classic
    // drawing.
    grid.SetThemeChoice({.enabled = false, .style = 2});
    grid.SetCurrentCellMode(3);
    grid.SetMultiSelectMode(1);
    // With the same grey in all 50 cells, a difference between sampled pixels can come from the
    // tint alone.
    for (int c = 0; c < 5; ++c)
        for (long r = 0; r < 10; ++r)
            grid.QuickSetBackColor(c, r, RGB(240, 240, 240));
    grid.GotoCell(1, 1);
    // The range covers columns 1 to 3 of row 1. That leaves 2,1 selected but not current, and 2,3
    // outside the selection.
    grid.SelectRange(1, 1, 3, 1);
    grid.GotoCell(1, 1);
    grid.show();
    const QImage img = grid.GetArea()->grab().toImage();
    // Samples five pixels in from the left at mid height. The cells hold no text, so the pixel
    // there is background.
    auto pixel = [&](int col, long row) {
        GridRect r;
        grid.GetCellRect(col, row, &r);
        return img.pixelColor(r.left + 5, r.top + r.Height() / 2);
    };
    // The current cell drops from 240 to 224 in red and green, the selected one to 216.
    EXPECT_EQ(pixel(1, 1), QColor(240 - 16, 240 - 16, 240));
    EXPECT_EQ(pixel(2, 1), QColor(240 - 24, 240 - 24, 240));
    EXPECT_EQ(pixel(2, 3), QColor(240, 240, 240));
}

// A program grid as constructed (it switches visual styles on) draws the classic look on this
// platform: the grid lines, each cell's own text and back colours, its own border pen.
TEST_F(MyGridTest, DrawsTheClassicLook)
{
    TestGrid grid;
    Create(grid);
    const COLORREF red = RGB(200, 0, 0);
    const COLORREF cream = RGB(250, 240, 200);
    grid.QuickSetText(1, 1, QStringLiteral("MMMM"));
    grid.QuickSetTextColor(1, 1, red);
    grid.QuickSetBackColor(1, 1, cream);
    CGridCell bordered;
    // The cell is read into a local, changed and written back with SetCell, so whatever else it
    // held is kept.
    grid.GetCell(3, 1, &bordered);
    bordered.SetBorder(0x0F);
    bordered.SetBorderColor(grid.GetDarkPen());
    grid.SetCell(3, 1, &bordered);
    // Parks the current cell away from the cells being measured, so that its tint and focus mark
    // do not alter their pixels.
    grid.GotoCell(4, 8);
    grid.show();
    const QImage img = grid.GetArea()->grab().toImage();
    GridRect r;
    grid.GetCellRect(1, 1, &r);

    // Counts exact matches. Smoothed glyph edges blend with the background and do not count, so
    // the test asks for at least one pixel and not a fixed number.
    int redPixels = 0;
    for (int x = r.left; x < r.right; ++x)
        for (int y = r.top; y < r.bottom; ++y)
            redPixels += img.pixelColor(x, y) == ToQColor(red);
    EXPECT_GT(redPixels, 0) << "the cell's text colour";
    EXPECT_EQ(img.pixelColor(r.left + 2, r.top + 2), ToQColor(cream)) << "its back colour";
    const QColor line = grid.GetGridInfo()->gridLinePen.color();
    // The right and bottom of a cell rectangle are exclusive, so the grid lines lie on the last
    // column and row inside it.
    EXPECT_EQ(img.pixelColor(r.right - 1, r.top + 3), line) << "the right grid line";
    EXPECT_EQ(img.pixelColor(r.left + 3, r.bottom - 1), line) << "the bottom grid line";
    grid.GetCellRect(3, 1, &r);
    EXPECT_EQ(img.pixelColor(r.left, r.top + 3), grid.GetDarkPen()->color()) << "own border pen";
}

TEST_F(MyGridTest, HintsComeFromTheCellText)
{
    TestGrid grid;
    Create(grid);
    struct Case
    {
        int style;
        QString text;
        bool shown;
    };
    // A tip needs bit 4 in the cell type and some text. Style 5 still qualifies because the bit is
    // set, while 0 and 8 lack it, and an empty text gives no tip even with style 4.
    const Case cases[] = {
        {4, QStringLiteral("long text"), true},
        {4 | 1, QStringLiteral("long text"), true},
        {0, QStringLiteral("long text"), false},
        {8, QStringLiteral("long text"), false},
        {4, QString(), false},
    };
    for (const Case& c : cases) {
        grid.QuickSetCellTypeEx(1, 1, c.style);
        grid.QuickSetText(1, 1, c.text);
        // A placeholder that the handler must overwrite when it returns true; for a refused tip
        // the return value alone is checked.
        QString text = QStringLiteral("unchanged");
        EXPECT_EQ(grid.OnHint(1, 1, GRID_SECTION_AREA, &text), c.shown) << c.style;
        if (c.shown) {
            EXPECT_EQ(text, c.text);
        }
    }
}

CGridCell Text(const QString& text)
{
    CGridCell c;
    // A null string leaves the cell with no text set, while an empty string is stored as text. The
    // sort cases compare the two and expect them to be equal.
    if (!text.isNull())
        c.SetText(text);
    return c;
}

CGridCell Number(double n, short type = GCDT_NUMBER)
{
    CGridCell c;
    c.SetNumber(n);
    // Set after the number, so that the requested type is the one that stands.
    c.SetDataType(type);
    return c;
}

TEST_F(MyGridTest, SortOrder)
{
    TestGrid grid;
    struct Case
    {
        const char* name;
        CGridCell a;
        CGridCell b;
        int flags;
        int expected;
    };
    // Flag 2 reverses the result. Texts compare by code unit, without regard to language: B (0x42)
    // comes before a (0x61), and U+00E9 comes after z (0x7A). An empty cell follows text in
    // ascending order and, unlike an absent cell, moves to the front when descending.
    Case cases[] = {
        {"texts", Text(QStringLiteral("abc")), Text(QStringLiteral("abd")), 0, -1},
        {"texts descending", Text(QStringLiteral("abc")), Text(QStringLiteral("abd")), 2, 1},
        {"case counts", Text(QStringLiteral("B")), Text(QStringLiteral("a")), 0, -1},
        {"code units", Text(QString::fromUtf16(u"\u00e9")), Text(QStringLiteral("z")), 0, 1},
        {"equal", Text(QStringLiteral("x")), Text(QStringLiteral("x")), 0, 0},
        {"both empty", Text(QString()), Text(QString()), 0, 0},
        {"empty string and none", Text(QStringLiteral("")), Text(QString()), 0, 0},
        {"empty after text", Text(QString()), Text(QStringLiteral("a")), 0, 1},
        {"empty before text descending", Text(QString()), Text(QStringLiteral("a")), 2, -1},
        {"numbers", Number(2), Number(10), 0, -1},
        {"numbers descending", Number(2), Number(10), 2, 1},
        {"equal numbers", Number(3), Number(3), 0, 0},
        {"currency", Number(5, GCDT_CURRENCY), Number(-1, GCDT_CURRENCY), 0, 1},
        {"type 3", Number(1, 3), Number(4, 3), 0, -1},
    };
    for (Case& c : cases)
        EXPECT_EQ(grid.OnSortEvaluate(&c.a, &c.b, c.flags), c.expected) << c.name;

    CGridCell time = Text(QStringLiteral("10:00"));
    time.SetDataType(GCDT_TIME);
    // A time cell without text sorts after one that has a time, whichever side it is passed on.
    CGridCell noTime;
    noTime.SetDataType(GCDT_TIME);
    EXPECT_EQ(grid.OnSortEvaluate(&noTime, &time, 0), 1);
    EXPECT_EQ(grid.OnSortEvaluate(&time, &noTime, 0), -1);
    CGridCell a = Text(QStringLiteral("a"));
    EXPECT_EQ(grid.OnSortEvaluate(nullptr, nullptr, 0), 0);
    EXPECT_EQ(grid.OnSortEvaluate(nullptr, &a, 0), 1);
    EXPECT_EQ(grid.OnSortEvaluate(&a, nullptr, 0), -1);
    EXPECT_EQ(grid.OnSortEvaluate(nullptr, &a, 2), 1) << "absent cells sort last either way";
}

// Pixels the focus mark inverted on a white picture.
QImage FocusMark(MyGrid& grid, GridRect rect)
{
    // The picture is larger than the cell used below, so marks that stray outside it can be seen.
    // On white, inverted pixels turn black, which is what Marked counts.
    QImage img(40, 40, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    grid.OnDrawFocusRect(&p, &rect);
    // Painting is finished before the image is returned, so that no painter is still active on it.
    p.end();
    return img;
}

// Counts pure black pixels in a block whose corners are both included, unlike the exclusive right
// and bottom of a GridRect.
int Marked(const QImage& img, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            n += img.pixelColor(x, y) == QColor(Qt::black) ? 1 : 0;
    return n;
}

TEST_F(MyGridTest, FocusMarkInsideTheCell)
{
    TestGrid grid;
    // With exclusive edges this cell covers columns 10 to 29 and rows 10 to 24. The classic mark
    // stays within columns 10 to 28 and rows 10 to 23, leaving the last column and row untouched.
    const GridRect cell{10, 10, 30, 25};
    grid.SetThemeChoice({.enabled = false, .style = 2});
    QImage img = FocusMark(grid, cell);
    // Asks for some marked pixels and not a full edge, so a dotted line passes as well.
    EXPECT_GT(Marked(img, 10, 10, 10, 23), 0) << "left edge";
    EXPECT_GT(Marked(img, 28, 10, 28, 23), 0) << "one pixel in from the right";
    EXPECT_EQ(Marked(img, 29, 0, 39, 39), 0);
    EXPECT_EQ(Marked(img, 0, 24, 39, 39), 0);
    EXPECT_EQ(Marked(img, 0, 0, 9, 39), 0);

    grid.SetThemeChoice({.enabled = true, .style = 2});
    // Themed drawing needs both the grid's own choice and platform support. The support is
    // switched on for this one drawing and off again before the checks.
    GridThemes::SetPlatformHasStylesForTesting(true);
    img = FocusMark(grid, cell);
    GridThemes::SetPlatformHasStylesForTesting(false);
    EXPECT_EQ(Marked(img, 10, 0, 10, 39), 0) << "themed: left edge moves in";
    EXPECT_EQ(Marked(img, 0, 10, 39, 10), 0);
    // The left and top edges have moved in from 10 to 11, while the right edge is still at column
    // 28.
    EXPECT_GT(Marked(img, 11, 11, 11, 23), 0);
    EXPECT_GT(Marked(img, 28, 11, 28, 23), 0);
}

} // namespace
} // namespace lumo
