// The default cell drawing, checked on offscreen pictures of the cell area at known pixels.
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include "grid/gridarea.h"
#include "grid/gridbuiltintypes.h"
#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {
namespace {

// The channels add up to 240, above the limit of 200 that DarkPixels applies, so a cell filled
// with this colour isn't mistaken for text.
constexpr COLORREF kGreen = RGB(10, 200, 30);
constexpr COLORREF kGridLine = RGB(220, 220, 220);

// Drops alpha and returns the grid's own colour form, so that a pixel compares directly with an
// RGB() constant or a GridSys colour.
COLORREF At(const QImage& img, int x, int y)
{
    const QColor c = img.pixelColor(x, y);
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

// Pixels in the rectangle clearly darker than any background used here (text).
int DarkPixels(const QImage& img, const GridRect& r)
{
    int n = 0;
    // Right and bottom are exclusive, as in the cell rectangles. The rectangle has to lie inside
    // the picture.
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.red() + c.green() + c.blue() < 200)
                ++n;
        }
    }
    return n;
}

// Sets up a shown grid of four columns and five rows with the current cell parked in the last one,
// so tests can look at the upper left cells without its marking.
class CellPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.CreateGrid(nullptr, 1, QRect(0, 0, 440, 240));
        grid.show();
        grid.SetNumberCols(4);
        grid.SetNumberRows(5);
        grid.AdjustComponentSizes();
        // Keep the current cell out of the way of the cells looked at.
        grid.GotoCell(3, 4);
    }
    // Each call renders the area afresh, so a picture taken before a change stays as it was; tests
    // call this again after altering the grid.
    QImage Picture() { return grid.GetArea()->grab().toImage(); }
    GridRect Rect(int col, long row)
    {
        GridRect r;
        grid.GetCellRect(col, row, &r);
        return r;
    }
    // Reads the cell, lets the caller edit it and writes it back, so properties the caller doesn't
    // touch keep their stored values.
    void SetCell(int col, long row, const std::function<void(CGridCell&)>& edit)
    {
        CGridCell cell;
        grid.GetCell(col, row, &cell);
        edit(cell);
        grid.SetCell(col, row, &cell);
    }

    CGridCtrl grid;
};

TEST_F(CellPictures, BackgroundAndDefaultGridLines)
{
    grid.QuickSetBackColor(1, 1, kGreen);
    const GridRect r = Rect(1, 1);
    // The pixel positions below are fixed numbers and hold only for this layout: columns 75 wide
    // and rows 20 high put cell (1, 1) at 75 to 150 across and 20 to 40 down.
    ASSERT_EQ(r, (GridRect{75, 20, 150, 40}));
    QImage img = Picture();
    EXPECT_EQ(At(img, 110, 30), kGreen);
    EXPECT_EQ(At(img, 75, 20), kGreen);
    // The right edge is exclusive, so the cell's last column is 149. The grid line is drawn inside
    // the cell, over its background.
    EXPECT_EQ(At(img, 149, 30), kGridLine) << "right line on the last column";
    EXPECT_EQ(At(img, 110, 39), kGridLine) << "bottom line on the last row";
    EXPECT_EQ(At(img, 10, 10), GridSysWindow()) << "an ordinary cell";

    // With the lines off, the same two edge pixels must show the background, which proves that the
    // line and not the fill coloured them before.
    grid.GetGridInfo()->gridLines = 0;
    img = Picture();
    EXPECT_EQ(At(img, 149, 30), kGreen);
    EXPECT_EQ(At(img, 110, 39), kGreen);
}

TEST_F(CellPictures, BorderLinesAndFrames)
{
    // The cell is given a pointer to this pen, so the pen is declared outside the lambda and lives
    // until the picture is taken.
    const QPen black(Qt::black, 0);
    SetCell(1, 1, [&](CGridCell& c) {
        c.SetBackColor(kGreen);
        c.SetBorder(GB_LEFT | GB_LEFT2);
        c.SetBorderColor(&black);
    });
    SetCell(2, 2, [&](CGridCell& c) {
        c.SetBackColor(kGreen);
        c.SetBorder(GB_SUNKEN);
    });
    const QImage img = Picture();
    // The two left border flags together cover two pixels, 75 and 76; the background starts again
    // at 77.
    EXPECT_EQ(At(img, 75, 30), RGB(0, 0, 0));
    EXPECT_EQ(At(img, 76, 30), RGB(0, 0, 0));
    EXPECT_EQ(At(img, 77, 30), kGreen);
    // The expected colours are read from the grid's own pens, so the test doesn't depend on the
    // platform's palette.
    const QColor shadow = grid.GetShadowPen().color();
    const QColor light = grid.GetHighlightPen().color();
    const GridRect r = Rect(2, 2);
    // Sunken means dark at the left and top, light at the right and bottom. The light edge lies on
    // the last pixel column and row, where a grid line would otherwise be.
    EXPECT_EQ(img.pixelColor(r.left, r.top + 10), shadow);
    EXPECT_EQ(img.pixelColor(r.left + 10, r.top), shadow);
    EXPECT_EQ(img.pixelColor(r.right - 1, r.top + 10), light);
    EXPECT_EQ(img.pixelColor(r.left + 10, r.bottom - 1), light);
    EXPECT_EQ(At(img, r.left + 10, r.top + 10), kGreen);
}

