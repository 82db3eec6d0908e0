// Add Devices in the running program: chosen from a main window's command, added to the
// catalog of every window and polled by the presence poller at once.
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/catalog/lumonode.h"
#include "app/catalogtreeview.h"
#include "app/lumeditapp.h"
#include "app/lumeditapp_fixture.h"
#include "app/mainframe.h"
#include "app/mainframe_fixture.h"
#include "app/ppadddevice.h"
#include "app/ppfinddevices.h"
#include "app/psadddevices.h"
#include "comm/framelist.h"
#include "comm/lumsessionbase.h"
#include "comm/presencepoller.h"
#include "comm/udpprotocol.h"
#include "controls/controlid.h"
#include "controls/listctrlex.h"
#include "editing/commandids.h"
#include "model/ipaddress.h"
#include "model/lumdevicelist.h"
#include "platform/clock.h"
#include "sim/simdevice.h"
#include "support/leasedsims.h"

namespace lumo {
namespace {

using testing_frame::WaitUntil;

using test::kLoopbackBroadcast;

// Directed identify requests (with part A), as the presence poller sends them.
std::size_t PollsHeard(const sim::SimDevice& device)
{
    std::size_t count = 0;
    for (const sim::SimReceived& received : device.Received())
        count += received.request.command == kCmdIdentify && !received.request.partA.empty();
    return count;
}

// Waits until polled() holds while the program's tick moves only by the poller's spacing, once
// at the start and once after each poll it sends: a device added to the catalog is otherwise
// due only after the poller's sleep (seconds on this tick), so only a wake-up polls it here.
bool PolledAtOnce(FakeClock& clock, const std::vector<const sim::SimDevice*>& devices,
                  const std::function<bool()>& polled)
{
    const auto pollsSent = [&devices] {
        std::size_t count = 0;
        for (const sim::SimDevice* device : devices)
            count += PollsHeard(*device);
        return count;
    };
    std::size_t seen = pollsSent();
    clock.Advance(CPresencePoller::kMinSpacing);
    return WaitUntil([&] {
        if (polled())
            return true;
        if (const std::size_t sent = pollsSent(); sent != seen) {
            seen = sent;
            clock.Advance(CPresencePoller::kMinSpacing);
        }
        return false;
    });
}

bool ShowsUnderAllDevices(const CMainFrame* frame, std::uint32_t address)
{
    const CLUMONode* all = frame->GetTreeView()->GetAllDevicesNode();
    for (const CLUMONode* node = all ? all->GetFirstChild() : nullptr; node;
         node = node->GetNextSibling()) {
        if (node->GetKey() == address)
            return true;
    }
    return false;
}

class AddDevicesAppTest : public LumeditAppTest
{
protected:
    void SetUp() override
    {
        LumeditAppTest::SetUp();
        SetDiscoveryBroadcastAddress(kLoopbackBroadcast);
        CPSAddDevices::SetLastPage(CPPFindDevices::kPageIndex);
    }
    void TearDown() override
    {
        LumeditAppTest::TearDown();
        SetDiscoveryBroadcastAddress(kBroadcastAddress);
        GlobalDeviceList().DeleteAll();
    }

    sim::SimDevice& StartAnswering(std::uint8_t type)
    {
        return answering_.Start(sim::MakeSampleState(type), kLoopbackBroadcast);
    }

    // Runs the Add command of frame; while its sheet is open, work(sheet) is the user.
    static void RunAdd(CMainFrame* frame, const std::function<void(CPSAddDevices*)>& work)
    {
        bool worked = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* sheet = qobject_cast<CPSAddDevices*>(modal)) {
                work(sheet);
                worked = true;
            }
            // Whatever went wrong, the modal loop must end.
            if (modal != nullptr && modal->isVisible())
                modal->close();
        });
        EXPECT_TRUE(frame->RunCommand(ID_LUMO_ADD));
        EXPECT_TRUE(worked);
    }

    // The program's tick, moved by the test alone.
    FakeClock clock;

private:
    ScopedClock useClock_{clock};
    test::LeasedSims answering_;
};

TEST_F(AddDevicesAppTest, TwoFoundAndOneTypedJoinEveryWindowAndArePolledAtOnce)
{
    CLumeditApp app(environment);
    ASSERT_TRUE(app.InitInstance());
    auto* first = dynamic_cast<CMainFrame*>(app.GetMainWindow());
    ASSERT_NE(first, nullptr);
    app.OnNewWindow();
    ASSERT_EQ(app.GetFrameCount(), 2u);
    std::vector<CMainFrame*> windows;
    for (MessageSink* sink : app.Frames().GetFrames())
        windows.push_back(dynamic_cast<CMainFrame*>(sink));

    sim::SimDevice& a = StartAnswering(0);
    sim::SimDevice& b = StartAnswering(4);
    sim::SimDevice& c = StartAnswering(2);

    // Counted before OK: the poller may send its poll before the sheet has closed.
    std::size_t aPolls = 0;
    std::size_t bPolls = 0;
    RunAdd(first, [&](CPSAddDevices* sheet) {
        EXPECT_EQ(sheet->GetActiveIndex(), CPPFindDevices::kPageIndex);
        CListCtrlEx& list = *sheet->GetFindPage()->GetList();
        ASSERT_TRUE(WaitUntil([&] {
            return list.FindItemData(a.Address()) >= 0 && list.FindItemData(b.Address()) >= 0;
        }));
        list.SelectOnly(list.FindItemData(a.Address()));
        list.SetRowSelected(list.FindItemData(b.Address()), true);
        aPolls = PollsHeard(a);
        bPolls = PollsHeard(b);
        sheet->GetOkButton()->click();
    });
    for (const CMainFrame* window : windows) {
        EXPECT_TRUE(ShowsUnderAllDevices(window, a.Address()));
        EXPECT_TRUE(ShowsUnderAllDevices(window, b.Address()));
    }
    EXPECT_TRUE(PolledAtOnce(clock, {&a, &b, &c}, [&] {
        return PollsHeard(a) > aPolls && PollsHeard(b) > bPolls;
    }));

    // The third by its address, on the Add page of the next opening (it opens on Search).
    std::size_t cPolls = 0;
    RunAdd(first, [&](CPSAddDevices* sheet) {
        EXPECT_EQ(sheet->GetActiveIndex(), CPPFindDevices::kPageIndex);
        ASSERT_TRUE(sheet->SetActivePage(CPPAddDevice::kPageIndex));
        CPPAddDevice* page = sheet->GetAddPage();
        qobject_cast<QLineEdit*>(FindControl(page, CPPAddDevice::IDC_ADDRESS))
            ->setText(QString::fromStdString(FormatIPAddress(c.Address())));
        qobject_cast<QPushButton*>(FindControl(page, CPPAddDevice::IDC_FIND))->click();
        ASSERT_TRUE(WaitUntil(
            [&] { return !page->GetInfoText(CPPBasePage::IDC_INFO_DESCRIPTION).isEmpty(); }));
        cPolls = PollsHeard(c); // Find asked it too
        sheet->GetOkButton()->click();
    });
    for (const CMainFrame* window : windows)
        EXPECT_TRUE(ShowsUnderAllDevices(window, c.Address()));
    EXPECT_TRUE(PolledAtOnce(clock, {&a, &b, &c}, [&] { return PollsHeard(c) > cPolls; }));
    EXPECT_EQ(CPSAddDevices::GetLastPage(), CPPAddDevice::kPageIndex);

    app.OnAppExit();
    test::Settle();
    EXPECT_EQ(app.ExitInstance(0), 0);
}

} // namespace
} // namespace lumo
