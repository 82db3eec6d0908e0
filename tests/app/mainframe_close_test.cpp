// Closing a main window, by whatever road the close comes (the window system's close request that
// the title bar's button and the window manager's keys send, the window's own close, the
// desktop's end of the session), takes the typing of the field that has the window's focus
// first, as File > Exit does: a page's field and the attribute grid's cell editor alike. Typing
// that does not commit stops the close with the field's own reason.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/catalogtreeview.h"
#include "app/framedialogs.h"
#include "app/lumeditapp.h"
#include "app/lumeditapp_fixture.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/modalscript.h"
#include "comm/framelist.h"
#include "controls/controlid.h"
#include "controls/editex.h"
#include "controls/loadqstring.h"
#include "e2e/userinput.h"
#include "editing/commandids.h"
#include "editing/dlgdev.h"
#include "editing/editgrid.h"
#include "grid/gridarea.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "qtplatform/settingsprofile.h"
#include "res/stringids.h"
#include "sim/simcatalog.h"
#include "support/leasedsims.h"
#include "support/savedsettings.h"
#include "support/storedlogins.h"

namespace lumo {
namespace {

using e2e::GiveFocus;
using e2e::PressKey;
using e2e::ReplaceText;
using e2e::TypeText;
using e2e::WaitFor;
using testing_frame::ModalScript;

// The roads a close request comes by.
enum class CloseRoad
{
    WindowSystem, // the title bar's button, Alt+F4 of the window manager: the native window's
    Widget,       // the widget's own close, as the program's Close and Exit send it
};

const char* RoadName(CloseRoad road)
{
    return road == CloseRoad::WindowSystem ? "window system" : "widget";
}

// A close request by that road; true when the window closed.
bool RequestClose(QWidget* window, CloseRoad road)
{
    if (road == CloseRoad::Widget)
        return window->close();
    QCloseEvent event;
    QApplication::sendEvent(window->windowHandle(), &event);
    return event.isAccepted();
}

CDlgDev* DevicePage(const CMainFrame* frame)
{
    return dynamic_cast<CDlgDev*>(frame->GetFormView()->GetPage(FormPage::kDevice));
}

CEditEx* PageField(const CMainFrame* frame, int id)
{
    return dynamic_cast<CEditEx*>(FindControl(DevicePage(frame), id));
}

long RowOf(const CEditGrid* grid, std::uint32_t attribute)
{
    for (long row = 0; row < grid->GetNumberRows(); ++row) {
        if (grid->GetRowAttributeId(row) == attribute)
            return row;
    }
    return -1;
}

// Where typing goes: a field of the device page, or the grid cell of an attribute's row in the
// first channel's column.
struct Target
{
    const char* name;
    int field = 0;               // a control id of the device page, or 0
    std::uint32_t attribute = 0; // the grid row's attribute when field is 0
    // What the device holds there, as text.
    std::function<std::string(const CLUMDevice&)> held;
    // What the field says of a text it refuses.
    std::uint32_t refusalId = 0;
};

const Target kDescription{"page field Description", CDlgDev::IDC_DESCRIPTION, 0,
                          [](const CLUMDevice& device) { return device.GetDescription(); }};
const Target kGateway{"page field Gateway", CDlgDev::IDC_GATEWAY, 0,
                      [](const CLUMDevice& device) { return FormatIPAddress(device.GetGateway()); },
                      IDS_INVALID_GATEWAY};
const Target kChannelDescription{
    "grid cell Description", 0, IDS_CHANNEL_DESCRIPTION,
    [](const CLUMDevice& device) { return device.GetChannel(0)->GetDescription(); }};
const Target kDestination{"grid cell Destination IP Address", 0, IDS_DESTINATION_IP_ADDRESS,
                          [](const CLUMDevice& device) {
                              return FormatIPAddress(device.GetChannel(0)->GetDestIPAddress());
                          },
                          IDS_INVALID_IP_ADDRESS};

// Typing into a target: text typed after what the field shows (appended) or over it.
struct Typing
{
    const Target* target;
    QString text;
    bool appended = false;
};

// The whole program over one fake device, which its first window shows connected at the start.
class MainFrameCloseTest : public LumeditAppTest
{
protected:
    void SetUp() override
    {
        LumeditAppTest::SetUp();
        environment.startPresencePoller = false;
        const sim::SimDevice& device = sims_.Start(sim::MakeSampleState());
        address_ = device.Address();
        const QDir data(environment.userDataDirectory);
        ASSERT_TRUE(data.mkpath("CATALOG"));
        ASSERT_TRUE(sim::WriteSimCatalog(data.filePath("CATALOG/Catalog.lmc").toStdString(),
                                         {sim::SimIdentity(address_, device.GetState())}));
        {
            SettingsProfile settings(environment.profilePath);
            test::StoreLogin(settings, address_, "admin", "secret");
            settings.WriteInt(kSettingsDevicesSection, CMainFrame::kLastDeviceValue,
                              static_cast<int>(address_));
            ASSERT_TRUE(settings.Flush());
        }
        app_ = std::make_unique<CLumeditApp>(environment);
        ASSERT_TRUE(app_->InitInstance());
        ASSERT_NO_FATAL_FAILURE(WaitShowing(First()));
    }

