// Pictures of the attribute grid for a person to look at: set LUMO_SHOTS_DIR to a directory
// and the grid is drawn there for an 8-channel and a 16-channel device and a keypanel, with
// pending changes, inconsistent values, a collapsed section and hidden rows and columns.
// Without the variable the test only checks that drawing works.
#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "editgrid_fixture.h"
#include "editing/commandids.h"
#include "editing/editgridsizes.h"
#include "grid/gridkeys.h"
#include "res/stringids.h"
#include "support/shots.h"

namespace lumo::test {
namespace {

void Populate(CLUMDevice& device)
{
    for (int c = 0; c < device.GetChannelCount(); ++c) {
        CLUMChannel& ch = *device.GetChannel(static_cast<std::size_t>(c));
        ch.SetDescription("Studio " + std::to_string(c + 1), false);
        ch.SetDestIPAddress(0x0A000010 + static_cast<std::uint32_t>(c), false);
        ch.SetDestType(static_cast<std::uint8_t>(c % 3 == 0 ? 4 : 0), false);
        ch.SetDestChannel(static_cast<std::uint8_t>(c), false);
        ch.SetCodingProfile(static_cast<std::uint8_t>((c * 5) % 28), false);
        ch.SetVADThreshold(c % 4 == 0 ? CLUMChannel::kAdaptiveVADThreshold
                                      : static_cast<std::int16_t>(-10 + c),
                           false);
        ch.SetInputGain(static_cast<std::int8_t>(c - 4), false);
        ch.SetConnectionState(static_cast<std::uint8_t>(c % 2 == 0 ? 8 : c % 13));
        ch.SetActualCodingProfile(static_cast<std::uint8_t>((c * 5 + (c % 4 == 2)) % 28));
        ch.SetConnectionDuration(static_cast<std::uint32_t>(c * 40000 + 59));
        ch.SetConnectionAttempts(static_cast<std::uint16_t>(c));
        ch.SetPlayoutBufferSize(static_cast<std::uint16_t>(60 + c));
        ch.SetRecentBandwidthUseTx(static_cast<std::uint32_t>(64000 + c * 1000));
        ch.SetRecentBandwidthUseRx(static_cast<std::uint32_t>(63500 + c * 900));
        ch.SetVoicePlayoutPacketsTx(static_cast<std::uint32_t>(c * 1234));
        ch.SetVoicePlayoutPacketsRx(static_cast<std::uint32_t>(c * 1200));
        ch.SetLostPackets(static_cast<std::uint32_t>(c * 3));
    }
    // Pending edits.
    device.GetChannel(1)->SetDescription("Commentary booth", true);
    device.GetChannel(2)->SetVADThreshold(-5, true);
    device.GetChannel(3)->SetDestChannel(12, true); // beyond an 8-channel destination
}

class EditGridShotsTest : public EditGridTest
{
protected:
    void Shoot(const char* name)
    {
        grid->resize(1400, 1000);
        SaveShot(grid->grab(), name);
    }
};

TEST_F(EditGridShotsTest, EightChannelDevice)
{
    CLUMDevice* device = UseDevice(0);
    Populate(*device);
    AddDevice(4, 0x0A000010); // a 16-channel destination for channel 1
    MakeGrid();
    SelectColumns(IDS_CHANNEL_DESCRIPTION, 2, 4);
    Shoot("editgrid_8ch");
}

TEST_F(EditGridShotsTest, SixteenChannelDeviceWithCollapsedAndHiddenRows)
{
    CLUMDevice* device = UseDevice(4);
    Populate(*device);
    MakeGrid();
    // Collapse the VOIP section, hide "Connection Drops", hide channel 3.
    grid->OnMenuCommand(-1, RowOf(IDS_VOIP_STATUS), GRID_SECTION_SIDEHDG,
                        static_cast<int>(ID_COLLAPSE_SECTION));
    grid->OnMenuCommand(-1, RowOf(IDS_CONNECTION_DROPS), GRID_SECTION_SIDEHDG,
                        CEditGrid::ID_HIDE_ATTRIBUTE);
    grid->OnMenuCommand(2, -1, GRID_SECTION_TOPHDG, CEditGrid::ID_HIDE_CHANNEL);
    MakeGrid();
    Shoot("editgrid_16ch");
}

TEST_F(EditGridShotsTest, Keypanel)
{
    CLUMDevice* device = UseDevice(1);
    Populate(*device);
    frame.LogIn(FakeFrameContext::kReadRight);
    MakeGrid();
    Shoot("editgrid_keypanel_readonly");
}

TEST_F(EditGridShotsTest, GpioDeviceWithPollingRows)
{
    CLUMDevice* device = UseDevice(2);
    Populate(*device);
    MakeGrid();
    grid->GotoCell(1, RowOf(IDS_DESTINATION_TYPE));
    Shoot("editgrid_type2");
    // The destination-type list of the current cell, open.
    grid->show();
    unsigned enter = VK_RETURN;
    grid->GetDropListType()->OnKeyDown(1, RowOf(IDS_DESTINATION_TYPE), &enter);
    EXPECT_TRUE(grid->GetDropListType()->IsListOpen());
    Shoot("editgrid_type2_list");
}

TEST_F(EditGridShotsTest, LargeFont)
{
    const QFont normal = QApplication::font();
    QFont large = normal;
    large.setPointSizeF(normal.pointSizeF() * 1.8);
    QApplication::setFont(large);
    CLUMDevice* device = UseDevice(0);
    Populate(*device);
    MakeGrid();
    QApplication::setFont(normal);
    EXPECT_GT(grid->GetRowHeight(0), CEditGridSizes::kDefaultRowHeight);
    Shoot("editgrid_large_font");
}

} // namespace
} // namespace lumo::test
