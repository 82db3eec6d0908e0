// The keyboard focus of a main window, as a user moves it and as a screen reader is told of it:
// F6 and Tab go round the same ring of panes (tree, form, grid), and in the form view the focus
// lands on a control of the pages and walks every one of them, page by page, before it leaves.
#include <algorithm>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/mainframe_fixture.h"
#include "controls/commandprompt.h"
#include "controls/controlid.h"
#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "controls/subdlgmanager.h"
#include "editing/commandids.h"
#include "editing/dlgdev.h"
#include "modalscript.h"
#include "model/lumdeviceedit.h"
#include "platform/uwm.h"
#include "res/stringids.h"
#include "support/lightness.h"
#include "support/readability.h"
#include "support/shots.h"

namespace lumo::testing_frame {
namespace {

// What a screen reader finds as the focus: the window's accessible object asked for its
// focused child, as the desktop's accessibility bridge asks it.
struct HeardFocus
{
    QObject* object = nullptr;
    bool focusedState = false;
    // Reached from the window by going up its parents: a reader walking the tree finds it.
    bool inTree = false;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
};

HeardFocus Heard(QWidget* window)
{
    HeardFocus heard;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(window);
    QAccessibleInterface* focused = root ? root->focusChild() : nullptr;
    if (!focused)
        return heard;
    heard.role = focused->role();
    heard.name = focused->text(QAccessible::Name);
    // A list is told of by its current item, which has no object of its own: the list answers.
    constexpr int kDeepest = 40;
    QAccessibleInterface* up = focused;
    for (int depth = 0; up && depth < kDeepest && !heard.inTree; ++depth) {
        if (!heard.object && up->object()) {
            heard.object = up->object();
            heard.focusedState = up->state().focused;
        }
        heard.inTree = up->object() == window;
        up = up->parent();
    }
    return heard;
}

std::string Describe(const QWidget* widget)
{
    if (!widget)
        return "nothing";
    return widget->metaObject()->className() + std::string(" ") +
           widget->objectName().toStdString() + " \"" + widget->accessibleName().toStdString() +
           "\"";
}

// A window with its real pages, logged in as admin to a fake device, every page shown that the
// device has, SNMP and authentication too; the screen reader's side listens from the start.
class FormFocusTest : public AllPagesFrameTest
{
protected:
    void SetUp() override
    {
        AllPagesFrameTest::SetUp();
        if (HasFatalFailure())
            return;
        QApplication::setActiveWindow(frame);
        ASSERT_GE(SectionsShown().size(), 3u) << "the walk needs more than two pages";
    }

    void TearDown() override
    {
        if (frame)
            frame->GetTreeView()->setFocus();
    }

    static QWidget* Focus() { return QApplication::focusWidget(); }

    // A key as the keyboard gives it, to the widget that has the focus.
    static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
    }

    CLumeditFormView* Form() const { return frame->GetFormView(); }
    CSubDlgManager* Sections() const { return Form()->GetPageManager(); }
    bool InForm(const QWidget* widget) const { return widget && Form()->isAncestorOf(widget); }
    bool InTree(const QWidget* widget) const
    {
        return widget &&
               (widget == frame->GetTreeView() || frame->GetTreeView()->isAncestorOf(widget));
    }
    bool InGrid(const QWidget* widget) const
    {
        return widget && frame->GetGridView()->isAncestorOf(widget);
    }

    // The indexes of the sections the device shows.
    std::vector<int> SectionsShown() const
    {
        std::vector<int> shown;
        for (int index = 0; index < Sections()->GetPageCount(); ++index) {
            if (!Sections()->GetSubDlg(index)->IsHidden())
                shown.push_back(index);
        }
        return shown;
    }

    QWidget* DeviceField(int id) const
    {
        return FindControl(Form()->GetPage(FormPage::kDevice), id);
    }

    // The section a control of the form view belongs to (its button or a control of its page),
    // -1 for none.
    int SectionOf(const QWidget* widget) const
    {
        for (int index = 0; index < Sections()->GetPageCount(); ++index) {
            const CSubDlg* section = Sections()->GetSubDlg(index);
            if (widget == section->GetButton() || section->GetPage()->isAncestorOf(widget))
                return index;
        }
        return -1;
    }