    void TearDown() override
    {
        {
            // A case cut short may leave a question open at shut-down: it is cancelled.
            ModalScript unanswered;
            app_.reset();
        }
        ResetFrameDialogs();
        LumeditAppTest::TearDown();
        GlobalDeviceList().DeleteAll();
    }

    CLumeditApp& App() { return *app_; }
    CMainFrame* First() { return dynamic_cast<CMainFrame*>(app_->GetMainWindow()); }

    // Waits until the window shows the device connected, its page and grid filled.
    void WaitShowing(CMainFrame* frame)
    {
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(WaitFor([&] { return frame->IsLoggedIn(); }));
        ASSERT_NE(DevicePage(frame), nullptr);
        const std::string description = Listed().GetDescription();
        ASSERT_TRUE(WaitFor([&] {
            return PageField(frame, CDlgDev::IDC_DESCRIPTION)->text().toStdString() == description;
        }));
        ASSERT_TRUE(WaitFor([&] {
            return RowOf(frame->GetGridView()->GetGrid(), IDS_DESTINATION_IP_ADDRESS) >= 0;
        }));
    }

    // A second window, showing the device.
    CMainFrame* NewWindow()
    {
        const std::size_t before = App().GetFrameCount();
        App().OnNewWindow();
        EXPECT_EQ(App().GetFrameCount(), before + 1);
        CMainFrame* made = nullptr;
        for (MessageSink* sink : App().Frames().GetFrames())
            made = dynamic_cast<CMainFrame*>(sink);
        EXPECT_TRUE(made->GetTreeView()->SelectKey(address_));
        EXPECT_NO_FATAL_FAILURE(WaitShowing(made));
        return made;
    }

    // A copy of the listed device.
    CLUMDevice Listed() const
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        return *GlobalDeviceList().FindByKey(address_);
    }

    // Types into the target in the window as a user does, leaving the field or the cell
    // editor open; returns the widget that holds the typing.
    static QLineEdit* Type(CMainFrame* frame, const Typing& typing)
    {
        const Target& target = *typing.target;
        if (target.field != 0) {
            CEditEx* field = PageField(frame, target.field);
            EXPECT_TRUE(GiveFocus(field));
            test::Settle();
            if (typing.appended) {
                PressKey(Qt::Key_End);
                TypeText(typing.text);
            } else {
                ReplaceText(typing.text);
            }
            EXPECT_TRUE(field->IsBeingTyped());
            return field;
        }
        // The cell is made current, and the first key typed opens its editor.
        CEditGrid* grid = frame->GetGridView()->GetGrid();
        const long row = RowOf(grid, target.attribute);
        EXPECT_GE(row, 0);
        EXPECT_TRUE(GiveFocus(grid->GetArea()));
        grid->GotoCell(0, row);
        // The window system's activation of the window comes after the focus.
        test::Settle();
        TypeText(typing.text);
        EXPECT_TRUE(grid->IsEditing());
        auto* editor = qobject_cast<QLineEdit*>(grid->GetEditCtrl());
        EXPECT_NE(editor, nullptr);
        return editor;
    }

