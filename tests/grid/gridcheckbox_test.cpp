// The check box cell type: states by click and by key, what the owner hears, read-only cells,
// the box placement and the drawing of small and read-only boxes.
#include <cmath>
#include <limits>
#include <vector>

#include <QImage>

#include <gtest/gtest.h>

#include "controls/textcontrast.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridcheckbox.h"
#include "grid/gridctrl.h"
#include "gridbuiltins_fixture.h"
#include "gridsized_fixture.h"
#include "support/casename.h"
#include "support/readability.h"

namespace lumo {
namespace {

// One message as the owner received it. Tests check both the contents and the number of notes,
// since a missing or doubled message would be an error.
struct Note
{
    long typeId;
    int col;
    long row;
    long message;
    long param;
};

class NoteGrid : public CGridCtrl
{
public:
    // Takes the place of the owner's handler and keeps the messages in the order they arrive.
    bool OnCellTypeNotify(long typeId, int col, long row, long message, long param) override
    {
        notes.push_back({typeId, col, row, message, param});
        return true;
    }
    std::vector<Note> notes;
};

// Gives one cell, (1, 1), the check box type and calls the type's handlers directly, without going
// through mouse or keyboard events.
class CheckBoxCells : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateSizedGrid(grid, 400, 200, 3, 4);
        grid.QuickSetCellType(1, 1, types.checkBoxIndex);
    }

    // Edits the stored cell instead of building a new one, so the check box type set in SetUp
    // survives. The label is there so that a press beside the box has something to hit.
    void Setup(int style, double number, bool readOnly = false)
    {
        CGridCell cell;
        grid.GetCell(1, 1, &cell);
        cell.SetCellTypeEx(style);
        cell.SetNumber(number);
        cell.SetReadOnly(readOnly ? 1 : 0);
        cell.SetLabelText(QStringLiteral("Enabled"));
        grid.SetCell(1, 1, &cell);
        // Cleared last, so that messages caused by the setup itself aren't counted by the test.
        grid.notes.clear();
    }
    GridRect Rect()
    {
        GridRect r;
        grid.GetCellRect(1, 1, &r);
        return r;
    }
    // Offsets are measured from the cell's upper left corner. updn is 1 for a press and 0 for a
    // release, and the result is nonzero when the type handled the click.
    int Click(int dx, int dy, int updn = 1)
    {
        GridRect r = Rect();
        QPoint p(r.left + dx, r.top + dy);
        return types.checkBox.OnLClicked(1, 1, updn, &r, &p);
    }
    double Number()
    {
        CGridCell cell;
        grid.GetCellIndirect(1, 1, &cell);
        return cell.GetNumber();
    }

    // Declared before the types, which hold references to objects owned by this grid; members are
    // built in declaration order, so swapping the two would use an unbuilt grid.
    NoteGrid grid;
    GridBuiltInTypes types{grid};
};

struct ClickCase
{
    int style;
    double before;
    double after;
};

std::string TestName(const ClickCase& c)
{
    return "style" + test::Token(c.style) + "_from" + test::Token(c.before);
}

// WithParamInterface adds the parameter to an existing fixture, so the click tests share SetUp and
// the helpers with the plain TEST_F cases.
class CheckBoxClicks : public CheckBoxCells, public ::testing::WithParamInterface<ClickCase>
{
};

TEST_P(CheckBoxClicks, AClickOnTheBoxAdvancesTheStateAndTellsTheOwner)
{
    const ClickCase c = GetParam();
    Setup(c.style, c.before);
    // A 20-pixel row: a 13-pixel box 3 pixels in from the left and top.
    EXPECT_EQ(Click(8, 8), 1);
    EXPECT_EQ(Number(), c.after);
    // Exactly one message per click; the ASSERT also guards the reads of notes[0] that follow.
    ASSERT_EQ(grid.notes.size(), 1u);
    EXPECT_EQ(grid.notes[0].typeId, types.checkBoxIndex);
    EXPECT_EQ(grid.notes[0].col, 1);
    EXPECT_EQ(grid.notes[0].row, 1);
    EXPECT_EQ(grid.notes[0].message, CTN_CHECKBOX_CHANGED);
    // The message carries the new state, not the old one, so the owner needn't read the cell
    // again.
    EXPECT_EQ(grid.notes[0].param, static_cast<long>(c.after));
}

