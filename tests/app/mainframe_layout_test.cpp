// The main window's panes and their saved layout, the splitters' rules, F6, the sections of
// the form view, and the closing sequence.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QDataStream>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QSplitterHandle>
#include <QTimer>
#include <QToolBar>

#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/lumeditsplitterwnd.h"
#include "controls/subdlg.h"
#include "controls/subdlgmanager.h"
#include "editing/commandids.h"
#include "mainframe_fixture.h"

namespace lumo::testing_frame {
namespace {

// Every test body runs after this constructor, so auto connect is already off and the catalog
// already holds one device before the first window opens. The mouse helpers hand events straight
// to a widget with sendEvent, which returns only once they are handled.
class FrameLayoutTest : public MainFrameTest
{
protected:
    FrameLayoutTest()
    {
        AppSettings().SetAutoConnect(false);
        lease_ = test::AllocateLoopbackAddress();
        // The catalog entry carries the leased address, so Address() is the key under which Pick
        // and FindByKey reach the device.
        WriteCatalog({sim::SimIdentity(lease_.Address(), sim::MakeSampleState(0))});
    }

    std::uint32_t Address() const { return lease_.Address(); }

    // Sends the double click event alone, with no press or release around it, at the middle of the
    // widget.
    static void DoubleClick(QWidget* target, Qt::MouseButton button)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QMouseEvent event(QEvent::MouseButtonDblClick, at, target->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    // Drags by dx pixels, positive to the right, in one press, one move and one release. All three
    // events are built before the first is sent, so their global points differ by exactly dx even
    // if the bar moves while handling them.
    static void Drag(QWidget* bar, int dx)
    {
        const QPointF from(bar->width() / 2.0, bar->height() / 2.0);
        const QPointF to = from + QPointF(dx, 0);
        QMouseEvent press(QEvent::MouseButtonPress, from, bar->mapToGlobal(from), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        // For a move Qt reports no button as the cause but keeps the held ones in buttons();
        // without the left button there a handler would see plain hovering.
        QMouseEvent move(QEvent::MouseMove, to, bar->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        // On release buttons() holds the state after the event, so the left button is the cause
        // and is no longer among the held ones.
        QMouseEvent release(QEvent::MouseButtonRelease, to, bar->mapToGlobal(to), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(bar, &press);
        QApplication::sendEvent(bar, &move);
        QApplication::sendEvent(bar, &release);
    }

    // Answers the next modal question with the button; whether one was asked.
    static std::shared_ptr<bool> Answer(QMessageBox::StandardButton button)
    {
        // Shared between the caller and the timer's lambda, because the lambda runs after this
        // function has returned.
        auto asked = std::make_shared<bool>(false);
        auto* timer = new QTimer;
        // Call this before the action that asks. A modal box blocks its caller but runs its own
        // event loop, and the timer fires inside that loop; ticks that find no message box do
        // nothing.
        QObject::connect(timer, &QTimer::timeout, [timer, asked, button] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                *asked = true;
                // The box must offer this button, since button() gives null for one it lacks.
                box->button(button)->click();
                // The timer is still emitting its own signal here, so deletion waits for the event
                // loop. Each call therefore answers one question.
                timer->deleteLater();
            }
        });
        timer->start(10);
        return asked;
    }

private:
    test::LoopbackLease lease_;
};

// The same number goes into Height and Width to show that the two are read by different rules, and
// that the height is checked again on saving.
TEST_F(FrameLayoutTest, NavBarValuesAreReadAndWrittenByTheirRules)
{
    CMainFrame* frame = NewFrame();
    const std::string section = "Windows\\NavBars";
    struct Case
    {
        int stored;
        int height;
        int width;
    };
    // A positive height below 240 is raised to 240, while zero and negative heights come back as
    // stored. A width is only kept from going negative: 1 stays 1, but -5 reads as 0.
    const Case cases[] = {{100, 240, 100}, {1, 240, 1}, {0, 0, 0}, {-5, -5, 0}, {500, 500, 500}};
    for (const Case& test : cases) {
        profile.WriteInt(section, "Height", test.stored);
        profile.WriteInt(section, "Width", test.stored);
        EXPECT_EQ(frame->ReadNavHeight(), test.height) << test.stored;
        EXPECT_EQ(frame->ReadNavWidth(), test.width) << test.stored;
    }
    // Missing values give the defaults 240 and 200, unlike a stored 0, which is read as 0.
    profile.DeleteSection(section);
    EXPECT_EQ(frame->ReadNavHeight(), 240);
    EXPECT_EQ(frame->ReadNavWidth(), 200);

    frame->SaveNavHeight(100);
    EXPECT_EQ(profile.GetInt(section, "Height", 0), 240);
    // Zero and negative sizes are not written at all: Height keeps the 240 from the call before,
    // and Width, deleted above, stays absent.
    frame->SaveNavHeight(0);
    frame->SaveNavWidth(-1);
    EXPECT_EQ(profile.GetInt(section, "Height", 0), 240);
    EXPECT_FALSE(profile.HasValue(section, "Width"));
}

TEST_F(FrameLayoutTest, TheCatalogPaneHidesKeepingItsWidthAndTheFormRowKeepsItsHeight)
{
    const std::string section = "Windows\\NavBars";
    // Stored before the window is made, as the sizes are checked straight after it is built. The
    // 260 is used as it is, the 100 is raised to 240.
    profile.WriteInt(section, "Width", 260);
    profile.WriteInt(section, "Height", 100);
    CMainFrame* frame = NewFrame();
    EXPECT_EQ(frame->GetOuterSplitter()->sizes().value(0), 260);
    EXPECT_EQ(frame->GetInnerSplitter()->sizes().value(0), 240) << "at least 240";

    // 230 is neither the stored 260 nor the default 200, so finding it later proves that hiding
    // saved the width the pane really had.
    frame->GetOuterSplitter()->setSizes({230, 900});
    ASSERT_TRUE(frame->RunCommand(ID_VIEW_DEVICE_CATALOG));
    EXPECT_EQ(frame->GetOuterSplitter()->sizes().value(0), 0);
    EXPECT_EQ(profile.GetInt(section, "Width", 0), 230);
    EXPECT_EQ(profile.GetInt(section, "Visible", 1), 0);
    ASSERT_TRUE(frame->RunCommand(ID_VIEW_DEVICE_CATALOG));
    EXPECT_EQ(frame->GetOuterSplitter()->sizes().value(0), 230);
    EXPECT_EQ(profile.GetInt(section, "Visible", 0), 1);

    // Visible is still 1 here, yet the pane ends up empty, because a negative width is read as 0.
    profile.WriteInt(section, "Width", -5);
    frame->ApplyNavBar();
    EXPECT_EQ(frame->GetOuterSplitter()->sizes().value(0), 0);

    profile.WriteInt(section, "Height", 5000);
    CMainFrame* tall = NewFrame();
    EXPECT_EQ(tall->GetInnerSplitter()->sizes().value(0), 240) << "taller than the window";
}

// A settings file may hold any int as the catalog width or the form height: the splitters get
// no pane larger than the window, and the device area and the grid keep their room.
TEST_F(FrameLayoutTest, StoredSizesBeyondTheWindowKeepThePanesInIt)
{
    const std::string section = "Windows\\NavBars";
    struct Case
    {
        int width;
        int height;
    };
    const Case cases[] = {{INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {INT_MAX, INT_MAX}, {-1, -1}};
    // The sum is 64 bits wide so that two panes near INT_MAX cannot overflow and seem to fit. It
    // may be less than the room, as the bar between the panes takes some.
    const auto fits = [](const QList<int>& sizes, int room) {
        std::int64_t sum = 0;
        for (const int size : sizes) {
            if (size < 0)
                return false;
            sum += size;
        }
        return sum <= room;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " wide, " + std::to_string(c.height) + " high");
        profile.WriteInt(section, "Width", c.width);
        profile.WriteInt(section, "Height", c.height);
        CMainFrame* frame = NewFrame();
        const CLumeditSplitterWnd* outer = frame->GetOuterSplitter();
        const CLumeditSplitterWnd* inner = frame->GetInnerSplitter();
        EXPECT_TRUE(fits(outer->sizes(), outer->width())) << outer->sizes().value(0);
        EXPECT_TRUE(fits(inner->sizes(), inner->height())) << inner->sizes().value(0);
        // Pane 1 lies beyond the bar; a first pane that took the whole room would pass the sum
        // check and fail here.
        EXPECT_GT(outer->sizes().value(1), 0) << "the device area";
        EXPECT_GT(inner->sizes().value(1), 0) << "the grid";
        // The window must go before the next round: while it is open a new one would get slot 1
        // and read Windows_1\NavBars, not the section written here.
        delete frame;
        Settle();
    }
}

// The tool bar's saved state as Qt 6 writes it keeps, after the bar's name, a byte of shown
// and orientation bits, its position and size in its line, and two words of floating geometry
// (the top bit: floating; 16 bits each of position, offset by 0x7FFF, and size). Both words
// all ones: floating, near 32768,32768 and 65535 pixels high, as a damaged file may have it.
std::vector<std::uint8_t> FloatingFarAway(const QByteArray& state, const QString& barName)
{
    // Writing the name through QDataStream gives the length and the UTF-16 bytes just as saveState
    // stores them, so a plain byte search can find it.
    QByteArray name;
    {
        QDataStream stream(&name, QIODevice::WriteOnly);
        stream << barName;
    }
    constexpr qsizetype kShownByte = 1;
    constexpr qsizetype kPositionAndSize = 8;
    constexpr qsizetype kGeometryWords = 8;
    const qsizetype at = state.indexOf(name);
    // For example, a name of 7 characters takes 4 + 14 = 18 bytes; found at 40, it puts the
    // geometry at 40 + 18 + 1 + 8 = 67, and bytes 67 to 74 are overwritten.
    const qsizetype geometry = at + name.size() + kShownByte + kPositionAndSize;
    // A name not found gives -1, and a state that ends too early has no room for the words; both
    // return an empty vector, which the caller asserts against.
    if (at < 0 || geometry + kGeometryWords > state.size())
        return {};
    std::vector<std::uint8_t> damaged(state.begin(), state.end());
    std::fill_n(damaged.begin() + geometry, kGeometryWords, 0xFF);
    return damaged;
}

// The state comes from a real window and only the geometry bytes are changed, so the rest of it
// stays acceptable to restoreState.
TEST_F(FrameLayoutTest, AFloatingToolBarFromADamagedStateComesBackOnTheScreen)
{
    CMainFrame* first = NewFrame();
    const std::vector<std::uint8_t> damaged =
        FloatingFarAway(first->saveState(), first->GetToolBar()->objectName());
    // The first window is gone before the damaged state is stored, so the next one takes slot 0
    // and reads the Windows section.
    delete first;
    Settle();
    ASSERT_FALSE(damaged.empty());
    profile.WriteBinary("Windows\\ToolBars\\", "State", damaged);

    CMainFrame* frame = NewFrame();
    const QToolBar* bar = frame->GetToolBar();
    // If the state were refused, the bar would stay docked and the screen check below would prove
    // nothing.
    ASSERT_TRUE(bar->isFloating()) << "the state was taken";
    const QRect screen = frame->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(bar->geometry()))
        << bar->geometry().x() << "," << bar->geometry().y() << " " << bar->width() << "x"
        << bar->height();
}

// handle(1) is the bar between panes 0 and 1; Qt keeps handle(0) hidden. The steps build on each
// other, each starting from the width the last one left.
TEST_F(FrameLayoutTest, TheSplitterBarsFollowTheirRules)
{
    CMainFrame* frame = NewFrame();
    CLumeditSplitterWnd* outer = frame->GetOuterSplitter();
    CLumeditSplitterWnd* inner = frame->GetInnerSplitter();

    DoubleClick(outer->handle(1), Qt::LeftButton);
    Settle();
    EXPECT_FALSE(frame->IsCatalogPaneVisible()) << "double click toggles the catalog";
    EXPECT_EQ(outer->handle(1)->cursor().shape(), Qt::ArrowCursor);
    // A drag to the right would open the pane if the hidden state did not block it.
    Drag(outer->handle(1), 150);
    EXPECT_EQ(outer->sizes().value(0), 0) << "no sizing while hidden";

    DoubleClick(outer->handle(1), Qt::LeftButton);
    Settle();
    ASSERT_TRUE(frame->IsCatalogPaneVisible());
    EXPECT_EQ(outer->handle(1)->cursor().shape(), Qt::SplitHCursor);
    const int before = outer->sizes().value(0);
    Drag(outer->handle(1), 40);
    EXPECT_EQ(outer->sizes().value(0), before + 40);
    // Pulling far past the left edge stops at kDragLimit, not at 0, so a drag cannot bring about
    // the hidden state that the double click toggles.
    Drag(outer->handle(1), -5000);
    EXPECT_EQ(outer->sizes().value(0), CLumeditSplitterWnd::kDragLimit) << "almost empty";

    // A right double click fits the catalog to its content.
    DoubleClick(outer->handle(1), Qt::RightButton);
    Settle();
    EXPECT_TRUE(frame->IsCatalogPaneVisible());
    EXPECT_GT(outer->sizes().value(0), CLumeditSplitterWnd::kDragLimit);
    // The click before has already fitted the pane to its content, so the same click now hides it
    // instead of sizing it.
    DoubleClick(outer->handle(1), Qt::RightButton);
    Settle();
    EXPECT_FALSE(frame->IsCatalogPaneVisible()) << "wider than its content: hidden";

    const QList<int> rows = inner->sizes();
    DoubleClick(inner->handle(1), Qt::LeftButton);
    DoubleClick(inner->handle(1), Qt::RightButton);
    Settle();
    EXPECT_EQ(inner->sizes(), rows) << "the inner bar has no double click";
}

TEST_F(FrameLayoutTest, TwoWindowsKeepTheirLayoutsApart)
{
    CMainFrame* first = NewFrame();
    CMainFrame* second = NewFrame();
    ASSERT_EQ(second->GetFrameIndex(), 1u);
    EXPECT_EQ(second->GetProfileSection("NavBars"), "Windows_1\\NavBars");

    // The second window's command writes Visible only in its own section. The first section reads
    // 1 either way, stored or by the default given here.
    second->RunCommand(ID_VIEW_DEVICE_CATALOG);
    EXPECT_EQ(profile.GetInt("Windows_1\\NavBars", "Visible", 1), 0);
    EXPECT_EQ(profile.GetInt("Windows\\NavBars", "Visible", 1), 1);
    EXPECT_TRUE(first->IsCatalogPaneVisible());

    Pick(second, Address());
    EXPECT_FALSE(profile.HasValue(kSettingsDevicesSection, "LastDevice"))
        << "only the first window remembers its device";
    // 300 is above the minimum of 240, so it is saved unchanged when the window closes.
    second->GetInnerSplitter()->setSizes({300, 400});
    second->close();
    Settle();
    EXPECT_EQ(profile.GetInt("Windows_1\\NavBars", "Height", 0), 300);
    EXPECT_TRUE(profile.HasValue("Windows_1\\MainWnd", "showCmd"));
    EXPECT_FALSE(profile.HasValue("Windows\\MainWnd", "showCmd"));

    // A window opened now takes the free slot 1 and its layout.
    CMainFrame* third = NewFrame();
    EXPECT_EQ(third->GetFrameIndex(), 1u);
    EXPECT_FALSE(third->IsCatalogPaneVisible());
    EXPECT_EQ(third->GetInnerSplitter()->sizes().value(0), 300);
}

TEST_F(FrameLayoutTest, ClosingTheLastWindowWithPendingChangesAsksFirst)
{
    CMainFrame* first = NewFrame();
    CMainFrame* second = NewFrame();
    {
        // The block releases the device list's lock before any window closes, so the closing code
        // does not run under it.
        CAutoLock lock(GlobalDeviceList().GetLock());
        GlobalDeviceList().FindByKey(Address())->SetDescription("edited", true);
    }
    // A QPointer turns null when its window is destroyed, so the tests below can ask about a
    // closed window without touching freed memory.
    QPointer<CMainFrame> one(first), two(second);
    second->close();
    Settle();
    EXPECT_TRUE(two.isNull()) << "one of two windows closes without asking";

    // Armed before close(), which does not return until the question is answered.
    auto asked = Answer(QMessageBox::No);
    first->close();
    Settle();
    EXPECT_TRUE(*asked);
    ASSERT_FALSE(one.isNull()) << "No keeps the window";
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(profile.HasValue("Windows\\MainWnd", "showCmd")) << "nothing saved";
    EXPECT_EQ(frames.GetFrameCount(), 1u);

    // The first timer removed itself after its click, so the second question needs a new one.
    asked = Answer(QMessageBox::Yes);
    first->close();
    Settle();
    EXPECT_TRUE(*asked);
    EXPECT_TRUE(one.isNull());
    EXPECT_TRUE(profile.HasValue("Windows\\MainWnd", "showCmd"));
    EXPECT_TRUE(
        std::filesystem::exists(CatalogFilePath(AppSettings().GetDeviceCatalogDirectory())));
}

// The order is tree, form, grid and round again; the steps run forwards and backwards across the
// wrap between grid and tree.
TEST_F(FrameLayoutTest, F6GoesRoundThePanesAndPassesOverAHiddenCatalog)
{
    CMainFrame* frame = NewFrame();
    // focusWidget() is null while the application has no active window.
    frame->activateWindow();
    const auto focusedPane = [frame]() -> QWidget* {
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* pane : {static_cast<QWidget*>(frame->GetTreeView()),
                              static_cast<QWidget*>(frame->GetFormView()),
                              static_cast<QWidget*>(frame->GetGridView())}) {
            // The focus may sit in a child of the pane, and isAncestorOf is false for the widget
            // itself, so both are tested.
            if (focus && (focus == pane || pane->isAncestorOf(focus)))
                return pane;
        }
        return nullptr;
    };
    frame->GetGridView()->setFocus();
    frame->RunCommand(ID_NEXT_PANE);
    EXPECT_EQ(focusedPane(), frame->GetTreeView()) << "grid, then tree";
    frame->RunCommand(ID_NEXT_PANE);
    EXPECT_EQ(focusedPane(), frame->GetFormView());
    frame->RunCommand(ID_PREV_PANE);
    EXPECT_EQ(focusedPane(), frame->GetTreeView());
    frame->RunCommand(ID_PREV_PANE);
    EXPECT_EQ(focusedPane(), frame->GetGridView());

