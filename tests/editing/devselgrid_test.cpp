// The Manage Logins device list: rows, pictures and names, check changes over a selection with
// one notice, help identifiers, and the keys that reach the dialog.
#include <memory>

#include <QPushButton>

#include <gtest/gtest.h>

#include "checkgrid_fixture.h"
#include "controls/appimages.h"
#include "controls/loadqstring.h"
#include "editing/devselgrid.h"
#include "grid/gridtypes.h"
#include "model/lumdevicelist.h"
#include "res/stringids.h"

namespace lumo::test {
namespace {

// Checks a grid that lists the devices of a device list, one check box per device. Each test fills
// the list, then builds the grid on it, then acts through keys, clicks or direct calls. The check
// states are asked of the grid by list position, while the notices are counted in the recording
// dialog. A cell's parameter ties its row to the list position, and several tests rest on that
// link.
constexpr std::uint32_t kTemplateId = 221;
constexpr int kPlaceholder = 1012;

class DevSelGridTest : public ::testing::Test
{
protected:
    // The grid goes first, while the dialog it is attached to and the list it points to still
    // exist.
    void TearDown() override { grid.reset(); }

    // The list is set before attaching, and the tests call AddDevices before this, so the rows are
    // there without a Reload.
    void Make()
    {
        grid = std::make_unique<CDevSelGrid>();
        grid->SetDeviceList(&devices);
        ASSERT_TRUE(grid->AttachGrid(&dialog, kPlaceholder));
    }

    // The second and fourth devices have no description, which gives the name test both forms of a
    // row.
    void AddDevices()
    {
        devices.Add(MakeDevice(0, 0x0A000001, "Studio A"));
        devices.Add(MakeDevice(2, 0x0A000002));
        devices.Add(MakeDevice(4, 0x0A000003, "Rack 3"));
        devices.Add(MakeDevice(9, 0x0A000004));
    }

    CGridCell Cell(long row) const
    {
        CGridCell cell;
        grid->GetCell(0, row, &cell);
        return cell;
    }

    std::size_t CheckNotices() const { return dialog.Messages(UWM_GRID_CHECK_CHANGED).size(); }