    // Every control a user must reach: the buttons of the shown sections and the enabled,
    // visible controls of the expanded pages that take the focus from the keyboard.
    std::set<QWidget*> Reachable() const
    {
        std::set<QWidget*> reachable;
        for (int index = 0; index < Sections()->GetPageCount(); ++index) {
            const CSubDlg* section = Sections()->GetSubDlg(index);
            if (section->IsHidden())
                continue;
            reachable.insert(section->GetButton());
            if (section->IsCollapsed())
                continue;
            for (QWidget* control : section->GetPage()->findChildren<QWidget*>()) {
                if ((control->focusPolicy() & Qt::TabFocus) && control->isVisible() &&
                    control->isEnabled() && !control->focusProxy())
                    reachable.insert(control);
            }
        }
        return reachable;
    }

    // The screen reader finds the focus where the keyboard has it.
    void ExpectHeardAsFocused() const
    {
        const HeardFocus heard = Heard(frame);
        EXPECT_EQ(heard.object, Focus()) << Describe(Focus());
        EXPECT_TRUE(heard.focusedState) << Describe(Focus());
        EXPECT_TRUE(heard.inTree) << Describe(Focus());
    }

    // Presses the key while the focus stays in the form view; the controls it stood on.
    std::vector<QWidget*> WalkForm(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        constexpr std::size_t kMostStops = 500;
        std::vector<QWidget*> walked;
        while (InForm(Focus()) && walked.size() < kMostStops) {
            ExpectHeardAsFocused();
            walked.push_back(Focus());
            Press(key, modifiers);
        }
        return walked;
    }
};

// Each way into the form view lands on a control of a page: the first field of the first
// expanded page at first, afterwards the control that had the focus last.
TEST_F(FormFocusTest, EveryWayIntoTheFormViewLandsOnAField)
{
    struct Way
    {
        const char* name;
        bool fromTree;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Way ways[] = {
        {"F6 from the tree", true, Qt::Key_F6, Qt::NoModifier},
        {"Tab from the tree", true, Qt::Key_Tab, Qt::NoModifier},
        {"Shift+F6 from the grid", false, Qt::Key_F6, Qt::ShiftModifier},
    };
    QWidget* description = DeviceField(CDlgDev::IDC_DESCRIPTION);
    QWidget* netmask = DeviceField(CDlgDev::IDC_NETMASK);
    ASSERT_NE(description, nullptr);
    for (QWidget* expected : {description, netmask}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            (way.fromTree ? static_cast<QWidget*>(frame->GetTreeView()) : frame->GetGridView())
                ->setFocus();
            Press(way.key, way.modifiers);
            EXPECT_EQ(Focus(), expected) << Describe(Focus());
            ExpectHeardAsFocused();
            EXPECT_EQ(Heard(frame).role, QAccessible::EditableText);
        }
        // The user moves on to the netmask; each way in comes back to it.
        netmask->setFocus(Qt::MouseFocusReason);
    }

    // A field in a page that has collapsed since is out of reach: the first field of the
    // first expanded page takes the focus instead.
    frame->GetTreeView()->setFocus();
    Sections()->SetCollapsed(Form()->GetPage(FormPage::kDevice), true);
    Press(Qt::Key_Tab);
    const int section = SectionOf(Focus());
    ASSERT_GT(section, 0) << Describe(Focus());
    EXPECT_NE(Focus(), Sections()->GetSubDlg(section)->GetButton()) << Describe(Focus());
}

// From the tree, Tab walks every control of the expanded pages and every section button once,
// in page order, and goes on to the grid; Shift+Tab walks the same way back to the tree. A
// collapsed page's fields and a disabled field are passed over. A screen reader finds the focus
// where the keyboard has it, step by step.
TEST_F(FormFocusTest, TabWalksEveryControlOfThePagesInOrderAndShiftTabWalksBack)
{
    const std::vector<int> shown = SectionsShown();
    // A page in the middle collapsed: the walk goes on past it.
    CSubDlg* collapsed = Sections()->GetSubDlg(shown[1]);
    Sections()->SetCollapsed(collapsed->GetPage(), true);
    QWidget* disabled = DeviceField(CDlgDev::IDC_GATEWAY);
    disabled->setEnabled(false);
    const std::set<QWidget*> reachable = Reachable();
    ASSERT_TRUE(reachable.count(collapsed->GetButton()));

    frame->GetTreeView()->setFocus();
    Press(Qt::Key_Tab);
    const std::vector<QWidget*> forward = WalkForm(Qt::Key_Tab);
    EXPECT_TRUE(InGrid(Focus())) << "after the last control: " << Describe(Focus());
    ASSERT_FALSE(forward.empty());
    EXPECT_EQ(forward.front(), DeviceField(CDlgDev::IDC_DESCRIPTION));
    EXPECT_EQ(SectionOf(forward.back()), shown.back()) << "ends in the last page";

    Press(Qt::Key_F6, Qt::ShiftModifier);
    ASSERT_EQ(Focus(), forward.back()) << "back where the focus was last";
    const std::vector<QWidget*> backward = WalkForm(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(InTree(Focus())) << "before the first control: " << Describe(Focus());

    // Backward is forward reversed, plus what stands before the first field: the first
    // section's button.
    ASSERT_EQ(backward.size(), forward.size() + 1);
    EXPECT_TRUE(std::equal(forward.rbegin(), forward.rend(), backward.begin()));
    EXPECT_EQ(backward.back(), Sections()->GetSubDlg(0)->GetButton());
    EXPECT_EQ(std::set<QWidget*>(backward.begin(), backward.end()), reachable)
        << "every control once, nothing else";
    EXPECT_EQ(std::set<QWidget*>(backward.begin(), backward.end()).size(), backward.size());

    // Page order: a section's button, then its page's controls, sections never revisited.
    int section = -1;
    for (auto stop = backward.rbegin(); stop != backward.rend(); ++stop) {
        const int at = SectionOf(*stop);
        ASSERT_GE(at, 0) << Describe(*stop);
        const bool button = *stop == Sections()->GetSubDlg(at)->GetButton();
        EXPECT_TRUE(button ? at > section : at == section) << Describe(*stop);
        section = at;
    }
}

// The section buttons answer the keyboard and name what they do: Space collapses the page and
// the focus stays on its button; a page that collapses under a focused field hands the focus
// to its button, one that goes to the first field left; the focus is never lost.
TEST_F(FormFocusTest, ASectionButtonTakesTheKeyboardAndKeepsTheFocus)
{
    CSubDlg* first = Sections()->GetSubDlg(0);
    QWidget* description = DeviceField(CDlgDev::IDC_DESCRIPTION);
    frame->GetTreeView()->setFocus();
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), description);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Focus(), first->GetButton());
    ExpectHeardAsFocused();
    EXPECT_EQ(Heard(frame).role, QAccessible::Button);
    EXPECT_EQ(Heard(frame).name, QStringLiteral("Collapse Device Information"));

    Press(Qt::Key_Space);
    EXPECT_TRUE(first->IsCollapsed());
    EXPECT_EQ(Focus(), first->GetButton());
    EXPECT_EQ(Heard(frame).name, QStringLiteral("Expand Device Information"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), Sections()->GetSubDlg(1)->GetButton()) << "the fields are passed over";
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Press(Qt::Key_Space);
    EXPECT_FALSE(first->IsCollapsed());
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focus(), description);

    // The page's own menu collapses it while its field has the focus.
    frame->SendMessage(UWM_EXPAND_SECTION, reinterpret_cast<WPARAM>(first->GetPage()),
                       ID_COLLAPSE_SECTION);
    Settle();
    EXPECT_TRUE(first->IsCollapsed());
    EXPECT_EQ(Focus(), first->GetButton()) << Describe(Focus());

    // A page the next device does not have goes while its field has the focus: the first
    // field left takes it.
    Sections()->SetCollapsed(first->GetPage(), false);
    description->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(Sections()->SetHidden(first->GetPage(), true));
    Sections()->Layout();
    const int section = SectionOf(Focus());
    ASSERT_GT(section, 0) << Describe(Focus());
    EXPECT_NE(Focus(), Sections()->GetSubDlg(section)->GetButton()) << Describe(Focus());
}

