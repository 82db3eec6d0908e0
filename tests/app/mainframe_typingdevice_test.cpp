// Typing belongs to the device it was typed for. Two windows show device X; the user types in
// the second (a field of the device page, the grid's cell editor) and goes on in the first, so
// the typing waits. Whatever road then makes the second window show device Y, the typing goes
// to X (or, where X would refuse it, nowhere, and the user is told), never to Y; a removal of
// X in either window asks about the waiting typing as about a pending change.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include "app/catalogtreeview.h"
#include "app/formpages.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/modalscript.h"
#include "app/pspreferences.h"
#include "app/windowtyping_fixture.h"
#include "controls/controlid.h"
#include "controls/editex.h"
#include "controls/loadqstring.h"
#include "controls/quickedit.h"
#include "controls/quicklist.h"
#include "e2e/userinput.h"
#include "editing/commandids.h"
#include "editing/dlgauth.h"
#include "editing/editgrid.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "platform/uwm.h"
#include "res/stringids.h"

namespace lumo {
namespace {

using e2e::GiveFocus;
using e2e::PressKey;
using e2e::WaitFor;
using testing_frame::kInvalidTypings;
using testing_frame::kValidTypings;
using testing_frame::ModalScript;
using testing_frame::PageField;
using testing_frame::Typed;
using testing_frame::Typing;

class TypingDeviceTest : public testing_frame::WindowTypingTest
{
protected:
    void SetUp() override
    {
        WindowTypingTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(StartProgram(2, true));
        x_ = Address(0);
        y_ = Address(1);
        first_ = First();
        second_ = NewWindow(x_);
        ASSERT_NE(second_, nullptr);
        // Y's values are known once a window has shown it.
        ASSERT_NO_FATAL_FAILURE(Pick(second_, y_));
        ASSERT_NO_FATAL_FAILURE(Pick(second_, x_));
    }

    // Whether the window's widget still holds the typing.
    static bool HoldsTyping(CMainFrame* frame, const Typing& typing)
    {
        if (typing.target->field != 0)
            return PageField(frame, typing.target->field)->IsBeingTyped();
        return frame->GetGridView()->GetGrid()->IsEditing();
    }

    // The user puts the typing aside with Escape.
    static void Abandon(QLineEdit* holder)
    {
        ASSERT_TRUE(GiveFocus(holder));
        PressKey(Qt::Key_Escape);
        test::Settle();
    }

    // check(typing, valid) for every typing, valid and invalid, traced with the road; it stops
    // at a fatal failure.
    static void ForEachTyping(const char* road,
                              const std::function<void(const Typing&, bool valid)>& check)
    {
        for (const bool valid : {true, false}) {
            for (const Typing& typing :
                 valid ? std::span<const Typing>(kValidTypings) : std::span(kInvalidTypings)) {
                SCOPED_TRACE(::testing::Message() << typing.target->name << " \""
                                                  << typing.text.toStdString() << "\", " << road);
                check(typing, valid);
                if (HasFatalFailure())
                    return;
            }
        }
    }

    void Pick(CMainFrame* frame, std::uint32_t address)
    {
        ASSERT_TRUE(frame->GetTreeView()->SelectKey(address));
        ASSERT_NO_FATAL_FAILURE(WaitShowing(frame, address));
    }