TEST_F(CellPictures, TextFollowsItsAlignment)
{
    // 150 pixels give thirds of 50, so the short text can sit in one part of the cell and leave
    // another empty.
    grid.SetColWidth(1, 150);
    grid.AdjustComponentSizes();
    grid.QuickSetText(1, 1, "WW");
    grid.QuickSetText(1, 2, "WW");
    grid.QuickSetAlignment(1, 2, GA_RIGHT);
    grid.QuickSetText(1, 3, "WW");
    grid.QuickSetAlignment(1, 3, GA_CENTER);
    const QImage img = Picture();
    // Counts text pixels in the left, middle and right third of a cell. The last third runs to
    // r.right, so it takes up what the division by three leaves over.
    auto thirds = [&](long row) {
        const GridRect r = Rect(1, row);
        const int w = r.Width() / 3;
        return std::array<int, 3>{DarkPixels(img, {r.left, r.top, r.left + w, r.bottom}),
                                  DarkPixels(img, {r.left + w, r.top, r.left + 2 * w, r.bottom}),
                                  DarkPixels(img, {r.left + 2 * w, r.top, r.right, r.bottom})};
    };
    const auto left = thirds(1);
    EXPECT_GT(left[0], 0);
    EXPECT_EQ(left[2], 0);
    const auto right = thirds(2);
    EXPECT_EQ(right[0], 0);
    EXPECT_GT(right[2], 0);
    const auto centre = thirds(3);
    // Both outer thirds must be empty; text in the middle alone wouldn't rule out a wider, wrongly
    // placed drawing.
    EXPECT_EQ(centre[0], 0);
    EXPECT_GT(centre[1], 0);
    EXPECT_EQ(centre[2], 0);
}

TEST_F(CellPictures, LongTextRunsOnIntoEmptyCellsOnly)
{
    // Thirty wide letters are far longer than a 75-pixel column, so the text has to pass through
    // column 1 into column 2 if it may run on at all.
    const QString longText(30, QLatin1Char('W'));
    grid.QuickSetText(0, 1, longText);
    grid.QuickSetText(0, 2, longText);
    grid.QuickSetText(1, 2, "x");
    grid.QuickSetText(0, 3, longText);
    grid.QuickSetAlignment(0, 3, GA_RIGHT);
    grid.QuickSetText(0, 0, longText);
    grid.QuickSetCellTypeEx(0, 0, GCTEX_ELLIPSIS);
    QImage img = Picture();
    // Leaves out the last pixel column and row, where the grid lines are drawn.
    const auto inner = [](GridRect r) {
        return GridRect{r.left, r.top, r.right - 1, r.bottom - 1};
    };
    EXPECT_GT(DarkPixels(img, inner(Rect(1, 1))), 0) << "empty neighbour shows the rest";
    EXPECT_GT(DarkPixels(img, inner(Rect(2, 1))), 0);
    // The neighbour's own "x" stands at its left, so the first 20 pixels are skipped and any dark
    // pixel beyond them would belong to the long text.
    const GridRect x = Rect(1, 2);
    EXPECT_EQ(DarkPixels(img, {x.left + 20, x.top, x.right - 1, x.bottom - 1}), 0)
        << "a cell with text of its own stops the run";
    EXPECT_EQ(DarkPixels(img, inner(Rect(1, 3))), 0) << "right-aligned text does not run on";
    EXPECT_EQ(DarkPixels(img, inner(Rect(1, 0))), 0) << "an extended style does not run on";

    // Row 1 ran on in the first picture, so an empty neighbour now can come only from this switch.
    grid.EnableTextOverflow(0);
    img = Picture();
    EXPECT_EQ(DarkPixels(img, inner(Rect(1, 1))), 0);
}

