// The selection model: how clicks, key moves and drags with Shift and Ctrl shape the blocks,
// toggling, row mode, the deciding block, and the enumerations.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridkeys.h"
#include "grid/gridmultiselect.h"

namespace lumo {
namespace {

// Corners of a block of cells, both ends included: {2, 2, 2, 2} is the single cell (2,2), and {1,
// 1, 1, 3} is three cells of column 1.
struct Range
{
    int left;
    long top;
    int right;
    long bottom;
    // The memberwise comparison is what lets EXPECT_EQ compare single ranges and whole vectors of
    // them.
    friend bool operator==(const Range&, const Range&) = default;
};

// Records each range the model wants redrawn instead of passing it on to the base class, so a test
// can check exactly which cells a change touches.
class LoggingSelect : public CGridMultiSelect
{
public:
    // Grows until a test clears it, so clear it after the setup clicks when only the next step
    // matters.
    std::vector<Range> repaints;

protected:
    void RepaintRange(int left, long top, int right, long bottom) override
    {
        repaints.push_back({left, top, right, bottom});
    }
};

// Stands in as the owner grid and keeps the change reports in order. Block numbers in these
// reports count from 1, while the block index given back by IsSelected counts from 0.
class SelectionGrid : public CGridCtrl
{
public:
    std::vector<std::tuple<int, long, int, long, int>> changes;
    void OnSelectionChanged(int startCol, long startRow, int endCol, long endRow,
                            int blockNumber) override
    {
        changes.emplace_back(startCol, startRow, endCol, endRow, blockNumber);
    }
};

class MultiSelectTest : public ::testing::Test
{
protected:
    // The model is linked to the fixture's own info, not to one taken from the grid, so a test
    // sets the grid's size and current cell by writing to info directly.
    void SetUp() override
    {
        info.numberCols = 6;
        info.numberRows = 6;
        info.currentCol = 0;
        info.currentRow = 0;
        ms.Link(&grid, &info);
        ms.SetMode(CGridMultiSelect::kModeCells);
    }

    // The selection of the 6x6 grid, one text line per row: '#' selected, '.' not.
    std::string Picture() const
    {
        // Each row takes seven characters, six cells and a bar, so cell (3,2) is character 2 * 7 +
        // 3 = 17 of the text.
        std::string out;
        for (long r = 0; r < 6; ++r) {
            for (int c = 0; c < 6; ++c)
                out += ms.IsSelected(c, r, nullptr) ? '#' : '.';
            out += '|';
        }
        return out;
    }

