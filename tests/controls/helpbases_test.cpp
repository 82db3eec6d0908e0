// Help contexts of dialogs, sheets and their pages against the context arithmetic: every
// gesture ends as one request to the application's help entry point.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QWhatsThis>

#include "controls/controlid.h"
#include "controls/helpcontext.h"
#include "controls/helpdialog.h"
#include "controls/helppage.h"
#include "controls/helpservice.h"
#include "controls/helpsheet.h"
#include "controls_fixture.h"

namespace lumo {
namespace {

using test::Key;
using test::ShowActive;
using test::WhatsThisClick;

// Builds dialogs, sheets and pages, sends them clicks and keys, and compares the help requests
// that come out. No help viewer is needed: while no handler is installed, AppWinHelp leaves each
// request with a recorder shared by the whole process, which is why fixtures and tests clear it
// first. A dialog or page topic is its id with HID_BASE_RESOURCE, a control's topic combines that
// id with the control's own. The sheet tests add a text log in which pages note each protocol
// call, so that the order of calls can be compared as a whole.
constexpr std::uint32_t kDialogId = 200;
constexpr int kEditId = 1031;
constexpr int kLoneEditId = 1032;

std::vector<HelpRequest> Requests()
{
    return RecordedHelpRequests();
}

// An edit inside a group box, a label, and an edit without help id, at known places.
class HelpDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The recorder outlives a single test, so requests left by an earlier one have to go
        // first.
        ClearRecordedHelpRequests();
        dialog.resize(400, 300);
        group->setGeometry(10, 10, 200, 100);
        SetControlId(group, IDC_STATIC);
        edit->setGeometry(20, 30, 100, 24);
        SetControlId(edit, kEditId);
        label->setGeometry(10, 130, 100, 20);
        SetControlId(label, IDC_STATIC);
        lone->setGeometry(10, 170, 100, 24);
        SetControlId(lone, kLoneEditId);
        unnamed->setGeometry(10, 210, 100, 24);
    }

    // Members are built in this order, and each widget needs its parent to exist: dialog before
    // group, group before edit. The dialog deletes them all as its children.
    CHelpDialog dialog{kDialogId};
    QGroupBox* group = new QGroupBox(QStringLiteral("Group"), &dialog);
    QLineEdit* edit = new QLineEdit(group);
    QLabel* label = new QLabel(QStringLiteral("Label:"), &dialog);
    QLineEdit* lone = new QLineEdit(&dialog);
    QLineEdit* unnamed = new QLineEdit(&dialog);
};

TEST_F(HelpDialogTest, HitTestFollowsTheContextArithmetic)
{
    EXPECT_EQ(dialog.GetHelpId(), 0x200C8u);
    // The dialog's 200 is 0xC8 and the edit's 1031 is 0x407. The low 16 bits of the dialog topic
    // move up by 16, the control id fills the space below, and the top bit is set: 0x80000000 +
    // 0x00C80000 + 0x407.
    EXPECT_EQ(ControlHelpContext(dialog.GetHelpId(), kEditId), 0x80C80407u);
    struct Case
    {
        QPoint at;
        std::uint32_t context;
        const char* what;
    };
    // Points are in dialog coordinates. The edit sits at (20, 30) inside a box at (10, 10), so on
    // the dialog it covers x 30 to 129 and y 40 to 63: (50, 50) hits it, while (15, 60) is within
    // the box but left of the edit.
    const Case cases[] = {
        {{50, 50}, 0x80C80407u, "an edit inside a group box is the edit, not the box"},
        {{15, 60}, kNoHelpContext, "the group box's own frame is a static"},
        {{20, 140}, kNoHelpContext, "a label"},
        {{20, 180}, 0x80C80408u, "an edit straight on the dialog"},
        {{20, 220}, kNoHelpContext, "a widget without an id"},
        {{350, 250}, kNoHelpContext, "the dialog itself"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dialog.HelpHitTest(c.at), c.context) << c.what;
}

TEST_F(HelpDialogTest, WhatsThisClickAsksForThePopupOfTheControlOnly)
{
    ShowActive(dialog);
    EXPECT_TRUE(WhatsThisClick(edit, {5, 5}));
    EXPECT_FALSE(WhatsThisClick(label, {5, 5})) << "no help on a label";
    // Two clicks but one request: the label's click must leave nothing in the recorder, not even
    // an empty context.
    EXPECT_EQ(Requests(), (std::vector<HelpRequest>{{0x80C80407u, HELP_CONTEXTPOPUP}}));
}

TEST_F(HelpDialogTest, TheContextHelpModeEndsWithTheRequestOfTheClickedControl)
{
    ShowActive(dialog);
    QWhatsThis::enterWhatsThisMode();
    // Asserted first, so that the check for false below shows a mode that really ended.
    ASSERT_TRUE(AppHelpMode());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &release);
    test::DeliverPosted();
    EXPECT_FALSE(AppHelpMode());
    EXPECT_EQ(Requests(), (std::vector<HelpRequest>{{0x80C80407u, HELP_CONTEXTPOPUP}}));
}