TEST_F(CellPictures, LabelStyleWithoutLabelDrawsNoText)
{
    grid.QuickSetText(1, 1, "WWW");
    // The label style draws the label alone. With none set the cell stays blank instead of falling
    // back to its text, while the background is still painted.
    grid.QuickSetCellTypeEx(1, 1, GCTEX_LABEL);
    grid.QuickSetBackColor(1, 1, kGreen);
    // The same text without the style serves as a control: it shows that "WWW" would count as dark
    // pixels if drawn.
    grid.QuickSetText(1, 2, "WWW");
    SetCell(1, 3, [](CGridCell& c) {
        c.SetText("value");
        c.SetLabelText("WWW");
        c.SetCellTypeEx(GCTEX_LABEL);
    });
    const QImage img = Picture();
    EXPECT_EQ(DarkPixels(img, Rect(1, 1)), 0);
    EXPECT_EQ(At(img, 110, 30), kGreen);
    EXPECT_GT(DarkPixels(img, Rect(1, 2)), 0);
    EXPECT_GT(DarkPixels(img, Rect(1, 3)), 0);
}

TEST_F(CellPictures, WordWrapUsesTheLinesBelow)
{
    // Tall rows leave space under the first line of text, so wrapped lines have somewhere to
    // appear.
    grid.SetRowHeight(1, 80);
    grid.SetRowHeight(2, 80);
    grid.AdjustComponentSizes();
    const QString words = "WW WW WW WW WW WW";
    grid.QuickSetText(1, 1, words);
    grid.QuickSetCellTypeEx(1, 1, GCTEX_WORDWRAP);
    grid.QuickSetText(1, 2, words);
    grid.QuickSetCellTypeEx(1, 2, GCTEX_SINGLELINE);
    const QImage img = Picture();
    const GridRect wrapped = Rect(1, 1);
    const GridRect single = Rect(1, 2);
    // Starts 25 pixels down, below the first line, so just the continuation lines of wrapped text
    // are counted. The single-line cell is measured the same way and must have nothing there.
    const int lowerWrapped =
        DarkPixels(img, {wrapped.left, wrapped.top + 25, wrapped.right - 1, wrapped.bottom - 1});
    const int lowerSingle =
        DarkPixels(img, {single.left, single.top + 25, single.right - 1, single.bottom - 1});
    EXPECT_GT(lowerWrapped, 0);
    EXPECT_EQ(lowerSingle, 0);
}

TEST_F(CellPictures, BitmapsAreDrawnAndEmptyOnesSkipped)
{
    // Handed to the grid by pointer, so it has to stay alive until the picture has been taken.
    QPixmap red(8, 8);
    red.fill(Qt::red);
    const int failed = grid.AddBitmap(123456);
    grid.QuickSetBitmap(1, 1, &red);
    grid.QuickSetBitmap(1, 2, grid.GetBitmap(failed));
    grid.QuickSetText(1, 2, "W");
    const QImage img = Picture();
    const GridRect r = Rect(1, 1);
    // Scans one pixel row across the cell, so the test doesn't depend on how far from the left the
    // picture is placed.
    bool sawRed = false;
    for (int x = r.left; x < r.right; ++x)
        sawRed = sawRed || img.pixelColor(x, r.top + 10) == QColor(Qt::red);
    EXPECT_TRUE(sawRed);
    EXPECT_GT(DarkPixels(img, Rect(1, 2)), 0) << "the text is drawn, the empty picture skipped";

    // Sizing: the picture scales to the height asked for; an empty one adds nothing.
    CGridCell cell;
    QPixmap wide(16, 8);
    cell.SetBitmap(&wide);
    // The height goes in and the width comes out: a 16 by 8 picture scaled to a height of 20 is 40
    // wide, and 6 pixels of margin make 46.
    QSize size(0, 20);
    grid.GetCellType(0)->GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size.width(), 40 + 6);
    cell.SetBitmap(grid.GetBitmap(failed));
    // The first call changed the size, so it is set back; the empty picture then leaves just the 6
    // pixels of margin.
    size = QSize(0, 20);
    grid.GetCellType(0)->GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size.width(), 6);
    EXPECT_EQ(grid.BestFit(0, 1, 5, 0), 0);
}