// In a view narrower than the pages, the walk shows each control with as much as fits at its
// left: back from a section button at the far right, a field shows with its label again.
TEST_F(FormFocusTest, ABackwardStepFromAButtonBringsTheFieldsLabelBackIntoView)
{
    constexpr QSize kNarrow(700, 700);
    frame->resize(kNarrow);
    Settle();
    QWidget* description = DeviceField(CDlgDev::IDC_DESCRIPTION);
    const QList<QLabel*> labels = description->parentWidget()->findChildren<QLabel*>();
    const auto label = std::find_if(labels.begin(), labels.end(),
                                    [description](QLabel* l) { return l->buddy() == description; });
    ASSERT_NE(label, labels.end());
    const auto shown = [this](const QWidget* widget) {
        const QRect where(widget->mapTo(Form()->viewport(), QPoint(0, 0)), widget->size());
        return Form()->viewport()->rect().contains(where);
    };
    frame->GetTreeView()->setFocus();
    Press(Qt::Key_Tab);
    ASSERT_EQ(Focus(), description);
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(Focus(), Sections()->GetSubDlg(0)->GetButton());
    ASSERT_TRUE(shown(Focus()));
    ASSERT_FALSE(shown(*label)) << "the view is not narrow enough to test";
    Press(Qt::Key_Tab);
    EXPECT_TRUE(shown(description));
    EXPECT_TRUE(shown(*label));
}