    std::uint32_t x_ = 0;
    std::uint32_t y_ = 0;
    CMainFrame* first_ = nullptr;
    CMainFrame* second_ = nullptr;
};

// A road that makes a window show another device: prepare leaves the window showing X (with
// the history the road needs), go takes the window to Y. A command (Back, Forward) first
// commits the typing: text the field refuses stops it, the field saying why.
struct ShowRoad
{
    const char* name;
    std::function<void(CMainFrame*, std::uint32_t x, std::uint32_t y)> prepare;
    std::function<void(CMainFrame*, std::uint32_t y)> go;
    bool command = false;
};

const ShowRoad kShowRoads[] = {
    {"the catalog selects Y", nullptr,
     [](CMainFrame* frame, std::uint32_t y) { frame->GetTreeView()->SelectKey(y); }},
    {"a request to show Y (F3 on an address)", nullptr,
     [](CMainFrame* frame, std::uint32_t y) { frame->PostMessage(UWM_SHOW_DEVICE, y, 0); }},
    {"the catalog selects Y, the field's section collapsed", nullptr,
     [](CMainFrame* frame, std::uint32_t y) {
         CLumeditFormView* view = frame->GetFormView();
         view->ExpandPage(view->GetPage(FormPage::kDevice), true);
         frame->GetTreeView()->SelectKey(y);
         view->ExpandPage(view->GetPage(FormPage::kDevice), false);
     }},
    {"Go Back",
     [](CMainFrame* frame, std::uint32_t x, std::uint32_t y) {
         frame->GetTreeView()->SelectKey(y);
         frame->GetTreeView()->SelectKey(x);
     },
     [](CMainFrame* frame, std::uint32_t) { frame->RunCommand(ID_VIEW_BACK); }, true},
    {"Go Forward",
     [](CMainFrame* frame, std::uint32_t, std::uint32_t y) {
         frame->GetTreeView()->SelectKey(y);
         frame->RunCommand(ID_VIEW_BACK);
     },
     [](CMainFrame* frame, std::uint32_t) { frame->RunCommand(ID_VIEW_FORWARD); }, true},
};

TEST_F(TypingDeviceTest, AnotherDeviceShownTakesNoneOfTheTypingForTheFirst)
{
    for (const ShowRoad& road : kShowRoads) {
        ForEachTyping(road.name, [&](const Typing& typing, bool valid) {
            if (road.prepare) {
                road.prepare(second_, x_, y_);
                ASSERT_NO_FATAL_FAILURE(WaitShowing(second_, x_));
            }
            const std::string xBefore = typing.target->held(Listed(x_));
            const std::string yBefore = typing.target->held(Listed(y_));
            QLineEdit* holder = Type(second_, typing);
            ASSERT_TRUE(GiveFocus(first_->GetTreeView()));
            if (!valid && road.command) {
                ModalScript script;
                script.Answer(QMessageBox::Ok);
                road.go(second_, y_);
                ASSERT_TRUE(WaitFor([&] { return !script.Seen().empty(); }));
                test::Settle();
                ASSERT_EQ(script.Seen().size(), 1u);
                EXPECT_EQ(script.Seen()[0].text, LoadQString(typing.target->refusalId));
                EXPECT_TRUE(HoldsTyping(second_, typing));
                EXPECT_EQ(holder->text(), typing.text) << "the typing stays in its field";
                ASSERT_NO_FATAL_FAILURE(WaitShowing(second_, x_));
                ASSERT_NO_FATAL_FAILURE(Abandon(holder));
                EXPECT_EQ(typing.target->held(Listed(x_)), xBefore);
                EXPECT_FALSE(Listed(y_).IsAnyChanged());
                return;
            }
            {
                ModalScript script;
                if (!valid)
                    script.Answer(QMessageBox::Ok);
                road.go(second_, y_);
                ASSERT_NO_FATAL_FAILURE(WaitShowing(second_, y_));
                test::Settle();
                EXPECT_TRUE(script.AllAnswered());
                if (valid) {
                    EXPECT_TRUE(script.Seen().empty());
                } else {
                    ASSERT_EQ(script.Seen().size(), 1u) << "told what was not kept";
                    EXPECT_EQ(script.Seen()[0].text,
                              LoadQString(IDS_TYPING_NOT_KEPT)
                                  .arg(QString::fromStdString(FormatIPAddress(x_))));
                }
            }
            EXPECT_FALSE(HoldsTyping(second_, typing));
            if (typing.target->field != 0) {
                // The user comes back to the field and leaves it.
                CEditEx* field = PageField(second_, typing.target->field);
                EXPECT_EQ(field->text().toStdString(), yBefore) << "Y's value shown";
                ASSERT_TRUE(GiveFocus(field));
                ASSERT_TRUE(GiveFocus(second_->GetTreeView()));
                test::Settle();
            }
            const CLUMDevice y = Listed(y_);
            EXPECT_EQ(typing.target->held(y), yBefore);
            EXPECT_FALSE(y.IsAnyChanged()) << "nothing for Y";
            const CLUMDevice x = Listed(x_);
            EXPECT_EQ(typing.target->held(x), valid ? Typed(typing, xBefore) : xBefore);
            EXPECT_EQ(x.IsAnyChanged(), valid) << "X holds the change, or nothing";

            ASSERT_NO_FATAL_FAILURE(AbortAll(first_));
            ASSERT_NO_FATAL_FAILURE(Pick(second_, x_));
        });
        if (HasFatalFailure())
            return;
    }
}

// The grid made anew for the same device (a change of the preferences, of the device's shape)
// takes the place of the editor: its typing goes to the device first, or is told not kept.
TEST_F(TypingDeviceTest, TheGridMadeAnewLosesNoneOfItsEditorsTyping)
{
    struct Remake
    {
        const char* name;
        std::uint32_t message;
        WPARAM wParam;
    };
    const Remake remakes[] = {{"preferences changed", UWM_PREFS_CHANGED, kPrefsGrid},
                              {"the grid asks to be made anew", UWM_GRID_REFRESH, 0}};
    struct Case
    {
        const Typing& typing;
        bool valid;
    };
    const Case cases[] = {
        {kValidTypings[2], true}, {kValidTypings[3], true}, {kInvalidTypings[1], false}};
    for (const Remake& remake : remakes) {
        for (const auto& [typing, valid] : cases) {
            SCOPED_TRACE(::testing::Message()
                         << typing.target->name << " \"" << typing.text.toStdString() << "\", "
                         << remake.name);
            const std::string before = typing.target->held(Listed(x_));
            Type(second_, typing);
            ASSERT_TRUE(GiveFocus(first_->GetTreeView()));
            {
                ModalScript script;
                if (!valid)
                    script.Answer(QMessageBox::Ok);
                second_->PostMessage(remake.message, remake.wParam, 0);
                ASSERT_TRUE(
                    WaitFor([&, valid = valid] { return !script.Seen().empty() || valid; }));
                test::Settle();
                EXPECT_TRUE(script.AllAnswered());
                EXPECT_EQ(script.Seen().size(), valid ? 0u : 1u);
            }
            EXPECT_FALSE(second_->GetGridView()->GetGrid()->IsEditing());
            const CLUMDevice x = Listed(x_);
            EXPECT_EQ(typing.target->held(x), valid ? Typed(typing, before) : before);
            EXPECT_EQ(x.IsAnyChanged(), valid);
            ASSERT_NO_FATAL_FAILURE(AbortAll(first_));
        }
    }
}

// A removal chosen in either window, by the command or the catalog's menu, asks about the
// typing another window holds for the device, as about its pending changes. No leaves
// everything as it was, the typing still waiting; Yes removes the device with its typing, and
// nothing of it reaches the device the window shows next.
TEST_F(TypingDeviceTest, RemovingADeviceAsksAboutTypingWaitingForIt)
{
    struct RemoveRoad
    {
        const char* name;
        std::function<void(CMainFrame*, std::uint32_t)> remove;
    };
    const RemoveRoad roads[] = {
        {"LUMO > Remove",
         [](CMainFrame* frame, std::uint32_t) { frame->RunCommand(ID_LUMO_REMOVE); }},
        {"the catalog's Remove from Catalog",
         [](CMainFrame* frame, std::uint32_t key) {
             frame->SendMessage(UWM_REMOVE_DEVICE, key, 0);
         }},
    };
    for (const RemoveRoad& road : roads) {
        ForEachTyping(road.name, [&](const Typing& typing, bool) {
            const std::string before = typing.target->held(Listed(x_));
            QLineEdit* holder = Type(second_, typing);
            ASSERT_TRUE(GiveFocus(first_->GetTreeView()));
            {
                ModalScript script;
                script.Answer(QMessageBox::No);
                road.remove(first_, x_);
                test::Settle();
                EXPECT_TRUE(script.AllAnswered());
                ASSERT_EQ(script.Seen().size(), 1u) << "asked";
                EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_REMOVE_CHANGED_DEVICE_QUESTION));
            }
            ASSERT_TRUE(IsListed(x_)) << "No removes nothing";
            EXPECT_TRUE(HoldsTyping(second_, typing)) << "the typing still waits";
            EXPECT_EQ(holder->text().toStdString(), Typed(typing, before));
            EXPECT_EQ(typing.target->held(Listed(x_)), before);
            EXPECT_FALSE(Listed(x_).IsAnyChanged());
            ASSERT_NO_FATAL_FAILURE(Abandon(holder));
        });
        if (HasFatalFailure())
            return;
    }

