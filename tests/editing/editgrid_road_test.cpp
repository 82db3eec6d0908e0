// The attribute grid on the road from a fake device: the session thread logs in and polls,
// each reply reaches the listed device and UWM_DEVICE_CHANGED reaches the grid through a main
// window's posted messages; the grid fills, follows the device, and its edits stay pending
// while the polls go on.
#include <QCoreApplication>

#include "controls/sharedcolors.h"
#include "editgrid_fixture.h"
#include "res/stringids.h"
#include "roaddevice_fixture.h"
#include "support/eventwait.h"

namespace lumo::test {
namespace {

constexpr int kWaitMs = kEventWaitMs;

class EditGridRoadTest : public EditGridTest
{
protected:
    void SetUp() override
    {
        EditGridTest::SetUp();
        frame.device = AddDevice(0, road.Address());
        frame.LogIn(FakeFrameContext::kAdminRight);
        ASSERT_TRUE(road.Connect(frame));
        MakeGrid();
        ASSERT_TRUE(road.Start());
    }

    void TearDown() override
    {
        road.Stop();
        EditGridTest::TearDown();
    }

    void OnFrameMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
    {
        if (message == UWM_DEVICE_CHANGED && wParam == road.Address() && grid) {
            const auto mask = static_cast<std::uint32_t>(lParam);
            grid->RefreshFromDevice(static_cast<std::uint16_t>(mask & 0xFFFF),
                                    static_cast<std::uint16_t>(mask >> 16));
        }
    }

    RoadDevice road{0, [this](std::uint32_t m, WPARAM w, LPARAM l) { OnFrameMessage(m, w, l); }};
    sim::SimDevice& simDevice = road.simDevice;
};

TEST_F(EditGridRoadTest, FillsFollowsTheDeviceAndKeepsPendingEdits)
{
    ASSERT_TRUE(WaitUntil([&] { return Text(IDS_CHANNEL_DESCRIPTION, 7) == "Channel 8"; }));
    ASSERT_TRUE(WaitUntil([&] { return Text(IDS_CONNECTION_ATTEMPTS, 2) == "102"; }));
    EXPECT_EQ(Text(IDS_CONNECTION_STATE, 3), QStringLiteral("Setup"));

    // The device changes: the next status poll shows it.
    simDevice.Modify([](sim::SimDeviceState& s) { s.channels[3].state = 8; });
    ASSERT_TRUE(WaitUntil([&] { return Text(IDS_CONNECTION_STATE, 3) == "Connected"; }));

    // An edit over two channels is pending and stays so across the following polls.
    SelectColumns(IDS_CHANNEL_DESCRIPTION, 0, 1);
    ASSERT_EQ(grid->StartEdit(), 0);
    grid->EditCtrlFinished(QStringLiteral("Front of house"), false, false, 0, 0);
    ASSERT_TRUE(WaitUntil(
        [&] { return Cell(IDS_CHANNEL_DESCRIPTION, 1).GetBackColor() == kChangedColor; }));
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 0), QStringLiteral("Front of house"));
    const std::size_t requests = simDevice.Received().size();
    // A configuration poll comes every five seconds; wait for one more round of requests.
    ASSERT_TRUE(simDevice.WaitForRequests(requests + 8, kWaitMs));
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 1), QStringLiteral("Front of house"));
    EXPECT_EQ(Cell(IDS_CHANNEL_DESCRIPTION, 1).GetBackColor(), kChangedColor);
    EXPECT_EQ(Text(IDS_CHANNEL_DESCRIPTION, 2), QStringLiteral("Channel 3"));
}

} // namespace
} // namespace lumo::test