    // The focus is on the grid at this point, so the next pane would be the tree; with that hidden
    // it is the form.
    frame->RunCommand(ID_VIEW_DEVICE_CATALOG);
    frame->RunCommand(ID_NEXT_PANE);
    EXPECT_EQ(focusedPane(), frame->GetFormView()) << "the hidden catalog is passed over";
}

TEST_F(FrameLayoutTest, APageAsksItsSectionToCollapseAndPreferencesRebuildTheViews)
{
    CMainFrame* frame = NewFrame();
    Pick(frame, Address());
    CLumeditFormView* form = frame->GetFormView();
    QWidget* page = form->GetPage(FormPage::kDevice);
    CSubDlg* section = form->GetPageManager()->Find(page);
    ASSERT_NE(section, nullptr);
    // The first parameter carries the page's address and the second the wish: 32827 collapses the
    // section here and 32826 below expands it. The collapsed state is also stored in the profile.
    frame->SendMessage(UWM_EXPAND_SECTION, reinterpret_cast<WPARAM>(page), 32827);
    EXPECT_TRUE(section->IsCollapsed());
    EXPECT_EQ(profile.GetInt("Windows\\Dialogs\\DeviceInfo", "Collapsed", 0), 1);
    frame->SendMessage(UWM_EXPAND_SECTION, reinterpret_cast<WPARAM>(page), 32826);
    EXPECT_FALSE(section->IsCollapsed());
    // The number is no widget's address, so it may only be compared with the window's own pages,
    // never followed. The section is expanded beforehand, so a false match would show.
    frame->SendMessage(UWM_EXPAND_SECTION, 0x4321, 32827);
    EXPECT_FALSE(section->IsCollapsed()) << "a page that is not this window's is ignored";

    // Clears the counts left by opening the window and picking the device, so the 1 below comes
    // from the message alone.
    pages->Reset();
    const CEditGrid* grid = frame->GetGridView()->GetGrid();
    // The value 2 rebuilds the form page once and leaves the grid alone, while 4 replaces the
    // grid.
    frame->SendMessage(UWM_PREFS_CHANGED, 2, 0);
    EXPECT_EQ(pages->Count(FormPage::kDevice), 1);
    EXPECT_EQ(frame->GetGridView()->GetGrid(), grid);
    frame->SendMessage(UWM_PREFS_CHANGED, 4, 0);
    EXPECT_NE(frame->GetGridView()->GetGrid(), grid) << "a new grid";
    // Taken again so that the refresh is compared with the current grid; the old pointer is only
    // compared, not used.
    grid = frame->GetGridView()->GetGrid();
    frame->SendMessage(UWM_GRID_REFRESH, 0, 0);
    EXPECT_NE(frame->GetGridView()->GetGrid(), grid);
}

} // namespace
} // namespace lumo::testing_frame
