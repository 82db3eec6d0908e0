/*
 * Drives the status bar with activity events, timer ticks and device states, then checks both the
 * state it reports and the pixels it paints. The light tests feed event numbers through
 * OnTransferActivity or a posted message and read back light values, per-event timers or colours
 * in a grabbed image. The device pane tests pass a stub frame to SetOwner, call
 * InvalidateDevicePane after a change and run pending events before grabbing. The bar outlives
 * that frame and its device, so those tests call SetOwner(nullptr) before the locals are
 * destroyed.
 */
#include "app/activitystatusbar.h"

#include <vector>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMainWindow>
#include <QTimer>

#include <gtest/gtest.h>

#include "controls/appimages.h"
#include "controls/statecolor.h"
#include "controls/textcontrast.h"
#include "editing/framecontext.h"
#include "model/devicelogin.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "qtplatform/qtmessagesink.h"
#include "support/eventwait.h"
#include "support/lightness.h"
#include "support/readability.h"
#include "support/shots.h"

namespace lumo {
namespace {

// Tests vary only the device pointer and the login flag; everything else keeps its default.
// Messages and commands posted to the frame are dropped, so nothing the bar sends can change a
// result.
class StubFrame final : public IFrameContext
{
public:
    CLUMDevice* GetCurrentDevice() const override { return device; }
    CLUMDeviceList& GetDeviceList() const override { return devices; }
    CDeviceLogin& GetLoginState() override { return login; }
    bool IsLoggedIn() const override { return loggedIn; }
    std::string GetProfileSection(std::string_view suffix) const override
    {
        return "Windows\\" + std::string(suffix);
    }
    Profile& GetProfile() const override { return profile; }
    const CLumSettings& GetSettings() const override { return settings; }
    void PostToFrame(std::uint32_t, WPARAM, LPARAM) override {}
    void PostToAllFrames(std::uint32_t, WPARAM, LPARAM) override {}
    void PostCommand(std::uint32_t) override {}
    void CopyPage(CDlgBase&) override {}

    CLUMDevice* device = nullptr;
    bool loggedIn = false;
    CDeviceLogin login;
    // Mutable because the const getter hands out a non-const reference; the device list below
    // needs it for the same reason.
    mutable MemoryProfile profile;
    CLumSettings settings;
    mutable CLUMDeviceList devices;
};

class ActivityStatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.setStatusBar(bar);
        window.resize(600, 200);
        window.show();
    }

    QMainWindow window;
    // Created without a parent: setStatusBar gives it to the window, which deletes it, so no test
    // may delete it.
    CActivityStatusBar* bar = new CActivityStatusBar;
};

// Events 0 and 2 drive the left light, 1 and 3 the right one. Failure wins by rank and not by
// order: {0, 2} and {2, 0} both end in kLightFailure.
TEST_F(ActivityStatusBarTest, FailureColoursWinOverSuccessColours)
{
    struct Case
    {
        std::vector<WPARAM> events;
        int left;
        int right;
    };
    const Case cases[] = {
        {{}, kLightDark, kLightDark},        {{0}, kLightLit, kLightDark},
        {{2}, kLightFailure, kLightDark},    {{0, 2}, kLightFailure, kLightDark},
        {{2, 0}, kLightFailure, kLightDark}, {{1}, kLightDark, kLightLit},
        {{1, 3}, kLightDark, kLightFailure}, {{0, 1}, kLightLit, kLightLit},
        {{4, 99}, kLightDark, kLightDark}, // above 3: ignored
    };
    for (const Case& c : cases) {
        // A new bar for each case, because indicators lit by one case would still be on in the
        // next.
        CActivityStatusBar fresh;
        for (WPARAM event : c.events)
            fresh.OnTransferActivity(event);
        EXPECT_EQ(fresh.GetLeftLight(), c.left) << c.events.size();
        EXPECT_EQ(fresh.GetRightLight(), c.right) << c.events.size();
    }
}

