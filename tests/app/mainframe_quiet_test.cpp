// A connected main window with its real pages, grid, tree and status bar while the device
// answers its polls: replies that change nothing draw nothing, lay nothing out and leave the
// command states alone; a changed value repaints its field or cell only; and the refresh never
// keeps the device-list lock from the session threads while it touches the widgets.
#include <algorithm>
#include <array>
#include <future>
#include <map>
#include <set>
#include <thread>

#include <QEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>

#include "app/activitystatusbar.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "comm/devicechangemask.h"
#include "comm/udpprotocol.h"
#include "controls/controlid.h"
#include "editing/dlgdev.h"
#include "editing/editgrid.h"
#include "grid/gridarea.h"
#include "mainframe_fixture.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo::testing_frame {
namespace {

// Every reply that carries data, as UWM_INFO_RECORD names it.
constexpr std::array<std::uint16_t, 7> kDataReplies = {
    kCmdIdentify,     kCmdDeviceConfig,  kCmdChannelConfig, kCmdAuthTable,
    kCmdDeviceStatus, kCmdChannelStatus, kCmdSnmpConfig,
};

// Watches one window: the replies its session announces, and which widgets of it are painted
// (with the region) or asked to lay out again while recording is on.
class WindowWatch final : public QObject
{
public:
    explicit WindowWatch(CMainFrame* frame) : frame_(frame) { qApp->installEventFilter(this); }
    ~WindowWatch() override { qApp->removeEventFilter(this); }

    void StartRecording()
    {
        painted.clear();
        laidOut.clear();
        recording_ = true;
    }
    void StopRecording() { recording_ = false; }

    int Replies(std::uint16_t command) const
    {
        const auto found = replies_.find(command);
        return found == replies_.end() ? 0 : found->second;
    }
    // Waits until every kind of data reply has come once more than it had when asked.
    bool WaitForAFullRound()
    {
        std::map<std::uint16_t, int> before;
        for (const std::uint16_t command : kDataReplies)
            before[command] = Replies(command);
        return WaitUntil(
            [&] {
                return std::all_of(kDataReplies.begin(), kDataReplies.end(),
                                   [&](std::uint16_t c) { return Replies(c) > before[c]; });
            },
            kRoundWaitMs);
    }

    // The widgets inside view that were painted.
    std::set<QWidget*> PaintedIn(const QWidget* view) const
    {
        std::set<QWidget*> inside;
        for (const auto& [widget, region] : painted) {
            if (widget == view || view->isAncestorOf(widget))
                inside.insert(widget);
        }
        return inside;
    }
    // What of view was painted, in the window's coordinates.
    QRegion PaintedAreaOf(const QWidget* view) const
    {
        QRegion area;
        for (QWidget* widget : PaintedIn(view))
            area += painted.at(widget).translated(widget->mapTo(frame_, QPoint(0, 0)));
        return area;
    }
    // Where a widget, or a rectangle of it, lies in the window.
    QRect InWindow(const QWidget* widget, const QRect& rect) const
    {
        return rect.translated(widget->mapTo(frame_, QPoint(0, 0)));
    }

    std::map<QWidget*, QRegion> painted;
    std::set<QWidget*> laidOut;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == MessageEvent::EventType() && watched == frame_) {
            const auto* message = static_cast<const MessageEvent*>(event);
            if (message->Message() == UWM_INFO_RECORD)
                ++replies_[static_cast<std::uint16_t>(message->LParam())];
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!recording_ || !widget || widget->window() != frame_)
            return false;
        if (event->type() == QEvent::Paint)
            painted[widget] += static_cast<const QPaintEvent*>(event)->region();
        else if (event->type() == QEvent::LayoutRequest)
            laidOut.insert(widget);
        return false;
    }

private:
    // The slowest polls come every 10 s; a refresh makes them all due at once.
    static constexpr int kRoundWaitMs = 30000;

    CMainFrame* frame_;
    std::map<std::uint16_t, int> replies_;
    bool recording_ = false;
};

class QuietFrameTest : public MainFrameTest
{
protected:
    QuietFrameTest() { SetFormPagesFactory({}); }

    // A window connected to a fake device, with everything the device reports shown once.
    CMainFrame* ConnectedFrame()
    {
        address = StartDevice(0);
        WriteCatalog();
        profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(address));
        CMainFrame* frame = NewFrame();
        watch = std::make_unique<WindowWatch>(frame);
        EXPECT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); }));
        EXPECT_TRUE(watch->WaitForAFullRound());
        Settle();
        return frame;
    }

    static QLineEdit* PageField(CMainFrame* frame, int id)
    {
        return qobject_cast<QLineEdit*>(
            FindControl(frame->GetFormView()->GetPage(FormPage::kDevice), id));
    }

    static CEditGrid* Grid(CMainFrame* frame) { return frame->GetGridView()->GetGrid(); }

    static long RowOf(CEditGrid* grid, std::uint32_t attribute)
    {
        for (long row = 0; row < grid->GetNumberRows(); ++row) {
            if (grid->GetRowAttributeId(row) == attribute)
                return row;
        }
        return -1;
    }

    std::uint32_t address = 0;
    std::unique_ptr<WindowWatch> watch;
};

