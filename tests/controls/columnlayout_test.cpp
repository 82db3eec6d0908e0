// The saved column layout: its two binary values, and both lists writing and reading them
// through the profile, whatever the profile holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>

#include "controls/columnlayout.h"
#include "controls/listctrlex.h"
#include "controls/listheader.h"
#include "platform/profile.h"
#include "quicklist_fixture.h"

namespace lumo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Each width takes two bytes, high byte first: 300 is 0x012C and becomes 01 2C. A width outside
// 0..65535 goes to the nearest end of that range, so 70000 is stored as FF FF and -3 as 00 00.
TEST(ColumnLayoutTest, ValuesAreBigEndianWidthsAndLittleEndianOrder)
{
    EXPECT_EQ(ColumnLayout::EncodeWidths(std::vector<int>{300, 5, 70000, -3}),
              (Bytes{0x01, 0x2C, 0x00, 0x05, 0xFF, 0xFF, 0x00, 0x00}));
    EXPECT_EQ(ColumnLayout::DecodeWidths(Bytes{0x01, 0x2C}), std::vector<int>{300});
    EXPECT_EQ(ColumnLayout::DecodeWidths(Bytes{0x01, 0x2C, 0x07}), std::vector<int>{300})
        << "an odd byte is no width";
    // Unlike a width, an order entry takes four bytes with the low byte first, so column 2 becomes
    // 02 00 00 00.
    EXPECT_EQ(ColumnLayout::EncodeOrder(std::vector<int>{2, 0, 1}),
              (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    // Seven bytes hold one whole entry. The three left over are dropped, not read as a short
    // number.
    EXPECT_EQ(ColumnLayout::DecodeOrder(Bytes{2, 0, 0, 0, 1, 0, 0}), std::vector<int>{2});
    // Entries are read as signed numbers, so a damaged value can come out negative. DecodeOrder
    // passes it on, and ResolveOrder is what rejects it.
    EXPECT_EQ(ColumnLayout::DecodeOrder(Bytes{0xFF, 0xFF, 0xFF, 0xFF}), std::vector<int>{-1});
}

// ResolveOrder cuts the stored order to the column count, checks it, and appends the columns it
// lacks. A short order must permute its own first columns: {1, 0} of four becomes {1, 0, 2, 3},
// while {3, 0} names column 3 with only two entries and gives the identity.
TEST(ColumnLayoutTest, OnlyAPermutationOfTheColumnsIsUsedAsOrder)
{
    struct Case
    {
        const char* name;
        std::vector<int> stored;
        int columns;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"whole order", {2, 0, 1}, 3, {2, 0, 1}},
        {"nothing stored", {}, 3, {0, 1, 2}},
        {"shorter, completed", {1, 0}, 4, {1, 0, 2, 3}},
        {"longer, cut", {1, 0, 2, 3}, 2, {1, 0}},
        {"duplicate", {0, 0, 1}, 3, {0, 1, 2}},
        {"beyond the columns", {0, 5, 1}, 3, {0, 1, 2}},
        {"negative", {-1, 0, 1}, 3, {0, 1, 2}},
        {"shorter but names a later column", {3, 0}, 4, {0, 1, 2, 3}},
        {"no columns", {1, 0}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ColumnLayout::ResolveOrder(c.stored, c.columns), c.expected);
    }
}

TEST(ColumnLayoutTest, PrefixNamesBothValues)
{
    ColumnLayout layout;
    EXPECT_EQ(layout.WidthsName(), "DefaultColumnWidths");
    EXPECT_EQ(layout.OrderName(), "DefaultColumnOrder");
    layout.SetPrefix("AuthTable");
    EXPECT_EQ(layout.WidthsName(), "AuthTableColumnWidths");
    EXPECT_EQ(layout.OrderName(), "AuthTableColumnOrder");
    EXPECT_FALSE(layout.Write(std::vector<int>{1}, std::vector<int>{0})) << "no profile";
}

class SavedColumnsTest : public ::testing::Test
{
protected:
    MemoryProfile profile;
    test::TableOwner owner;

    // The list gets three columns here but reports four, because it adds a filler column after
    // them. The key and the prefix set here must match those in StoreWidths, or stored values
    // would not be found.
    std::unique_ptr<CQuickList> MakeList()
    {
        auto list = std::make_unique<CQuickList>(&owner);
        list->resize(600, 200);
        test::AddColumns(*list, 3, 100);
        list->SetProfile(&profile);
        list->SetName("Windows\\Lists");
        list->SetRegistryPrefix("AuthTable");
        owner.Fill(4, 3);
        list->SetItemCount(4);
        list->show();
        // The list is shown and its events are run so that the viewport has its real width before
        // a test measures the filler column.
        QApplication::processEvents();
        return list;
    }

    void StoreWidths(Bytes widths)
    {
        profile.WriteBinary("Windows\\Lists", "AuthTableColumnWidths", widths);
    }
};

TEST_F(SavedColumnsTest, WidthsAndOrderComeBack)
{
    {
        // The block destroys the first list before the second is made, so the second can have its
        // layout only from the profile.
        auto list = MakeList();
        list->setColumnWidth(0, 300);
        list->setColumnWidth(1, 45);
        list->setColumnWidth(2, 77);
        // The section at visual place 2 moves to the front, which gives the order 2, 0, 1 with the
        // filler column 3 still last.
        list->Header()->moveSection(2, 0);
        EXPECT_TRUE(list->SaveColumnState());
    }
    Bytes widths;
    ASSERT_TRUE(profile.GetBinary("Windows\\Lists", "AuthTableColumnWidths", widths));
    // Eight bytes are four widths of two bytes, so the filler column's width is stored as well.
    ASSERT_EQ(widths.size(), 8U);
    EXPECT_EQ(widths[0], 0x01);
    EXPECT_EQ(widths[1], 0x2C);
    Bytes order;
    ASSERT_TRUE(profile.GetBinary("Windows\\Lists", "AuthTableColumnOrder", order));
    EXPECT_EQ(ColumnLayout::DecodeOrder(order), (std::vector<int>{2, 0, 1, 3}));

    auto list = MakeList();
    list->LoadColumnState();
    // columnWidth takes the logical column, so the widths stay with their columns although column
    // 2 is now shown first.
    EXPECT_EQ(list->columnWidth(0), 300);
    EXPECT_EQ(list->columnWidth(1), 45);
    EXPECT_EQ(list->columnWidth(2), 77);
    EXPECT_EQ(list->Header()->logicalIndex(0), 2);
    EXPECT_EQ(list->Header()->logicalIndex(1), 0);
    const int used = 300 + 45 + 77;
    EXPECT_GE(list->columnWidth(3), list->viewport()->width() - used)
        << "the filler column fills the list";
}

TEST_F(SavedColumnsTest, MissingWidthsAreSizedToTheirContentsAndHeading)
{
    // Only columns 0 and 1 have a stored width, 80 and 96 pixels. Column 2 has to be measured.
    StoreWidths({0x00, 0x50, 0x00, 0x60});
    // The four bytes decode to one entry, 0x09090909, far beyond the last column.
    profile.WriteBinary("Windows\\Lists", "AuthTableColumnOrder", Bytes{9, 9, 9, 9});
    auto list = MakeList();
    list->LoadColumnState();
    EXPECT_EQ(list->columnWidth(0), 0x50);
    EXPECT_EQ(list->columnWidth(1), 0x60);
    const int heading = list->Header()->HeadingWidth(2);
    EXPECT_GE(list->columnWidth(2), heading + CListViewBase::kFitMargin);
    EXPECT_EQ(list->Header()->logicalIndex(0), 0) << "a corrupt order gives the identity";
    EXPECT_EQ(list->Header()->logicalIndex(3), 3);
}

TEST_F(SavedColumnsTest, ExtraStoredWidthsAndEmptyProfilesAreHarmless)
{
    // Six widths and an odd byte meet four columns. The surplus must neither add columns nor shift
    // the widths of the first ones.
    StoreWidths({0, 10, 0, 20, 0, 30, 0, 40, 0, 50, 0, 60, 7});
    auto list = MakeList();
    list->LoadColumnState();
    EXPECT_EQ(list->columnWidth(0), 10);
    EXPECT_EQ(list->columnWidth(2), 30);
    EXPECT_EQ(list->GetColumnCount(), 4);

    MemoryProfile empty;
    list->SetProfile(&empty);
    list->LoadColumnState();
    EXPECT_GT(list->columnWidth(0), 10) << "auto-sized";
}

TEST_F(SavedColumnsTest, TheSortableListWritesItsLayoutWhenItGoes)
{
    {
        // This list is given no name and no prefix, so its values go under the empty section and
        // the "Default" names. The end of the block destroys it, and that is when the layout is
        // written.
        CListCtrlEx list;
        list.SetProfile(&profile);
        list.InsertColumn(0, QStringLiteral("Name"), LVCFMT_LEFT, 120);
        list.InsertColumn(1, QStringLiteral("Address"), LVCFMT_LEFT, 90);
    }
    Bytes widths;
    ASSERT_TRUE(profile.GetBinary("", "DefaultColumnWidths", widths));
    EXPECT_EQ(ColumnLayout::DecodeWidths(widths), (std::vector<int>{120, 90}));
    Bytes order;
    ASSERT_TRUE(profile.GetBinary("", "DefaultColumnOrder", order));
    EXPECT_EQ(ColumnLayout::DecodeOrder(order), (std::vector<int>{0, 1}));

    MemoryProfile untouched;
    {
        CListCtrlEx list;
        list.SetProfile(&untouched);
    }
    EXPECT_FALSE(untouched.HasValue("", "DefaultColumnWidths")) << "no columns, nothing written";
}

} // namespace
} // namespace lumo
