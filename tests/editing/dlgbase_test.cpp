// The page base: the page menu and its commands, the notices a page forwards, Enter and
// Escape, which never close a page, and the field errors.
#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

#include "app/modalscript.h"
#include "controls/loadqstring.h"
#include "dlgpage_fixture.h"
#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"
#include "support/eventwait.h"
#include "support/standardkeys.h"

namespace lumo::test {
namespace {

struct MenuItem
{
    QString text;
    int command; // 0 for a separator
    bool operator==(const MenuItem&) const = default;
};

std::vector<MenuItem> Items(const QMenu& menu)
{
    std::vector<MenuItem> items;
    for (const QAction* action : menu.actions())
        items.push_back({action->isSeparator() ? QString() : action->text(),
                         action->isSeparator() ? 0 : action->data().toInt()});
    return items;
}

class DlgBaseTest : public PageTest
{
};

TEST_F(DlgBaseTest, TheMenuOffersExpandOrCollapseAndCopyWithTheCaption)
{
    UseDevice(0);
    CDlgDev* page = MakePage<CDlgDev>();
    page->setWindowTitle(QStringLiteral("Device Information"));
    QMenu expanded;
    EXPECT_TRUE(page->BuildContextMenu(&expanded, false));
    EXPECT_EQ(Items(expanded),
              (std::vector<MenuItem>{{QStringLiteral("Collapse Device Information"), 32827},
                                     {QString(), 0},
                                     {QStringLiteral("Copy Device Information"), 32837}}));
    page->hide();
    QMenu collapsed;
    page->BuildContextMenu(&collapsed, true);
    EXPECT_EQ(Items(collapsed),
              (std::vector<MenuItem>{{QString(), 0},
                                     {QStringLiteral("Expand Device Information"), 32826},
                                     {QString(), 0},
                                     {QStringLiteral("Copy Device Information"), 32837}}));
}

TEST_F(DlgBaseTest, ThePassThroughMenuClearsTheCountersOfItsPort)
{
    struct Case
    {
        unsigned type;
        unsigned port;
        QString item;
        int command;
        WPARAM postedPort;
    };
    const Case cases[] = {
        {0, 0, QStringLiteral("Clear Pass-Through Counters"), 32836, 0},
        {4, 0, QStringLiteral("Clear Pass-Through Counters (Port 1)"), 32853, 0},
        {4, 1, QStringLiteral("Clear Pass-Through Counters (Port 2)"), 32854, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        UseDevice(c.type);
        CDlgPT* page = MakePage<CDlgPT>(c.port);
        QMenu menu;
        page->BuildContextMenu(&menu, false);
        const std::vector<MenuItem> items = Items(menu);
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[3], (MenuItem{QString(), 0}));
        EXPECT_EQ(items[4], (MenuItem{c.item, c.command}));
        page->OnPageCommand(c.command);
        EXPECT_EQ(frame.toFrame.Messages(),
                  (std::vector<PostedMessage>{{UWM_CLEAR_PT_COUNTERS, c.postedPort, 0}}));
        frame.toFrame.Clear();
        StartOver(page);
    }
}

TEST_F(DlgBaseTest, ExpandAndCollapseGoToTheMainWindowAndCopyToTheClipboard)
{
    UseDevice(0);
    CDlgDev* page = MakePage<CDlgDev>();
    page->OnPageCommand(32826);
    page->OnPageCommand(32827);
    EXPECT_EQ(frame.toFrame.Messages(),
              (std::vector<PostedMessage>{{UWM_EXPAND_SECTION, page->PageParam(), 32826},
                                          {UWM_EXPAND_SECTION, page->PageParam(), 32827}}));

    page->OnPageCommand(32837);
    EXPECT_EQ(frame.copiedPages, std::vector<CDlgBase*>{page});
}

TEST_F(DlgBaseTest, WithoutContextThereIsNoMenuNoDeviceAndNoRight)
{
    auto* page = new CDlgDev(&host);
    page->OnPageContextMenu(QPoint(10, 10));
    EXPECT_EQ(page->findChild<QMenu*>(), nullptr);
    EXPECT_EQ(page->GetDevice(), nullptr);
    EXPECT_FALSE(page->HasWriteRight());
    page->NotifyChanged(1);
    EXPECT_TRUE(frame.toAllFrames.Messages().empty());
}

TEST_F(DlgBaseTest, TheMenuOpensOnTheManagersRequest)
{
    UseDevice(0);
    CDlgDev* page = MakePage<CDlgDev>();
    ShowView();
    const QPoint at = page->mapToGlobal(QPoint(5, 5));
    QCoreApplication::postEvent(page, new MessageEvent(UWM_PAGE_CONTEXT_MENU, page->PageParam(),
                                                       (at.y() << 16) | (at.x() & 0xFFFF)));
    DeliverPosted();
    auto* menu = page->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
}

TEST_F(DlgBaseTest, ARightsTableForBothTests)
{
    struct Case
    {
        std::uint16_t rights;
        bool write;
        bool admin;
    };
    UseDevice(0);
    CDlgDev* page = MakePage<CDlgDev>();
    for (const Case& c : {Case{kNoLogin, false, false}, Case{kRead, false, false},
                          Case{FakeFrameContext::kWriteRight, true, false},
                          Case{FakeFrameContext::kAdminRight, true, true}}) {
        LogIn(c.rights);
        EXPECT_EQ(page->HasWriteRight(), c.write) << c.rights;
        EXPECT_EQ(page->HasAdminRight(), c.admin) << c.rights;
    }
}

TEST_F(DlgBaseTest, EnterAndEscapeNeverCloseAPage)
{
    UseDevice(0);
    CDlgDev* page = MakePage<CDlgDev>();
    ShowView();
    auto* version = Find<QLineEdit>(page, CDlgDev::IDC_VERSION);
    version->setFocus();
    Key(version, Qt::Key_Return);
    Key(version, Qt::Key_Escape);
    page->accept();
    page->reject();
    DeliverPosted();
    EXPECT_TRUE(page->isVisible());
}

TEST_F(DlgBaseTest, FocusNoticesOfTheFieldsReachTheView)
{
    UseDevice(0);
    CDlgDev* page = MakePage<CDlgDev>();
    ShowView();
    QWidget* gateway = FindControl(page, CDlgDev::IDC_GATEWAY);
    gateway->setFocus(Qt::TabFocusReason);
    DeliverPosted();
    const auto focus = host.Notices(UWM_CONTROL_FOCUS);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(NoticedControl(&host, focus[0].wParam), gateway);
}

} // namespace
} // namespace lumo::test