TEST_F(QuietFrameTest, RepliesThatChangeNothingDrawNothingAndLeaveTheCommandsAlone)
{
    CMainFrame* frame = ConnectedFrame();
    const std::uint64_t commandUpdates = frame->GetCommandUpdateCount();
    watch->StartRecording();
    // Every poll again, answered with what the window shows already; and a change announced
    // for everything although nothing differs (as a refresh does).
    frame->GetFormView()->Refresh();
    ASSERT_TRUE(watch->WaitForAFullRound());
    frame->PostMessage(UWM_DEVICE_CHANGED, address, static_cast<LPARAM>(0xFFFFFFFF));
    Settle();
    watch->StopRecording();

    const std::pair<const char*, QWidget*> views[] = {
        {"pages", frame->GetFormView()},
        {"grid", frame->GetGridView()},
        {"catalog tree", frame->GetTreeView()},
        {"device pane", frame->GetStatusBar()->GetDevicePane()},
    };
    for (const auto& [name, view] : views) {
        std::string painted;
        for (QWidget* widget : watch->PaintedIn(view))
            painted += " " + widget->objectName().toStdString() + "(" +
                       widget->metaObject()->className() + ")";
        EXPECT_EQ(painted, "") << "the " << name << " repainted";
    }
    std::string laidOut;
    for (QWidget* widget : watch->laidOut)
        laidOut += std::string(" ") + widget->metaObject()->className();
    EXPECT_EQ(laidOut, "") << "nothing is laid out again";
    EXPECT_EQ(frame->GetCommandUpdateCount(), commandUpdates)
        << "no command state depends on a reply that changes nothing";
}

TEST_F(QuietFrameTest, AChangedValueRepaintsOnlyItsFieldAndItsCell)
{
    CMainFrame* frame = ConnectedFrame();
    QLineEdit* version = PageField(frame, CDlgDev::IDC_VERSION);
    ASSERT_NE(version, nullptr);
    CEditGrid* grid = Grid(frame);
    const long described = RowOf(grid, IDS_CHANNEL_DESCRIPTION);
    ASSERT_GE(described, 0);
    constexpr int kChannel = 1;

    watch->StartRecording();
    Device(0).Modify([](sim::SimDeviceState& state) {
        state.firmwareVersion = "2.0.0 sim";
        state.channels[kChannel].description = "retitled";
    });
    ASSERT_TRUE(WaitUntil([&] {
        return version->text() == QStringLiteral("2.0.0 sim") &&
               grid->QuickGetText(kChannel, described) == QStringLiteral("retitled");
    }));
    Settle();
    watch->StopRecording();

    const QRect field = watch->InWindow(version, version->rect());
    const QRegion pages = watch->PaintedAreaOf(frame->GetFormView());
    EXPECT_TRUE(pages.intersects(field)) << "the new version is drawn";
    EXPECT_TRUE(pages.subtracted(field).isEmpty())
        << "the pages repainted more than the version field";
    GridRect cell;
    grid->GetCellRect(kChannel, described, &cell);
    const QRect cellArea = watch->InWindow(grid->GetArea(), cell.ToQRect());
    const QRegion cells = watch->PaintedAreaOf(frame->GetGridView());
    EXPECT_TRUE(cells.intersects(cellArea)) << "the new description is drawn";
    EXPECT_TRUE(cells.subtracted(cellArea).isEmpty())
        << "the grid repainted more than the one changed cell";
    EXPECT_TRUE(watch->PaintedIn(frame->GetTreeView()).empty())
        << "the catalog item's picture and text stayed as they were";
}

TEST_F(QuietFrameTest, TheRefreshLeavesTheDeviceListLockFreeWhileItSetsTheFields)
{
    CMainFrame* frame = ConnectedFrame();
    QLineEdit* version = PageField(frame, CDlgDev::IDC_VERSION);
    ASSERT_NE(version, nullptr);
    // Asked from another thread, as a session thread would, while the field takes its text.
    int asked = 0;
    int taken = 0;
    QObject::connect(version, &QLineEdit::textChanged, version, [&] {
        ++asked;
        const bool free = std::async(std::launch::async, [] {
                              CCriticalSection& lock = GlobalDeviceList().GetLock();
                              if (!lock.TryLock())
                                  return false;
                              lock.Unlock();
                              return true;
                          }).get();
        if (free)
            ++taken;
    });
    Device(0).Modify([](sim::SimDeviceState& state) { state.firmwareVersion = "3.0.0 sim"; });
    ASSERT_TRUE(WaitUntil([&] { return version->text() == QStringLiteral("3.0.0 sim"); }));
    EXPECT_GT(asked, 0);
    EXPECT_EQ(taken, asked) << "the session side had to wait for the page";
}

} // namespace
} // namespace lumo::testing_frame