TEST_F(HelpDialogTest, F1GivesTheDialogTopicAndShiftF1TheFocusedControl)
{
    ShowActive(dialog);
    // Shift+F1 asks about the focused control, so the focus must be on the edit before the keys
    // are sent.
    edit->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    Key(edit, Qt::Key_F1);
    Key(edit, Qt::Key_F1, Qt::ShiftModifier);
    unnamed->setFocus();
    Key(unnamed, Qt::Key_F1, Qt::ShiftModifier);
    // Three key presses give two requests, since Shift+F1 on the field without an id asks for
    // nothing.
    EXPECT_EQ(Requests(), (std::vector<HelpRequest>{{0x200C8u, HELP_CONTEXT},
                                                    {0x80C80407u, HELP_CONTEXTPOPUP}}));
}

// Passes 200 to the base but answers 300, so a gesture that used the constructor's id instead of
// the virtual GetHelpId would show up as 0xC8 in the request.
class OtherHelpIdDialog : public CHelpDialog
{
public:
    OtherHelpIdDialog() : CHelpDialog(kDialogId) {}
    std::uint32_t GetHelpId() const override { return 300 | HID_BASE_RESOURCE; }
};

TEST(HelpDialog, ADerivedHelpIdIsUsedByEveryGestureAndByChildGrids)
{
    ClearRecordedHelpRequests();
    OtherHelpIdDialog dialog;
    auto* edit = new QLineEdit(&dialog);
    SetControlId(edit, kEditId);
    auto* inner = new QWidget(edit);
    ShowActive(dialog);
    edit->setFocus();
    Key(edit, Qt::Key_F1);
    Key(edit, Qt::Key_F1, Qt::ShiftModifier);
    // 300 is 0x12C, which gives 0x2012C for the dialog and 0x812C0407 for the edit with id 0x407.
    EXPECT_EQ(Requests(), (std::vector<HelpRequest>{{0x2012Cu, HELP_CONTEXT},
                                                    {0x812C0407u, HELP_CONTEXTPOPUP}}));
    // inner has no id and sits two levels below the dialog, yet the query finds the dialog's
    // topic. Without such a parent the answer is 0.
    EXPECT_EQ(QueryHelpId(inner), 0x2012Cu);
    QWidget outside;
    EXPECT_EQ(QueryHelpId(&outside), 0u);
}

TEST(HelpDialog, AnEmbeddedDialogIsNotCancelledByEscape)
{
    QWidget window;
    auto* page = new CHelpDialog(kDialogId, &window);
    // Turns the dialog from a window of its own into a plain child widget. It has to happen before
    // the window is shown.
    page->setWindowFlags(Qt::Widget);
    auto* edit = new QLineEdit(page);
    ShowActive(window);
    edit->setFocus();
    // A line edit leaves Escape unhandled, so the key climbs to the page, where a QDialog would
    // normally reject itself and vanish from the window.
    Key(edit, Qt::Key_Escape);
    EXPECT_TRUE(page->isVisible());

    CHelpDialog alone(kDialogId);
    ShowActive(alone);
    Key(&alone, Qt::Key_Escape);
    EXPECT_FALSE(alone.isVisible()) << "a dialog window still closes";
}

TEST(HelpService, AnInstalledHandlerReceivesTheRequestsUntilTheRecorderIsBack)
{
    ClearRecordedHelpRequests();
    std::vector<HelpRequest> seen;
    SetAppHelpHandler([&seen](std::uint32_t id, std::uint32_t command) {
        seen.push_back({id, command});
    });
    AppWinHelp(7, HELP_CONTEXTPOPUP);
    // An empty handler brings the recorder back. This must happen before the test ends, because
    // the installed lambda refers to the local vector seen.
    SetAppHelpHandler({});
    AppWinHelp(8);
    EXPECT_EQ(seen, (std::vector<HelpRequest>{{7, HELP_CONTEXTPOPUP}}));
    EXPECT_EQ(Requests(), (std::vector<HelpRequest>{{8, HELP_CONTEXT}}));
}

// A page that records the protocol and may refuse to be left or to apply.
class ProtocolPage : public CHelpPage
{
public:
    // The log belongs to the caller and must outlive the page. Calls are written down before the
    // answer is given, so refused attempts appear in it too.
    ProtocolPage(std::uint32_t id, std::vector<std::string>* log) : CHelpPage(id), log_(log)
    {
        setWindowTitle(QString::number(id));
    }
    void OnSetActive() override { log_->push_back("active " + Name()); }
    bool OnKillActive() override
    {
        log_->push_back("leave " + Name());
        return mayLeave;
    }
    bool OnApply() override
    {
        log_->push_back("apply " + Name());
        return mayApply;
    }
    void OnCancel() override { log_->push_back("cancel " + Name()); }