// Two states alternate and three run 0, 1, 2, 0. Odd numbers fit the same cycle once the fraction
// is cut and the value brought into range: 5 counts as 1 and goes to 0, 0.7 counts as 0 and goes
// to 1, and -5 among three states counts as 1, as -5 + 6 = 1, and goes to 2.
INSTANTIATE_TEST_SUITE_P(
    States, CheckBoxClicks,
    ::testing::Values(ClickCase{0, 0, 1}, ClickCase{0, 1, 0}, ClickCase{0, 5, 0},
                      ClickCase{GCB_THREESTATE, 0, 1}, ClickCase{GCB_THREESTATE, 1, 2},
                      ClickCase{GCB_THREESTATE, 2, 0},
                      // Odd stored numbers still give a state the box can show.
                      ClickCase{0, -4, 1}, ClickCase{GCB_THREESTATE, -5, 2}, ClickCase{0, 1e300, 0},
                      ClickCase{GCB_TICK | GCB_ROUND, 0.7, 1}),
    test::Namer());

struct KeyCase
{
    int style;
    double before;
    unsigned key;
    // Also decides how many messages are expected: one for a handled key, none for another.
    int handled;
    double after;
};

std::string TestName(const KeyCase& c)
{
    // The key is passed as a one-character string, so it goes into the name as text and not as its
    // numeric code.
    return "style" + test::Token(c.style) + "_from" + test::Token(c.before) + "_key" +
           test::Token(std::string(1, static_cast<char>(c.key)));
}

class CheckBoxKeys : public CheckBoxCells, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(CheckBoxKeys, TypedCharactersSetTheState)
{
    const KeyCase c = GetParam();
    Setup(c.style, c.before);
    unsigned key = c.key;
    EXPECT_EQ(types.checkBox.OnCharDown(1, 1, &key), c.handled);
    // The handler gets a pointer and could alter the character; it has to leave it as it was,
    // whether it handles the key or not.
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(Number(), c.after);
    ASSERT_EQ(grid.notes.size(), c.handled ? 1u : 0u);
    if (c.handled) {
        EXPECT_EQ(grid.notes[0].message, CTN_CHECKBOX_CHANGED);
        EXPECT_EQ(grid.notes[0].param, static_cast<long>(c.after));
    }
}

constexpr int k3 = GCB_THREESTATE;
// Space advances the state like a click, '+' and 'y' check the box, and '-' and 'n' clear it, with
// letters taken in either case. '?' picks the third state, so it is refused by a two-state box.
// Enter is left unhandled too.
INSTANTIATE_TEST_SUITE_P(
    Keys, CheckBoxKeys,
    ::testing::Values(KeyCase{0, 0, ' ', 1, 1}, KeyCase{0, 1, ' ', 1, 0}, KeyCase{k3, 2, ' ', 1, 0},
                      KeyCase{0, 0, '+', 1, 1}, KeyCase{0, 0, 'Y', 1, 1},
                      // Already checked: set again, and the owner still hears of it.
                      KeyCase{0, 1, 'y', 1, 1}, KeyCase{0, 1, '-', 1, 0}, KeyCase{0, 1, 'N', 1, 0},
                      KeyCase{k3, 2, 'n', 1, 0}, KeyCase{k3, 0, '?', 1, 2},
                      KeyCase{0, 0, '?', 0, 0}, KeyCase{0, 0, 'x', 0, 0},
                      KeyCase{0, 1, '\r', 0, 1}),
    test::Namer());

TEST_F(CheckBoxCells, OnlyAPressOnTheBoxCounts)
{
    Setup(0, 0);
    // The box covers the pixels from 3 up to 16, so an offset of 30 lies to its right and an
    // offset of 1 to its left.
    EXPECT_EQ(Click(30, 8), 0) << "the label beside the box";
    EXPECT_EQ(Click(8, 8, 0), 0) << "a release";
    EXPECT_EQ(Click(1, 8), 0) << "left of the box";
    EXPECT_EQ(Number(), 0);
    EXPECT_TRUE(grid.notes.empty());

    GridRect r = Rect();
    QPoint p(r.left + 8, r.top + 8);
    EXPECT_EQ(types.checkBox.OnDClicked(1, 1, &r, &p), 1) << "a double click acts as a press";
    EXPECT_EQ(Number(), 1);
}

TEST_F(CheckBoxCells, AReadOnlyBoxIgnoresClicksAndKeys)
{
    // Starts checked, so a wrongly accepted click or space would show as a change to 0.
    Setup(0, 1, true);
    EXPECT_EQ(Click(8, 8), 0);
    unsigned key = ' ';
    EXPECT_EQ(types.checkBox.OnCharDown(1, 1, &key), 0);
    EXPECT_EQ(Number(), 1);
    EXPECT_TRUE(grid.notes.empty());
}