    RecordingDialog dialog{kTemplateId, kPlaceholder};
    CLUMDeviceList devices;
    std::unique_ptr<CDevSelGrid> grid;
};

TEST_F(DevSelGridTest, ListsEveryDeviceCheckedWithItsPictureAndName)
{
    struct Case
    {
        bool useDescriptions;
        const char* names[4];
    };
    const Case cases[] = {
        {true, {"Studio A", "[10.0.0.2]", "Rack 3", "[10.0.0.4]"}},
        {false, {"10.0.0.1", "10.0.0.2", "10.0.0.3", "10.0.0.4"}},
    };
    AddDevices();
    Make();
    for (const Case& c : cases) {
        grid->SetUseDescriptions(c.useDescriptions);
        // The naming choice is followed by a Reload, which builds the row texts anew.
        grid->Reload();
        ASSERT_EQ(grid->GetNumberRows(), 4);
        EXPECT_EQ(grid->GetNumberCols(), 1);
        EXPECT_EQ(grid->QuickGetText(0, -1), LoadQString(IDS_DEVICE_LIST));
        for (long r = 0; r < 4; ++r) {
            CGridCell cell = Cell(r);
            EXPECT_EQ(cell.GetLabelText(), QString::fromLatin1(c.names[r])) << r;
            EXPECT_EQ(cell.GetParam(), r);
            EXPECT_EQ(cell.GetNumber(), 1.0) << "every device starts checked";
            EXPECT_TRUE(grid->GetChecked(r));
        }
    }
    // Type 9 is no known type: the unknown-device picture.
    const qreal ratio = grid->devicePixelRatioF();
    EXPECT_EQ(Cell(3).GetBitmap()->toImage(),
              DeviceImageList().Pixmap(kImageUnknownDevice, kNoOverlay, ratio).toImage());
    EXPECT_EQ(Cell(2).GetBitmap()->toImage(),
              DeviceImageList().Pixmap(4, kNoOverlay, ratio).toImage());
    EXPECT_TRUE(grid->AnyChecked());
}

TEST_F(DevSelGridTest, KeysSetEverySelectedRowFromTheFirstAndNoticeOnce)
{
    AddDevices();
    Make();
    // Makes the selection mixed: rows 0, 1 and 2 are checked, unchecked, checked. If Space flipped
    // each row by itself, row 1 would end up checked; taking the inverse of row 0 for all leaves
    // the three unchecked.
    grid->SetChecked(1, false);
    grid->Reload();
    grid->GotoCell(0, 0);
    grid->SelectRange(0, 0, 0, 2);

    // Space: the inverse of the first row (checked) for all three.
    SendKey(grid->GetArea(), Qt::Key_Space, QStringLiteral(" "));
    for (long r = 0; r < 3; ++r) {
        EXPECT_FALSE(grid->GetChecked(r)) << r;
        EXPECT_EQ(Cell(r).GetNumber(), 0.0) << r;
    }
    EXPECT_TRUE(grid->GetChecked(3)) << "not selected";
    // Three rows were in the selection, yet the dialog hears of it once, with both parameters 0.
    EXPECT_EQ(CheckNotices(), 1u);
    EXPECT_EQ(dialog.Messages(UWM_GRID_CHECK_CHANGED)[0],
              (PostedMessage{UWM_GRID_CHECK_CHANGED, 0, 0}));

    struct Case
    {
        int key;
        const char* text;
        bool checked;
    };
    // The wanted states alternate, starting from the unchecked rows Space left, so each key has a
    // real change to make. The letters are tried in both cases.
    const Case keys[] = {{Qt::Key_Plus, "+", true}, {Qt::Key_N, "n", false},
                         {Qt::Key_Y, "Y", true},    {Qt::Key_Minus, "-", false},
                         {Qt::Key_Y, "y", true},    {Qt::Key_N, "N", false}};
    for (const Case& k : keys) {
        dialog.messages.clear();
        SendKey(grid->GetArea(), k.key, QString::fromLatin1(k.text));
        for (long r = 0; r < 3; ++r)
            EXPECT_EQ(grid->GetChecked(r), k.checked) << k.text << r;
        EXPECT_EQ(CheckNotices(), 1u) << k.text;
    }
    EXPECT_TRUE(grid->GetChecked(3));

    // Unchecking every row leaves none checked.
    grid->SelectRange(0, 0, 0, 3);
    SendKey(grid->GetArea(), Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_FALSE(grid->AnyChecked());
}

TEST_F(DevSelGridTest, AClickOnABoxChangesThatDeviceAndAMoveNoticesNothing)
{
    AddDevices();
    Make();
    dialog.show();
    grid->GotoCell(0, 0);
    QApplication::processEvents();
    // Drops what showing the dialog and the first move may have posted, so only the move to row 1
    // is counted.
    dialog.messages.clear();
    grid->GotoCell(0, 1);
    QApplication::processEvents();
    EXPECT_EQ(CheckNotices(), 0u) << "row changes post nothing";

    ClickCheckBox(*grid, 0, 2);
    EXPECT_FALSE(grid->GetChecked(2));
    EXPECT_TRUE(grid->GetChecked(1));
    // The click also moves the current row from 1 to 2. As moves post nothing here, the one notice
    // is that of the check change.
    EXPECT_EQ(CheckNotices(), 1u);
}

TEST_F(DevSelGridTest, ARowThatIsNotAListPositionIsNeitherStoredNorNoticed)
{
    AddDevices();
    Make();
    // A cell that names a row the list does not have (a stale or corrupt parameter).
    CGridCell cell = Cell(0);
    // The list has positions 0 to 3. Grid row 0 itself is valid, so a key handler that went by the
    // row number instead of the parameter would uncheck the first device, and the loop below would
    // notice.
    cell.SetParam(99);
    grid->SetCell(0, 0, &cell);
    grid->GotoCell(0, 0);
    SendKey(grid->GetArea(), Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(CheckNotices(), 0u);
    for (long r = 0; r < 4; ++r)
        EXPECT_TRUE(grid->GetChecked(r));
    EXPECT_FALSE(grid->GetChecked(-1));
    EXPECT_FALSE(grid->GetChecked(4));
    // Position 4 is one past the end and -1 one before the start; both writes are ignored and both
    // reads above give false.
    grid->SetChecked(4, false);
    grid->SetChecked(-1, false);
    EXPECT_TRUE(grid->AnyChecked());
}

TEST_F(DevSelGridTest, HelpIdentifiersFollowTheDialogTheSectionAndTheRow)
{
    AddDevices();
    Make();
    // The identifier has the top bit set, the dialog's template number from bit 16, a section
    // number from bit 12 and the row in the low twelve bits. Template 221 is 0xDD, so row 2 of the
    // area gives 0x80DD3002.
    constexpr std::uint32_t kBase = 0x80000000u | (kTemplateId << 16);
    struct Case
    {
        int col;
        long row;
        int section;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {0, 2, GRID_SECTION_AREA, kBase | (3u << 12) | 2},
        {0, 0, GRID_SECTION_AREA, kBase | (3u << 12) | 0},
        {0, -1, GRID_SECTION_TOPHDG, kBase | (2u << 12) | 0xFFF},
        // The hidden side heading's cells have no parameter.
        {-1, 3, GRID_SECTION_SIDEHDG, kBase | (3u << 12) | 0xFFF},
        {-1, -1, GRID_SECTION_CORNER, kBase | (4u << 12)},
        {0, 0, GRID_SECTION_VSCROLL, kBase | (6u << 12)},
        {0, 0, GRID_SECTION_TABS, kBase | (7u << 12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid->OnGetContextHelpID(c.col, c.row, c.section), c.expected)
            << c.col << "," << c.row << " section " << c.section;
    }
    // Without a dialog the dialog part is 0.
    CDevSelGrid alone;
    alone.SetDeviceList(&devices);
    alone.CreateGrid(nullptr, kPlaceholder, QRect(0, 0, 200, 200));
    // Row 1 of the area then gives 0x80003001.
    EXPECT_EQ(alone.OnGetContextHelpID(0, 1, GRID_SECTION_AREA), 0x80000000u | (3u << 12) | 1);
}

TEST_F(DevSelGridTest, TabLeavesTheGridAndEnterOrEscapeEndTheDialog)
{
    AddDevices();
    // A second Tab stop, so that Tab has somewhere to take the focus.
    auto* after = new QPushButton(QStringLiteral("after"), &dialog);
    dialog.layout()->addWidget(after);
    Make();
    dialog.show();
    // A widget has the keyboard focus only in the active window, so the focus checks need this
    // first.
    QApplication::setActiveWindow(&dialog);
    grid->GetArea()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(grid->GetArea()->hasFocus());
    const int row = static_cast<int>(grid->GetCurrentRow());
    SendKey(grid->GetArea(), Qt::Key_Tab, QStringLiteral("\t"));
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(grid->GetCurrentRow(), row) << "Tab does not move the current cell";

    SendKey(grid->GetArea(), Qt::Key_Return, QStringLiteral("\r"));
    QApplication::processEvents();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepting the dialog hid it, so it is shown again before Escape is tried.
    dialog.show();
    SendKey(grid->GetArea(), Qt::Key_Escape, QStringLiteral("\x1b"));
    QApplication::processEvents();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(grid->GetChecked(0)) << "Enter and Escape change no check box";
}

TEST_F(DevSelGridTest, NothingIsBuiltWithoutADeviceList)
{
    CDevSelGrid empty;
    empty.SetDeviceList(nullptr);
    // Attaching still succeeds with a null list; the grid is just empty, and the check queries
    // answer false.
    ASSERT_TRUE(empty.AttachGrid(&dialog, kPlaceholder));
    EXPECT_EQ(empty.GetNumberRows(), 0);
    EXPECT_FALSE(empty.AnyChecked());
    EXPECT_FALSE(empty.GetChecked(0));
}

} // namespace
} // namespace lumo::test
