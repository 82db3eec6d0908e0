// Owner notifications: default answers, and the order in which moves and sizing raise them.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridmem.h"
#include "grid/gridsyscolors.h"
#include "gridlog_fixture.h"

namespace lumo {
namespace {

using gridlog::Call;
using gridlog::Log;

// Writes what the grid asks or tells its data source into a log owned elsewhere. The log is held
// by reference, so it must outlive the source, and the "ds." prefix keeps these entries apart from
// the grid's own entries of the same name.
class LoggingSource : public CGridMem
{
public:
    explicit LoggingSource(Log& log) : m_log(log) {}
    // Answer to the next OnCanMove. When false, GotoCell gives 2 and the grid's own OnCanMove is
    // not reached.
    bool allowMove = true;
    bool OnCanMove(int oldCol, long oldRow, int newCol, long newRow) override
    {
        m_log.push_back(Call("ds.OnCanMove", {oldCol, oldRow, newCol, newRow}));
        return allowMove;
    }
    void OnColChange(int oldCol, int newCol) override
    {
        m_log.push_back(Call("ds.OnColChange", {oldCol, newCol}));
    }
    void OnRowChange(long oldRow, long newRow) override
    {
        m_log.push_back(Call("ds.OnRowChange", {oldRow, newRow}));
    }
    // Claims no further rows. The 0 put in *rowsFound comes back as the last number of the grid's
    // own entry, as in "OnHitBottom(20,1,0)".
    int OnHitBottom(long numberRows, long rowsPast, long* rowsFound) override
    {
        m_log.push_back(Call("ds.OnHitBottom", {numberRows, rowsPast}));
        *rowsFound = 0;
        return 0;
    }

private:
    Log& m_log;
};

// Cell type that only logs. It leaves the width behind the pointer alone, so a width of 90 reaches
// OnColSized still as 90.
class LoggingType : public CGridCellType
{
public:
    explicit LoggingType(Log& log) : m_log(log) {}
    void OnChangingCellWidth(int col, long row, int*) override
    {
        m_log.push_back(Call("type.OnChangingCellWidth", {col, row}));
    }
    void OnKillFocus(int col, long row, CGridCell*) override
    {
        m_log.push_back(Call("type.OnKillFocus", {col, row}));
    }
    void OnSetFocus(int col, long row, CGridCell*) override
    {
        m_log.push_back(Call("type.OnSetFocus", {col, row}));
    }

private:
    Log& m_log;
};

// Adds set-up, sizing and cell access to the move reports logged by its base class. Everything
// goes into the one inherited log, so the order of entries is the order of the calls.
class LoggingGrid : public gridlog::MoveLogGrid
{
public:
    // Width that OnColSized puts in place of the one it is given. Any negative value, such as the
    // initial -1, leaves the width as it came; 0 is a real replacement.
    int sizedWidth = -1;

