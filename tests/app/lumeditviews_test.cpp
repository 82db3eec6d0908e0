// The form view's sections and scrolling, and the grid view's rebuild, with a stand-in frame.
#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>

#include <gtest/gtest.h>

#include "app/formpages.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "controls/noticetarget.h"
#include "controls/quicklist.h"
#include "controls/subdlg.h"
#include "controls/subdlgmanager.h"
#include "editing/clipboard.h"
#include "editing/editgrid.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "support/eventwait.h"
#include "support/fakeframecontext.h"
#include "support/listeddevice.h"

namespace lumo {
namespace {

constexpr std::uint32_t kAddress = 0x0A000005;
constexpr std::uint16_t kAdmin = 0x8010;
constexpr std::uint16_t kReadOnly = 0x8001;
// Each capability is a single bit, so the cases can join them with |: kPassThrough | kGpio gives
// 5.
constexpr std::uint32_t kPassThrough = 1;
constexpr std::uint32_t kGpio = 4;
constexpr std::uint32_t kSnmp = 8;

class ViewsTest : public ::testing::Test
{
protected:
    // The form pages factory and the device list are global, so what one test leaves in them would
    // reach the next. This runs after the test body, when views held in its locals are already
    // destroyed.
    ~ViewsTest() override
    {
        SetFormPagesFactory({});
        GlobalDeviceList().DeleteAll();
    }

    // The pointer stays valid until GlobalDeviceList().DeleteAll(), which the destructor calls;
    // tests never delete it themselves. Tests that need two devices at once pass kAddress + 1 for
    // the second.
    static CLUMDevice* AddDevice(unsigned type, std::uint32_t address = kAddress)
    {
        return test::AddListedDevice(type, address);
    }

    // A form view of the fake frame's device, shown at that size in an active window.
    std::unique_ptr<CLumeditFormView> ShowFormView(QSize size)
    {
        // The view is built on the fixture's profile, device list and settings, so the caller must
        // let it go before the fixture ends. A test sets frame.device before calling this, because
        // the first update happens in here.
        auto view = std::make_unique<CLumeditFormView>(frame.profile, frame.GetDeviceList(),
                                                       frame.settings);
        view->SetFrame(&frame, nullptr, nullptr);
        view->OnInitialUpdate();
        view->resize(size);
        view->show();
        // Qt gives keyboard focus only to a widget in the active window, and the scrolling tests
        // depend on a real focus change.
        view->activateWindow();
        return view;
    }

