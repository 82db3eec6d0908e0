// The device pages on the road from a fake device: the session thread logs in and polls, each
// reply reaches the listed device, UWM_DEVICE_CHANGED reaches the pages through a main window's
// posted messages and the form view's rule (a page refreshes for its groups, under the
// device-list lock); the pages fill, follow the device, and their edits stay pending and
// undoable while the polls go on.
#include <QCoreApplication>

#include "dlgpage_fixture.h"
#include "editing/dlgauth.h"
#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "editing/dlgsnmp.h"
#include "editing/lampstrip.h"
#include "roaddevice_fixture.h"
#include "support/eventwait.h"

namespace lumo::test {
namespace {

constexpr int kWaitMs = kEventWaitMs;

class DlgRoadTest : public PageTest, public ListEditing
{
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        frame.device = AddDevice(2, road.Address());
        LogIn(kAdmin);
        ASSERT_TRUE(road.Connect(frame));
        pages = {MakePage<CDlgDev>(), MakePage<CDlgPT>(), MakePage<CDlgSNMP>(),
                 MakePage<CDlgAuth>()};
        ShowView();
        ASSERT_TRUE(road.Start());
    }

    void TearDown() override
    {
        road.Stop();
        PageTest::TearDown();
    }

    // The form view's part: the pages whose groups changed refresh, under the lock.
    void OnFrameMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
    {
        if (message != UWM_DEVICE_CHANGED || wParam != road.Address())
            return;
        const auto groups = static_cast<std::uint16_t>(static_cast<std::uint32_t>(lParam));
        CAutoLock lock(GlobalDeviceList().GetLock());
        for (CDlgBase* page : pages)
            if ((groups & page->GetChangeGroups()) != 0)
                page->UpdateFromDevice();
    }

    QString TextOf(int page, int id) { return Find<QLineEdit>(pages[page], id)->text(); }

    RoadDevice road{2, [this](std::uint32_t m, WPARAM w, LPARAM l) { OnFrameMessage(m, w, l); }};
    sim::SimDevice& simDevice = road.simDevice;
    std::vector<CDlgBase*> pages;
};

TEST_F(DlgRoadTest, PagesFillFollowTheDeviceAndKeepPendingEdits)
{
    ASSERT_TRUE(WaitUntil([&] { return TextOf(0, CDlgDev::IDC_DESCRIPTION) == "Sim 2"; }));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(1, CDlgPT::IDC_TX_IP_ADDRESS) == "10.0.1.0"; }));
    ASSERT_TRUE(WaitUntil([&] { return TextOf(2, CDlgSNMP::IDC_NAME) == "sim-system"; }));
    auto* users = Find<CQuickList>(pages[3], CDlgAuth::IDC_USERS);
    ASSERT_TRUE(WaitUntil([&] { return users->GetItemCount() == 2; }));
    EXPECT_EQ(CellText(users, 0, CDlgAuth::kUserColumn), QStringLiteral("admin"));
    EXPECT_EQ(TextOf(0, CDlgDev::IDC_VERSION), QStringLiteral("LUMO 4.2.7 (sim)"));
    EXPECT_TRUE(Find<QWidget>(pages[1], CDlgPT::IDC_GPIO_GROUP)->isVisible());

    // The device changes: the next status poll lights other lamps.
    const auto* inputs = Find<CLampStrip>(pages[1], CDlgPT::IDC_INPUT_LAMPS);
    simDevice.Modify([](sim::SimDeviceState& s) { s.gpioInputs = 0x01; });
    ASSERT_TRUE(WaitUntil([&] {
        return inputs->GetLamps().size() == 8 && inputs->GetLamps()[0].color == kLampNavy &&
               inputs->GetLamps()[2].color != kLampNavy;
    }));

    // An edit is pending, shown changed, and stays so across the following polls.
    auto* description = Find<CEditEx>(pages[0], CDlgDev::IDC_DESCRIPTION);
    TypeAndLeave(description, QStringLiteral("Front of house"));
    EXPECT_TRUE(description->GetStateA());
    const std::size_t requests = simDevice.Received().size();
    ASSERT_TRUE(simDevice.WaitForRequests(requests + 8, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(description->text(), QStringLiteral("Front of house"));
    EXPECT_TRUE(description->GetStateA());
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        EXPECT_TRUE(frame.device->IsDescriptionChanged());
        ASSERT_TRUE(frame.device->Undo());
    }
    pages[0]->UpdateFromDevice();
    EXPECT_EQ(description->text(), QStringLiteral("Sim 2"));
    EXPECT_FALSE(description->GetStateA());
}

} // namespace
} // namespace lumo::test