TEST_F(CheckBoxCells, AChangeWritesOnlyTheNumberIntoTheStore)
{
    CGridCell def;
    def.SetBackColor(RGB(1, 2, 3));
    // The column's colour reaches the cell when it is drawn. If a click wrote the merged cell
    // back, the colour would be frozen into the store and later changes to the column default
    // would no longer show.
    grid.SetColDefault(1, &def);
    Setup(0, 0);
    Click(8, 8);
    CGridCell stored;
    // Reads the stored cell without the column default, unlike the merged view, so a flag found
    // here would really be in the store.
    grid.GetCell(1, 1, &stored);
    EXPECT_EQ(stored.GetNumber(), 1);
    EXPECT_FALSE(stored.IsPropertySet(GCP_BACKCOLOR)) << "the column default stays a default";
}

struct BoxCase
{
    GridRect cell;
    std::uint16_t alignment;
    int style;
    GridRect box;
};

std::string TestName(const BoxCase& c)
{
    return "cell" + test::Token(c.cell.Width()) + "x" + test::Token(c.cell.Height()) + "_align" +
           test::Token(c.alignment) + "_style" + test::Token(c.style);
}

class CheckBoxPlacement : public ::testing::TestWithParam<BoxCase>
{
};

TEST_P(CheckBoxPlacement, BoxRect)
{
    const BoxCase c = GetParam();
    // The box is 6 pixels lower than its cell but at most 13: a height of 20 gives 13, and a
    // height of 8 gives 2.
    const int side = CGridCheckBoxType::BoxSide(c.cell.Height());
    // The top offset is half of what the box leaves free, rounded down: (20 - 13) / 2 = 3, and (30
    // - 13) / 2 = 8.
    EXPECT_EQ(CGridCheckBoxType::GetBoxRect(c.cell, c.alignment, c.style,
                                            (c.cell.Height() - side) / 2, side),
              c.box);
}

// With the box-only style, a 13-pixel box centred in 100 spans 44 to 57, while right and bottom
// alignment leave 6 pixels free: 81 to 94 and 1 to 14. A round box is one pixel wider than a
// square one.
INSTANTIATE_TEST_SUITE_P(
    Placement, CheckBoxPlacement,
    ::testing::Values(BoxCase{{0, 0, 100, 20}, GA_LEFT, 0, {3, 3, 16, 16}},
                      BoxCase{{0, 0, 100, 30}, GA_LEFT, 0, {3, 8, 16, 21}}, // side at most 13
                      BoxCase{{0, 0, 100, 8}, GA_LEFT, 0, {3, 3, 5, 5}},    // a 2-pixel box
                      BoxCase{{0, 0, 100, 20}, GA_LEFT, GCB_ROUND, {3, 3, 17, 16}},
                      BoxCase{{0, 0, 100, 20}, GA_CENTER, GCB_BOXONLY, {44, 3, 57, 16}},
                      BoxCase{{0, 0, 100, 20}, GA_RIGHT | GA_BOTTOM, GCB_BOXONLY, {81, 1, 94, 14}},
                      BoxCase{{0, 0, 100, 20}, GA_CENTER | GA_TOP, GCB_BOXONLY, {44, 3, 57, 16}},
                      // The alignment places the box only with the box-only style.
                      BoxCase{{10, 20, 110, 40}, GA_RIGHT, 0, {13, 23, 26, 36}}),
    test::Namer());

TEST_F(CheckBoxCells, BestSizeIsTheLabelPlusTheBox)
{
    CGridCell cell;
    // A null label leaves just the fixed parts: 19 for the box with its margins and 6 for the text
    // margin, 25 in all.
    cell.SetLabelText(QString());
    QSize size(0, 20);
    types.checkBox.GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size.width(), 25);
    cell.SetCellTypeEx(GCB_BOXONLY);
    // Starts from the size the first call left, so the result also shows that both width and
    // height are overwritten.
    types.checkBox.GetBestSize(nullptr, &size, &cell);
    EXPECT_EQ(size, QSize(19, 2));
}