    test::FakeFrameContext frame;
};

TEST_F(ViewsTest, TheFormViewShowsTheSectionsTheDeviceHasWithTheirTitles)
{
    struct Case
    {
        const char* name;
        bool device;
        std::uint32_t capabilities;
        std::uint32_t ports;
        std::uint16_t rights;
        bool hidden;       // HideSNMPConfig and HideAuthTable
        // One character per section, in FormPage order, with '1' for a visible one: "10011" means
        // device, SNMP and authentication, but neither port.
        const char* shown; // device, port 0, port 1, SNMP, authentication
        const char* firstPortTitle;
    };
    const char* const kPlain = "Pass-Through Information";
    const char* const kGpioPort1 = "Pass-Through (Port 1 ) / GPIO Information";
    // Read together, the rows fix the rules. The second port needs both kPassThrough and two
    // ports, so kGpio with two ports still gives "11000". SNMP needs administrator rights and
    // kSnmp, authentication needs the rights alone, and the two settings hide both. The first
    // port's title depends on GPIO and on the port count.
    const Case cases[] = {
        {"no device", false, 0, 0, kAdmin, false, "00000", kPlain},
        {"one port", true, kPassThrough, 1, kReadOnly, false, "11000", kPlain},
        {"two ports with GPIO", true, kPassThrough | kGpio, 2, kReadOnly, false, "11100",
         kGpioPort1},
        {"GPIO, no pass-through", true, kGpio, 2, kReadOnly, false, "11000", kGpioPort1},
        {"one port with GPIO", true, kGpio, 1, kReadOnly, false, "11000",
         "Pass-Through / GPIO Information"},
        {"two ports", true, kPassThrough, 2, kReadOnly, false, "11100",
         "Pass-Through Information (Port 1)"},
        {"administrator", true, kSnmp, 0, kAdmin, false, "10011", kPlain},
        {"administrator, no SNMP", true, 0, 0, kAdmin, false, "10001", kPlain},
        {"administrator, hidden by settings", true, kSnmp, 0, kAdmin, true, "10000", kPlain},
    };
    for (const Case& test : cases) {
        frame.settings.SetHideSNMPConfig(test.hidden);
        frame.settings.SetHideAuthTable(test.hidden);
        CLUMDevice* device = nullptr;
        if (test.device) {
            device = AddDevice(0);
            device->SetCapabilities(test.capabilities);
            device->SetPortCount(test.ports);
            device->GetLogin()->SetRights(test.rights, false);
        }
        // Assigned in every round, also as null, since the device of the round before has been
        // deleted by then.
        frame.device = device;
        CLumeditFormView view(frame.profile, frame.GetDeviceList(), frame.settings);
        view.SetFrame(&frame, nullptr, nullptr);
        view.OnInitialUpdate();
        // The page number doubles as the index into the shown string, so that string needs
        // kFormPageCount characters in enumerator order.
        for (std::size_t page = 0; page < kFormPageCount; ++page) {
            const CSubDlg* section =
                view.GetPageManager()->Find(view.GetPage(static_cast<FormPage>(page)));
            // A hidden section must still be found: hiding does not take it out of the page
            // manager.
            ASSERT_NE(section, nullptr);
            EXPECT_EQ(!section->IsHidden(), test.shown[page] == '1')
                << test.name << " page " << page;
        }
        // The title is checked even where the first port's section is hidden; the row without a
        // device expects the plain title.
        EXPECT_EQ(view.GetPageManager()->Find(view.GetPage(FormPage::kPassThrough0))->GetTitle(),
                  QString::fromLatin1(test.firstPortTitle))
            << test.name;
        EXPECT_EQ(view.GetPageManager()->Find(view.GetPage(FormPage::kPassThrough1))->GetTitle(),
                  QStringLiteral("Pass-Through Information (Port 2)"));
        // The view lives to the end of the loop body, past DeleteAll, so its session is stopped
        // while the device still exists.
        view.StopSession();
        GlobalDeviceList().DeleteAll();
    }
}

TEST_F(ViewsTest, TheFormViewKeepsThePagesSectionStatesUnderTheWindowsSection)
{
    // The frame index becomes the number in the section prefix, here "Windows_2", which keeps the
    // states of several windows apart in one profile.
    frame.frameIndex = 2;
    frame.device = AddDevice(0);
    CLumeditFormView view(frame.profile, frame.GetDeviceList(), frame.settings);
    view.SetFrame(&frame, nullptr, nullptr);
    view.OnInitialUpdate();
    std::vector<std::string> sections;
    // Sections come back in FormPage order, and the two port pages are numbered from 1 in their
    // names although the enumerators count from 0.
    for (int index = 0; index < view.GetPageManager()->GetPageCount(); ++index)
        sections.push_back(view.GetPageManager()->GetSubDlg(index)->GetSection());
    EXPECT_EQ(sections, (std::vector<std::string>{"Windows_2\\Dialogs\\DeviceInfo",
                                                  "Windows_2\\Dialogs\\PassThroughInfo 1",
                                                  "Windows_2\\Dialogs\\PassThroughInfo 2",
                                                  "Windows_2\\Dialogs\\SNMPInfo",
                                                  "Windows_2\\Dialogs\\AuthTableInfo"}));
    EXPECT_TRUE(view.ExpandPage(view.GetPage(FormPage::kSnmp), true));
    // The default passed is 0, so reading 1 proves that ExpandPage wrote the entry to the profile.
    EXPECT_EQ(frame.profile.GetInt("Windows_2\\Dialogs\\SNMPInfo", "Collapsed", 0), 1);
    // A widget that is not one of the view's pages is refused with false.
    QWidget stranger;
    EXPECT_FALSE(view.ExpandPage(&stranger, true));
}

// ScrollToShow is static and works on plain rectangles, so this needs neither the fixture nor a
// window.
TEST(FormViewScroll, AFocusedControlScrollsJustIntoView)
{
    const QRect view(0, 0, 100, 100);
    const QSize bars(16, 16);
    const QPoint at(50, 50);
    struct Case
    {
        const char* name;
        QRect control;
        QPoint expected;
    };
    constexpr int kEdge = CLumeditFormView::kEdge;
    // The scroll position moves by the overhang plus a margin. "below" ends at 150 + 10 = 160,
    // which is 60 past the view, and adds 16 for the scroll bar and kEdge. A control larger than
    // the view moves only until its top or left edge meets the view's edge, without a margin: 50 +
    // 40 = 90.
    const Case cases[] = {
        {"inside", QRect(10, 10, 20, 20), at},
        {"above", QRect(10, -30, 20, 10), QPoint(50, 50 - 30 - kEdge)},
        {"below", QRect(10, 150, 20, 10), QPoint(50, 50 + 60 + 16 + kEdge)},
        {"taller than the view: its top stays in view", QRect(10, 40, 20, 200), QPoint(50, 90)},
        {"left", QRect(-25, 10, 20, 10), QPoint(50 - 25 - kEdge, 50)},
        {"right", QRect(150, 10, 20, 10), QPoint(50 + 70 + 16 + kEdge, 50)},
        {"wider than the view", QRect(30, 10, 300, 10), QPoint(80, 50)},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CLumeditFormView::ScrollToShow(test.control, view, at, bars), test.expected)
            << test.name;
}

TEST_F(ViewsTest, AFocusedControlBelowTheVisiblePartIsScrolledIntoView)
{
    // A device page with a field far down.
    SetFormPagesFactory([](IFrameContext*) {
        struct TallPages final : IFormPages
        {
            TallPages()
            {
                // Each slot gets a widget, because Page returns the slot as it is for whichever
                // page is asked for.
                for (auto& page : pages)
                    page = new QWidget;
                pages[0]->setFixedSize(300, 900);
                field = new QLineEdit(pages[0]);
                // The field spans 850 to 874 on a page 900 high, far below a view of height 200.
                field->setGeometry(10, 850, 200, 24);
            }
            QWidget* Page(FormPage page) const override
            {
                return pages[static_cast<std::size_t>(page)];
            }
            void UpdateFromDevice(FormPage) override {}
            std::array<QWidget*, kFormPageCount> pages{};
            QLineEdit* field = nullptr;
        };
        return std::make_unique<TallPages>();
    });
    frame.device = AddDevice(0);
    const std::unique_ptr<CLumeditFormView> owned = ShowFormView(QSize(400, 200));
    CLumeditFormView& view = *owned;
    auto* field = view.GetPage(FormPage::kDevice)->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(view.verticalScrollBar()->value(), 0);

    field->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), field);
    // A plain QLineEdit does not send this notice by itself, so the test posts it;
    // sendPostedEvents then delivers it without waiting.
    PostNotice(field, UWM_CONTROL_FOCUS, NoticeParam(field), 0);
    QApplication::sendPostedEvents();
    // Both rectangles are taken in global coordinates, as the field and the viewport have
    // different parents.
    const QRect shown(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
    EXPECT_TRUE(shown.contains(QRect(field->mapToGlobal(QPoint(0, 0)), field->size())));
    const int scrolled = view.verticalScrollBar()->value();
    EXPECT_GT(scrolled, 0);

    // The same control again: no second scroll while the focus stays in the view.
    view.verticalScrollBar()->setValue(0);
    PostNotice(field, UWM_CONTROL_FOCUS, NoticeParam(field), 0);
    QApplication::sendPostedEvents();
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
    view.StopSession();
}

TEST_F(ViewsTest, AFocusedListInsideAGroupBoxOfTheSnmpPageIsScrolledIntoView)
{
    CLUMDevice* device = AddDevice(0);
    // Capability, administrator rights and the cleared hide setting are all needed, or the SNMP
    // section would stay hidden.
    device->SetCapabilities(kSnmp);
    device->GetLogin()->SetRights(kAdmin, false);
    frame.device = device;
    frame.LogIn(kAdmin);
    frame.settings.SetHideSNMPConfig(false);
    const std::unique_ptr<CLumeditFormView> owned = ShowFormView(QSize(500, 160));
    CLumeditFormView& view = *owned;
    const auto lists = view.GetPage(FormPage::kSnmp)->findChildren<CQuickList*>();
    ASSERT_EQ(lists.size(), 2) << "the valid hosts and the trap targets";
    for (CQuickList* list : lists) {
        // Each list starts from the top again, so the scroll made for the first cannot bring the
        // second into view.
        view.verticalScrollBar()->setValue(0);
        const QRect shown(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
        // Without this precondition the checks below could pass with no scrolling at all.
        ASSERT_FALSE(shown.contains(QRect(list->mapToGlobal(QPoint(0, 0)), list->size())))
            << "the list starts below the visible part";

        list->setFocus();
        // The list tells its page, which tells the view: two posts.
        test::Settle();
        ASSERT_EQ(QApplication::focusWidget(), list);
        EXPECT_GT(view.verticalScrollBar()->value(), 0) << list->objectName().toStdString();
        const QRect now(view.viewport()->mapToGlobal(QPoint(0, 0)), view.viewport()->size());
        // Only the top left corner is checked, since a list may be taller than this low viewport,
        // and then its top takes precedence.
        EXPECT_TRUE(now.contains(list->mapToGlobal(QPoint(0, 0))))
            << "its top edge is in view: " << list->objectName().toStdString();
    }
    view.StopSession();
}

// Rebuild may replace the grid, so it is fetched again through GetGrid for each check instead of
// being kept in a variable.
TEST_F(ViewsTest, TheGridIsMadeAnewKeepingTheCurrentCellInsideTheNewGrid)
{
    CLumeditGridView view;
    view.resize(1400, 900);
    view.SetFrame(&frame);
    view.Rebuild();
    ASSERT_NE(view.GetGrid(), nullptr) << "a grid without a device too";
    EXPECT_EQ(view.GetGrid()->GetCurrentCol(), 0);
    EXPECT_EQ(view.GetGrid()->GetCurrentRow(), 0);
    EXPECT_EQ(view.GetGrid()->GetOwner(), &frame);

    frame.device = AddDevice(4, kAddress);
    view.Rebuild();
    ASSERT_EQ(view.GetGrid()->GetNumberCols(), 16);
    // The column comes first: column 12 exists among the 16 of this device but not among the 8 of
    // the next, so it is cut to 7, while row 3 is kept.
    view.GetGrid()->GotoCell(12, 3);
    frame.device = AddDevice(0, kAddress + 1);
    view.Rebuild();
    EXPECT_EQ(view.GetGrid()->GetNumberCols(), 8);
    EXPECT_EQ(view.GetGrid()->GetCurrentCol(), 7) << "the last column of the new grid";
    EXPECT_EQ(view.GetGrid()->GetCurrentRow(), 3);
    EXPECT_EQ(view.GetGrid()->geometry(), view.rect());

    // Detaching the frame also clears the owner of the existing grid, without another Rebuild.
    view.SetFrame(nullptr);
    EXPECT_EQ(view.GetGrid()->GetOwner(), nullptr);
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

TEST_F(ViewsTest, TheGridViewCopiesItsDeviceAndPastesIntoIt)
{
    CLumeditGridView view;
    view.resize(1400, 900);
    view.SetFrame(&frame);
    view.Rebuild();
    EXPECT_FALSE(view.Copy()) << "no device";

    CLUMDevice* source = AddDevice(0, kAddress);
    source->GetChannel(1)->SetDescription("from the source", false);
    frame.device = source;
    view.Rebuild();
    ASSERT_TRUE(view.Copy());
    EXPECT_TRUE(theClipBoard.HasContent());

    CLUMDevice* target = AddDevice(0, kAddress + 1);
    frame.device = target;
    // The rights are given before the rebuild and the paste, which has to change the target
    // device.
    frame.LogIn(test::FakeFrameContext::kWriteRight | test::FakeFrameContext::kAdminRight);
    view.Rebuild();
    EXPECT_TRUE(view.Paste(theClipBoard));
    EXPECT_EQ(target->GetChannel(1)->GetDescription(), "from the source");
    EXPECT_TRUE(target->IsAnyChanged()) << "a pending change";
    // The clipboard object is global, so its content flag is cleared for the tests that follow.
    theClipBoard.SetHasContent(false);
}

} // namespace
} // namespace lumo