    // What the device holds at the target once the typing has been taken.
    std::string Typed(const Typing& typing, const std::string& before) const
    {
        return typing.appended ? before + typing.text.toStdString() : typing.text.toStdString();
    }

    // check(road, typing, before) for each road of a close and each typing, before being what
    // the device held where the typing goes.
    void ForEachRoad(
        std::span<const Typing> typings,
        const std::function<void(CloseRoad, const Typing&, const std::string&)>& check) const
    {
        for (const CloseRoad road : {CloseRoad::WindowSystem, CloseRoad::Widget}) {
            for (const Typing& typing : typings) {
                SCOPED_TRACE(::testing::Message()
                             << typing.target->name << ", closed by the " << RoadName(road));
                check(road, typing, typing.target->held(Listed()));
            }
        }
    }

    // Abort All, confirmed: the device as it was.
    void AbortAll(CMainFrame* frame)
    {
        ModalScript script;
        script.Answer(QMessageBox::Yes);
        ASSERT_TRUE(frame->RunCommand(ID_CHANGES_ABORT_ALL));
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_TRUE(WaitFor([this] { return !Listed().IsAnyChanged(); }));
    }

    std::uint32_t address_ = 0;

private:
    test::SavedSettings saved_;
    test::LeasedSims sims_;
    std::unique_ptr<CLumeditApp> app_;
};

const Typing kValidTypings[] = {
    {&kDescription, QStringLiteral(" Stage Left"), true},
    {&kGateway, QStringLiteral("10.9.9.9")},
    {&kChannelDescription, QStringLiteral("Stage Left")},
    {&kDestination, QStringLiteral("10.9.9.9")},
};

// The last window: the typing becomes a pending change, and the question about the pending
// changes is asked, as at Exit. No keeps the window with the typing pending; Yes closes it.
TEST_F(MainFrameCloseTest, ClosingTheLastWindowTakesTheTypingAndAsks)
{
    CMainFrame* frame = First();
    ForEachRoad(
        kValidTypings, [&](CloseRoad road, const Typing& typing, const std::string& before) {
            ASSERT_FALSE(Listed().IsAnyChanged());
            Type(frame, typing);
            {
                ModalScript script;
                script.Answer(QMessageBox::No);
                EXPECT_FALSE(RequestClose(frame, road));
                EXPECT_TRUE(script.AllAnswered());
                ASSERT_EQ(script.Seen().size(), 1u);
                EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
            }
            EXPECT_TRUE(frame->isVisible());
            EXPECT_EQ(App().GetFrameCount(), 1u);
            const CLUMDevice device = Listed();
            EXPECT_EQ(typing.target->held(device), Typed(typing, before));
            EXPECT_TRUE(device.IsAnyChanged()) << "kept as a pending change";
            EXPECT_FALSE(frame->GetGridView()->GetGrid()->IsEditing());
            ASSERT_NO_FATAL_FAILURE(AbortAll(frame));
        });

    Type(frame, kValidTypings[0]);
    ModalScript script;
    script.Answer(QMessageBox::Yes);
    EXPECT_TRUE(RequestClose(frame, CloseRoad::WindowSystem));
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.Boxes(), 1u);
    EXPECT_EQ(App().GetFrameCount(), 0u);
}

const Typing kInvalidTypings[] = {
    {&kGateway, QStringLiteral("10.9.9")},
    {&kDestination, QStringLiteral("10.9.9")},
};

// Typing the field refuses stops the close: the window stays with the typing in its field, the
// field says why, as before a command, and nothing is asked about changes.
TEST_F(MainFrameCloseTest, TypingThatDoesNotCommitStopsTheCloseWithTheFieldsReason)
{
    CMainFrame* frame = First();
    ForEachRoad(kInvalidTypings,
                [&](CloseRoad road, const Typing& typing, const std::string& before) {
                    QLineEdit* field = Type(frame, typing);
                    ASSERT_NE(field, nullptr);
                    ModalScript script;
                    script.Answer(QMessageBox::Ok);
                    EXPECT_FALSE(RequestClose(frame, road));
                    ASSERT_TRUE(WaitFor([&] { return !script.Seen().empty(); }));
                    test::Settle();
                    EXPECT_TRUE(script.AllAnswered());
                    ASSERT_EQ(script.Seen().size(), 1u) << "no question about changes";
                    EXPECT_EQ(script.Seen()[0].text, LoadQString(typing.target->refusalId));
                    EXPECT_TRUE(frame->isVisible());
                    EXPECT_EQ(App().GetFrameCount(), 1u);
                    EXPECT_EQ(field->text(), typing.text) << "the typing stays in its field";
                    EXPECT_EQ(typing.target->held(Listed()), before);
                    EXPECT_FALSE(Listed().IsAnyChanged());
                    // Abandoned, as Escape does.
                    ASSERT_TRUE(GiveFocus(field));
                    PressKey(Qt::Key_Escape);
                    test::Settle();
                    EXPECT_FALSE(frame->GetGridView()->GetGrid()->IsEditing());
                });
}