// Tab and F6 agree on the ring of panes in both directions, with the catalog shown or hidden.
TEST_F(FormFocusTest, TabAndF6GoRoundTheSameRingOfPanes)
{
    const auto paneOf = [this](const QWidget* widget) {
        return InTree(widget) ? "tree" : InForm(widget) ? "form" : InGrid(widget) ? "grid" : "none";
    };
    // The last page collapsed: its button is the form's last control, the first page's button
    // its first.
    CSubDlg* last = Sections()->GetSubDlg(SectionsShown().back());
    Sections()->SetCollapsed(last->GetPage(), true);
    for (const bool catalogShown : {true, false}) {
        SCOPED_TRACE(catalogShown ? "catalog shown" : "catalog hidden");
        if (!catalogShown)
            frame->RunCommand(ID_VIEW_DEVICE_CATALOG);
        Settle();
        // From the form's last control Tab and F6 go to the grid; from its first control
        // Shift+Tab and Shift+F6 go to the tree, or round to the grid without a catalog.
        const std::string before = catalogShown ? "tree" : "grid";
        for (const bool byTab : {true, false}) {
            SCOPED_TRACE(byTab ? "Tab" : "F6");
            const int key = byTab ? Qt::Key_Tab : Qt::Key_F6;
            last->GetButton()->setFocus();
            Press(key);
            EXPECT_EQ(paneOf(Focus()), std::string("grid"));
            Sections()->GetSubDlg(0)->GetButton()->setFocus();
            Press(key, Qt::ShiftModifier);
            EXPECT_EQ(paneOf(Focus()), before);
        }
        if (catalogShown) {
            frame->GetTreeView()->setFocus();
            Press(Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(paneOf(Focus()), std::string("grid")) << "Shift+Tab as Shift+F6";
        }
    }
}

// A field holding text it would refuse (an address that does not parse), and what the user
// opens meanwhile: a menu, by key or mouse, help, another window. None of them leaves the field:
// it says why only when the focus goes on to another control of its window, or when a command
// needs its typing. Every message box is caught and recorded.
class FieldLeaveTest : public FormFocusTest
{
protected:
    void SetUp() override
    {
        FormFocusTest::SetUp();
        if (HasFatalFailure())
            return;
        gateway = DeviceField(CDlgDev::IDC_GATEWAY);
        ASSERT_NE(gateway, nullptr);
        gateway->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(gateway, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(gateway, kInvalid);
        ASSERT_EQ(Typed(), kInvalid);
    }

    void TearDown() override
    {
        CloseMenus();
        // The field's typing abandoned, so that nothing is left to say at the end.
        if (Focus() == gateway)
            QTest::keyClick(gateway, Qt::Key_Escape);
        FormFocusTest::TearDown();
    }

    QString Typed() const { return qobject_cast<QLineEdit*>(gateway)->text(); }

    // The open menus closed, and the menu bar left, with Escape as a user does.
    static void CloseMenus()
    {
        constexpr int kMostEscapes = 5;
        for (int i = 0; i < kMostEscapes; ++i) {
            QWidget* at = QApplication::activePopupWidget();
            if (!at && qobject_cast<QMenuBar*>(Focus()))
                at = Focus();
            if (!at)
                break;
            QTest::keyClick(at, Qt::Key_Escape);
            Settle();
        }
    }

    // The message boxes the pages have open.
    std::vector<QString> OpenBoxes() const
    {
        std::vector<QString> open;
        for (const QMessageBox* box : Form()->findChildren<QMessageBox*>()) {
            if (box->isVisible())
                open.push_back(box->text());
        }
        return open;
    }

    const QString kInvalid = QStringLiteral("1.2.3");
    QWidget* gateway = nullptr;
};

TEST_F(FieldLeaveTest, AMenuOpenedByItsKeyOrTheMouseLeavesTheFieldAlone)
{
    ModalScript script;
    QMenuBar* bar = frame->menuBar();
    int menus = 0;
    for (QAction* title : bar->actions()) {
        const QKeySequence mnemonic = QKeySequence::mnemonic(title->text());
        for (const bool byKey : {true, false}) {
            // A title without its Alt+letter (another command has the key) is reached by mouse.
            if (byKey && mnemonic.isEmpty())
                continue;
            SCOPED_TRACE(title->text().toStdString() + (byKey ? " by its key" : " by mouse"));
            ASSERT_EQ(Focus(), gateway) << Describe(Focus());
            if (byKey) {
                QTest::keyClick(gateway, mnemonic[0].key(), mnemonic[0].keyboardModifiers());
            } else {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                                  bar->actionGeometry(title).center());
            }
            Settle();
            EXPECT_EQ(QApplication::activePopupWidget(), title->menu()) << "the menu is open";
            EXPECT_EQ(script.Boxes(), 0u);
            EXPECT_TRUE(OpenBoxes().empty());
            CloseMenus();
            EXPECT_EQ(Focus(), gateway) << Describe(Focus());
            EXPECT_EQ(Typed(), kInvalid);
            ++menus;
        }
    }
    EXPECT_GE(menus, 2 * 6) << "each menu by key, and every one by mouse";
    EXPECT_EQ(script.Boxes(), 0u);

    // Alt alone gives the keyboard to the menu bar, and Escape back to the field.
    QTest::keyClick(gateway, Qt::Key_Alt, Qt::AltModifier);
    Settle();
    EXPECT_TRUE(qobject_cast<QMenuBar*>(Focus())) << Describe(Focus());
    CloseMenus();
    EXPECT_EQ(Focus(), gateway) << Describe(Focus());
    EXPECT_EQ(script.Boxes(), 0u);
}

TEST_F(FieldLeaveTest, HelpOrAnotherWindowInFrontLeavesTheFieldAlone)
{
    // Help comes up in a window of its own in front of the main window, as the program's does.
    QWidget help;
    help.resize(200, 100);
    int helpShown = 0;
    SetAppHelpHandler([&help, &helpShown](std::uint32_t, std::uint32_t) {
        ++helpShown;
        help.show();
        QApplication::setActiveWindow(&help);
    });
    struct HelpHandlerReset
    {
        ~HelpHandlerReset() { SetAppHelpHandler({}); }
    } reset;
    ModalScript script;

    QTest::keyClick(gateway, Qt::Key_F1);
    Settle();
    EXPECT_EQ(helpShown, 1);
    EXPECT_EQ(QApplication::activeWindow(), &help);
    EXPECT_EQ(script.Boxes(), 0u) << "nothing stacked on the help";
    EXPECT_TRUE(OpenBoxes().empty());

    // Back in the main window, the field is as the user left it.
    help.hide();
    QApplication::setActiveWindow(frame);
    Settle();
    EXPECT_EQ(Focus(), gateway) << Describe(Focus());
    EXPECT_EQ(Typed(), kInvalid);
    EXPECT_EQ(script.Boxes(), 0u);

    // Tab to the next control is a leave: the field says why and keeps the focus.
    QTest::keyClick(gateway, Qt::Key_Tab);
    WaitUntil([&script] { return !script.Seen().empty(); });
    ASSERT_EQ(script.Seen().size(), 1u);
    EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_INVALID_GATEWAY));
    Settle();
    EXPECT_EQ(Focus(), gateway) << Describe(Focus());
    EXPECT_EQ(Typed(), kInvalid);
}

