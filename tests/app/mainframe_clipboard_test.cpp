// The clipboard commands of a real main window over two fake devices: a channel's settings
// copied from one device and pasted into two channels of the other, then chosen attributes
// through Paste Special, each paste one pending undo step that undo takes back; a paste that
// cannot apply changes nothing and says why in the status bar.
#include <QTimer>

#include "app/activitystatusbar.h"
#include "app/lumeditgridview.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "editing/dlgpastespecial.h"
#include "editing/editgrid.h"
#include "mainframe_fixture.h"
#include "res/stringids.h"

namespace lumo::testing_frame {
namespace {

constexpr std::uint32_t kCopiedDestination = 0x0A0B0C0D;

class FrameClipboardTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        saved_ = theClipBoard;
        source = StartDevice(0);
        target = StartDevice(0);
        Device(0).Modify([](sim::SimDeviceState& state) {
            state.channels[1].description = "Commentary";
            state.channels[1].destIPAddress = kCopiedDestination;
            state.channels[1].vadThreshold = 12;
            state.channels[6].destIPAddress = kCopiedDestination + 6;
        });
        WriteCatalog();
        frame = NewFrame();
    }

    void TearDown() override { theClipBoard = saved_; }

    // Shows the device and waits until its grid shows what the device holds.
    void Show(std::uint32_t address, const char* channelOneDescription)
    {
        Pick(frame, address);
        ASSERT_TRUE(WaitUntil([&] {
            return frame->IsLoggedIn() && ShowsDevice(frame, address) &&
                   Text(IDS_CHANNEL_DESCRIPTION, 1) == QString::fromLatin1(channelOneDescription);
        }));
    }

    CEditGrid* Grid() { return frame->GetGridView()->GetGrid(); }

    long RowOf(std::uint32_t attribute) { return GridRowOf(Grid(), attribute); }

    QString Text(std::uint32_t attribute, int col)
    {
        return Grid() ? Grid()->QuickGetText(col, RowOf(attribute)) : QString();
    }

    CLUMDevice* Listed(std::uint32_t address) { return GlobalDeviceList().FindByKey(address); }

    std::uint32_t source = 0;
    std::uint32_t target = 0;
    CMainFrame* frame = nullptr;

private:
    CClipBoard saved_;
};

TEST_F(FrameClipboardTest, CopiesAChannelPastesItTwiceAndChosenAttributesThenUndoesAll)
{
    Show(source, "Commentary");
    // The whole channel 2 column of the channel configuration.
    const long first = RowOf(IDS_CHANNEL_DESCRIPTION);
    const long last = RowOf(IDS_VAD_THRESHOLD);
    ASSERT_GE(first, 0);
    ASSERT_GT(last, first);
    Grid()->ClearSelections();
    Grid()->GotoCell(1, first);
    Grid()->SelectRange(1, first, 1, last);
    ASSERT_TRUE(frame->RunCommand(ID_EDIT_COPY));
    ASSERT_TRUE(theClipBoard.HasContent());
    EXPECT_TRUE(theClipBoard.CanPasteIntoGrid());

    Show(target, "Channel 2");
    std::uint32_t oldDestination = 0;
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        oldDestination = Listed(target)->GetChannel(6)->GetDestIPAddress();
    }
    for (int col : {3, 5}) {
        Grid()->ClearSelections();
        Grid()->GotoCell(col, first);
        ASSERT_TRUE(frame->RunCommand(ID_EDIT_PASTE));
    }
    // The grid shows both once the change notice has gone round.
    EXPECT_TRUE(WaitUntil([&] {
        return Text(IDS_CHANNEL_DESCRIPTION, 3) == QStringLiteral("Commentary") &&
               Text(IDS_CHANNEL_DESCRIPTION, 5) == QStringLiteral("Commentary");
    }));
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 4), QStringLiteral("Channel 5"));
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMChannel& pasted = *Listed(target)->GetChannel(5);
        EXPECT_EQ(pasted.GetDestIPAddress(), kCopiedDestination);
        EXPECT_EQ(pasted.GetVADThreshold(), 12);
        EXPECT_TRUE(pasted.IsDestIPAddressChanged());
    }

    // Paste Special: only the destination address, of channel 7; one to one.
    bool shown = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<CDlgPasteSpecial*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        shown = true;
        dialog->RunOptionsCommand(CDlgPasteSpecial::ID_ALL_CLEAR);
        dialog->GetGrid()->SetChannelAttrFlag(IDS_DESTINATION_IP_ADDRESS, 6, true);
        dialog->accept();
    });
    poll.start(10);
    ASSERT_TRUE(frame->RunCommand(ID_EDIT_PASTE_SPECIAL));
    poll.stop();
    EXPECT_TRUE(shown);
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        CLUMDevice& device = *Listed(target);
        EXPECT_EQ(device.GetChannel(6)->GetDestIPAddress(), kCopiedDestination + 6);
        EXPECT_EQ(device.GetChannel(6)->GetDescription(), "Channel 7") << "not chosen";

        // Three pastes, three steps; undoing them leaves the device as the device has it.
        for (int step = 0; step < 3; ++step)
            ASSERT_TRUE(device.Undo()) << step;
        EXPECT_FALSE(device.CanUndo());
        EXPECT_FALSE(device.IsAnyChanged());
        EXPECT_EQ(device.GetChannel(3)->GetDescription(), "Channel 4");
        EXPECT_EQ(device.GetChannel(6)->GetDestIPAddress(), oldDestination);
    }
}

TEST_F(FrameClipboardTest, APasteThatCannotApplySaysWhyInTheStatusBar)
{
    Show(target, "Channel 2");
    // Only GPIO settings, from a GPIO unit: this device has no GPIO.
    CLUMDevice gpioUnit;
    gpioUnit.SetType(2);
    gpioUnit.SetCapabilities(HAS_GPIO);
    theClipBoard = CClipBoard();
    theClipBoard.SetDevice(&gpioUnit);
    theClipBoard.GetSelection()->SetWord(CLUMAttributeFlags::kGPIOMode, true);
    ASSERT_TRUE(frame->RunCommand(ID_EDIT_PASTE));
    EXPECT_EQ(frame->GetStatusBar()->currentMessage(), LoadQString(IDS_PASTE_NOTHING_APPLIES));
    CAutoLock lock(GlobalDeviceList().GetLock());
    EXPECT_FALSE(Listed(target)->CanUndo());
    EXPECT_FALSE(Listed(target)->IsAnyChanged());
}

} // namespace
} // namespace lumo::testing_frame