    void OnSetup() override { log.push_back("OnSetup()"); }
    void OnSheetSetup(int sheet) override { log.push_back(Call("OnSheetSetup", {sheet})); }
    // Logs the width before replacing it, so the log shows what the grid proposed (90) while the
    // column ends up with the owner's choice (33).
    void OnColSized(int col, int* width) override
    {
        log.push_back(Call("OnColSized", {col, *width}));
        if (sizedWidth >= 0)
            *width = sizedWidth;
    }
    void OnGetCell(int col, long row, CGridCell*) override
    {
        if (logCells)
            log.push_back(Call("OnGetCell", {col, row}));
    }
    void OnSetCell(int col, long row, CGridCell*) override
    {
        log.push_back(Call("OnSetCell", {col, row}));
    }
    // Reads are logged only on request, because extra OnGetCell entries would upset the tests that
    // compare the whole log. Writes through OnSetCell are logged regardless.
    bool logCells = false;
};

// Grid of 5 columns and 20 rows in a 400x300 control, with a logging source attached. Row 19 is
// out of view at the start, which the scrolling tests rely on.
class GridNotify : public ::testing::Test
{
protected:
    void SetUp() override
    {
        grid.GetGridInfo()->defDataSource = &source;
        source.SetGridCtrl(&grid);
        grid.CreateGrid(nullptr, 1, QRect(0, 0, 400, 300));
        grid.SetNumberCols(5);
        grid.SetNumberRows(20);
        // Creating the grid already logs OnSetup() and OnSheetSetup(0). Starting from an empty log
        // lets a test compare it whole.
        grid.log.clear();
        log.clear();
    }
    // The source writes into the grid's log, so one log shows the order across both.
    LoggingGrid grid;
    // Must stay declared after grid: members are initialised in declaration order, and both this
    // reference and source bind to grid.log.
    Log& log = grid.log;
    LoggingSource source{grid.log};
};

TEST_F(GridNotify, SetupRunsOnceWhenCreated)
{
    // A fresh grid is needed because the fixture's own is already created. While a base
    // constructor runs, virtual calls cannot reach the overrides of LoggingGrid, so the log is
    // still empty before CreateGrid.
    LoggingGrid g;
    EXPECT_TRUE(g.log.empty()) << "the constructor's sheet set-up runs the control's own default";
    g.CreateGrid(nullptr, 1, QRect(0, 0, 100, 100));
    EXPECT_EQ(g.log, (Log{"OnSetup()", "OnSheetSetup(0)"}));
}

TEST_F(GridNotify, MoveInsideTheViewAsksThenReportsInOrder)
{
    ASSERT_EQ(grid.GetCurrentCol(), 0);
    ASSERT_EQ(grid.GetCurrentRow(), 0);
    ASSERT_EQ(grid.GotoCell(2, 3), 0);
    // The source comes before the owner at each step, and the column before the row. The question
    // lists old column, old row, new column, new row, but OnCellChange lists both columns and then
    // both rows: 0,2,0,3. No view question appears, as the target is already visible.
    EXPECT_EQ(log, (Log{"ds.OnCanMove(0,0,2,3)", "OnCanMove(0,0,2,3)", "ds.OnColChange(0,2)",
                        "OnColChange(0,2)", "ds.OnRowChange(0,3)", "OnRowChange(0,3)",
                        "OnCellChange(0,2,0,3)"}));
    EXPECT_EQ(grid.GetCurrentCol(), 2);
    EXPECT_EQ(grid.GetCurrentRow(), 3);
}

TEST_F(GridNotify, MoveOutOfTheViewAsksForTheViewAndScrolls)
{
    ASSERT_EQ(grid.GotoCell(0, 19), 0);
    // The new top row depends on row heights and layout, so it is read back and built into the
    // expected entry instead of being written as a constant.
    const long top = grid.GetTopRow();
    EXPECT_GT(top, 0);
    // The column stays 0, so there are no column reports. Permission for the view is asked before
    // any change is reported, and the top row is reported only after the cell change.
    // OnHitBottom(20,1,0) means 20 rows, 1 past the end, 0 found.
    EXPECT_EQ(
        log, (Log{"ds.OnCanMove(0,0,0,19)", "OnCanMove(0,0,0,19)", "OnCanViewMove(0,0,0,19)",
                  "ds.OnRowChange(0,19)", "OnRowChange(0,19)", "OnCellChange(0,0,0,19)",
                  Call("OnTopRowChange", {0, top}), "ds.OnHitBottom(20,1)", "OnHitBottom(20,1,0)"}))
        << "the view's walk after the move reaches the last row";
    GridRect r;
    grid.GetCellRect(0, 19, &r);
    EXPECT_LE(r.bottom, grid.GetGridInfo()->gridHeight) << "the moving end is in view";
}

TEST_F(GridNotify, RefusalsKeepTheCurrentCell)
{
    source.allowMove = false;
    EXPECT_EQ(grid.GotoCell(1, 1), 2);
    EXPECT_EQ(log, (Log{"ds.OnCanMove(0,0,1,1)"})) << "the source is asked before the owner";
    source.allowMove = true;
    log.clear();
    grid.allowMove = false;
    EXPECT_EQ(grid.GotoCell(1, 1), 2);
    EXPECT_EQ(log, (Log{"ds.OnCanMove(0,0,1,1)", "OnCanMove(0,0,1,1)"}));
    grid.allowMove = true;
    log.clear();
    grid.allowView = false;
    // Row 19 lies outside the view, so this move gets as far as the view question. That question
    // is the last entry: a refusal there stops the move before any change is reported.
    EXPECT_EQ(grid.GotoCell(1, 19), 2);
    EXPECT_EQ(log.back(), "OnCanViewMove(0,0,1,19)");
    EXPECT_EQ(grid.GetCurrentCol(), 0);
    EXPECT_EQ(grid.GetCurrentRow(), 0);
    // Scrolling without moving the cell needs the same consent and gives the same answer, 2,
    // leaving the top row at 0.
    EXPECT_EQ(grid.SetTopRow(5), 2);
    EXPECT_EQ(grid.GetTopRow(), 0);
}

TEST_F(GridNotify, ColumnAndRowMovesUseTheirOwnRules)
{
    ASSERT_EQ(grid.GotoCol(3), 0);
    EXPECT_EQ(log, (Log{"ds.OnCanMove(0,0,3,0)", "OnCanMove(0,0,3,0)", "ds.OnColChange(0,3)",
                        "OnColChange(0,3)", "OnCellChange(0,3,0,0)"}));
    log.clear();
    // Past the last column: to the last one, then refused once there.
    EXPECT_EQ(grid.GotoCol(99), 0);
    EXPECT_EQ(grid.GetCurrentCol(), 4);
    // Already on column 4, the last one, so there is nowhere left to go. The answer is 1, as
    // distinct from the 2 of a refused permission.
    EXPECT_EQ(grid.GotoCol(99), 1);
    log.clear();
    ASSERT_EQ(grid.GotoRow(19), 0);
    log.clear();
    // The last row is 19, so row 21 is 2 past it. Source and owner are both told; as no rows are
    // found the answer is 1, and no permission is asked.
    EXPECT_EQ(grid.GotoRow(21), 1);
    EXPECT_EQ(log, (Log{"ds.OnHitBottom(20,2)", "OnHitBottom(20,2,0)"}));
}

TEST_F(GridNotify, ViewMovesReportTheNewPosition)
{
    ASSERT_EQ(grid.SetTopRow(4), 0);
    EXPECT_EQ(log, (Log{"OnCanViewMove(0,0,0,4)", "OnTopRowChange(0,4)"}));
    log.clear();
    // Setting the top row it already has succeeds with 0 but neither asks nor reports.
    EXPECT_EQ(grid.SetTopRow(4), 0);
    EXPECT_TRUE(log.empty());
    ASSERT_EQ(grid.SetLeftCol(1), 0);
    // The view question carries the old left column and top row, then the new ones. Here 0,4
    // becomes 1,4, since the top row was moved to 4 above.
    EXPECT_EQ(log, (Log{"OnCanViewMove(0,4,1,4)", "OnLeftColChange(0,1)"}));
}

TEST_F(GridNotify, WidthChangesTellTheCellTypesThenTheOwner)
{
    LoggingType type(grid.log);
    const int index = grid.AddCellType(&type);
    // The whole of column 1 gets the logging type, so each row the grid consults answers through
    // it, starting with row 0.
    for (long row = 0; row < 20; ++row)
        grid.QuickSetCellType(1, row, index);
    log.clear();
    grid.sizedWidth = 33;
    ASSERT_EQ(grid.SetColWidth(1, 90), 0);
    // At least two entries make front and back different ones. How many rows are consulted in
    // between is left open.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "type.OnChangingCellWidth(1,0)");
    EXPECT_EQ(log.back(), "OnColSized(1,90)");
    EXPECT_EQ(grid.GetColWidth(1), 33) << "the owner may change the width";

    log.clear();
    ASSERT_EQ(grid.GotoCell(1, 2), 0);
    EXPECT_EQ(log[log.size() - 1], "type.OnSetFocus(1,2)");
    log.clear();
    // Column 2 was not given the logging type, so only the cell being left reports. Focus entries
    // come last, after those of the move itself.
    ASSERT_EQ(grid.GotoCell(2, 2), 0);
    EXPECT_EQ(log[log.size() - 1], "type.OnKillFocus(1,2)");
}

TEST_F(GridNotify, CellReadsAndWritesPassTheOwner)
{
    grid.logCells = true;
    grid.SetColTranslation(0, 3);
    CGridCell cell;
    cell.SetText("x");
    ASSERT_EQ(grid.SetCell(0, 1, &cell), 0);
    grid.GetCellIndirect(0, 1, &cell);
    grid.GetCellIndirect(-1, 1, &cell);
    // The owner sees a write under the grid's column, 0, but a read under the translated one, 3.
    // The heading column -1 comes through as it is.
    EXPECT_EQ(log, (Log{"OnSetCell(0,1)", "OnGetCell(3,1)", "OnGetCell(-1,1)"}));
    CGridCell stored;
    EXPECT_EQ(source.GetCell(3, 1, &stored), 0) << "stored under the translated column";
}

TEST(GridNotifyDefaults, AnOwnerThatOverridesNothingGetsAWorkingGrid)
{
    CGridCtrl grid;
    QString text;
    EXPECT_TRUE(grid.OnHint(3, 7, 1, &text));
    EXPECT_EQ(text, "Col:3 Row:7");
    EXPECT_EQ(grid.OnDragEnter(nullptr), 0);
    EXPECT_EQ(grid.OnDragOver(nullptr, 1, 1), 0);
    EXPECT_EQ(grid.OnDragDrop(nullptr, 1, 1), 0);
    EXPECT_TRUE(grid.OnCanMove(0, 0, 1, 1));
    EXPECT_TRUE(grid.OnCanViewMove(0, 0, 1, 1));
    EXPECT_TRUE(grid.OnCanSizeCol(1));
    EXPECT_TRUE(grid.OnCellTypeNotify(0, 0, 0, 53, 0));
    EXPECT_TRUE(grid.OnMenuStart(0, 0, 1));
    EXPECT_EQ(grid.OnGetContextHelpID(0, 0, 1), 0u);
    EXPECT_TRUE(grid.OnEditFinish(0, 0, nullptr, "x", false));
    QString hint = "kept";
    EXPECT_TRUE(grid.OnVScrollHint(3, &hint));
    EXPECT_EQ(hint, "kept");
    // Section 1, the cell area, gets the window colour, while the other sections tried, 7
    // included, fall back to the button face colour.
    EXPECT_EQ(grid.OnGetDefBackColor(1), GridSysWindow());
    EXPECT_EQ(grid.OnGetDefBackColor(2), GridSysBtnFace());
    EXPECT_EQ(grid.OnGetDefBackColor(7), GridSysBtnFace());
    // The cell type's notification reaches the owner unchanged.
    EXPECT_TRUE(grid.GetCellType(2)->Notify(2, 1, 1, 53, 1));
}

// Notifications kept for owners that call them themselves: the control raises none of them.
TEST(GridNotifyDefaults, SpareNotificationsAnswerWithoutEffect)
{
    CGridCtrl grid;
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 200, 100));
    EXPECT_TRUE(grid.OnSpare2(1, 2, 3, 4));
    EXPECT_TRUE(grid.OnSpare3(1, 2, 3, 4));
    // Eight different numbers, so that a changed or swapped edge would show in the comparisons
    // below.
    GridRect from{1, 2, 3, 4};
    GridRect to{5, 6, 7, 8};
    grid.OnSpare1(1, 2, 3);
    grid.OnTrackingWindowMove(&from, &to);
    EXPECT_EQ(from, (GridRect{1, 2, 3, 4}));
    EXPECT_EQ(to, (GridRect{5, 6, 7, 8}));
    // Painting always goes through the toolkit's back buffer: either mode is accepted.
    EXPECT_EQ(grid.SetDoubleBufferMode(1), GRID_SUCCESS);
    EXPECT_EQ(grid.SetDoubleBufferMode(0), GRID_SUCCESS);
}