    // Members are destroyed in reverse order, so ms goes first, while the grid and info it was
    // linked to still exist. Keep ms declared last.
    SelectionGrid grid;
    CGridInfo info;
    LoggingSelect ms;
};

enum Act
{
    LClick,
    RClick,
    KeyMove,
    Drag,
    Toggle
};

struct Step
{
    Act act;
    int col;
    long row;
    // Mouse flags handed to clicks and key moves. Drag and Toggle steps ignore them: a drag is
    // sent with MK_LBUTTON alone, and ToggleCell takes no flags.
    unsigned flags;
};

struct RuleCase
{
    const char* name;
    std::vector<Step> steps;
    // Counts deselecting blocks too. Toggling (2,1) inside a selected block gives 2, and toggling
    // it again restores the picture but leaves the count at 2.
    int blocks;
    const char* picture;
};

TEST_F(MultiSelectTest, ShiftCtrlAndToggleRules)
{
    // In the shrinking case the anchor (1,1) stays put: the end moves to (3,2) and then back to
    // (2,1), leaving columns 1 to 2 of row 1.
    const RuleCase cases[] = {
        {"plain click selects one cell",
         {{LClick, 1, 1, 0}},
         1,
         "......|.#....|......|......|......|......|"},
        {"plain click drops the earlier selection",
         {{LClick, 1, 1, 0}, {LClick, 3, 3, 0}},
         1,
         "......|......|......|...#..|......|......|"},
        {"shift click extends from the anchor",
         {{LClick, 1, 1, 0}, {LClick, 3, 2, MK_SHIFT}},
         1,
         "......|.###..|.###..|......|......|......|"},
        {"shift click back shrinks the block",
         {{LClick, 1, 1, 0}, {LClick, 3, 2, MK_SHIFT}, {LClick, 2, 1, MK_SHIFT}},
         1,
         "......|.##...|......|......|......|......|"},
        {"ctrl click adds a block",
         {{LClick, 0, 0, 0}, {LClick, 4, 4, MK_CONTROL}},
         2,
         "#.....|......|......|......|....#.|......|"},
        {"ctrl wins over shift",
         {{LClick, 0, 0, 0}, {LClick, 2, 2, MK_CONTROL | MK_SHIFT}},
         2,
         "#.....|......|..#...|......|......|......|"},
        {"ctrl then shift extends the new block only",
         {{LClick, 0, 0, 0}, {LClick, 3, 3, MK_CONTROL}, {LClick, 4, 4, MK_SHIFT}},
         2,
         "#.....|......|......|...##.|...##.|......|"},
        {"drag extends",
         {{LClick, 1, 1, 0}, {Drag, 2, 3, 0}},
         1,
         "......|.##...|.##...|.##...|......|......|"},
        {"key move without keys starts afresh",
         {{LClick, 1, 1, 0}, {KeyMove, 2, 1, 0}},
         1,
         "......|..#...|......|......|......|......|"},
        {"key move with shift extends",
         {{LClick, 1, 1, 0}, {KeyMove, 2, 1, MK_SHIFT}, {KeyMove, 2, 2, MK_SHIFT}},
         1,
         "......|.##...|.##...|......|......|......|"},
        {"key move with ctrl keeps the others",
         {{LClick, 1, 1, 0}, {KeyMove, 4, 1, MK_CONTROL}},
         2,
         "......|.#..#.|......|......|......|......|"},
        {"right click inside keeps the selection",
         {{LClick, 1, 1, 0}, {Drag, 3, 3, 0}, {RClick, 2, 2, 0}},
         1,
         "......|.###..|.###..|.###..|......|......|"},
        {"right click outside starts afresh",
         {{LClick, 1, 1, 0}, {Drag, 3, 3, 0}, {RClick, 5, 5, 0}},
         1,
         "......|......|......|......|......|.....#|"},
        {"toggle inside a block deselects that cell only",
         {{LClick, 1, 1, 0}, {Drag, 3, 1, 0}, {Toggle, 2, 1, 0}},
         2,
         "......|.#.#..|......|......|......|......|"},
        {"toggle twice restores",
         {{LClick, 1, 1, 0}, {Drag, 3, 1, 0}, {Toggle, 2, 1, 0}, {Toggle, 2, 1, 0}},
         2,
         "......|.###..|......|......|......|......|"},
        {"toggle outside selects",
         {{LClick, 0, 0, 0}, {Toggle, 5, 0, 0}},
         2,
         "#....#|......|......|......|......|......|"},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must begin without blocks, because a leftover one would give a Shift step
        // something to extend and raise the count of a Ctrl step.
        ms.ClearSelections();
        for (const Step& s : c.steps) {
            switch (s.act) {
            case LClick:
                ms.OnLClick(s.col, s.row, s.flags);
                break;
            case RClick:
                ms.OnRClick(s.col, s.row, s.flags);
                break;
            case KeyMove:
                // Passing the flags explicitly keeps the table independent of the keyboard state,
                // which the two-argument form reads.
                ms.OnKeyMove(s.col, s.row, s.flags);
                break;
            case Drag:
                ms.OnMouseMove(s.col, s.row, MK_LBUTTON);
                break;
            case Toggle:
                ms.ToggleCell(s.col, s.row);
                break;
            }
        }
        EXPECT_EQ(ms.GetNumberBlocks(), c.blocks);
        EXPECT_EQ(Picture(), c.picture);
    }
}

TEST_F(MultiSelectTest, FirstClickWithoutBlocksRepaintsNothing)
{
    ms.OnLClick(2, 2, 0);
    EXPECT_TRUE(ms.repaints.empty());
    // (4,4) lies outside the block at (2,2), so the right click drops that block and starts a new
    // one.
    ms.OnRClick(4, 4, 0);
    // The second click repaints exactly the one-cell block of the first.
    ASSERT_EQ(ms.repaints.size(), 1u);
    EXPECT_EQ(ms.repaints[0], (Range{2, 2, 2, 2}));
    int l = 7, r = 7;
    long t = 7, b = 7;
    ms.ClearSelections();
    // With no blocks the call returns 1 and leaves the left bound as it was; the preset 7 makes a
    // stray write visible.
    EXPECT_EQ(ms.GetTotalRange(&l, &t, &r, &b), 1);
    EXPECT_EQ(l, 7);
}

TEST_F(MultiSelectTest, ExtendingRepaintsOnlyWhatChanged)
{
    ms.OnLClick(1, 1, 0);
    ms.repaints.clear();
    ms.OnMouseMove(1, 3, MK_LBUTTON); // row moved 1 -> 3, column unchanged
    ASSERT_EQ(ms.repaints.size(), 1u);
    EXPECT_EQ(ms.repaints[0], (Range{1, 1, 1, 3}));
    ms.repaints.clear();
    ms.OnMouseMove(1, 3, MK_LBUTTON); // the same cell again extends nothing
    EXPECT_TRUE(ms.repaints.empty());
    ms.OnMouseMove(4, 2, MK_LBUTTON); // both moved; the union of old and new is (1,1)-(4,3)
    ASSERT_EQ(ms.repaints.size(), 2u);
    // The end moved from (1,3) to (4,2). First come the rows between the old and new end, 2 to 3,
    // over the union's columns 1 to 4.
    EXPECT_EQ(ms.repaints[0], (Range{1, 2, 4, 3}));
    // Then come the columns between the old and new end, 1 to 4, over the union's rows 1 to 3. The
    // two repaints may overlap.
    EXPECT_EQ(ms.repaints[1], (Range{1, 1, 4, 3}));
}

TEST_F(MultiSelectTest, NotifiesEveryStartAndExtension)
{
    ms.OnLClick(1, 1, 0);
    ms.OnMouseMove(2, 2, MK_LBUTTON);
    ms.OnLClick(5, 0, MK_CONTROL);
    using C = std::tuple<int, long, int, long, int>;
    // A plain start, an extension and a Ctrl click give one report each. The extension repeats
    // block number 1 with its new bounds; the Ctrl click opens number 2.
    EXPECT_EQ(grid.changes, (std::vector<C>{{1, 1, 1, 1, 1}, {1, 1, 2, 2, 1}, {5, 0, 5, 0, 2}}));
}

TEST_F(MultiSelectTest, KeyMoveReadsTheKeyboardAndSkipsTheSameCell)
{
    ms.OnLClick(1, 1, 0);
    {
        ScopedGridKeyboard keys(Qt::ShiftModifier);
        ms.OnKeyMove(3, 1);
    }
    EXPECT_EQ(Picture(), "......|.###..|......|......|......|......|");
    const int before = ms.GetNumberBlocks();
    // (3,1) is already the moving end, so even a move without Shift changes nothing. A fresh start
    // would also leave one block, so it is the picture check below that tells the two apart.
    ms.OnKeyMove(3, 1, 0);
    EXPECT_EQ(ms.GetNumberBlocks(), before);
    EXPECT_EQ(Picture(), "......|.###..|......|......|......|......|");
}

TEST_F(MultiSelectTest, ShiftWithoutABlockExtendsNothing)
{
    // Shift needs an anchor from an earlier block. Without one the click returns 1 and creates
    // nothing, so there is no origin to report either.
    EXPECT_EQ(ms.OnLClick(2, 2, MK_SHIFT), 1);
    EXPECT_EQ(ms.GetNumberBlocks(), 0);
    int col = 0;
    long row = 0;
    EXPECT_EQ(ms.GetOrigin(&col, &row), 1);
}

TEST_F(MultiSelectTest, RowModeSpansAllColumns)
{
    ms.SetMode(CGridMultiSelect::kModeRows);
    ms.OnLClick(5, 1, 0);
    ms.OnMouseMove(2, 2, MK_LBUTTON);
    EXPECT_EQ(Picture(), "......|######|######|......|......|......|");
    int l = 0, r = 0;
    long t = 0, b = 0;
    ASSERT_EQ(ms.GetCurrentBlock(&l, &t, &r, &b), 0);
    // The columns 5 and 2 given by the mouse play no part: the block runs from 0 to numberCols -
    // 1, here 5, and only the rows 1 to 2 come from the click and drag.
    EXPECT_EQ((Range{l, t, r, b}), (Range{0, 1, 5, 2}));
    EXPECT_EQ(ms.IsRowSelected(2), 1);
    EXPECT_EQ(ms.IsRowSelected(3), 0);
    EXPECT_EQ(ms.IsColSelected(4), 1);
    // One column: the row block is column 0 alone and still counts.
    info.numberCols = 1;
    ms.SetMode(CGridMultiSelect::kModeRows);
    ms.OnLClick(0, 3, 0);
    EXPECT_EQ(ms.IsColSelected(0), 1);
}

TEST_F(MultiSelectTest, DecidingBlockLastOrFirst)
{
    // A selecting block, then a deselecting one-cell block over (2,2).
    ms.OnLClick(1, 1, 0);
    ms.OnMouseMove(3, 3, MK_LBUTTON);
    ms.ToggleCell(2, 2);
    int block = -1;
    // Both blocks contain (2,2), and the later one, index 1, decides, so the cell is not selected.
    // (3,3) lies only in block 0 and stays selected.
    EXPECT_EQ(ms.IsSelected(2, 2, &block), 0);
    EXPECT_EQ(block, 1);
    EXPECT_EQ(ms.IsSelected(3, 3, &block), 1);
    EXPECT_EQ(block, 0);
    block = -1;
    EXPECT_EQ(ms.IsSelected(5, 5, &block), 0);
    // No block covers (5,5), so the index is still the preset -1.
    EXPECT_EQ(block, -1);

    ms.SetMode(CGridMultiSelect::kModeCells | CGridMultiSelect::kModeFirstDecides);
    ms.OnLClick(1, 1, 0);
    ms.OnMouseMove(3, 3, MK_LBUTTON);
    ms.ToggleCell(2, 2);
    // With the first block deciding, block 0 settles (2,2), and the cell stays selected in spite
    // of the toggle.
    EXPECT_EQ(ms.IsSelected(2, 2, &block), 1);
    EXPECT_EQ(block, 0);
}

TEST_F(MultiSelectTest, EnumeratesCellsAndBlocks)
{
    std::vector<std::pair<int, long>> seen;
    int col = 0;
    long row = 0;
    // Without blocks: exactly the current cell.
    info.currentCol = 4;
    info.currentRow = 5;
    ASSERT_EQ(ms.EnumFirstSelected(&col, &row), 0);
    EXPECT_EQ(col, 4);
    EXPECT_EQ(row, 5);
    EXPECT_EQ(ms.EnumNextSelected(&col, &row), 1);

    ms.OnLClick(1, 1, 0);
    ms.OnMouseMove(2, 2, MK_LBUTTON);
    ms.ToggleCell(2, 1);
    ms.OnLClick(5, 3, MK_CONTROL);
    // The enumerations return 0 while they deliver an item and 1 at the end, so the outputs may be
    // used only after a 0.
    for (int rc = ms.EnumFirstSelected(&col, &row); rc == 0; rc = ms.EnumNextSelected(&col, &row))
        seen.emplace_back(col, row);
    // The drag covers four cells, the toggle takes out (2,1), and the Ctrl click adds (5,3), which
    // leaves four.
    EXPECT_EQ(seen, (std::vector<std::pair<int, long>>{{1, 1}, {1, 2}, {2, 2}, {5, 3}}));
    EXPECT_EQ(ms.EnumNextSelected(&col, &row), 1);

    std::vector<Range> blocks;
    int l = 0, r = 0;
    long t = 0, b = 0;
    for (int rc = ms.EnumFirstBlock(&l, &t, &r, &b); rc == 0; rc = ms.EnumNextBlock(&l, &t, &r, &b))
        blocks.push_back({l, t, r, b});
    // Blocks come in the order they were made, and the deselecting one at (2,1) is listed as well,
    // so this list alone does not say what is selected.
    EXPECT_EQ(blocks, (std::vector<Range>{{1, 1, 2, 2}, {2, 1, 2, 1}, {5, 3, 5, 3}}));
    EXPECT_EQ(ms.EnumNextBlock(&l, &t, &r, &b), 1);

    // Row enumeration gives one cell per selected row.
    ms.SetMode(CGridMultiSelect::kModeRows);
    ms.OnLClick(3, 2, 0);
    ms.OnMouseMove(3, 3, MK_LBUTTON);
    seen.clear();
    for (int rc = ms.EnumFirstSelected(&col, &row); rc == 0; rc = ms.EnumNextSelected(&col, &row))
        seen.emplace_back(col, row);
    // Column 0 stands for the whole row, although the click and drag were on column 3.
    EXPECT_EQ(seen, (std::vector<std::pair<int, long>>{{0, 2}, {0, 3}}));
}

TEST_F(MultiSelectTest, EmptyGridEnumeratesNothing)
{
    // Without blocks the enumeration falls back on the current cell; -1 means there is none, so it
    // returns 1 at once and col keeps its 9.
    info.currentCol = -1;
    info.currentRow = -1;
    int col = 9;
    long row = 9;
    EXPECT_EQ(ms.EnumFirstSelected(&col, &row), 1);
    EXPECT_EQ(col, 9);
}

} // namespace
} // namespace lumo
