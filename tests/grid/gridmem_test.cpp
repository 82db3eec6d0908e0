/*
 * Exercises the in-memory cell store, first on its own and at the end behind a real grid.
 * TestStore supplies the grid's side through the protected hooks, so the column count, the column
 * map and the comparison can be set and watched without a window. SetText and TextAt write and
 * read single cells through the store's public calls. Searches take their bounds from the hooks,
 * so SetGridSize has to come before them; sorting and row changes work on the rows actually
 * stored.
 */
#include "grid/gridmem.h"

#include <vector>

#include <QLocale>

#include <gtest/gtest.h>

#include "grid/gridcell.h"
#include "grid/gridctrl.h"

namespace lumo {
namespace {

// A store whose grid is a plain column map and row count, with the grid's default comparison.
class TestStore : public CGridMem
{
public:
    int numberCols = 0;
    long numberRows = 0;
    // Maps a grid column to its data column. The store rewrites the entries through
    // GridSetColTranslation when data columns are inserted or deleted.
    std::vector<int> colMap;
    int comparisons = 0;
    // Set when the sort passes a cell whose flags are exactly GCP_CLEARED, its sign for a row
    // without a cell in the key column.
    bool sawClearedKey = false;

    // Also resets the column map to the identity, so any earlier mapping is lost.
    void SetGridSize(int cols, long rows)
    {
        numberCols = cols;
        numberRows = rows;
        colMap.resize(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c)
            colMap[static_cast<std::size_t>(c)] = c;
    }

protected:
    int GridNumberCols() const override { return numberCols; }
    long GridNumberRows() const override { return numberRows; }
    int GridColTranslation(int col) const override
    {
        // Columns outside the grid map to themselves, so a store whose size was never set can
        // still be sorted by column 0.
        return col >= 0 && col < numberCols ? colMap[static_cast<std::size_t>(col)] : col;
    }
    void GridSetColTranslation(int col, int dataCol) override
    {
        // There is no range check as in the read above: col has to lie within the size given to
        // SetGridSize.
        colMap[static_cast<std::size_t>(col)] = dataCol;
    }
    int GridSortEvaluate(CGridCell* a, CGridCell* b, int flags) override
    {
        ++comparisons;
        if (a->GetPropertyFlags() == GCP_CLEARED || b->GetPropertyFlags() == GCP_CLEARED)
            sawClearedKey = true;
        // Bit 2 turns the order round by exchanging the cells, not by negating the result. The
        // rule below for missing text is turned round with it, so a blank leads when the other
        // cell has text.
        if (flags & 2)
            std::swap(a, b);
        // The type of the first cell decides for both, after any exchange, so a mixed pair can be
        // compared as numbers or as text depending on its order.
        const short type = a->GetDataType();
        if (type == 2 || type == 3 || type == 5) {
            const double x = a->GetNumber();
            const double y = b->GetNumber();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        const QString ta = a->GetText();
        const QString tb = b->GetText();
        // A null text goes behind a real one, which puts rows without a key at the end of an
        // ascending sort.
        if (ta.isNull())
            return 1;
        if (tb.isNull())
            return -1;
        const int r = ta.compare(tb);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
};

void SetText(CGridMem& store, int col, long row, const char* text)
{
    CGridCell cell;
    // Clears the flags first, so the stored cell carries nothing but its value and data type; the
    // merge checks depend on that.
    cell.SetPropertyFlags(0);
    cell.SetText(QString::fromUtf8(text));
    store.SetCell(col, row, &cell);
}

QString TextAt(CGridMem& store, int col, long row)
{
    CGridCell cell;
    cell.SetPropertyFlags(0);
    // A missing cell gives a marker text, which keeps it apart from a stored cell whose text is
    // empty.
    if (store.GetCell(col, row, &cell) != 0)
        return QStringLiteral("<none>");
    return cell.GetText();
}

TEST(GridDataSource, BaseAnswersMinusOneWhereItImplementsNothing)
{
    CGridDataSource base;
    CGridCell cell;
    QString text = QStringLiteral("x");
    int col = 0;
    long row = 0;
    int key = 0;
    // -1 stands for "not supported", apart from the 0 and 1 with which the store reports success
    // and failure. The questions at the end answer true, so a source that overrides none of them
    // blocks nothing.
    EXPECT_EQ(base.GetID(), -1);
    EXPECT_EQ(base.GetNumRows(), -1);
    EXPECT_EQ(base.AppendRow(), -1);
    EXPECT_EQ(base.InsertRow(0), -1);
    EXPECT_EQ(base.AppendCol(), -1);
    EXPECT_EQ(base.InsertCol(0), -1);
    EXPECT_EQ(base.DeleteRow(0), -1);
    EXPECT_EQ(base.DeleteCol(0), -1);
    EXPECT_EQ(base.DeleteCell(0, 0), -1);
    EXPECT_EQ(base.Empty(), -1);
    EXPECT_EQ(base.GetCell(0, 0, &cell), -1);
    EXPECT_EQ(base.SetCell(0, 0, &cell), -1);
    EXPECT_EQ(base.FindFirst(&text, &col, &row, 0), -1);
    EXPECT_EQ(base.FindNext(&text, &col, &row, 0), -1);
    EXPECT_EQ(base.SortByCols(&key, 1, 0), -1);
    EXPECT_EQ(base.SortBy(0, 0), -1);
    EXPECT_EQ(base.OnHitBottom(1, 1, &row), -1);
    EXPECT_EQ(base.GetPrevNonBlankCol(&col, 0), -1);
    EXPECT_TRUE(base.OnCanMove(0, 0, 1, 1));
    EXPECT_TRUE(base.OnEditStart(0, 0, nullptr));
    EXPECT_TRUE(base.OnEditVerify(0, 0, nullptr, nullptr));
    EXPECT_TRUE(base.OnEditFinish(0, 0, nullptr, QString(), false));
    EXPECT_TRUE(base.OnEditContinue(0, 0, nullptr, nullptr));
}

TEST(GridMem, EmptyStoreAndSparseGrowth)
{
    TestStore store;
    CGridCell cell;
    cell.SetText(QStringLiteral("caller's"));
    // A miss returns 1 and leaves the caller's cell as it was, so defaults already in it survive.
    EXPECT_EQ(store.GetCell(0, 0, &cell), 1);
    EXPECT_EQ(cell.GetText(), QStringLiteral("caller's"));
    EXPECT_EQ(store.GetNumRows(), 0);
    EXPECT_EQ(store.AppendRow(), 0);
    EXPECT_EQ(store.AppendCol(), 0);

    SetText(store, 5, 3, "corner");
    // The result is the highest row index and not a count: rows 0 to 3 give 3. An empty store also
    // gives 0, just like one that holds row 0 only.
    EXPECT_EQ(store.GetNumRows(), 3);
    EXPECT_EQ(TextAt(store, 5, 3), QStringLiteral("corner"));
    EXPECT_EQ(store.GetCell(4, 3, &cell), 1); // a node without a cell
    EXPECT_EQ(store.GetCell(0, 2, &cell), 1); // a row without columns
    EXPECT_EQ(store.GetCell(6, 3, &cell), 1); // past the row's last node
    EXPECT_EQ(store.InsertRow(2), 0);         // rows 0 to 3 exist
    EXPECT_EQ(store.InsertRow(10), 1);
    // The insert at 2 pushed row 3 down to 4; the refused one at 10 moved nothing.
    EXPECT_EQ(TextAt(store, 5, 4), QStringLiteral("corner"));

    // Heading cells live before index 0.
    SetText(store, -1, -2, "heading");
    EXPECT_EQ(TextAt(store, -1, -2), QStringLiteral("heading"));
    // Writing to negative rows and columns neither shifts the data cells nor changes the row
    // figure.
    EXPECT_EQ(store.GetNumRows(), 4);
    EXPECT_EQ(TextAt(store, 5, 4), QStringLiteral("corner"));

    EXPECT_EQ(store.Empty(), 0);
    EXPECT_EQ(store.GetNumRows(), 0);
    EXPECT_EQ(store.GetCell(5, 4, &cell), 1);
}

TEST(GridMem, SetCellReplacesAndGetCellMerges)
{
    TestStore store;
    CGridCell rich;
    rich.SetPropertyFlags(0);
    rich.SetText(QStringLiteral("rich"));
    rich.SetBackColor(RGB(255, 224, 224));
    rich.SetParam(17);
    store.SetCell(1, 1, &rich);

    CGridCell out;
    out.SetPropertyFlags(0);
    out.SetAlignment(GA_RIGHT); // the caller's own property survives a merge
    // Reading copies only the properties the stored cell has, so the alignment set above is still
    // there afterwards.
    ASSERT_EQ(store.GetCell(1, 1, &out), 0);
    EXPECT_EQ(out.GetBackColor(), RGB(255, 224, 224));
    EXPECT_EQ(out.GetParam(), 17);
    EXPECT_EQ(out.GetAlignment(), GA_RIGHT);

    // A cell that sets only its text replaces the stored properties.
    SetText(store, 1, 1, "plain");
    CGridCell again;
    again.SetPropertyFlags(0);
    ASSERT_EQ(store.GetCell(1, 1, &again), 0);
    // Colour and parameter are gone, because a write replaces the whole cell; only reading merges.
    EXPECT_EQ(again.GetPropertyFlags(), GCP_VALUE | GCP_DATATYPE);
    EXPECT_EQ(again.GetText(), QStringLiteral("plain"));

    // And the other way round.
    store.SetCell(1, 1, &rich);
    CGridCell third;
    third.SetPropertyFlags(0);
    store.GetCell(1, 1, &third);
    EXPECT_EQ(third.GetParam(), 17);

    CGridCell number;
    number.SetPropertyFlags(0);
    number.SetNumber(2.5);
    store.SetCell(0, 0, &number);
    CGridCell readNumber;
    readNumber.SetPropertyFlags(0);
    store.GetCell(0, 0, &readNumber);
    EXPECT_EQ(readNumber.GetDataType(), GCDT_NUMBER);
    EXPECT_DOUBLE_EQ(readNumber.GetNumber(), 2.5);
}

TEST(GridMem, RowsInsertAndDelete)
{
    TestStore store;
    // Each row holds its own starting number as text, so every later check shows where that row
    // has gone.
    for (long r = 0; r < 4; ++r)
        SetText(store, 0, r, QString::number(r).toUtf8().constData());

    EXPECT_EQ(store.DeleteRow(9), 0); // beyond the last node: nothing happens
    EXPECT_EQ(store.GetNumRows(), 3);

    EXPECT_EQ(store.InsertRow(1), 0);
    EXPECT_EQ(store.GetNumRows(), 4);
    EXPECT_EQ(TextAt(store, 0, 1), QStringLiteral("<none>"));
    // Rows from the insert position on move down by one: the text "1" goes from row 1 to 2, and a
    // blank row takes its place.
    EXPECT_EQ(TextAt(store, 0, 2), QStringLiteral("1"));

    EXPECT_EQ(store.DeleteRow(0), 0);
    // The old row 0 is gone, so the blank row moves up to 0 and "1" to row 1.
    EXPECT_EQ(TextAt(store, 0, 0), QStringLiteral("<none>"));
    EXPECT_EQ(TextAt(store, 0, 1), QStringLiteral("1"));
    EXPECT_EQ(store.GetNumRows(), 3);

    EXPECT_EQ(store.DeleteCell(0, 1), 0);
    EXPECT_EQ(TextAt(store, 0, 1), QStringLiteral("<none>"));
    // A cell that has no place in the store gives 1, unlike DeleteRow past the end, which returns
    // 0.
    EXPECT_EQ(store.DeleteCell(7, 1), 1);
    EXPECT_EQ(store.DeleteCell(0, 40), 1);

    // Rows 0 to 3 remain, so four deletes at index 0 take the last one too and leave the store
    // empty.
    for (int i = 0; i < 4; ++i)
        store.DeleteRow(0);
    EXPECT_EQ(store.GetNumRows(), 0);
    CGridCell cell;
    EXPECT_EQ(store.GetCell(0, 0, &cell), 1);
}

TEST(GridMem, ColumnsInsertAndDeleteKeepTheGridColumnsOnTheirCells)
{
    TestStore store;
    store.SetGridSize(3, 2);
    EXPECT_EQ(store.InsertCol(0), 1); // empty store
    EXPECT_EQ(store.DeleteCol(0), 1);
    for (long r = 0; r < 2; ++r) {
        SetText(store, 0, r, "a");
        SetText(store, 1, r, "b");
        SetText(store, 2, r, "c");
    }
    EXPECT_EQ(store.InsertCol(1), 0);
    // Data columns 1 and 2 moved to 2 and 3, and the map entries from 1 up were raised with them,
    // so grid column 1 still shows "b". Without that it would show the new blank column.
    EXPECT_EQ(store.colMap, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(TextAt(store, 1, 0), QStringLiteral("<none>"));
    EXPECT_EQ(TextAt(store, 2, 1), QStringLiteral("b"));
    EXPECT_EQ(TextAt(store, 3, 1), QStringLiteral("c"));

    EXPECT_EQ(store.DeleteCol(1), 0);
    // Deleting the blank data column lowers the entries above it again, which restores the
    // identity map.
    EXPECT_EQ(store.colMap, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(TextAt(store, 1, 0), QStringLiteral("b"));
    EXPECT_EQ(TextAt(store, 2, 0), QStringLiteral("c"));

    // The last node of a row only loses its cell.
    EXPECT_EQ(store.DeleteCol(2), 0);
    EXPECT_EQ(TextAt(store, 2, 0), QStringLiteral("<none>"));
    EXPECT_EQ(TextAt(store, 1, 1), QStringLiteral("b"));
}

TEST(GridMem, PreviousNonBlankColumn)
{
    TestStore store;
    SetText(store, 1, 0, "overflowing text");
    CGridCell empty;
    empty.SetPropertyFlags(0);
    // This cell exists but has only a colour, so the search has to look at the value and not
    // merely at whether a cell is there.
    empty.SetBackColor(RGB(1, 1, 1));
    store.SetCell(3, 0, &empty);

    int col = 3;
    // From column 3 the search goes left past column 2, which has no cell, to the text in column
    // 1.
    EXPECT_EQ(store.GetPrevNonBlankCol(&col, 0), 0);
    EXPECT_EQ(col, 1);
    col = 9; // past the row's end: from its last node
    EXPECT_EQ(store.GetPrevNonBlankCol(&col, 0), 0);
    EXPECT_EQ(col, 1);
    col = 1; // the given column itself does not count
    EXPECT_EQ(store.GetPrevNonBlankCol(&col, 0), 1);
    col = 2;
    EXPECT_EQ(store.GetPrevNonBlankCol(&col, 5), 1); // no such row
}

TEST(GridMem, SortIsStableThroughTheOwnersComparison)
{
    TestStore store;
    const char* keys[] = {"B", "A", "B", "A", "C", "A"};
    for (long r = 0; r < 6; ++r) {
        SetText(store, 0, r, keys[r]);
        CGridCell tag;
        tag.SetPropertyFlags(0);
        // The number records the row's starting position, which is how the checks below can see
        // the order among equal keys.
        tag.SetNumber(static_cast<double>(r));
        tag.SetBackColor(RGB(static_cast<std::uint8_t>(r), 0, 0)); // travels with its row
        store.SetCell(1, r, &tag);
    }
    SetText(store, 0, -1, "heading"); // heading rows stay put
    EXPECT_EQ(store.SortBy(0, 0), 0);
    EXPECT_GT(store.comparisons, 0);
    const char* sortedKeys[] = {"A", "A", "A", "B", "B", "C"};
    // The three A rows started as 1, 3 and 5 and stay in that order, as do the B rows 0 and 2; a
    // sort that is not stable could mix them.
    const int sortedTags[] = {1, 3, 5, 0, 2, 4};
    for (long r = 0; r < 6; ++r) {
        EXPECT_EQ(TextAt(store, 0, r), QString::fromUtf8(sortedKeys[r])) << r;
        CGridCell tag;
        tag.SetPropertyFlags(0);
        store.GetCell(1, r, &tag);
        EXPECT_EQ(tag.GetNumber(), sortedTags[r]) << r;
        EXPECT_EQ(tag.GetBackColor(), RGB(static_cast<std::uint8_t>(sortedTags[r]), 0, 0));
    }
    EXPECT_EQ(TextAt(store, 0, -1), QStringLiteral("heading"));

    // Descending, with a second key; equal rows keep their order.
    const int cols[] = {0, 1};
    EXPECT_EQ(store.SortByCols(cols, 2, 2), 0);
    // C comes first with tag 4. The second column then settles the ties, also descending: 2 before
    // 0 among the B rows, and 5, 3, 1 among the A rows.
    const int descendingTags[] = {4, 2, 0, 5, 3, 1};
    for (long r = 0; r < 6; ++r) {
        CGridCell tag;
        tag.SetPropertyFlags(0);
        store.GetCell(1, r, &tag);
        EXPECT_EQ(tag.GetNumber(), descendingTags[r]) << r;
    }

    // A column named twice is one key; the texts stay with their rows and can be found.
    const int twice[] = {0, 0};
    EXPECT_EQ(store.SortByCols(twice, 2, 0), 0);
    EXPECT_EQ(TextAt(store, 0, 0), QStringLiteral("A"));
    EXPECT_EQ(TextAt(store, 0, 5), QStringLiteral("C"));
    // The search is bounded by the grid's size, which is still 0 by 0 here; the sorts above did
    // not need it.
    store.SetGridSize(2, 6);
    QString text = QStringLiteral("C");
    int col = 0;
    long row = 0;
    EXPECT_EQ(store.FindFirst(&text, &col, &row, 0), 0);
    EXPECT_EQ(row, 5);
}

TEST(GridMem, SortPassesMissingKeysAsClearedCellsAndNeedsTwoRows)
{
    TestStore store;
    EXPECT_EQ(store.SortBy(0, 0), 1);
    SetText(store, 0, 0, "only");
    // One row cannot be out of order, so it gives the same 1 as an empty store.
    EXPECT_EQ(store.SortBy(0, 0), 1);
    SetText(store, 1, 1, "no key in column 0");
    SetText(store, 0, 2, "a");
    EXPECT_EQ(store.SortBy(0, 0), 0);
    EXPECT_TRUE(store.sawClearedKey);
    // A cell without text sorts after those with text.
    EXPECT_EQ(TextAt(store, 0, 0), QStringLiteral("a"));
    EXPECT_EQ(TextAt(store, 0, 1), QStringLiteral("only"));
    // The row without a key moved from 1 to 2 as a whole, with its cell in column 1.
    EXPECT_EQ(TextAt(store, 1, 2), QStringLiteral("no key in column 0"));
}

struct FindCase
{
    const char* text;
    int col;
    // A sum of bits: 1 accepts a partial match, 2 ignores case, 4 searches backward and 8 goes
    // along the rows through all columns. Without 8 the search stays in the given column. So 11 is
    // partial, ignoring case, along the rows.
    long flags;
    bool first; // FindFirst, else FindNext from (col, row)
    long row;
    int result;
    // Looked at only when the search succeeds; the cases that find nothing hold -1 here.
    int foundCol;
    long foundRow;
};

TEST(GridMem, FindWithItsFlags)
{
    // Keeps the current default locale for the end of the test. The number case needs English
    // grouping, since 1234.5 is matched by its displayed form "1,234.5".
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    TestStore store;
    store.SetGridSize(3, 5);
    SetText(store, 0, 0, "alpha");
    SetText(store, 0, 1, "Beta");
    SetText(store, 0, 2, "gamma");
    SetText(store, 0, 3, "ALPHA");
    SetText(store, 1, 1, "alphabet");
    CGridCell number;
    number.SetPropertyFlags(0);
    number.SetNumber(1234.5);
    store.SetCell(2, 4, &number);

    // FindNext starts behind the given cell and tries that cell last. For "ph" with flags 9 from
    // (0, 0) it goes through the rest of row 0, then past "Beta" at (0, 1) to "alphabet" at (1,
    // 1).
    const FindCase cases[] = {
        {"alpha", 0, 0, true, 0, 0, 0, 0},
        {"alpha", 0, 0, false, 0, 0, 0, 0}, // the only match, found again after a full round
        {"alpha", 0, 2, false, 0, 0, 0, 3}, // ignoring case
        {"alpha", 0, 4, true, 0, 0, 0, 0},  // backward from the end
        {"alpha", 0, 6, true, 0, 0, 0, 3},  // backward, ignoring case
        {"gamma", 0, 0, false, 3, 0, 0, 2}, // wraps from the last row to row 0
        {"alph", 1, 1, true, 0, 0, 1, 1},   // partial
        {"ph", 0, 9, true, 0, 0, 0, 0},     // partial along the rows
        {"ph", 0, 9, false, 0, 0, 1, 1},
        {"ph", 1, 9, false, 1, 0, 0, 0},     // case-sensitive: past ALPHA, round to row 0
        {"ph", 1, 11, false, 1, 0, 0, 3},    // ignoring case: ALPHA
        {"1,234.5", 0, 8, true, 0, 0, 2, 4}, // numbers compare as shown
        {"zzz", 0, 8, true, 0, 1, -1, -1},
        {"", 0, 0, true, 0, 1, -1, -1},
        {"BET", 0, 3, true, 0, 0, 0, 1},
    };
    for (const FindCase& c : cases) {
        // A fresh copy for each case, because a search that ignores case changes the text it is
        // given.
        QString text = QString::fromUtf8(c.text);
        int col = c.col;
        long row = c.row;
        const int result = c.first ? store.FindFirst(&text, &col, &row, c.flags)
                                   : store.FindNext(&text, &col, &row, c.flags);
        EXPECT_EQ(result, c.result) << c.text << " flags " << c.flags;
        if (c.result == 0) {
            EXPECT_EQ(col, c.foundCol) << c.text << " flags " << c.flags;
            EXPECT_EQ(row, c.foundRow) << c.text << " flags " << c.flags;
        }
    }

    // Ignoring case hands the search text back in upper case.
    QString lower = QStringLiteral("alpha");
    int col = 0;
    long row = 0;
    store.FindFirst(&lower, &col, &row, 2);
    EXPECT_EQ(lower, QStringLiteral("ALPHA"));
    // The default locale is shared by the whole process, so it is put back for later tests. The
    // checks above are all EXPECT, so a failed one does not skip this line.
    QLocale::setDefault(saved);
}

// Through a real grid: its counts bound the search, its column map follows column inserts and
// its (overridden) comparison orders the rows, descending here.
class DescendingGrid : public CGridCtrl
{
public:
    // Shows that the store reached the grid's override and did not compare the cells by itself.
    int calls = 0;
    int OnSortEvaluate(CGridCell* a, CGridCell* b, int flags) override
    {
        ++calls;
        // Negating the result turns the base order round while equal cells stay equal.
        return -CGridCtrl::OnSortEvaluate(a, b, flags);
    }
};

TEST(GridMem, WorksThroughItsGrid)
{
    CGridMem store; // outlives the grid that refers to it
    DescendingGrid grid;
    ASSERT_GE(grid.AddDataSource(&store), 1);
    EXPECT_EQ(store.GetGridCtrl(), &grid);
    grid.SetNumberCols(3, 0);
    grid.SetNumberRows(3, 0);
    for (long r = 0; r < 4; ++r) // row 3 lies outside the grid
        SetText(store, 1, r, QString::number(r).toUtf8().constData());

    QString text = QStringLiteral("3");
    int col = 1;
    long row = 0;
    // The text "3" is in the store, but in row 3, and the grid has only rows 0 to 2, so the search
    // ends before it.
    EXPECT_EQ(store.FindFirst(&text, &col, &row, 0), 1);
    text = QStringLiteral("2");
    EXPECT_EQ(store.FindFirst(&text, &col, &row, 0), 0);
    EXPECT_EQ(row, 2);

    EXPECT_EQ(store.SortBy(1, 0), 0);
    EXPECT_GT(grid.calls, 0);
    // Unlike the search, the sort covers all four stored rows, so "3" comes up from outside the
    // grid to row 0 and "0" goes down to row 3.
    EXPECT_EQ(TextAt(store, 1, 0), QStringLiteral("3"));
    EXPECT_EQ(TextAt(store, 1, 3), QStringLiteral("0"));

    EXPECT_EQ(store.InsertCol(0), 0);
    // The new data column 0 moved the others up by one, and the grid's map followed: its columns 0
    // to 2 now show data columns 1 to 3.
    EXPECT_EQ(grid.GetColTranslation(0), 1);
    EXPECT_EQ(grid.GetColTranslation(2), 3);
    EXPECT_EQ(TextAt(store, 2, 0), QStringLiteral("3"));
}

} // namespace
} // namespace lumo