TEST_F(ActivityStatusBarTest, AnIndicatorGoesOutWhenItsOwnTimerTicks)
{
    bar->OnTransferActivity(CActivityStatusBar::kSent);
    bar->OnTransferActivity(CActivityStatusBar::kBadReply);
    ASSERT_TRUE(bar->GetTimer(CActivityStatusBar::kSent).IsRunning());
    EXPECT_EQ(bar->GetTimer(CActivityStatusBar::kSent).GetFirstInterval(),
              CActivityStatusBar::kLightMs);
    EXPECT_TRUE(bar->GetTimer(CActivityStatusBar::kSent).IsOneShot());
    EXPECT_NE(bar->GetTimer(0).GetIdentifier(), bar->GetTimer(3).GetIdentifier());

    // Ticks the timer by hand, so the test needs no real wait. The left light loses its only lit
    // indicator and goes dark, while the right one keeps the failure colour from kBadReply.
    bar->GetTimer(CActivityStatusBar::kSent).FireForTest();
    EXPECT_FALSE(bar->IsIndicatorOn(CActivityStatusBar::kSent));
    EXPECT_TRUE(bar->IsIndicatorOn(CActivityStatusBar::kBadReply));
    EXPECT_EQ(bar->GetLeftLight(), kLightDark);
    EXPECT_EQ(bar->GetRightLight(), kLightFailure);
}

// Ten sent events 100 ms apart keep the light lit until 250 ms after the last one: the light's
// timer never ticks during the burst, and its first tick after the burst puts the light out.
TEST_F(ActivityStatusBarTest, ABurstKeepsTheLightLitUntil250msAfterItsLastEvent)
{
    constexpr std::size_t kEvents = 10;
    QElapsedTimer clock;
    std::vector<qint64> eventsAt;
    QTimer sender;
    // Qt's default coarse timers may drift by about 5 percent, which would blur the 100 ms
    // spacing.
    sender.setTimerType(Qt::PreciseTimer);
    QObject::connect(&sender, &QTimer::timeout, [&] {
        // Posted, as the main window forwards it, and delivered at once: after a stall of the
        // machine the light's timer is due in the same round, before a later delivery.
        QCoreApplication::postEvent(bar, new MessageEvent(UWM_TRANSFER_ACTIVITY, 0, 0));
        QCoreApplication::sendPostedEvents(bar);
        eventsAt.push_back(clock.elapsed());
        if (eventsAt.size() == kEvents)
            sender.stop();
    });
    // Counts ticks that arrive before the tenth event. If an event did not restart the timer, the
    // one started at about 100 ms would tick at about 350 ms, with three events sent, and be
    // counted here.
    int outWhileSending = 0;
    int ticksAfterBurst = 0;
    // -1 means the light has not gone out yet; the tick handler stores only the first time it
    // finds the indicator off.
    qint64 wentOutAt = -1;
    // Connected after the status bar's own handler, so the tick has been handled here.
    QObject::connect(&bar->GetTimer(0), &CWndTimer::Tick, [&] {
        if (eventsAt.size() < kEvents) {
            ++outWhileSending;
            return;
        }
        ++ticksAfterBurst;
        if (wentOutAt < 0 && !bar->IsIndicatorOn(0))
            wentOutAt = clock.elapsed();
    });
    clock.start();
    sender.start(100);
    ASSERT_TRUE(test::WaitUntil([&] { return wentOutAt >= 0; }));
    ASSERT_EQ(eventsAt.size(), kEvents);
    EXPECT_EQ(outWhileSending, 0) << "the light never went out during the burst";
    EXPECT_EQ(ticksAfterBurst, 1) << "and went out at the first tick after it";
    EXPECT_FALSE(bar->GetTimer(0).IsRunning());
    const qint64 afterLast = wentOutAt - eventsAt.back();
    RecordProperty("out_after_last_event_ms", static_cast<int>(afterLast));
    // The event time is noted after delivery has restarted the timer, so the gap can measure
    // slightly short; 5 ms of slack covers that. There is no upper bound: a slow machine only
    // raises the recorded property.
    EXPECT_GE(afterLast, CActivityStatusBar::kLightMs - 5);
}