namespace lumo::test {
namespace {

// A field gives up the keys of the main window's commands, as the main window's accelerators
// go first; but the desktop's editing keys (select all, undo, redo, cut, copy, paste) stay a
// text field's own, also where the field is read-only and where the window has commands of
// the same keys; undo and redo only while the field has a step of its own to undo or redo,
// which a read-only field never has. Other keys, and the keys of disabled commands, stay with
// the field too.
TEST_F(DlgBaseTest, TheMainWindowsShortcutsGoBeforeTheFieldsButTheEditingKeys)
{
    QMainWindow mainWindow;
    const auto command = [&mainWindow](const QList<QKeySequence>& keys) {
        auto* action = new QAction(&mainWindow);
        action->setShortcuts(keys);
        mainWindow.addAction(action);
        return action;
    };
    QAction* back = command({QKeySequence(Qt::CTRL | Qt::Key_Left)});
    for (const StandardEditKey& standard : kStandardEditKeys)
        command(QKeySequence::keyBindings(standard.key));
    UseDevice(0, kRead);
    auto* page = new CDlgDev();
    mainWindow.setCentralWidget(page);
    page->SetContext(&frame);
    page->UpdateFromDevice();
    QWidget* description = FindControl(page, CDlgDev::IDC_DESCRIPTION);
    QWidget* address = FindControl(page, CDlgDev::IDC_IP_ADDRESS);
    ASSERT_TRUE(Find<QLineEdit>(page, CDlgDev::IDC_DESCRIPTION)->isReadOnly());

    const auto fieldKeeps = [](QWidget* field, QKeyCombination key) {
        QKeyEvent override(QEvent::ShortcutOverride, key.key(), key.keyboardModifiers());
        override.ignore();
        QApplication::sendEvent(field, &override);
        return override.isAccepted();
    };
    EXPECT_FALSE(fieldKeeps(description, Qt::CTRL | Qt::Key_Left)) << "the main window's Back";
    for (const StandardEditKey& standard : kStandardEditKeys) {
        const bool undoOrRedo =
            standard.key == QKeySequence::Undo || standard.key == QKeySequence::Redo;
        for (QWidget* field : {description, address}) {
            EXPECT_EQ(fieldKeeps(field, QKeySequence::keyBindings(standard.key).value(0)[0]),
                      !undoOrRedo)
                << standard.name << " in " << field->objectName().toStdString();
        }
    }
    back->setEnabled(false);
    EXPECT_TRUE(fieldKeeps(description, Qt::CTRL | Qt::Key_Left))
        << "a disabled command leaves it to the field";
}

} // namespace
} // namespace lumo::test

