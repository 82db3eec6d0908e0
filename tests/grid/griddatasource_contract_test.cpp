// What the grid relies on from any cell store, through the data-source interface alone: a cell
// set is read back, a cell never set leaves the caller's cell alone, rows shift on insert and
// delete, cells are forgotten on delete and empty, and a grid reads and writes through the
// store it is given. Every store runs this suite.
#include <memory>

#include <gtest/gtest.h>

#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/griddatasource.h"
#include "grid/gridinfo.h"
#include "grid/gridmem.h"

namespace lumo {
namespace {

// A typed test suite that runs the same checks on each store type in its list. The fixture creates
// a store and hands it out as the interface, and two small helpers write and read cell texts
// through it. The tests then cover reading back, shifting rows, deleting, emptying and use by a
// real grid. A store reports success as 0, and a read of a cell it does not hold returns nonzero.
template <class Store> class GridDataSourceContract : public ::testing::Test
{
protected:
    std::unique_ptr<CGridDataSource> MakeStore() { return std::make_unique<Store>(); }

    // Clears the property flags first, so the cell starts with no property marked as set and the
    // text is what the store receives. A failed ASSERT here ends this helper, not the calling
    // test.
    static void Put(CGridDataSource& source, int col, long row, const QString& text)
    {
        CGridCell cell;
        cell.SetPropertyFlags(0);
        cell.SetText(text);
        ASSERT_EQ(source.SetCell(col, row, &cell), 0);
    }
    // Returns a marker for a cell the store does not hold, so that a missing cell can be told from
    // one with an empty text.
    static QString Read(CGridDataSource& source, int col, long row)
    {
        CGridCell cell;
        cell.SetPropertyFlags(0);
        if (source.GetCell(col, row, &cell) != 0)
            return QStringLiteral("<none>");
        return cell.GetText();
    }
};

using Stores = ::testing::Types<CGridMem>;
// A further store joins the suite by being added to the Stores list above; the tests themselves
// need no change.
TYPED_TEST_SUITE(GridDataSourceContract, Stores);

TYPED_TEST(GridDataSourceContract, ACellSetIsReadBackAndAMissingOneLeavesTheCallersCell)
{
    // The fixture is a template that depends on the store type, so its members are found only
    // through this->.
    std::unique_ptr<CGridDataSource> source = this->MakeStore();
    CGridCell stored;
    stored.SetPropertyFlags(0);
    stored.SetText(QStringLiteral("value"));
    stored.SetParam(42);
    ASSERT_EQ(source->SetCell(2, 3, &stored), 0);

    CGridCell read;
    // The cell read into starts with one property of its own, the alignment. The stored cell has
    // none, so GetCell must merge its text and parameter in and not overwrite the whole cell.
    read.SetPropertyFlags(0);
    read.SetAlignment(GA_RIGHT);
    ASSERT_EQ(source->GetCell(2, 3, &read), 0);
    EXPECT_EQ(read.GetText(), QStringLiteral("value"));
    EXPECT_EQ(read.GetParam(), 42);
    EXPECT_EQ(read.GetAlignment(), GA_RIGHT) << "the caller's own property stays";

    CGridCell untouched;
    untouched.SetText(QStringLiteral("caller's"));
    EXPECT_NE(source->GetCell(1, 3, &untouched), 0);
    EXPECT_EQ(untouched.GetText(), QStringLiteral("caller's"));
    // Heading cells have negative numbers and are kept like any other.
    this->Put(*source, -1, -1, QStringLiteral("heading"));
    EXPECT_EQ(this->Read(*source, -1, -1), QStringLiteral("heading"));
}

TYPED_TEST(GridDataSourceContract, RowsShiftOnInsertAndDelete)
{
    std::unique_ptr<CGridDataSource> source = this->MakeStore();
    for (long r = 0; r < 3; ++r)
        this->Put(*source, 0, r, QString::number(r));
    // Later counts are compared with this one, so the test does not depend on how the store counts
    // rows after SetCell.
    const long rows = source->GetNumRows();
    // Rows 0, 1, 2 become 0, none, 1, 2: the new row is empty and the old row 1 is now row 2.
    ASSERT_EQ(source->InsertRow(1), 0);
    EXPECT_EQ(source->GetNumRows(), rows + 1);
    EXPECT_EQ(this->Read(*source, 0, 1), QStringLiteral("<none>"));
    EXPECT_EQ(this->Read(*source, 0, 2), QStringLiteral("1"));
    // Deleting row 0 moves the rest up, giving none, 1, 2, so the texts 1 and 2 are back at their
    // own row numbers.
    ASSERT_EQ(source->DeleteRow(0), 0);
    EXPECT_EQ(source->GetNumRows(), rows);
    EXPECT_EQ(this->Read(*source, 0, 1), QStringLiteral("1"));
    EXPECT_EQ(this->Read(*source, 0, 2), QStringLiteral("2"));
}

TYPED_TEST(GridDataSourceContract, DeletedAndEmptiedCellsAreForgotten)
{
    std::unique_ptr<CGridDataSource> source = this->MakeStore();
    this->Put(*source, 1, 1, QStringLiteral("a"));
    this->Put(*source, 2, 1, QStringLiteral("b"));
    // Deleting one cell must leave its neighbour in the same row alone.
    ASSERT_EQ(source->DeleteCell(1, 1), 0);
    EXPECT_EQ(this->Read(*source, 1, 1), QStringLiteral("<none>"));
    EXPECT_EQ(this->Read(*source, 2, 1), QStringLiteral("b"));
    ASSERT_EQ(source->Empty(), 0);
    EXPECT_EQ(this->Read(*source, 2, 1), QStringLiteral("<none>"));
    EXPECT_EQ(source->GetNumRows(), 0);
}

TYPED_TEST(GridDataSourceContract, AGridReadsAndWritesThroughItsStore)
{
    std::unique_ptr<CGridDataSource> source = this->MakeStore();
    CGridCtrl grid;
    // The store is made the default before the grid is created, and is then given its link to the
    // grid.
    grid.GetGridInfo()->defDataSource = source.get();
    source->SetGridCtrl(&grid);
    grid.CreateGrid(nullptr, 1, QRect(0, 0, 300, 200));
    grid.SetNumberCols(3);
    grid.SetNumberRows(4);
    // Text is written through the grid and read from the store, then the other way round, so a
    // copy kept by the grid would be noticed.
    ASSERT_EQ(grid.QuickSetText(1, 2, QStringLiteral("through")), 0);
    EXPECT_EQ(this->Read(*source, 1, 2), QStringLiteral("through"));
    this->Put(*source, 2, 3, QStringLiteral("stored"));
    EXPECT_EQ(grid.QuickGetText(2, 3), QStringLiteral("stored"));
    // Takes the store out of the settings before the locals are destroyed. The grid goes first,
    // being declared after the store.
    grid.GetGridInfo()->defDataSource = nullptr;
}

} // namespace
} // namespace lumo
