// The attribute grid and the send and download dialogs work on the device list they are handed
// (by their frame, or by whoever opens them), never on another. The program's list holds a
// different device at the same address, so reading the wrong list shows.
#include <cstdint>
#include <memory>

#include <QString>

#include <gtest/gtest.h>

#include "controls/comboex.h"
#include "controls/sharedcolors.h"
#include "editgrid_fixture.h"
#include "editing/dlgdownload.h"
#include "editing/dlgsendchanges.h"
#include "model/lumchannel.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "res/stringids.h"
#include "support/listeddevice.h"

namespace lumo::test {
namespace {

constexpr std::uint32_t kOtherAddress = 0x0A000002; // 10.0.0.2, never dialled
// The two types must differ, because the type read back is what shows which list was used.
constexpr unsigned kHandedType = 3;
constexpr unsigned kProgramType = 2;

// The same address in both lists, as different devices.
void ListBoth(CLUMDeviceList& handed)
{
    // The second argument of SetDescription says whether the change is pending. With false the
    // texts are plain stored values, so neither list starts with anything to send.
    std::unique_ptr<CLUMDevice> mine = MakeTypedDevice(kHandedType, kOtherAddress);
    mine->SetDescription("in the handed list", false);
    mine->GetChannel(1)->SetDescription("handed channel", false);
    handed.Add(std::move(mine));
    CLUMDevice* theirs = AddListedDevice(kProgramType, kOtherAddress);
    theirs->SetDescription("in the program's list", false);
    theirs->GetChannel(1)->SetDescription("program channel", false);
}

class HandedListGridTest : public EditGridTest
{
protected:
    void SetUp() override
    {
        EditGridTest::SetUp();
        // The frame has to point at the handed list before a test calls MakeGrid.
        frame.deviceList = &handed;
        frame.device = MakeCurrent();
        ListBoth(handed);
    }
    void TearDown() override
    {
        // The base fixture is torn down first, while the devices that the frame refers to still
        // exist. Only then is their list emptied.
        EditGridTest::TearDown();
        handed.DeleteAll();
    }

    CLUMDevice* MakeCurrent()
    {
        std::unique_ptr<CLUMDevice> device = MakeTypedDevice(0, kDeviceAddress);
        // The pointer is taken before the move. The list owns the device from then on, and the
        // pointer stays good until DeleteAll in TearDown.
        CLUMDevice* raw = device.get();
        handed.Add(std::move(device));
        return raw;
    }

    CLUMDeviceList handed;
};

TEST_F(HandedListGridTest, DestinationTextsComeFromTheFramesList)
{
    Channel(0).SetDestIPAddress(kOtherAddress, false);
    // Type 3 matches the device in the handed list. Looked up in the program's list, the same
    // address has type 2, and the cell would be marked as inconsistent.
    Channel(0).SetDestType(kHandedType, false);
    Channel(0).SetDestChannel(1, false);
    MakeGrid();
    EXPECT_EQ(Text(IDS_DESTINATION_DESCRIPTION, 0).toStdString(), "in the handed list");
    EXPECT_EQ(Text(IDS_DESTINATION_CHANNEL_DESCRIPTION, 0).toStdString(), "handed channel");
    EXPECT_NE(Cell(IDS_DESTINATION_TYPE, 0).GetBackColor(), kInconsistentColor)
        << "the type agrees with the destination in the handed list";
}

TEST_F(HandedListGridTest, TypedDestinationTakesItsTypeFromTheFramesList)
{
    MakeGrid();
    SelectColumns(IDS_DESTINATION_IP_ADDRESS, 0, 0);
    unsigned key = '1';
    grid->OnCharDown(&key, 0);
    ASSERT_TRUE(grid->IsEditing());
    // The finished text is passed in whole, so the "1" typed above only serves to open the edit.
    grid->EditCtrlFinished(QStringLiteral("10.0.0.2"), false, false, 0, 0);
    EXPECT_EQ(Channel(0).GetDestIPAddress(), kOtherAddress);
    EXPECT_EQ(Channel(0).GetDestType(), static_cast<int>(kHandedType));
}

class HandedListDialogTest : public ::testing::Test
{
protected:
    // The program's list outlives the test, so it is emptied here along with the fixture's own, or
    // its device would carry over into the next test.
    void TearDown() override
    {
        handed.DeleteAll();
        GlobalDeviceList().DeleteAll();
    }

    CLUMDeviceList handed;
    MemoryProfile profile;
};

TEST_F(HandedListDialogTest, SendChangesSendsThePendingChangesOfItsList)
{
    // Which list holds the pending change decides whether there is anything to send.
    struct Case
    {
        bool handedChanged;
        bool programChanged;
        bool expectDevices;
    };
    for (const Case& c : {Case{true, false, true}, Case{false, true, false}}) {
        SCOPED_TRACE(c.handedChanged ? "pending in the handed list" : "pending elsewhere");
        ListBoth(handed);
        // Both devices get the same new text, and only the pending flag differs between the lists.
        handed.FindByKey(kOtherAddress)->SetDescription("edited", c.handedChanged);
        GlobalDeviceList().FindByKey(kOtherAddress)->SetDescription("edited", c.programChanged);
        CDlgSendChanges dialog(0, handed, profile, AppSettings());
        EXPECT_EQ(dialog.HasDevices(), c.expectDevices);
        // Both lists are emptied in every pass, because the next one adds devices at the same
        // address again.
        handed.DeleteAll();
        GlobalDeviceList().DeleteAll();
    }
}

TEST_F(HandedListDialogTest, DownloadOffersTheDevicesOfItsList)
{
    ListBoth(handed);
    CDlgDownload dialog(kOtherAddress, handed, profile, AppSettings());
    // The address is in both lists, so finding it proves little by itself. The type tells them
    // apart: 3 is handed, 2 is the program's.
    EXPECT_EQ(dialog.GetTypeCombo()->currentData().toUInt(), kHandedType);
    EXPECT_GE(dialog.FindDevice(kOtherAddress), 0);
}

} // namespace
} // namespace lumo::test