TEST_F(ActivityStatusBarTest, DevicePaneShowsTheCurrentDevice)
{
    // With no owner set, the pane falls back to the zero address, the no-device picture and the
    // not-logged-in overlay.
    CActivityStatusBar::DevicePaneState state = bar->GetDevicePaneState();
    EXPECT_EQ(state.address, "0.0.0.0");
    EXPECT_EQ(state.image, kImageNoDevice);
    EXPECT_EQ(state.overlay, kOverlayNotLoggedIn);
    EXPECT_FALSE(state.pending);

    StubFrame frame;
    CLUMDevice device;
    // The address is packed with its first part in the highest byte: 0x0A, 0x00, 0x01, 0x05 reads
    // as 10.0.1.5.
    device.SetIPAddress(0x0A000105);
    device.SetType(2);
    device.MarkSeen(1);
    frame.device = &device;
    frame.loggedIn = true;
    bar->SetOwner(&frame);
    state = bar->GetDevicePaneState();
    EXPECT_EQ(state.address, "10.0.1.5");
    EXPECT_EQ(state.image, 2);
    EXPECT_EQ(state.overlay, kOverlayLoggedIn);
    EXPECT_FALSE(state.pending);

    device.SetDescription("studio", true);
    bar->InvalidateDevicePane();
    QCoreApplication::processEvents();
    state = bar->GetDevicePaneState();
    EXPECT_TRUE(state.pending);
    QWidget* pane = bar->GetDevicePane();
    const QImage shown = pane->grab().toImage();
    // Six pixels from the right edge is still inside the fill behind the address but close to its
    // end, so the sample hits background. The mask drops the alpha byte before comparing.
    EXPECT_EQ(shown.pixel(pane->width() - 6, pane->height() / 2) & 0xFFFFFF, 0xFFFFC0u)
        << "pending changes: the address stands on light yellow";
    const QFontMetrics metrics(pane->font());
    // The first 20 pixels belong to the picture, so the pane must be at least that much wider than
    // the address in its own font.
    EXPECT_GE(pane->width(), 20 + metrics.horizontalAdvance("10.0.1.5")) << "no text is cut";
    bar->SetOwner(nullptr);
}

// The pending address stands on light yellow whatever the palette; a dark palette's light
// button text would vanish there.
TEST(ActivityStatusBarPalette, ThePendingAddressReadsUnderEitherPalette)
{
    // Where the pane fills behind the address: right of the picture, left of a small gap.
    constexpr int kTextLeft = 20;
    constexpr int kRightGap = 4;
    for (const test::DesktopPalette& palette : test::kDesktopPalettes) {
        SCOPED_TRACE(palette.name);
        // Declared before the window, so the window is created after this object and destroyed
        // before it.
        const test::ApplicationPalette shown(palette.make());
        QMainWindow window;
        auto* bar = new CActivityStatusBar;
        window.setStatusBar(bar);
        window.resize(600, 200);
        window.show();
        StubFrame frame;
        CLUMDevice device;
        device.SetIPAddress(0x0A000105);
        device.SetDescription("studio", true);
        frame.device = &device;
        bar->SetOwner(&frame);
        bar->InvalidateDevicePane();
        QCoreApplication::processEvents();
        QWidget* pane = bar->GetDevicePane();
        const QImage image = pane->grab().toImage();
        // Measures only the text area: a pane 100 pixels wide is read from column 20 to 95,
        // without its top and bottom rows, so the picture and the edges cannot supply the
        // contrast.
        EXPECT_GE(test::MeasuredTextContrast(image, QRect(kTextLeft, 1,
                                                          pane->width() - kTextLeft - kRightGap,
                                                          pane->height() - 2)),
                  kMinTextContrast);
        bar->SetOwner(nullptr);
    }
}

// DesktopPaletteFirst has to stay the first base: bases are constructed in order, so it is set up
// before the gtest base and before any window a test body creates, and torn down last.
class ActivityLightsOnPalettes : public test::DesktopPaletteFirst,
                                 public ::testing::TestWithParam<test::DesktopPalette>
{
};

