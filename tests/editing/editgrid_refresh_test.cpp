// Filling the attribute grid from the device: texts, the colours that tell editable, pending
// and inconsistent values apart, the editors a writing login gets, and refreshing only what a
// change names.
#include <QApplication>
#include <QRegion>

#include "comm/devicechangemask.h"
#include "controls/sharedcolors.h"
#include "editgrid_fixture.h"
#include "grid/gridarea.h"
#include "grid/griddroplist.h"
#include "grid/gridspin.h"
#include "platform/uwm.h"
#include "res/stringids.h"
#include "support/paintedarea.h"

namespace lumo::test {
namespace {

// Leaves device and grid to each test, since most of them prepare values that the first fill must
// already see. No login is needed for the editable look: the base fixture starts with one that may
// write.
class EditGridRefreshTest : public EditGridTest
{
protected:
    // Finds the row anew at each call, so it also holds after a rebuild.
    COLORREF Back(std::uint32_t attribute, int col) { return Cell(attribute, col).GetBackColor(); }
    const SystemColors& colors = SharedSystemColors();
};

TEST_F(EditGridRefreshTest, ColoursTellEditablePendingAndReadOnlyValues)
{
    CLUMDevice* device = UseDevice(2);
    // The second argument marks a value as pending. Each edit sits on a channel of its own, so
    // that a colour can be traced to one edit.
    device->GetChannel(1)->SetDescription("edited", true);
    device->GetChannel(2)->SetCodingProfile(3, true);
    device->GetChannel(3)->SetKeypanelPollingID(4, true);
    MakeGrid();
    EXPECT_EQ(Back(IDS_CHANNEL_DESCRIPTION, 0), colors.window);
    EXPECT_EQ(Back(IDS_CHANNEL_DESCRIPTION, 1), kChangedColor);
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 1), QStringLiteral("edited"));
    // One coding profile fills three rows, so a single pending profile colours all of them.
    for (std::uint32_t id : {IDS_CODING_ALGORITHM, IDS_AUDIO_PACKET, IDS_VAD_STATE})
        EXPECT_EQ(Back(id, 2), kChangedColor) << id;
    EXPECT_EQ(Back(IDS_KEYPANEL_POLLING_ID, 3), kChangedColor);
    EXPECT_EQ(Back(IDS_CONNECTION_STATE, 0), colors.light3D);
    EXPECT_TRUE(Cell(IDS_CONNECTION_STATE, 0).GetReadOnly());
    EXPECT_TRUE(Cell(IDS_DESTINATION_DESCRIPTION, 0).GetReadOnly());
    EXPECT_FALSE(Cell(IDS_CHANNEL_DESCRIPTION, 0).GetReadOnly());

    // The editors a writing login gets.
    EXPECT_EQ(Cell(IDS_DESTINATION_TYPE, 0).GetCellType(), grid->GetDropListTypeIndex());
    EXPECT_EQ(Cell(IDS_CODING_ALGORITHM, 0).GetCellTypeEx(), GDL_CURRENTONLY);
    EXPECT_EQ(Cell(IDS_VAD_THRESHOLD, 0).GetCellType(), grid->GetSpinTypeIndex());
    EXPECT_EQ(Cell(IDS_VAD_STATE, 0).GetCellType(), CGridCtrl::kCheckBoxType);
    // The label text holds the choices of the list, each ended by a line break.
    EXPECT_EQ(Cell(IDS_KEYPANEL_POLLING_BAUD_RATE, 0).GetLabelText(),
              QStringLiteral("9600\n76800\n"));

    // A login that may only read: every configuration value looks read-only, no editors.
    frame.LogIn(FakeFrameContext::kReadRight);
    // The login alone does not touch the cells; the refresh applies the new rights.
    grid->RefreshFromDevice(kAll, kAll);
    // This description is still pending, but without the right to write the read-only colour wins
    // over the pending one.
    EXPECT_EQ(Back(IDS_CHANNEL_DESCRIPTION, 1), colors.light3D);
    EXPECT_TRUE(Cell(IDS_CHANNEL_DESCRIPTION, 1).GetReadOnly());
    EXPECT_EQ(Cell(IDS_DESTINATION_TYPE, 0).GetCellType(), CGridCtrl::kNormalType);
    EXPECT_EQ(Cell(IDS_VAD_THRESHOLD, 0).GetCellType(), CGridCtrl::kNormalType);
    EXPECT_TRUE(Cell(IDS_VAD_STATE, 0).GetReadOnly());
}

