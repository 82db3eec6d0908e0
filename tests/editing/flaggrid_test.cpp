// The changed-attribute grid: which rows, sheets, tabs and cells a device copy's pending changes
// give, and how check marks (clicks, typed keys, column 0 of a channel row) change the
// selection it edits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include "comm/lumattributeflags.h"
#include "controls/helpdialog.h"
#include "controls/loadqstring.h"
#include "editing/flaggrid.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridtab.h"
#include "grid/gridtypes.h"
#include "model/lumdevice.h"
#include "res/stringids.h"
#include "sim/simdevice.h"

namespace lumo {
namespace {

using Flags = CLUMAttributeFlags;

// The simulator's sample state for the type supplies the channel count, port count and
// capabilities, so a test picks the shape of its device by type number alone. Nothing set here may
// count as a pending change, since the tests compare the grid's row lists exactly.
std::unique_ptr<CLUMDevice> MakeDevice(std::uint8_t type)
{
    const sim::SimDeviceState s = sim::MakeSampleState(type);
    auto device = std::make_unique<CLUMDevice>();
    device->SetIPAddress(0x0A000001);
    device->SetType(type);
    device->SetChannelCount(s.channelCount);
    device->SetPortCount(s.portCount);
    device->SetCapabilities(s.capabilities);
    return device;
}

// Counts the calls and does not pass them to the base class, so accepting or rejecting never
// closes the dialog under the grid.
class RecordingDialog : public CHelpDialog
{
public:
    RecordingDialog() : CHelpDialog(220) {}
    void accept() override { ++accepted; }
    void reject() override { ++rejected; }
    int accepted = 0;
    int rejected = 0;
};

class FlagGridTest : public ::testing::Test
{
protected:
    // The grid over the device's pending changes, all chosen for sending.
    CFlagGrid& Build(CLUMDevice& device, int columnCount = 0)
    {
        // The selection is taken from the device here, so a test must make its pending changes
        // before it calls Build. The grid then edits this same object, which is why the tests can
        // read the effect of a key from selection_.
        selection_.FromDevice(device, hideAux_);
        grid_ = std::make_unique<CFlagGrid>();
        grid_->SetSource(&device, &selection_, hideAux_);
        grid_->SetColumnCount(columnCount);
        grid_->CreateGrid(&dialog_, 1011, QRect(0, 0, 640, 420));
        return *grid_;
    }

    // Column 0's attribute identifiers on the current sheet.
    std::vector<std::uint32_t> RowIds()
    {
        std::vector<std::uint32_t> ids;
        for (long row = 0; row < grid_->GetNumberRows(); ++row) {
            CGridCell cell;
            grid_->GetCell(0, row, &cell);
            // The cell's param holds the attribute's string identifier, so rows are compared by
            // attribute and not by label. The two can differ: port 1's address row keeps
            // IDS_PASS_THROUGH_IP_ADDRESS under a label that names the port.
            ids.push_back(static_cast<std::uint32_t>(cell.GetParam()));
        }
        return ids;
    }

    // Returns a copy, so a test has to fetch the cell again after each key. Row -1 gives the
    // column's heading.
    CGridCell Cell(int col, long row)
    {
        CGridCell cell;
        grid_->GetCell(col, row, &cell);
        return cell;
    }

    // The key goes straight to the cell area and is handled before this returns, whichever widget
    // has the focus. It acts on the current cell or selected block, so the test moves there first.
    void Type(Qt::Key key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(grid_->GetArea(), &press);
    }

