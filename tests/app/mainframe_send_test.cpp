// The main window's roads into Send Changes and Download Firmware: Send and Send All disable
// every main window while the dialog runs and refresh every one afterwards; Download Firmware
// opens for the current device or for the device the catalog names.
#include <utility>
#include <vector>

#include "app/framedialogs.h"
#include "app/mainframe.h"
#include "editing/commandids.h"
#include "mainframe_fixture.h"
#include "platform/uwm.h"

namespace lumo::testing_frame {
namespace {

class FrameSendTest : public MainFrameTest
{
protected:
    FrameSendTest()
    {
        AppSettings().SetAutoConnect(false);
        std::vector<DeviceIdentity> identities;
        for (int index = 0; index < 2; ++index) {
            leases_.push_back(test::AllocateLoopbackAddress());
            identities.push_back(
                sim::SimIdentity(leases_.back().Address(), sim::MakeSampleState(0)));
        }
        WriteCatalog(identities);
    }

    std::uint32_t Address(std::size_t index) const { return leases_.at(index).Address(); }

    static void Change(std::uint32_t address)
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        GlobalDeviceList().FindByKey(address)->SetDescription("pending", true);
    }

private:
    std::vector<test::LoopbackLease> leases_;
};

TEST_F(FrameSendTest, SendDisablesEveryWindowAndRefreshesEveryOneAfterwards)
{
    CMainFrame* first = NewFrame();
    CMainFrame* second = NewFrame();
    Pick(first, Address(0));
    Pick(second, Address(1));
    Change(Address(0));
    Settle();

    struct Call
    {
        QWidget* parent;
        std::uint32_t address;
        bool allDisabled;
    };
    std::vector<Call> calls;
    GetFrameDialogs().sendChanges = [&](QWidget* parent, std::uint32_t address) {
        calls.push_back({parent, address, !first->isEnabled() && !second->isEnabled()});
    };
    pages->Reset();
    ASSERT_TRUE(first->RunCommand(ID_CHANGES_SEND));
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].parent, first);
    EXPECT_EQ(calls[0].address, Address(0));
    EXPECT_TRUE(calls[0].allDisabled);
    EXPECT_TRUE(first->isEnabled() && second->isEnabled());
    // Refresh reaches both windows: each shows its device again in every page.
    ASSERT_TRUE(WaitUntil([&] { return pages->Count(FormPage::kDevice) >= 2; }));

    ASSERT_TRUE(second->RunCommand(ID_CHANGES_SEND_ALL));
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].address, 0u);
    EXPECT_TRUE(calls[1].allDisabled);
    EXPECT_FALSE(second->RunCommand(ID_CHANGES_SEND)) << "its device has nothing pending";
}

TEST_F(FrameSendTest, DownloadFirmwareOpensForTheCurrentOrTheNamedDevice)
{
    CMainFrame* frame = NewFrame();
    Pick(frame, Address(1));
    std::vector<std::uint32_t> opened;
    GetFrameDialogs().downloadFirmware = [&](QWidget* parent, std::uint32_t address) {
        EXPECT_EQ(parent, frame);
        EXPECT_TRUE(frame->isEnabled()) << "modal to its own window only";
        opened.push_back(address);
    };
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_DOWNLOAD_FIRMWARE));
    frame->PostToFrame(UWM_DOWNLOAD_FIRMWARE, Address(0), 0);
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened, (std::vector<std::uint32_t>{Address(1), Address(0)}));
}

TEST_F(FrameSendTest, TheProgramsSendDialogEndsAtOnceWhenNothingIsPending)
{
    CMainFrame* frame = NewFrame();
    Pick(frame, Address(0));
    Change(Address(0));
    {
        // Nothing pending any more by the time the dialog looks: it shows nothing and ends.
        CAutoLock lock(GlobalDeviceList().GetLock());
        GlobalDeviceList().FindByKey(Address(0))->SetAll(0);
    }
    frame->SendChanges(Address(0));
    EXPECT_TRUE(frame->isEnabled());
}

} // namespace
} // namespace lumo::testing_frame