// One of two windows: closed without a question, its typing stays a pending change of the
// device, also when the window was in the background with its cell editor open; the window
// that remains asks about it.
TEST_F(MainFrameCloseTest, ClosingOneOfTwoWindowsKeepsItsTypingPending)
{
    CMainFrame* remaining = First();
    struct Case
    {
        const Typing& typing;
        bool inBackground;
    };
    const Case cases[] = {{kValidTypings[0], false},
                          {kValidTypings[0], true},
                          {kValidTypings[2], false},
                          {kValidTypings[2], true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.typing.target->name << (c.inBackground ? ", in the background" : ""));
        CMainFrame* closed = NewWindow();
        ASSERT_NE(closed, nullptr);
        const std::string before = c.typing.target->held(Listed());
        Type(closed, c.typing);
        if (c.inBackground) {
            ASSERT_TRUE(GiveFocus(remaining->GetTreeView()));
        }
        {
            ModalScript script;
            EXPECT_TRUE(RequestClose(closed, CloseRoad::WindowSystem));
            test::Settle();
            EXPECT_TRUE(script.Seen().empty()) << "nothing asked";
        }
        EXPECT_EQ(App().GetFrameCount(), 1u);
        const CLUMDevice device = Listed();
        EXPECT_EQ(c.typing.target->held(device), Typed(c.typing, before));
        EXPECT_TRUE(device.IsAnyChanged()) << "kept as a pending change";
        // The last case's change stays, for the remaining window to ask about.
        if (&c != &cases[std::size(cases) - 1]) {
            ASSERT_NO_FATAL_FAILURE(AbortAll(remaining));
        }
    }
    ModalScript script;
    script.Answer(QMessageBox::Yes);
    EXPECT_TRUE(RequestClose(remaining, CloseRoad::WindowSystem));
    EXPECT_TRUE(script.AllAnswered());
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
    EXPECT_EQ(App().GetFrameCount(), 0u);
}

// A close request while a dialog of the window runs its own loop waits until the dialog has
// ended, and then goes the whole road: the question about the typing the command took.
TEST_F(MainFrameCloseTest, ACloseDuringTheWindowsDialogWaitsForItsEnd)
{
    CMainFrame* frame = First();
    const Typing& typing = kValidTypings[1];
    const std::string before = typing.target->held(Listed());
    Type(frame, typing);
    ModalScript script;
    script.Answer(QMessageBox::Yes);
    bool stood = false;
    bool askedMeanwhile = true;
    GetFrameDialogs().changeUser = [&](QWidget*, CDeviceLogin&, std::uint32_t, std::string_view,
                                       const QString&) {
        EXPECT_FALSE(RequestClose(frame, CloseRoad::WindowSystem));
        test::Settle();
        stood = frame->isVisible();
        askedMeanwhile = !script.Seen().empty();
        return false;
    };
    ASSERT_TRUE(frame->RunCommand(ID_LUMO_CHANGE_USER));
    EXPECT_TRUE(stood);
    EXPECT_FALSE(askedMeanwhile);
    EXPECT_EQ(typing.target->held(Listed()), Typed(typing, before)) << "the command took it";
    ASSERT_TRUE(WaitFor([this] { return App().GetFrameCount() == 0; }));
    EXPECT_TRUE(script.AllAnswered());
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
}

// The quit event leaves the thread's event loops told to end at once, as the program's end
// needs; a loop of the application's own, run once, takes that back for the tests that follow.
void ForgetQuit()
{
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
}