TEST_F(EditGridRefreshTest, GainsNeedTheDevicesCapability)
{
    CLUMDevice* device = UseDevice(0);
    device->SetCapabilities(0);
    // A pending gain on a device that cannot adjust gains: the value is shown, but neither as
    // pending nor as editable.
    device->GetChannel(0)->SetInputGain(3, true);
    MakeGrid();
    EXPECT_EQ(Back(IDS_CHANNEL_INPUT_GAIN, 0), colors.light3D);
    EXPECT_TRUE(Cell(IDS_CHANNEL_INPUT_GAIN, 0).GetReadOnly());
    EXPECT_EQ(Text(IDS_CHANNEL_INPUT_GAIN, 0), QStringLiteral("3 dB"));

    device->SetCapabilities(CAN_ADJUST_GAINS);
    // Channel mask 1 is bit 0, the first channel. The pending gain set earlier now gets its
    // colour, while the untouched output gain turns plainly editable.
    grid->RefreshFromDevice(kChangeChannelConfig, 1);
    EXPECT_EQ(Back(IDS_CHANNEL_INPUT_GAIN, 0), kChangedColor);
    EXPECT_EQ(Back(IDS_CHANNEL_OUTPUT_GAIN, 0), colors.window);
    EXPECT_EQ(Cell(IDS_CHANNEL_OUTPUT_GAIN, 0).GetCellType(), grid->GetSpinTypeIndex());
}

TEST_F(EditGridRefreshTest, ValuesThatDisagreeStandOut)
{
    CLUMDevice* device = UseDevice(0);
    // Has the address that channel 0 uses as its destination, so the grid can take the
    // descriptions from it and compare the types.
    CLUMDevice* listed = AddDevice(3, 0x0A000002);
    listed->SetDescription("Heron in the hall", false);
    listed->GetChannel(1)->SetDescription("Hall mic", false);
    CLUMChannel& ch0 = *device->GetChannel(0);
    ch0.SetDestIPAddress(0x0A000002, false);
    ch0.SetDestType(0, false); // the listed device is a type 3
    // Channels count from zero: this is the listed device's "Hall mic", and it is within range, so
    // its cell stays plain.
    ch0.SetDestChannel(1, false);
    CLUMChannel& ch1 = *device->GetChannel(1);
    ch1.SetDestType(0, false);
    // Valid numbers run from 0 to 7, so 8 is one too many; the cell still shows it, as "Channel
    // 9".
    ch1.SetDestChannel(8, false); // type 0 has 8 channels
    CLUMChannel& ch2 = *device->GetChannel(2);
    // State 8 is a connected channel. The actual profile is compared with the configured one here,
    // but not on the idle channel 3.
    ch2.SetConnectionState(8);
    ch2.SetCodingProfile(0, false); // G.711µ 10 ms VAD
    ch2.SetActualCodingProfile(4);  // G.711µ 20 ms no VAD
    CLUMChannel& ch3 = *device->GetChannel(3);
    ch3.SetCodingProfile(0, false);
    ch3.SetActualCodingProfile(20); // differs, but the channel is idle
    MakeGrid();

    EXPECT_EQ(Back(IDS_DESTINATION_TYPE, 0), kInconsistentColor);
    EXPECT_EQ(Text(IDS_DESTINATION_DESCRIPTION, 0), QStringLiteral("Heron in the hall"));
    EXPECT_EQ(Text(IDS_DESTINATION_CHANNEL_DESCRIPTION, 0), QStringLiteral("Hall mic"));
    EXPECT_EQ(Back(IDS_DESTINATION_CHANNEL, 0), colors.window);
    EXPECT_EQ(Back(IDS_DESTINATION_CHANNEL, 1), kInconsistentColor);
    EXPECT_EQ(Text(IDS_DESTINATION_CHANNEL, 1), QStringLiteral("Channel 9"));
    // The algorithm is the same in both profiles, so just the packet and VAD rows stand out.
    EXPECT_EQ(Back(IDS_CODING_ALGORITHM_ACTUAL, 2), colors.light3D);
    EXPECT_EQ(Back(IDS_AUDIO_PACKET_ACTUAL, 2), kInconsistentColor);
    EXPECT_EQ(Back(IDS_VAD_STATE_ACTUAL, 2), kInconsistentColor);
    EXPECT_EQ(Cell(IDS_VAD_STATE_ACTUAL, 2).GetCellType(), CGridCtrl::kCheckBoxType);
    EXPECT_EQ(Text(IDS_AUDIO_PACKET_ACTUAL, 3), QStringLiteral("-"));
    EXPECT_EQ(Back(IDS_AUDIO_PACKET_ACTUAL, 3), colors.light3D);
    // An idle channel has no actual VAD state, so the cell falls back from check box to plain
    // text.
    EXPECT_EQ(Cell(IDS_VAD_STATE_ACTUAL, 3).GetCellType(), CGridCtrl::kNormalType);

    // Correcting the type takes the colour away.
    ch0.SetDestType(3, true);
    grid->RefreshFromDevice(kChangeChannelConfig, 1);
    // The new type agrees with the listed device but is itself pending, so the cell goes to the
    // pending colour and not to the plain one.
    EXPECT_EQ(Back(IDS_DESTINATION_TYPE, 0), kChangedColor);
}