    RecordingDialog dialog_;
    Flags selection_;
    bool hideAux_ = false;
    // Declared last so that it is destroyed first, while the dialog it was created on and the
    // selection it points to still exist.
    std::unique_ptr<CFlagGrid> grid_;
};

TEST_F(FlagGridTest, BuildsADeviceSheetAndAChannelSheetWithTheirTabs)
{
    auto device = MakeDevice(4); // 16 channels, 2 pass-through ports
    device->SetConfigIPAddress(0x0A000009, true);
    // Ports count from 0 here and from 1 in the labels: the address set on port 0 gives port 1's
    // row, and the baud rate set on port 1 gives IDS_PT_BAUD_RATE_PORT2.
    device->SetPTIPAddress(0, 0x0A000010, true);
    device->SetPTBaudRate(1, 9600, true);
    device->SetSysName("changed", true);
    device->GetChannel(2)->SetDescription("two", true);
    device->GetChannel(15)->SetInputGain(3, true);
    CFlagGrid& grid = Build(*device);

    EXPECT_EQ(grid.GetNumberSheets(), 2);
    EXPECT_EQ(grid.GetTab()->GetTabCount(), 2);
    EXPECT_EQ(grid.GetSheetNumber(), grid.GetDeviceSheet()) << "set-up ends on the device sheet";
    // Four changes give four rows. The changed system name has no row of its own name but appears
    // as the SNMP information row.
    EXPECT_EQ(RowIds(), (std::vector<std::uint32_t>{IDS_IP_ADDRESS, IDS_PASS_THROUGH_IP_ADDRESS,
                                                    IDS_PT_BAUD_RATE_PORT2, IDS_SNMP_INFORMATION}));
    EXPECT_EQ(Cell(0, 1).GetLabelText(), LoadQString(IDS_PT_IP_ADDRESS_PORT1))
        << "two ports: port 1's rows name their port, keeping the plain identifier";
    EXPECT_EQ(Cell(0, -1).GetText(), LoadQString(IDS_CHANGED_DEVICE_ATTRIBUTES));
    EXPECT_EQ(Cell(0, 0).GetNumber(), 1);

    grid.OnTabSelected(CFlagGrid::kChannelTab);
    EXPECT_EQ(grid.GetSheetNumber(), grid.GetChannelSheet());
    // Column 0 for the attribute plus one column for each of the 16 channels.
    EXPECT_EQ(grid.GetNumberCols(), 17);
    EXPECT_EQ(grid.GetOwnColumnCount(), 17);
    EXPECT_EQ(RowIds(),
              (std::vector<std::uint32_t>{IDS_CHANNEL_DESCRIPTION, IDS_CHANNEL_INPUT_GAIN}));
    EXPECT_EQ(Cell(0, -1).GetText(), LoadQString(IDS_CHANGED_CHANNEL_ATTRIBUTES));
    // Column n shows channel n - 1, while its heading counts from 1: column 3 is channel 2, headed
    // "3".
    EXPECT_EQ(Cell(3, -1).GetText(), QStringLiteral("3"));
    EXPECT_EQ(Cell(3, 0).GetCellType(), CGridCtrl::kCheckBoxType) << "channel 2 changed";
    EXPECT_EQ(Cell(3, 0).GetNumber(), 1);
    // Column 2 is channel 1, whose description has not changed. It gets a read-only dash in place
    // of a box, so there is nothing to tick.
    EXPECT_EQ(Cell(2, 0).GetText(), QStringLiteral("-"));
    EXPECT_TRUE(Cell(2, 0).GetReadOnly());
    EXPECT_EQ(Cell(16, 1).GetCellType(), CGridCtrl::kCheckBoxType) << "channel 15 changed";
}

TEST_F(FlagGridTest, ASingleKindOfChangeGetsItsOwnSingleTab)
{
    struct Case
    {
        const char* name;
        bool deviceChange;
        bool channelChange;
    };
    for (const Case& c : {Case{"device only", true, false}, Case{"channels only", false, true}}) {
        SCOPED_TRACE(c.name);
        auto device = MakeDevice(0);
        if (c.deviceChange)
            device->SetDescription("renamed", true);
        if (c.channelChange)
            device->GetChannel(1)->SetVADThreshold(-30, true);
        // Asks for 16 channel columns although this device has 8 channels, so the channel case
        // also covers columns past the device's own.
        CFlagGrid& grid = Build(*device, 16);
        EXPECT_EQ(grid.GetNumberSheets(), 1);
        EXPECT_EQ(grid.GetTab()->GetTabCount(), 1);
        EXPECT_EQ(grid.GetSheetNumber(), 0);
        EXPECT_EQ(RowIds(), (std::vector<std::uint32_t>{c.deviceChange ? IDS_DESCRIPTION
                                                                       : IDS_VAD_THRESHOLD}));
        // Picks the kind of tab this device has no changes for.
        grid.OnTabSelected(c.deviceChange ? CFlagGrid::kChannelTab : CFlagGrid::kDeviceTab);
        EXPECT_EQ(grid.GetSheetNumber(), 0) << "a tab without its sheet changes nothing";

        // Unticking works on either kind of sheet.
        grid.GotoCell(0, 0);
        Type(Qt::Key_Space, QStringLiteral(" "));
        EXPECT_EQ(Cell(0, 0).GetNumber(), 0);
        // The only pending change is now unticked, so nothing at all is left to send.
        EXPECT_FALSE(selection_.Any());
        if (c.channelChange) {
            // The requested 16 columns plus column 0 make 17. Channels 0 to 7 fill columns 1 to 8,
            // which makes column 9 the first one without a channel.
            EXPECT_EQ(grid.GetNumberCols(), 17) << "8 own channels in 16 columns";
            EXPECT_EQ(Cell(9, -1).GetText(), QString()) << "beyond its own channels: no number";
            EXPECT_EQ(Cell(9, 0).GetText(), QStringLiteral("-"));
            EXPECT_EQ(Cell(2, 0).GetNumber(), 0) << "column 0 unticked every channel";
        }
    }
}

TEST_F(FlagGridTest, TypedMarksSetEveryMarkedCellLikeTheFirst)
{
    auto device = MakeDevice(0);
    // Channel 2 is left unchanged on purpose: it puts a cell without a box in the middle of the
    // block selected below.
    for (std::size_t ch : {0u, 1u, 3u}) {
        device->GetChannel(ch)->SetDescription("x", true);
        device->GetChannel(ch)->SetCodingProfile(2, true);
    }
    CFlagGrid& grid = Build(*device);
    grid.OnTabSelected(CFlagGrid::kChannelTab);
    // Row 0 description, row 1 coding profile. Untick channel 1 of the description first.
    grid.GotoCell(2, 0);
    Type(Qt::Key_Space, QStringLiteral(" "));
    ASSERT_FALSE(selection_.GetChannelDescription(1));
    // Column 0 stays ticked while at least one channel is chosen, here channels 0 and 3.
    EXPECT_EQ(Cell(0, 0).GetNumber(), 1) << "still chosen on other channels";

    // A block over both rows and channels 0 to 3 mixing ticked and unticked cells: its first
    // cell in row order (row 0, channel 0) is ticked, so Space unticks all of them.
    grid.GotoCell(1, 0);
    // Runs from column 1, row 0 to column 4, row 1. In row 0 the cells are ticked, unticked,
    // without a box and ticked. Toggling each cell by itself would tick channel 1 again, so the
    // checks below tell the two behaviours apart.
    grid.SelectRange(1, 0, 4, 1);
    Type(Qt::Key_Space, QStringLiteral(" "));
    for (std::size_t ch = 0; ch < 4; ++ch) {
        EXPECT_FALSE(selection_.GetChannelDescription(ch)) << ch;
        EXPECT_FALSE(selection_.GetCodingProfile(ch)) << ch;
    }
    EXPECT_EQ(Cell(0, 0).GetNumber(), 0);
    EXPECT_EQ(Cell(0, 1).GetNumber(), 0);
    EXPECT_EQ(Cell(3, 0).GetText(), QStringLiteral("-")) << "unchanged channel 2 untouched";

    // "+" on column 0 ticks every channel with a box.
    grid.ClearSelections();
    grid.GotoCell(0, 1);
    Type(Qt::Key_Plus, QStringLiteral("+"));
    for (std::size_t ch : {0u, 1u, 3u})
        EXPECT_TRUE(selection_.GetCodingProfile(ch)) << ch;
    EXPECT_FALSE(selection_.GetCodingProfile(2));
    EXPECT_EQ(Cell(4, 1).GetNumber(), 1);
    EXPECT_EQ(Cell(0, 1).GetNumber(), 1);

    // "n" on a channel cell; column 0 follows when no channel is left.
    grid.GotoCell(1, 1);
    Type(Qt::Key_N, QStringLiteral("n"));
    grid.GotoCell(2, 1);
    Type(Qt::Key_N, QStringLiteral("n"));
    // Channels 0 and 1 are unticked, but channel 3 in column 4 still holds the row's mark. Only
    // the third "n" clears column 0.
    EXPECT_EQ(Cell(0, 1).GetNumber(), 1);
    grid.GotoCell(4, 1);
    Type(Qt::Key_N, QStringLiteral("n"));
    EXPECT_EQ(Cell(0, 1).GetNumber(), 0);
}

TEST_F(FlagGridTest, EnterAndEscapeReachTheDialogAndHelpIdsNameTheAttribute)
{
    auto device = MakeDevice(0);
    device->SetGateway(0x0A0000FE, true);
    device->GetChannel(0)->SetDestChannel(4, true);
    CFlagGrid& grid = Build(*device);
    grid.GotoCell(0, 0);
    Type(Qt::Key_Return, QStringLiteral("\r"));
    Type(Qt::Key_Escape, QStringLiteral("\x1b"));
    // Pending events are run before counting, so a call that the grid posts instead of making
    // directly is counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog_.accepted, 1);
    EXPECT_EQ(dialog_.rejected, 1);

    // The expected identifier has the top bit set, the low 16 bits of the dialog's help identifier
    // from bit 16 up, and a local part below. The local part holds a kind from bit 12 up and the
    // attribute's string identifier under it. The corner has no attribute, so its local part is
    // just 0x4000.
    const std::uint32_t dialogPart = (dialog_.GetHelpId() & 0xFFFF) << 16;
    struct Case
    {
        int col;
        long row;
        int section;
        std::uint32_t local;
    };
    const Case cases[] = {
        {0, 0, GRID_SECTION_AREA, 3 << 12 | IDS_GATEWAY},
        {0, -1, GRID_SECTION_TOPHDG, 2 << 12 | (IDS_CHANGED_DEVICE_ATTRIBUTES & 0xFFF)},
        {-1, -1, GRID_SECTION_CORNER, 4 << 12},
        {-1, -1, GRID_SECTION_TABS, 7 << 12},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.OnGetContextHelpID(c.col, c.row, c.section),
                  0x80000000u | dialogPart | c.local)
            << c.section << " " << c.col << "," << c.row;
    }
    grid.OnTabSelected(CFlagGrid::kChannelTab);
    // The same attribute scheme on the channel sheet, but a channel's cell has kind 1 where column
    // 0 has kind 3.
    EXPECT_EQ(grid.OnGetContextHelpID(1, 0, GRID_SECTION_AREA),
              0x80000000u | dialogPart | (1 << 12 | IDS_DESTINATION_CHANNEL));
}

TEST_F(FlagGridTest, AHiddenAuxiliaryChannelIsNeverListed)
{
    // Must be set before Build, which hands it to both the selection and the grid.
    hideAux_ = true;
    auto device = MakeDevice(1); // keypanel: channel 1 is auxiliary
    device->GetChannel(1)->SetDescription("aux", true);
    device->GetChannel(0)->SetDescription("main", true);
    CFlagGrid& grid = Build(*device);
    // Column 0 plus channel 0. Counting the auxiliary channel would make it 3, even though that
    // channel has a pending change as well.
    EXPECT_EQ(grid.GetOwnColumnCount(), 2);
    EXPECT_EQ(grid.GetNumberCols(), 2);
    EXPECT_FALSE(grid.IsChannelChanged(IDS_CHANNEL_DESCRIPTION, 1));
    EXPECT_TRUE(grid.IsChannelChanged(IDS_CHANNEL_DESCRIPTION, 0));
}

} // namespace
} // namespace lumo
