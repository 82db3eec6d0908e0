// Closing a main window, by whatever road the close comes (the window system's close request that
// the title bar's button and the window manager's keys send, the window's own close, the
// desktop's end of the session), takes the typing of the field that has the window's focus
// first, as File > Exit does: a page's field and the attribute grid's cell editor alike. Typing
// that does not commit stops the close with the field's own reason.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/formpages.h"
#include "app/lumeditapp.h"
#include "app/lumeditformview.h"
#include "app/mainframe.h"
#include "app/modalscript.h"
#include "app/windowtyping_fixture.h"
#include "controls/loadqstring.h"
#include "e2e/userinput.h"
#include "editing/commandids.h"
#include "model/lumdevice.h"
#include "res/stringids.h"

namespace lumo {
namespace {

using e2e::GiveFocus;
using e2e::PressKey;
using e2e::WaitFor;
using testing_frame::kInvalidTypings;
using testing_frame::kValidTypings;
using testing_frame::ModalScript;
using testing_frame::Typed;
using testing_frame::Typing;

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

// The whole program over one fake device, which its first window shows connected at the start.
class MainFrameCloseTest : public testing_frame::WindowTypingTest
{
protected:
    void SetUp() override
    {
        WindowTypingTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartProgram(1));
        address_ = Address(0);
    }

    // A second window, showing the device.
    CMainFrame* NewWindow() { return WindowTypingTest::NewWindow(address_); }

    // A copy of the listed device.
    CLUMDevice Listed() const { return WindowTypingTest::Listed(address_); }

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

    std::uint32_t address_ = 0;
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

// The roads of File > Exit: the window's menu item (its key runs the same action), and the
// application's command, which whatever else runs Exit sends.
enum class ExitRoad
{
    Menu,
    AppCommand,
};

void ChooseExit(CLumeditApp& app, CMainFrame* frame, ExitRoad road)
{
    if (road == ExitRoad::Menu)
        frame->GetAction(ID_APP_EXIT)->trigger();
    else
        app.OnCommand(ID_APP_EXIT);
}

// File > Exit with two windows, chosen in the first while typing waits in the second: the
// second window's typing is taken and the one question about the pending changes is asked
// before any window closes. No keeps both windows, the typing a pending change; Yes closes
// them all without asking again. Invalid typing in the second window stops the Exit with no
// window closed, that window in front and its field saying why.
TEST_F(MainFrameCloseTest, ExitAsksBeforeAnyWindowCloses)
{
    CMainFrame* first = First();
    CMainFrame* second = NewWindow();
    ASSERT_NE(second, nullptr);
    for (const ExitRoad road : {ExitRoad::Menu, ExitRoad::AppCommand}) {
        SCOPED_TRACE(road == ExitRoad::Menu ? "by the menu" : "by the application's command");
        for (const Typing& typing : kValidTypings) {
            SCOPED_TRACE(typing.target->name);
            const std::string before = typing.target->held(Listed());
            Type(second, typing);
            ASSERT_TRUE(GiveFocus(first->GetTreeView()));
            std::size_t openWhenAsked = 0;
            {
                ModalScript script;
                script.Then<QMessageBox>([&](QMessageBox* box) {
                    openWhenAsked = App().GetFrameCount();
                    box->button(QMessageBox::No)->click();
                });
                ChooseExit(App(), first, road);
                test::Settle();
                EXPECT_TRUE(script.AllAnswered());
                ASSERT_EQ(script.Seen().size(), 1u);
                EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_CHANGES_PENDING_ABORT_ALL));
            }
            EXPECT_EQ(openWhenAsked, 2u) << "asked before any window closed";
            ASSERT_EQ(App().GetFrameCount(), 2u) << "No keeps every window";
            const CLUMDevice device = Listed();
            EXPECT_EQ(typing.target->held(device), Typed(typing, before));
            EXPECT_TRUE(device.IsAnyChanged()) << "the typing is a pending change";
            ASSERT_NO_FATAL_FAILURE(AbortAll(first));
        }
        for (const Typing& typing : kInvalidTypings) {
            SCOPED_TRACE(typing.target->name);
            const std::string before = typing.target->held(Listed());
            QLineEdit* refused = Type(second, typing);
            ASSERT_TRUE(GiveFocus(first->GetTreeView()));
            ModalScript script;
            script.Answer(QMessageBox::Ok);
            ChooseExit(App(), first, road);
            ASSERT_TRUE(WaitFor([&] { return !script.Seen().empty(); }));
            test::Settle();
            EXPECT_TRUE(script.AllAnswered());
            ASSERT_EQ(script.Seen().size(), 1u) << "no question about changes";
            EXPECT_EQ(script.Seen()[0].text, LoadQString(typing.target->refusalId));
            ASSERT_EQ(App().GetFrameCount(), 2u) << "no window closed";
            EXPECT_TRUE(second->isActiveWindow()) << "the window of the refusing field in front";
            EXPECT_EQ(refused->text(), typing.text) << "the typing stays in its field";
            EXPECT_EQ(typing.target->held(Listed()), before);
            ASSERT_TRUE(GiveFocus(refused));
            PressKey(Qt::Key_Escape);
            test::Settle();
        }
    }

    {
        // Out of sight, its section collapsed: the section opens to show the field saying why.
        const Typing& typing = kInvalidTypings[0];
        QLineEdit* refused = Type(second, typing);
        ASSERT_TRUE(GiveFocus(first->GetTreeView()));
        CLumeditFormView* view = second->GetFormView();
        QWidget* page = view->GetPage(FormPage::kDevice);
        ASSERT_TRUE(view->ExpandPage(page, true));
        ASSERT_FALSE(refused->isVisible());
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        ChooseExit(App(), first, ExitRoad::AppCommand);
        ASSERT_TRUE(WaitFor([&] { return !script.Seen().empty(); }));
        test::Settle();
        ASSERT_EQ(script.Seen().size(), 1u);
        EXPECT_EQ(script.Seen()[0].text, LoadQString(typing.target->refusalId));
        ASSERT_EQ(App().GetFrameCount(), 2u);
        EXPECT_TRUE(refused->isVisible());
        EXPECT_TRUE(refused->hasFocus()) << "back in the field to correct";
        PressKey(Qt::Key_Escape);
        test::Settle();
    }

    Type(second, kValidTypings[0]);
    ASSERT_TRUE(GiveFocus(first->GetTreeView()));
    ModalScript script;
    script.Answer(QMessageBox::Yes);
    ChooseExit(App(), first, ExitRoad::Menu);
    ASSERT_TRUE(WaitFor([this] { return App().GetFrameCount() == 0; }));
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