// Both lights in each of their states, on the bar of each palette: each light's bezel (its
// outer two pixels) stands 3:1 apart from the bar, so a dark light shows too, and the three states'
// fills (the colour most of a light's inside has) stand 3:1 apart from each other.
TEST_P(ActivityLightsOnPalettes, TheStatesStandApartByLightnessAndTheLightsFromTheBar)
{
    const struct
    {
        const char* name;
        std::vector<WPARAM> events;
    } states[] = {{"dark", {}},
                  {"lit", {CActivityStatusBar::kSent, CActivityStatusBar::kGoodReply}},
                  {"failure", {CActivityStatusBar::kSendFailed, CActivityStatusBar::kBadReply}}};
    // Filled left then right for each state, giving six entries: dark at 0 and 1, lit at 2 and 3,
    // failure at 4 and 5.
    std::vector<COLORREF> fills;
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        QMainWindow window;
        auto* bar = new CActivityStatusBar;
        window.setStatusBar(bar);
        window.resize(300, 100);
        window.show();
        for (WPARAM event : state.events)
            bar->OnTransferActivity(event);
        QCoreApplication::processEvents();
        QWidget* pane = bar->GetLightsPane();
        // The picture is of the whole window, so pane and light positions are shifted into window
        // coordinates, then scaled by the device pixel ratio.
        const QPoint paneAt = pane->mapTo(&window, QPoint(0, 0));
        const QImage image = window.grab().toImage();
        test::SaveShot(window.grab(QRect(paneAt, pane->size())),
                       QStringLiteral("lights-%1-%2").arg(state.name, GetParam().name));
        const qreal ratio = image.devicePixelRatio();
        const QRect paneArea(paneAt * ratio, pane->size() * ratio);
        const COLORREF barColour = test::DominantColor(image, paneArea);
        for (const bool right : {false, true}) {
            const QRectF place(bar->GetLightRect(right).translated(paneAt));
            const test::PaintedDisc disc(place, ratio);
            EXPECT_GE(test::MostContrastTo(barColour, image, disc.Bounds(), disc.Edge(2 * ratio)),
                      kMinStateContrast)
                << (right ? "right" : "left") << " light's bezel";
            // Starts three pixels in, one more than the bezel checked above, so the bezel's colour
            // stays out of the fill.
            fills.push_back(test::DominantColor(image, disc.Bounds(), disc.Inside(3 * ratio)));
        }
        EXPECT_EQ(fills[fills.size() - 2], fills.back()) << "both lights alike";
    }
    // Steps of two visit the left lights only, as the right ones were compared with them above.
    // The pairs are 0-2, 0-4 and 2-4, and halving an index gives back its state.
    for (std::size_t a = 0; a < fills.size(); a += 2) {
        for (std::size_t b = a + 2; b < fills.size(); b += 2) {
            EXPECT_GE(ContrastRatio(fills[a], fills[b]), kMinStateContrast)
                << states[a / 2].name << " against " << states[b / 2].name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, ActivityLightsOnPalettes,
                         ::testing::ValuesIn(test::kStatePalettes), test::DesktopPaletteName);

TEST_F(ActivityStatusBarTest, PanesAnswerTheirHelpContexts)
{
    // Runs pending layout work first, since the points tested below come from the panes' geometry.
    QCoreApplication::processEvents();
    const QRect device = bar->GetDevicePane()->geometry();
    const QRect lights = bar->GetLightsPane()->geometry();
    EXPECT_GE(lights.width(), CActivityStatusBar::kMinLightsWidth);
    EXPECT_EQ(bar->HelpHitTest(device.center()), 0x10000u + 111);
    EXPECT_EQ(bar->HelpHitTest(lights.center()), 0x10000u + 112);
    // Points on the bar outside both panes, and points outside the bar altogether, give the same
    // general context.
    EXPECT_EQ(bar->HelpHitTest(QPoint(5, bar->height() / 2)), 0x50000u);
    EXPECT_EQ(bar->HelpHitTest(QPoint(-5, -5)), 0x50000u);
}

} // namespace
} // namespace lumo
