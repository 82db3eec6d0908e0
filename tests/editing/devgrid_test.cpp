// The send dialog's device list: rows from the send entries, the entry's has-content flag as
// the check box, row moves noticed with both rows, and the state pictures.
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "checkgrid_fixture.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/devgrid.h"
#include "res/stringids.h"

namespace lumo::test {
namespace {

// Builds a grid over three send entries and checks that the grid and the entries agree on the
// marks. The entries are one shared vector which the grid reaches by pointer, so a mark set
// through the grid is read back from the entry itself. Messages go to a recording dialog, and
// tests clear its record between steps so that each count covers one action.
constexpr std::uint32_t kTemplateId = 218;
constexpr int kPlaceholder = 1011;

class DevGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Three different device types give one row each, in this order, so entry index and row
        // number are the same.
        for (unsigned type : {0u, 4u, 2u}) {
            auto entry = std::make_unique<CClipBoard>();
            const auto device = MakeDevice(type, 0x0A000010 + type);
            entry->SetDevice(device.get());
            entries.push_back(std::move(entry));
        }
        entries[1]->SetHasContent(false);
        grid.SetItems(&entries);
        ASSERT_TRUE(grid.AttachGrid(&dialog, kPlaceholder));
        dialog.show();
        QApplication::processEvents();
        // Attaching and showing may already have posted messages; the tests count from zero after
        // this.
        dialog.messages.clear();
    }

    RecordingDialog dialog{kTemplateId, kPlaceholder};
    DevGridEntries entries;
    CDevGrid grid;
};

TEST_F(DevGridTest, ShowsTheEntriesWithTheirSendMarks)
{
    ASSERT_EQ(grid.GetNumberRows(), 3);
    EXPECT_EQ(grid.QuickGetText(0, -1), LoadQString(IDS_CHANGED_DEVICES));
    const bool marks[] = {true, false, true};
    for (long r = 0; r < 3; ++r) {
        CGridCell cell;
        grid.GetCell(0, r, &cell);
        EXPECT_EQ(cell.GetNumber() != 0, marks[r]) << r;
        EXPECT_EQ(grid.GetChecked(r), marks[r]) << r;
        EXPECT_EQ(cell.GetParam(), r);
    }
    // Rows outside 0 to 2 read as unchecked, and setting them is ignored: entry 0 keeps its
    // content.
    EXPECT_FALSE(grid.GetChecked(3));
    EXPECT_FALSE(grid.GetChecked(-1));
    grid.SetChecked(7, false);
    grid.SetChecked(-1, false);
    EXPECT_TRUE(entries[0]->HasContent());
}

TEST_F(DevGridTest, SpaceFlipsTheCurrentMarkAndAMoveNoticesBothRows)
{
    // The move goes from row 0 to row 1, so wParam carries the row left and lParam the row
    // entered.
    grid.GotoCell(0, 1);
    QApplication::processEvents();
    ASSERT_EQ(dialog.Messages(UWM_GRID_CHECK_CHANGED).size(), 1u);
    const PostedMessage move = dialog.Messages(UWM_GRID_CHECK_CHANGED)[0];
    EXPECT_EQ(static_cast<long>(move.wParam), 0);
    EXPECT_EQ(static_cast<long>(move.lParam), 1);

    dialog.messages.clear();
    SendKey(grid.GetArea(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_TRUE(entries[1]->HasContent());
    EXPECT_TRUE(entries[0]->HasContent()) << "one row at a time";
    EXPECT_TRUE(dialog.Messages(UWM_GRID_CHECK_CHANGED).empty()) << "check changes post nothing";

    ClickCheckBox(grid, 0, 2);
    EXPECT_FALSE(entries[2]->HasContent());
    ASSERT_EQ(dialog.Messages(UWM_GRID_CHECK_CHANGED).size(), 1u) << "the click moved the row";
    EXPECT_EQ(static_cast<long>(dialog.Messages(UWM_GRID_CHECK_CHANGED)[0].lParam), 2);
}

TEST_F(DevGridTest, LoadsEveryStatePicture)
{
    std::set<int> indices{grid.GetSentBitmap(), grid.GetFailedBitmap(), grid.GetStartBitmap(),
                          grid.GetNotSentBitmap()};
    for (int i = 0; i < CDevGrid::kBusyFrameCount; ++i)
        indices.insert(grid.GetBusyBitmap(i));
    // A set drops duplicates, so the full count proves that no two states share a picture index.
    EXPECT_EQ(indices.size(), 4u + CDevGrid::kBusyFrameCount);
    for (int index : indices) {
        ASSERT_GE(index, 0);
        ASSERT_NE(grid.GetBitmap(index), nullptr);
        EXPECT_FALSE(grid.GetBitmap(index)->isNull()) << index;
    }
    EXPECT_NE(grid.GetBitmap(grid.GetBusyBitmap(0))->toImage(),
              grid.GetBitmap(grid.GetBusyBitmap(1))->toImage());
    // Frames run from 0 to kBusyFrameCount - 1; the first index past them gives -1.
    EXPECT_EQ(grid.GetBusyBitmap(CDevGrid::kBusyFrameCount), -1);
}

} // namespace
} // namespace lumo::test