// Answers twice the value it receives, so the test can tell a real answer (21 gives 42) from the
// value merely handed back.
class AnsweringType : public CGridCellType
{
public:
    long OnMessage(long value) override
    {
        received = value;
        return value * 2;
    }
    long received = -1;
};

TEST(GridNotifyDefaults, CellTypeMessageReachesTheTypeNamed)
{
    CGridCtrl grid;
    AnsweringType type;
    const int index = grid.AddCellType(&type);
    EXPECT_EQ(grid.SendCellTypeMessage(index, 21), 42);
    EXPECT_EQ(type.received, 21);
    EXPECT_EQ(grid.SendCellTypeMessage(0, 21), 0) << "the plain text type answers 0";
}

// One comparison: a non-null text makes a text cell and its number is then ignored, while a null
// text makes a number cell. Flag value 2 reverses the order.
struct SortCase
{
    const char* name;
    double a;
    const char* aText;
    double b;
    const char* bText;
    int flags;
    int expected;
};

class GridSortEvaluate : public ::testing::TestWithParam<SortCase>
{
};

TEST_P(GridSortEvaluate, ComparesNumbersThenTexts)
{
    const SortCase& c = GetParam();
    CGridCell a;
    CGridCell b;
    if (c.aText)
        a.SetText(c.aText);
    else
        a.SetNumber(c.a);
    if (c.bText)
        b.SetText(c.bText);
    else
        b.SetNumber(c.b);
    CGridCtrl grid;
    EXPECT_EQ(grid.OnSortEvaluate(&a, &b, c.flags), c.expected) << c.name;
}