    // Yes, asked in the window that holds the typing.
    const Typing& gateway = kValidTypings[1];
    const std::string yBefore = gateway.target->held(Listed(y_));
    ASSERT_NE(yBefore, gateway.text.toStdString());
    Type(second_, gateway);
    {
        ModalScript script;
        script.Answer(QMessageBox::Yes);
        second_->SendMessage(UWM_REMOVE_DEVICE, x_, 0);
        test::Settle();
        EXPECT_TRUE(script.AllAnswered());
        EXPECT_EQ(script.Seen().size(), 1u);
    }
    EXPECT_FALSE(IsListed(x_));
    CEditEx* field = PageField(second_, gateway.target->field);
    EXPECT_FALSE(field->IsBeingTyped()) << "taken back with the device";
    ASSERT_NO_FATAL_FAILURE(Pick(second_, y_));
    ASSERT_TRUE(GiveFocus(field));
    ASSERT_TRUE(GiveFocus(second_->GetTreeView()));
    test::Settle();
    EXPECT_EQ(gateway.target->held(Listed(y_)), yBefore);
    EXPECT_FALSE(Listed(y_).IsAnyChanged()) << "nothing for Y";
}

// A page list's open row, a user name typed into the Authentication page, is typing for the
// window's device as well: the catalog's Remove from Catalog, chosen in the same window (the
// menu leaves the row open), asks about it. No keeps the device (the question's box, taking
// the window's focus, has the row commit its text to its own device, as any box does); Yes
// removes it, and nothing of the row reaches the user table of the device shown next.
TEST_F(TypingDeviceTest, AListsOpenRowIsTypingForItsDevice)
{
    auto* page = dynamic_cast<CDlgAuth*>(second_->GetFormView()->GetPage(FormPage::kAuth));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(WaitFor([page] { return page->isVisible(); }));
    auto* list = dynamic_cast<CQuickList*>(FindControl(page, CDlgAuth::IDC_USERS));
    ASSERT_TRUE(GiveFocus(list));
    const auto users = [](std::uint32_t address) {
        std::string names;
        const CLUMDevice device = Listed(address);
        for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i)
            names += device.GetAuthEntry(i)->GetUser() + ';';
        return names;
    };
    const std::string yUsers = users(y_);
    page->OnAddUser();
    ASSERT_NE(list->GetEditor(), nullptr);
    e2e::TypeText(QStringLiteral("newuser"));
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        ModalScript script;
        script.Answer(answer);
        second_->SendMessage(UWM_REMOVE_DEVICE, x_, 0);
        test::Settle();
        EXPECT_TRUE(script.AllAnswered());
        ASSERT_EQ(script.Seen().size(), 1u) << "asked";
        if (answer == QMessageBox::No) {
            ASSERT_TRUE(IsListed(x_));
            EXPECT_EQ(users(y_), yUsers);
        }
    }
    EXPECT_FALSE(IsListed(x_));
    EXPECT_EQ(list->GetEditor(), nullptr);
    ASSERT_NO_FATAL_FAILURE(Pick(second_, y_));
    test::Settle();
    EXPECT_EQ(users(y_), yUsers);
    EXPECT_FALSE(Listed(y_).IsAnyChanged()) << "nothing for Y";
}

} // namespace
} // namespace lumo