TEST_F(CellPictures, SelectedAndCurrentCellsUseTheHighlight)
{
    grid.SetMultiSelectMode(1);
    grid.GotoCell(1, 1);
    grid.SelectRange(1, 1, 2, 1);
    QImage img = Picture();
    // Looks at (2, 1) because (1, 1) is also the current cell; a highlight here must come from the
    // selection.
    EXPECT_EQ(At(img, Rect(2, 1).left + 10, Rect(2, 1).top + 10), GridSysHighlight());
    EXPECT_EQ(At(img, Rect(1, 2).left + 10, Rect(1, 2).top + 10), GridSysWindow());

    grid.SetMultiSelectMode(0);
    grid.GotoCell(2, 3);
    img = Picture();
    // Without multiple selection the current cell keeps the ordinary background inside until mode
    // 2 fills it with the highlight.
    EXPECT_EQ(At(img, Rect(2, 3).left + 10, Rect(2, 3).top + 10), GridSysWindow());
    grid.SetCurrentCellMode(2);
    img = Picture();
    EXPECT_EQ(At(img, Rect(2, 3).left + 10, Rect(2, 3).top + 10), GridSysHighlight());
}

// ---- the pieces without a picture ----

struct BorderCase
{
    const char* name;
    std::uint16_t style;
    int gridLines;
    // Pixels per side for the sunken and raised frames; cases without such a frame leave it at 1.
    int edgeWidth;
    // The part of 10, 10, 60, 40 left for the content once lines and frames are drawn.
    GridRect inner;
};

class CellBorder : public ::testing::TestWithParam<BorderCase>
{
};

TEST_P(CellBorder, InnerRectangleLosesWhatWasDrawn)
{
    const BorderCase& c = GetParam();
    CGridCtrl grid;
    grid.GetGridInfo()->gridLines = c.gridLines;
    grid.GetGridInfo()->edgeWidth = c.edgeWidth;
    QImage img(100, 100, QImage::Format_ARGB32);
    QPainter p(&img);
    CGridCell cell;
    // Style 0 leaves the border property unset instead of setting it to zero, so these cases take
    // the plain grid-line path.
    if (c.style)
        cell.SetBorder(c.style);
    GridRect rect{10, 10, 60, 40};
    GridRect inner;
    grid.GetCellType(0)->DrawBorder(&p, &rect, &inner, &cell);
    EXPECT_EQ(inner, c.inner) << c.name;
}

// Lines on one side overlap and don't add up. Thin and medium on the left take 2 pixels (10 to
// 12), and all three on the right take 3, grid line included (60 to 57). A frame replaces the grid
// lines: with edge width 2, the sunken one takes 2 pixels on all four sides.
INSTANTIATE_TEST_SUITE_P(
    Table, CellBorder,
    ::testing::Values(BorderCase{"grid_lines", 0, 1, 1, {10, 10, 59, 39}},
                      BorderCase{"no_lines", 0, 0, 1, {10, 10, 60, 40}},
                      BorderCase{"left_thin_and_medium", 0x11, 1, 1, {12, 10, 59, 39}},
                      BorderCase{"right_all", 0x444, 1, 1, {10, 10, 57, 39}},
                      BorderCase{"top_thick_no_grid", 0x200, 0, 1, {10, 13, 60, 40}},
                      BorderCase{"sunken_wide", 0x1000, 1, 2, {12, 12, 58, 38}},
                      BorderCase{"raised", 0x2000, 0, 1, {11, 11, 59, 39}}),
    [](const ::testing::TestParamInfo<BorderCase>& p) { return std::string(p.param.name); });

TEST(CellOverflowRule, OnlyPlainLeftAlignedCellsRunOn)
{
    // ClearAll comes between the checks so that each refusal has a single cause and not one left
    // from the step before.
    CGridCtrl grid;
    CGridCellType* normal = grid.GetCellType(0);
    CGridCell cell;
    EXPECT_TRUE(normal->CanOverflow(&cell));
    cell.SetAlignment(GA_RIGHT);
    EXPECT_FALSE(normal->CanOverflow(&cell));
    cell.ClearAll();
    // The value equals the default, but setting it marks the property as set, and that alone stops
    // the text from running on.
    cell.SetCellTypeEx(0);
    EXPECT_FALSE(normal->CanOverflow(&cell)) << "any extended style";
    cell.ClearAll();
    cell.SetJoinInfo(1, 1, 0);
    EXPECT_FALSE(normal->CanOverflow(&cell));
    cell.ClearAll();
    // A cell with no alignment set is refused as well: the rule wants left alignment stated, not
    // just the absence of another one.
    cell.SetPropertyFlags(cell.GetPropertyFlags() & ~GCP_ALIGNMENT);
    EXPECT_FALSE(normal->CanOverflow(&cell));
    cell.ClearAll();
    EXPECT_FALSE(grid.GetCellType(CGridCtrl::kCheckBoxType)->CanOverflow(&cell));
    EXPECT_EQ(grid.GetCellType(CGridCtrl::kCheckBoxType)->GetEditorFlag(), 0u);
}

} // namespace
} // namespace lumo