// With flags 0, 2.5 before 10 gives -1, and flag 2 turns that into 1. "B" precedes "a" because
// capitals have lower character codes. An empty text sorts after any text here, and flag 2
// reverses that too. The names become part of the test names, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, GridSortEvaluate,
    ::testing::Values(SortCase{"numbers_ascending", 2.5, nullptr, 10, nullptr, 0, -1},
                      SortCase{"numbers_descending", 2.5, nullptr, 10, nullptr, 2, 1},
                      SortCase{"numbers_equal", 3, nullptr, 3, nullptr, 0, 0},
                      SortCase{"texts", 0, "abc", 0, "abd", 0, -1},
                      SortCase{"case_sensitive", 0, "B", 0, "a", 0, -1},
                      SortCase{"empty_after_text", 0, "", 0, "x", 0, 1},
                      SortCase{"text_before_empty", 0, "x", 0, "", 0, -1},
                      SortCase{"empty_descending", 0, "", 0, "x", 2, -1}),
    [](const ::testing::TestParamInfo<SortCase>& p) { return std::string(p.param.name); });

// A null cell sorts after an existing one, even an empty one, and two nulls are equal, so the
// result stays consistent when the arguments are swapped.
TEST(GridSortEvaluateNull, NullCells)
{
    CGridCtrl grid;
    CGridCell a;
    EXPECT_EQ(grid.OnSortEvaluate(nullptr, nullptr, 0), 0);
    EXPECT_EQ(grid.OnSortEvaluate(nullptr, &a, 0), 1);
    EXPECT_EQ(grid.OnSortEvaluate(&a, nullptr, 0), -1);
}

} // namespace
} // namespace lumo