// Drawing: a checked box shows its cross, a read-only one the checkerboard, a box in a cell too
// small for a frame nothing at all.
class CheckBoxPictures : public CheckBoxCells
{
protected:
    QImage Picture()
    {
        grid.show();
        return grid.GetArea()->grab().toImage();
    }
    // The limit of 150 is stricter than black text needs, so mid-grey edges and patterns aren't
    // counted as a mark.
    int DarkPixelsIn(const QImage& img, const GridRect& r)
    {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() + c.green() + c.blue() < 150)
                    ++n;
            }
        return n;
    }
};

TEST_F(CheckBoxPictures, CheckedClearedReadOnlyAndTinyBoxes)
{
    // Moves the current cell away, so its marking can't add dark pixels to the box being examined.
    grid.GotoCell(2, 3);
    Setup(0, 0);
    GridRect r = Rect();
    // The box's inside, without its frame.
    const GridRect inside{r.left + 4, r.top + 4, r.left + 15, r.top + 15};
    QImage img = Picture();
    // The empty box sets the base line: with no dark pixel inside, those counted in the checked
    // box below must belong to the cross.
    EXPECT_EQ(DarkPixelsIn(img, inside), 0);

    Setup(0, 1);
    img = Picture();
    EXPECT_GT(DarkPixelsIn(img, inside), 10) << "the cross";

    // Read-only and cleared, so no cross covers the pattern.
    Setup(0, 0, true);
    img = Picture();
    std::vector<QRgb> seen;
    // Two pixels side by side are enough, since a checkerboard changes colour at every step and a
    // plain fill doesn't.
    for (int x = inside.left + 1; x < inside.left + 3; ++x)
        seen.push_back(img.pixel(x, inside.top + 2));
    EXPECT_NE(seen[0], seen[1]) << "neighbouring pixels of the checkerboard differ";

    grid.SetRowHeight(1, 8);
    Setup(0, 1);
    img = Picture();
    // The row has just changed its height, so the old rectangle no longer fits the cell.
    r = Rect();
    // Stops one pixel short of the bottom to leave out the grid line. The box is checked, so a
    // mark drawn in spite of its size would be seen.
    EXPECT_EQ(DarkPixelsIn(img, GridRect{r.left, r.top, r.left + 8, r.bottom - 1}), 0)
        << "no frame and no mark in a 2-pixel box";
}

// On a dark cell the classic black box and cross would vanish; they turn light instead.
TEST_F(CheckBoxPictures, BoxAndCrossShowOnADarkCell)
{
    grid.GotoCell(2, 3);
    struct Case
    {
        const char* what;
        double state;
        COLORREF back;
    };
    // The light cells guard the classic look, the dark ones the switch to light lines; a fixed
    // colour for either would fail one half of the table.
    const Case cases[] = {
        {"cleared, light cell", 0, RGB(255, 255, 255)},
        {"checked, light cell", 1, RGB(255, 255, 255)},
        {"cleared, dark cell", 0, RGB(30, 30, 30)},
        {"checked, dark cell", 1, RGB(30, 30, 30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Setup(GCB_BOXONLY, c.state);
        // The colour stays in the stored cell from one round to the next, so it is set anew for
        // each case.
        grid.QuickSetBackColor(1, 1, c.back);
        const GridRect r = Rect();
        const QImage img = Picture();
        // The 17-pixel square starting at 2 takes in the whole box, at 3 to 16, and some cell
        // background around it to measure against.
        EXPECT_GE(test::MeasuredTextContrast(img, QRect(r.left + 2, r.top + 2, 17, 17)),
                  kMinTextContrast);
    }
}

// A sunken box is drawn in shades: its inner upper and left edges, black on a light cell, must
// turn light on a dark one, or the box loses its darkest lines.
TEST_F(CheckBoxPictures, TheEdgesOfASunkenBoxShowOnADarkCell)
{
    grid.GotoCell(2, 3);
    // The same limit must hold on both backgrounds, so the edge colour has to follow the cell.
    for (const COLORREF back : {RGB(255, 255, 255), RGB(30, 30, 30)}) {
        SCOPED_TRACE(back == RGB(30, 30, 30) ? "dark cell" : "light cell");
        // Left unchecked, so that no cross can supply the contrast in place of the edges.
        Setup(GCB_BOXONLY | GCB_SUNKEN, 0);
        grid.QuickSetBackColor(1, 1, back);
        const GridRect r = Rect();
        const QImage img = Picture();
        // The inner upper and left edges of the box with some of its inside.
        EXPECT_GE(test::MeasuredTextContrast(img, QRect(r.left + 4, r.top + 4, 6, 6)),
                  kMinTextContrast);
    }
}

} // namespace
} // namespace lumo