// The desktop session ending: every window's typing is taken before the session's question,
// which is the question about the pending changes, asked once. Invalid typing in any window
// cancels the end with its field's reason; No cancels it; after Yes, the desktop's quit closes
// every window without asking again.
TEST_F(MainFrameCloseTest, TheSessionsEndTakesEveryWindowsTypingAndAsksOnce)
{
    CMainFrame* first = First();
    CMainFrame* second = NewWindow();
    ASSERT_NE(second, nullptr);

    // The cell editor of a window in the background stays open with its typing.
    const Typing& invalid = kInvalidTypings[1];
    QLineEdit* refused = Type(second, invalid);
    ASSERT_TRUE(GiveFocus(first->GetTreeView()));
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        EXPECT_FALSE(App().AgreeToSessionEnd());
        ASSERT_TRUE(WaitFor([&] { return !script.Seen().empty(); }));
        test::Settle();
        ASSERT_EQ(script.Seen().size(), 1u);
        EXPECT_EQ(script.Seen()[0].text, LoadQString(invalid.target->refusalId));
        EXPECT_EQ(refused->text(), invalid.text);
        EXPECT_TRUE(second->isActiveWindow()) << "the window of the refusing field in front";
    }
    ASSERT_TRUE(GiveFocus(refused));
    PressKey(Qt::Key_Escape);
    ASSERT_FALSE(Listed().IsAnyChanged());

    const Typing& onPage = kValidTypings[0];
    const Typing& inGrid = kValidTypings[2];
    const std::string pageBefore = onPage.target->held(Listed());
    Type(first, onPage);
    Type(second, inGrid);
    ASSERT_TRUE(GiveFocus(first->GetTreeView()));
    {
        ModalScript script;
        script.Answer(QMessageBox::No);
        EXPECT_FALSE(App().AgreeToSessionEnd());
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_EQ(script.Seen().size(), 1u);
        EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
    }
    EXPECT_EQ(App().GetFrameCount(), 2u);
    const CLUMDevice device = Listed();
    EXPECT_EQ(onPage.target->held(device), Typed(onPage, pageBefore));
    EXPECT_EQ(inGrid.target->held(device), Typed(inGrid, {}));

    ModalScript script;
    script.Answer(QMessageBox::Yes);
    EXPECT_TRUE(App().AgreeToSessionEnd());
    QEvent quit(QEvent::Quit);
    QApplication::sendEvent(QCoreApplication::instance(), &quit);
    ForgetQuit();
    test::Settle();
    EXPECT_EQ(App().GetFrameCount(), 0u);
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(script.Seen().size(), 1u) << "asked once";
}

// The session's end called off after the user's Yes (another program said No; the desktop does
// not tell): the user goes on working and changes more. A quit after that asks about the
// pending changes again, and No keeps the window with every change pending.
TEST_F(MainFrameCloseTest, AQuitAfterACalledOffSessionEndAsksAboutLaterChanges)
{
    CMainFrame* frame = First();
    const Typing& before = kValidTypings[0];
    const Typing& after = kValidTypings[2];
    const std::string pageBefore = before.target->held(Listed());
    Type(frame, before);
    ASSERT_TRUE(GiveFocus(frame->GetTreeView()));
    {
        ModalScript script;
        script.Answer(QMessageBox::Yes);
        ASSERT_TRUE(App().AgreeToSessionEnd());
        EXPECT_TRUE(script.AllAnswered());
    }

    Type(frame, after);
    {
        ModalScript script;
        script.Answer(QMessageBox::No);
        QEvent quit(QEvent::Quit);
        QApplication::sendEvent(QCoreApplication::instance(), &quit);
        ForgetQuit();
        test::Settle();
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_EQ(script.Seen().size(), 1u) << "asked again";
        EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
    }
    ASSERT_EQ(App().GetFrameCount(), 1u);
    const CLUMDevice device = Listed();
    EXPECT_EQ(before.target->held(device), Typed(before, pageBefore));
    EXPECT_EQ(after.target->held(device), Typed(after, {}));
    ASSERT_NO_FATAL_FAILURE(AbortAll(frame));
}

} // namespace
} // namespace lumo