// From a menu opened by its key, a command chosen still needs the field's typing first: a text
// the field refuses is reported and the command waits; a valid one is committed before the
// command runs.
TEST_F(FieldLeaveTest, ACommandChosenFromAnOpenedMenuCommitsOrReportsFirst)
{
    const auto choose = [this](std::uint32_t titleId, std::uint32_t commandId) {
        QMenuBar* bar = frame->menuBar();
        QAction* title = nullptr;
        for (QAction* action : bar->actions()) {
            if (StripMnemonics(action->text()) == StripMnemonics(LoadQString(titleId)))
                title = action;
        }
        ASSERT_NE(title, nullptr);
        const QKeySequence mnemonic = QKeySequence::mnemonic(title->text());
        ASSERT_FALSE(mnemonic.isEmpty());
        QTest::keyClick(Focus(), mnemonic[0].key(), mnemonic[0].keyboardModifiers());
        Settle();
        ASSERT_EQ(QApplication::activePopupWidget(), title->menu());
        title->menu()->setActiveAction(frame->GetAction(commandId));
        QTest::keyClick(title->menu(), Qt::Key_Return);
        Settle();
    };
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        choose(IDS_MENU_FILE, ID_FILE_SAVE);
        WaitUntil([&script] { return !script.Seen().empty(); });
        ASSERT_EQ(script.Seen().size(), 1u) << "no file dialog: Save waited";
        EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_INVALID_GATEWAY));
        EXPECT_TRUE(script.AllAnswered());
        Settle();
        EXPECT_EQ(Focus(), gateway) << Describe(Focus());
        EXPECT_EQ(Typed(), kInvalid);
    }

    // With the keyboard in the menu bar (Alt alone), a command's own key needs the typing all
    // the same.
    {
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        QTest::keyClick(gateway, Qt::Key_Alt, Qt::AltModifier);
        Settle();
        ASSERT_TRUE(qobject_cast<QMenuBar*>(Focus())) << Describe(Focus());
        QTest::keyClick(Focus(), Qt::Key_S, Qt::ControlModifier);
        WaitUntil([&script] { return !script.Seen().empty(); });
        ASSERT_EQ(script.Seen().size(), 1u) << "no file dialog: Save waited";
        EXPECT_EQ(script.Seen()[0].text, LoadQString(IDS_INVALID_GATEWAY));
        Settle();
        CloseMenus();
        EXPECT_EQ(Focus(), gateway) << Describe(Focus());
        EXPECT_EQ(Typed(), kInvalid);
    }

    // A description typed is committed, then undone by Changes > Undo, which an earlier change
    // has enabled.
    QTest::keyClick(gateway, Qt::Key_Escape);
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        CLUMDevice* device = frame->GetCurrentDevice();
        CLUMDeviceEdit edit(device);
        device->GetChannel(0)->SetDescription("earlier", true);
        edit.Commit();
    }
    frame->UpdateCommandUI();
    auto* description = qobject_cast<QLineEdit*>(DeviceField(CDlgDev::IDC_DESCRIPTION));
    description->setFocus(Qt::MouseFocusReason);
    const QString original = description->text();
    QTest::keyClick(description, Qt::Key_End);
    QTest::keyClicks(description, QStringLiteral(" booth"));
    ModalScript script;
    choose(IDS_MENU_CHANGES, ID_EDIT_UNDO);
    EXPECT_EQ(script.Boxes(), 0u);
    CAutoLock lock(GlobalDeviceList().GetLock());
    const CLUMDevice* device = frame->GetCurrentDevice();
    EXPECT_EQ(QString::fromStdString(device->GetDescription()), original);
    EXPECT_TRUE(device->CanRedo()) << "the typing was committed as a change, then undone";
    EXPECT_EQ(device->GetChannel(0)->GetDescription(), "earlier") << "one step undone";
    EXPECT_EQ(description->text(), original);
}

