// The keys of a main window: each key does one thing, and the menus stay within reach of the
// keyboard.
#include <map>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/mainframe.h"
#include "app/mainframe_fixture.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "editing/dlgpastespecial.h"

namespace lumo::testing_frame {
namespace {

using KeyOwners = std::map<QString, std::vector<QString>>;

// A key pressed and released where the keyboard focus is; Qt offers a key sent this way to the
// window's shortcuts first, as it does a typed one.
void PressKey(int key, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWidget> focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(focus, &press);
    // The key may have moved the focus (into the menu bar) or closed its widget.
    if (QApplication::focusWidget())
        focus = QApplication::focusWidget();
    QKeyEvent release(QEvent::KeyRelease, key, modifiers & ~Qt::AltModifier);
    if (focus)
        QApplication::sendEvent(focus, &release);
}

bool IsWindowWide(Qt::ShortcutContext context)
{
    return context == Qt::WindowShortcut || context == Qt::ApplicationShortcut;
}

void AddKey(KeyOwners& owners, const QKeySequence& key, const QString& owner)
{
    if (!key.isEmpty())
        owners[key.toString(QKeySequence::PortableText)].push_back(owner);
}

// Every key that owns more than one thing, with what it owns.
std::string Collisions(const KeyOwners& owners)
{
    std::string found;
    for (const auto& [key, names] : owners) {
        if (names.size() < 2)
            continue;
        found += key.toStdString() + ":";
        for (const QString& name : names)
            found += " [" + name.toStdString() + "]";
        found += "\n";
    }
    return found;
}

class MainFrameKeysTest : public MainFrameTest
{
protected:
    ~MainFrameKeysTest() override { theClipBoard = savedClipboard_; }

private:
    const CClipBoard savedClipboard_ = theClipBoard;
};

TEST_F(MainFrameKeysTest, NoTwoCommandsOrMenusShareAKey)
{
    CMainFrame* frame = NewFrame();
    QMenuBar* bar = frame->menuBar();

    // The keys that work anywhere in the window: the accelerators of the commands and the
    // Alt+letter of the menu titles.
    KeyOwners window;
    for (const QAction* action : frame->findChildren<QAction*>()) {
        if (!IsWindowWide(action->shortcutContext()))
            continue;
        for (const QKeySequence& key : action->shortcuts())
            AddKey(window, key, action->text().isEmpty() ? action->toolTip() : action->text());
    }
    for (const QShortcut* shortcut : frame->findChildren<QShortcut*>()) {
        if (IsWindowWide(shortcut->context()))
            AddKey(window, shortcut->key(), shortcut->objectName());
    }
    ASSERT_FALSE(window.empty());
    for (const QAction* title : bar->actions())
        AddKey(window, QKeySequence::mnemonic(title->text()), "menu " + title->text());
    EXPECT_EQ(Collisions(window), "");

    // Inside an open menu, each item's letter picks one item.
    for (const QAction* title : bar->actions()) {
        ASSERT_NE(title->menu(), nullptr);
        KeyOwners items;
        for (const QAction* item : title->menu()->actions())
            AddKey(items, QKeySequence::mnemonic(item->text()), item->text());
        EXPECT_EQ(Collisions(items), "") << title->text().toStdString();
    }
}

TEST_F(MainFrameKeysTest, AltVOpensPasteSpecialAndTheViewMenuStaysWithinReach)
{
    const std::uint32_t address = StartDevice();
    WriteCatalog();
    profile.WriteInt(kSettingsDevicesSection, "LastDevice", static_cast<int>(address));
    CMainFrame* frame = NewFrame();
    ASSERT_TRUE(WaitUntil([frame] { return frame->IsLoggedIn(); }));
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        theClipBoard.SetDevice(frame->GetCurrentDevice());
    }
    frame->UpdateCommandUI();
    ASSERT_TRUE(frame->GetAction(ID_EDIT_PASTE_SPECIAL)->isEnabled());
    QApplication::setActiveWindow(frame);
    frame->GetTreeView()->setFocus();

    bool opened = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<CDlgPasteSpecial*>(QApplication::activeModalWidget())) {
            opened = true;
            dialog->reject();
        }
    });
    poll.start(10);
    PressKey(Qt::Key_V, Qt::AltModifier);
    poll.stop();
    EXPECT_TRUE(opened);
    EXPECT_EQ(frame->menuBar()->activeAction(), nullptr) << "no menu opened instead";

    // The View menu is still reached by keyboard: Alt, then the arrow keys past four menus.
    QApplication::setActiveWindow(frame);
    frame->GetTreeView()->setFocus();
    PressKey(Qt::Key_Alt, Qt::AltModifier);
    for (int menu = 0; menu < 4; ++menu)
        PressKey(Qt::Key_Right, Qt::NoModifier);
    const QAction* reached = frame->menuBar()->activeAction();
    ASSERT_NE(reached, nullptr);
    EXPECT_EQ(reached->text().toStdString(), "View");
    PressKey(Qt::Key_Escape, Qt::NoModifier);
}

} // namespace
} // namespace lumo::testing_frame
