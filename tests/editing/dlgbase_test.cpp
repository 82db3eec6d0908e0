// The page base: the page menu and its commands, the notices a page forwards, and Enter and
// Escape, which never close a page.
#include <QAction>
#include <QMainWindow>
#include <QMenu>

#include "dlgpage_fixture.h"
#include "editing/dlgdev.h"
#include "editing/dlgpt.h"
#include "qtplatform/qtmessagesink.h"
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
// the same keys. Other keys, and the keys of disabled commands, stay with the field too.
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
        for (QWidget* field : {description, address}) {
            EXPECT_TRUE(fieldKeeps(field, QKeySequence::keyBindings(standard.key).value(0)[0]))
                << standard.name << " in " << field->objectName().toStdString();
        }
    }
    back->setEnabled(false);
    EXPECT_TRUE(fieldKeeps(description, Qt::CTRL | Qt::Key_Left))
        << "a disabled command leaves it to the field";
}

} // namespace
} // namespace lumo::test