    bool mayLeave = true;
    bool mayApply = true;

private:
    std::string Name() const { return std::to_string(GetTemplateId()); }
    std::vector<std::string>* log_;
};

class HelpSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClearRecordedHelpRequests();
        sheet.AddPage(first);
        sheet.AddPage(second);
        SetControlId(edit, kEditId);
        sheet.resize(400, 300);
    }

    // Declared before the sheet and therefore destroyed after it, as the pages keep a pointer to
    // it.
    std::vector<std::string> log;
    // The last argument is the index of the page to open on, here the second one, 211.
    CHelpSheet sheet{0, nullptr, 1};
    ProtocolPage* first = new ProtocolPage(210, &log);
    ProtocolPage* second = new ProtocolPage(211, &log);
    QLineEdit* edit = new QLineEdit(second);
};

TEST_F(HelpSheetTest, OpensOnTheChosenPageAndAsksAPageBeforeLeavingIt)
{
    ShowActive(sheet);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    second->mayLeave = false;
    // Going through the tab bar takes the path of a user's click on a tab, including the question
    // to the page being left.
    sheet.GetTabControl()->tabBar()->setCurrentIndex(0);
    EXPECT_EQ(sheet.GetActiveIndex(), 1);
    EXPECT_EQ(sheet.GetTabControl()->currentIndex(), 1) << "the refused tab is not shown";
    second->mayLeave = true;
    sheet.GetTabControl()->tabBar()->setCurrentIndex(0);
    EXPECT_EQ(sheet.GetActivePage(), first);
    // "leave 211" stands twice, once for the refusal and once for the consent. Page 210 becomes
    // active only after the second.
    EXPECT_EQ(log,
              (std::vector<std::string>{"active 211", "leave 211", "leave 211", "active 210"}));
}

TEST_F(HelpSheetTest, OkChecksTheShownPageThenEveryPageApplies)
{
    ShowActive(sheet);
    second->mayLeave = false;
    sheet.GetOkButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    second->mayLeave = true;
    first->mayApply = false;
    sheet.GetOkButton()->click();
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.GetActivePage(), first) << "the page that refused is shown";
    first->mayApply = true;
    sheet.GetOkButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    // Three clicks on OK. The first stops at "leave 211" and applies nothing. The second passes
    // that, but 210 refuses to apply, so it is shown and 211 is not asked. The third starts over
    // with the page now shown, 210, and applies both; 210 therefore applies twice.
    EXPECT_EQ(log, (std::vector<std::string>{"active 211", "leave 211", "leave 211", "apply 210",
                                             "active 210", "leave 210", "apply 210", "apply 211"}));
}

TEST_F(HelpSheetTest, CancelTellsEveryPage)
{
    ShowActive(sheet);
    sheet.GetCancelButton()->click();
    EXPECT_FALSE(sheet.isVisible());
    // Page 210 hears of the cancel although it was never shown, and no page is asked whether it
    // may be left.
    EXPECT_EQ(log, (std::vector<std::string>{"active 211", "cancel 210", "cancel 211"}));
}

TEST_F(HelpSheetTest, HelpOnATabAControlAndThePage)
{
    ShowActive(sheet);
    QTabBar* bar = sheet.GetTabControl()->tabBar();
    // Tab 0 belongs to page 210, which is not the page shown: a click on a tab asks about that
    // tab's page.
    EXPECT_TRUE(WhatsThisClick(bar, bar->tabRect(0).center()));
    EXPECT_TRUE(WhatsThisClick(edit, {3, 3}));
    EXPECT_FALSE(WhatsThisClick(sheet.GetOkButton(), {3, 3})) << "the sheet's buttons";
    edit->setFocus();
    Key(edit, Qt::Key_F1, Qt::ShiftModifier);
    Key(edit, Qt::Key_F1);
    // On a sheet the control context is built from the page's id: 211 is 0xD3, hence 0x80D30407.
    // Plain F1 asks for the shown page's topic, as a full topic and not a popup.
    EXPECT_EQ(Requests(), (std::vector<HelpRequest>{{210 | HID_BASE_RESOURCE, HELP_CONTEXTPOPUP},
                                                    {0x80D30407u, HELP_CONTEXTPOPUP},
                                                    {0x80D30407u, HELP_CONTEXTPOPUP},
                                                    {211 | HID_BASE_RESOURCE, HELP_CONTEXT}}));
}

} // namespace
} // namespace lumo