TEST_F(EditGridRefreshTest, OnlyTheNamedGroupsAndChannelsAreRewritten)
{
    CLUMDevice* device = UseDevice(4);
    MakeGrid();
    // Changes one value in each of three groups on all sixteen channels without telling the grid,
    // so each refresh below shows exactly what its masks let through.
    for (int c = 0; c < 16; ++c) {
        device->GetChannel(static_cast<std::size_t>(c))->SetConnectionAttempts(7);
        device->GetChannel(static_cast<std::size_t>(c))->SetDescription("new", false);
        device->GetChannel(static_cast<std::size_t>(c))->SetLostPackets(9);
    }
    grid->RefreshFromDevice(0, 0);
    EXPECT_EQ(Text(IDS_CONNECTION_ATTEMPTS, 4), QStringLiteral("-"));

    // A cell is rewritten when both its group and its channel are named. Bit 4 is column 4: its
    // attempts change, while column 3 and the other groups keep their old texts.
    grid->RefreshFromDevice(kChangeChannelConnection, 1u << 4);
    EXPECT_EQ(Text(IDS_CONNECTION_ATTEMPTS, 4), QStringLiteral("7"));
    EXPECT_EQ(Text(IDS_CONNECTION_ATTEMPTS, 3), QStringLiteral("-"));
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 4), QString());
    EXPECT_EQ(Text(IDS_LOST_PACKETS, 4), QStringLiteral("-"));

    // 0x8001 has bits 0 and 15 set, the first and the last channel. Attempts on channel 0 still
    // read "-" because the connection group is not named this time.
    grid->RefreshFromDevice(kChangeChannelConfig | kChangeChannelErrors, 0x8001);
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 0), QStringLiteral("new"));
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 15), QStringLiteral("new"));
    EXPECT_EQ(Text(IDS_LOST_PACKETS, 15), QStringLiteral("9"));
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 1), QString());
    EXPECT_EQ(Text(IDS_CONNECTION_ATTEMPTS, 0), QStringLiteral("-"));
    EXPECT_TRUE(frame.toFrame.Messages().empty());
}

TEST_F(EditGridRefreshTest, ARefreshRepaintsOnlyTheCellsWhoseValueOrLookChanged)
{
    UseDevice(4);
    MakeGrid();
    grid->show();
    // Lets the first full paint happen before the recording starts, or it would count as a
    // repaint.
    QApplication::processEvents();
    const PaintedArea painted(grid.get());

    grid->RefreshFromDevice(kAll, kAll);
    QApplication::processEvents();
    EXPECT_TRUE(painted.region.isEmpty()) << "nothing changed, nothing is drawn";

    Channel(3).SetConnectionAttempts(7);
    Channel(5).SetDescription("studio", true);
    // Names everything, so it is the comparison with the cell's present content that must keep the
    // unchanged cells from being drawn.
    grid->RefreshFromDevice(kAll, kAll);
    QApplication::processEvents();
    QRegion changed;
    for (const auto& [attribute, col] :
         {std::pair{IDS_CONNECTION_ATTEMPTS, 3}, std::pair{IDS_CHANNEL_DESCRIPTION, 5}}) {
        GridRect cell;
        grid->GetCellRect(col, RowOf(attribute), &cell);
        // Cell rectangles count from the cell area, the recorded region from the window, so the
        // cell is moved over before the two are compared.
        const QRect shown = painted.InWindow(grid->GetArea(), cell.ToQRect());
        changed += shown;
        EXPECT_TRUE(painted.region.intersects(shown))
            << "the changed cell of column " << col << " is drawn again";
    }
    // What is left after taking away both changed cells would be needless drawing.
    EXPECT_EQ(painted.region.subtracted(changed), QRegion()) << "and nothing else";
}

TEST_F(EditGridRefreshTest, AChangedChannelCountAsksForANewGridAndWritesNothing)
{
    CLUMDevice* device = UseDevice(0);
    MakeGrid();
    // The grid still has eight columns while the device now has sixteen channels. The refresh must
    // stop at the request for a new grid, before any cell is written.
    device->SetType(4);
    device->SetChannelCount(16);
    device->GetChannel(0)->SetDescription("later", false);
    grid->RefreshFromDevice(kAll, kAll);
    EXPECT_EQ(frame.toFrame.Count(UWM_GRID_REFRESH), 1u);
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 0), QString());

    // A keypanel whose auxiliary channel the setting hides: one column, no rebuild.
    GlobalDeviceList().DeleteAll();
    frame.toFrame.Clear();
    UseDevice(1);
    frame.settings.SetHideLUMOWrenAuxChannel(true);
    MakeGrid();
    EXPECT_EQ(grid->GetNumberCols(), 1);
    // The comparison must use the visible channels. Counting the hidden one would ask for a
    // rebuild at each refresh, and the new grid would again have one column.
    grid->RefreshFromDevice(kAll, kAll);
    EXPECT_EQ(frame.toFrame.Count(UWM_GRID_REFRESH), 0u);
}

TEST_F(EditGridRefreshTest, WithoutADeviceTheValueCellsStayEmpty)
{
    MakeGrid();
    // Without a device the grid falls back to eight columns, and the missing device is no reason
    // to ask for a rebuild.
    EXPECT_EQ(grid->GetNumberCols(), 8);
    EXPECT_EQ(Text(IDS_CONNECTION_STATE, 0), QString());
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 7), QString());
    EXPECT_TRUE(frame.toFrame.Messages().empty());
}

} // namespace
} // namespace lumo::test