namespace lumo::test {
namespace {

using testing_frame::ModalScript;
using testing_frame::SeenModal;

// More boxes than this for one leave is a loop of them.
constexpr std::size_t kBoxLimit = 4;
// How long a loop of boxes gets to show itself.
constexpr int kQuietMs = 300;

class FieldErrorTest : public PageTest
{
protected:
    CEditEx* Field(int id) { return Find<CEditEx>(page, id); }

    // Types text into the field with the focus there, without leaving it.
    static void Retype(CEditEx* field, const QString& text)
    {
        field->setFocus(Qt::TabFocusReason);
        field->selectAll();
        Key(field, Qt::Key_Delete);
        Type(field, text);
    }

    // The page of the view, next to a control of the view that takes the focus when the
    // page's section is collapsed.
    void MakeShownPage()
    {
        page = MakePage<CDlgDev>();
        if (elsewhere == nullptr) {
            elsewhere = new QPushButton(&host);
            host.layout()->addWidget(elsewhere);
        }
        ShowView();
    }

    // The field keeps typing that is not an address while the focus is elsewhere: its section
    // was collapsed while the user typed, so its error could not give it the focus back.
    void KeepInvalidTyping(CEditEx* field)
    {
        Retype(field, kInvalid);
        page->hide();
        DeliverPosted();
        ASSERT_FALSE(field->hasFocus());
        ModalScript script;
        script.Answer(QMessageBox::Ok);
        ASSERT_TRUE(WaitUntil([&] { return script.AllAnswered(); }));
        Settle();
        page->show();
        DeliverPosted();
    }

    // Runs the event loop while boxes come, answering each with OK, up to the limit.
    std::vector<SeenModal> AnswerBoxes(const std::function<void()>& leave)
    {
        ModalScript script;
        script.AtMost(kBoxLimit);
        for (std::size_t i = 0; i < kBoxLimit; ++i)
            script.Answer(QMessageBox::Ok);
        leave();
        WaitUntil([&] { return script.Seen().size() > kBoxLimit; }, kQuietMs);
        Settle();
        return script.Seen();
    }

    static inline const QString kInvalid = QStringLiteral("10.0.0");
    CDlgBase* page = nullptr;
    QPushButton* elsewhere = nullptr;
};

// Two address fields of a page hold text that is not an address. Leaving the one being typed
// in tells its own message once and gives it the focus back; that move of the focus is not a
// leave of the other field, which keeps its typing until the user leaves it.
TEST_F(FieldErrorTest, LeavingOneOfTwoInvalidAddressesIsToldOnceAndKeepsTheFocus)
{
    struct Case
    {
        const char* name;
        int typed; // the field being typed in
        int other; // the field holding invalid typing from before
        int key;   // Tab or Shift+Tab to the other field; none is a click there
        std::uint32_t message;
    };
    const Case cases[] = {
        {"Shift+Tab from the netmask", CDlgDev::IDC_NETMASK, CDlgDev::IDC_IP_ADDRESS,
         Qt::Key_Backtab, IDS_INVALID_NETMASK},
        {"Tab from the address", CDlgDev::IDC_IP_ADDRESS, CDlgDev::IDC_NETMASK, Qt::Key_Tab,
         IDS_INVALID_IP_ADDRESS},
        {"click from the netmask", CDlgDev::IDC_NETMASK, CDlgDev::IDC_GATEWAY, 0,
         IDS_INVALID_NETMASK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLUMDevice* device = UseDevice(0, kAdmin);
        device->SetNetmask(0xFFFFFF00, false);
        MakeShownPage();
        CEditEx* typed = Field(c.typed);
        CEditEx* other = Field(c.other);
        KeepInvalidTyping(other);
        ASSERT_TRUE(other->GetStateB());
        ASSERT_FALSE(other->hasFocus());
        Retype(typed, kInvalid);

        const auto boxes = AnswerBoxes([&] {
            if (c.key == 0)
                other->setFocus(Qt::MouseFocusReason);
            else
                Key(typed, c.key, c.key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        });
        ASSERT_EQ(boxes.size(), 1u) << "one message for one leave";
        EXPECT_EQ(boxes[0].text, LoadQString(c.message));
        EXPECT_TRUE(typed->hasFocus());
        EXPECT_TRUE(typed->GetStateB());
        EXPECT_EQ(other->text(), kInvalid);
        EXPECT_TRUE(other->GetStateB()) << "still the user's typing, not checked meanwhile";
        EXPECT_FALSE(SkipNextFieldCheck());
        EXPECT_FALSE(device->CanUndo());
        StartOver(page);
    }
}

} // namespace
} // namespace lumo::test