// The focus shows on a field and on a section button under the desktop's palettes: what the
// focus changes at the control's edge stands out from the background round it by the contrast
// a focus indicator needs (the inside is left out, where a blinking caret or a selection would
// show anyway). With LUMO_SHOTS_DIR set the
// window is drawn there with the focus on each.
class FocusShows : public test::DesktopPaletteFirst,
                   public FormFocusTest,
                   public ::testing::WithParamInterface<test::DesktopPalette>
{
protected:
    static constexpr int kEdge = 3;
    // A pixel the focus changed, and what a focus indicator needs against what lies round it.
    static constexpr double kChanged = 1.5;
    static constexpr double kMinFocusContrast = 3.0;

    // The control and a margin round it, in the window's device pixels.
    QRect AreaOf(const QWidget* control, qreal ratio) const
    {
        const QRect logical(control->mapTo(frame, QPoint(0, 0)), control->size());
        const QRect grown = logical.adjusted(-kEdge, -kEdge, kEdge, kEdge);
        return {(grown.topLeft() * ratio), (grown.size() * ratio)};
    }
};

TEST_P(FocusShows, OnAFieldAndOnASectionButton)
{
    struct Case
    {
        const char* name; // also of the picture
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    // From the tree: Tab to the first field; Shift+Tab from there to its page's button.
    const Case cases[] = {
        {"field", Qt::Key_Tab, Qt::NoModifier},
        {"button", Qt::Key_Tab, Qt::ShiftModifier},
    };
    frame->GetTreeView()->setFocus();
    Settle();
    QImage before = frame->grab().toImage();
    for (const Case& step : cases) {
        SCOPED_TRACE(step.name);
        Press(step.key, step.modifiers);
        QWidget* control = Focus();
        ASSERT_TRUE(InForm(control));
        const QPixmap shot =
            test::Shoot(*frame, QStringLiteral("focus_%1_%2").arg(step.name, GetParam().name));
        const QImage after = shot.toImage();
        const QRect area = AreaOf(control, shot.devicePixelRatio());
        const QRect inside = area.adjusted(
            2 * kEdge * shot.devicePixelRatio(), 2 * kEdge * shot.devicePixelRatio(),
            -2 * kEdge * shot.devicePixelRatio(), -2 * kEdge * shot.devicePixelRatio());
        const auto onEdge = [&](QPoint at) {
            return !inside.contains(at) && after.rect().contains(at);
        };
        const COLORREF background = test::DominantColor(before, area, onEdge);
        // Of the pixels the focus changed, the one that stands out most from the background.
        const double most = test::MostContrastTo(background, after, area, [&](QPoint at) {
            return onEdge(at) && ContrastRatio(test::PixelColor(after, at),
                                               test::PixelColor(before, at)) >= kChanged;
        });
        EXPECT_GE(most, kMinFocusContrast) << Describe(control);
        before = after;
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, FocusShows, ::testing::ValuesIn(test::kDesktopPalettes),
                         test::DesktopPaletteName);

} // namespace
} // namespace lumo::testing_frame
