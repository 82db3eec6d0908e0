// The keys of a main window: each key does one thing, the menus stay within reach of the
// keyboard, and the desktop's editing keys act on the text editor that has the focus while the
// window's commands of the same names act on the device.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <QWhatsThis>

#include <gtest/gtest.h>

#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/mainframe_fixture.h"
#include "controls/controlid.h"
#include "controls/controls_fixture.h"
#include "controls/editex.h"
#include "controls/editkeys.h"
#include "controls/quickedit.h"
#include "controls/quicklist.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "editing/dlgdev.h"
#include "editing/dlgpastespecial.h"
#include "editing/dlgsnmp.h"
#include "editing/editgrid.h"
#include "model/lumdeviceedit.h"
#include "res/stringids.h"
#include "support/standardkeys.h"

namespace lumo::testing_frame {
namespace {

using test::Key;
using test::Type;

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
    CMainFrame* frame = NewLoggedInFrame();
    ASSERT_NE(frame, nullptr);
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

// What of the shown device the editing keys could change: descriptions with their change
// flags, and the undo and redo steps.
struct DeviceState
{
    std::vector<std::pair<std::string, bool>> descriptions; // the device's, then each channel's
    bool canUndo = false;
    bool canRedo = false;
    // The address fields the keys are pressed in: the gateway, the first valid host.
    std::pair<std::uint32_t, bool> gateway;
    std::pair<std::uint32_t, bool> validHost;
    bool operator==(const DeviceState&) const = default;
};

// A window with its real pages and grid, connected to a fake device that has an undo and a redo
// step, and a device in the attribute clipboard: every command of the editing keys could run.
// Any dialog a key opens is closed again and counted.
class EditingKeysTest : public MainFrameKeysTest
{
protected:
    static constexpr int kPastedChannel = 4;

    EditingKeysTest() { SetFormPagesFactory({}); }

    void SetUp() override
    {
        frame = NewLoggedInFrame();
        ASSERT_NE(frame, nullptr);
        const std::uint32_t address = Device(0).Address();
        {
            CAutoLock lock(GlobalDeviceList().GetLock());
            CLUMDevice* device = frame->GetCurrentDevice();
            for (std::size_t channel : {0, 1}) {
                CLUMDeviceEdit edit(device);
                device->GetChannel(channel)->SetDescription("edited", true);
                edit.Commit();
            }
            device->Undo();
            CLUMDevice copied(*device);
            copied.GetChannel(kPastedChannel)->SetDescription("pasted", false);
            theClipBoard = CClipBoard();
            theClipBoard.SetDevice(&copied);
            theClipBoard.GetSelection()->SetWord(
                CLUMAttributeFlags::kChannelDescription + kPastedChannel, true);
        }
        frame->PostMessage(UWM_DEVICE_CHANGED, address, static_cast<LPARAM>(0xFFFFFFFF));
        Settle();
        frame->UpdateCommandUI();
        for (std::uint32_t id :
             {ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_UNDO, ID_EDIT_REDO, ID_LUMO_ADD}) {
            ASSERT_TRUE(frame->GetAction(id)->isEnabled()) << id;
        }
        QObject::connect(&modalWatch_, &QTimer::timeout, [this] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                ++dialogsOpened;
                dialog->close();
            }
        });
        modalWatch_.start(10);
        QApplication::setActiveWindow(frame);
    }

    void TearDown() override
    {
        modalWatch_.stop();
        // A field leaves while the window still stands, as closing it would.
        if (frame)
            frame->GetTreeView()->setFocus();
    }

    QLineEdit* Field(int id) const
    {
        return qobject_cast<QLineEdit*>(
            FindControl(frame->GetFormView()->GetPage(FormPage::kDevice), id));
    }

    // Gives the focus to a field of the device page, or (0) to the grid's cell editor on a
    // channel's description, which it starts; the field, or null when there is none.
    QLineEdit* FocusField(int id, Qt::FocusReason reason) const
    {
        QLineEdit* field = nullptr;
        if (id != 0) {
            field = Field(id);
            if (field)
                field->setFocus(reason);
            return field;
        }
        CEditGrid* grid = frame->GetGridView()->GetGrid();
        const long descriptionRow = GridRowOf(grid, IDS_CHANNEL_DESCRIPTION);
        if (descriptionRow < 0)
            return nullptr;
        grid->GotoCell(2, descriptionRow);
        if (grid->StartEdit() != 0)
            return nullptr;
        return qobject_cast<QLineEdit*>(grid->GetEditCtrl());
    }

    DeviceState StateOfDevice() const
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = frame->GetCurrentDevice();
        DeviceState state{{{device->GetDescription(), device->IsDescriptionChanged()}},
                          device->CanUndo(),
                          device->CanRedo(),
                          {device->GetGateway(), device->IsGatewayChanged()},
                          {device->GetValidHost(0), device->IsValidHostChanged(0)}};
        for (std::size_t channel = 0; channel < device->GetChannelCount(); ++channel) {
            const CLUMChannel* c = device->GetChannel(channel);
            state.descriptions.emplace_back(c->GetDescription(), c->IsDescriptionChanged());
        }
        return state;
    }

    // One undo step (channel 0's description) and one redo step (channel 1's), shown by the
    // window; channel 0's description before its step.
    std::string MakeUndoAndRedoSteps(const std::string& undoable, const std::string& redoable)
    {
        std::string original;
        {
            CAutoLock lock(GlobalDeviceList().GetLock());
            CLUMDevice* device = frame->GetCurrentDevice();
            device->ClearUndoList();
            device->ClearRedoList();
            original = device->GetChannel(0)->GetDescription();
            const std::pair<std::size_t, std::string> edits[] = {{0, undoable}, {1, redoable}};
            for (const auto& [channel, text] : edits) {
                CLUMDeviceEdit edit(device);
                device->GetChannel(channel)->SetDescription(text, true);
                edit.Commit();
            }
            device->Undo();
        }
        frame->PostMessage(UWM_DEVICE_CHANGED, Device(0).Address(),
                           static_cast<LPARAM>(0xFFFFFFFF));
        Settle();
        frame->UpdateCommandUI();
        return original;
    }

    // Whether the attribute clipboard still holds the copy it was given.
    static bool ClipboardKeptItsCopy()
    {
        return theClipBoard.HasContent() &&
               theClipBoard.GetDevice().GetChannel(kPastedChannel)->GetDescription() == "pasted";
    }

    CMainFrame* frame = nullptr;
    int dialogsOpened = 0;
    QTimer modalWatch_;
};

// Each editing key in a focused field of a page or in the grid's cell editor does what it does
// in any text field, with the desktop clipboard; no device changes, no command of the window
// runs (Ctrl+A is also Add Devices, Ctrl+C and Ctrl+V also copy and paste attributes).
TEST_F(EditingKeysTest, TheEditingKeysInAFieldActOnTheFieldAndLeaveTheDeviceAlone)
{
    struct Case
    {
        int field; // a control of the device page; 0: the grid's cell editor
        QKeySequence::StandardKey key;
        std::function<void(QLineEdit&)> prepare;
        // The field's text and the desktop clipboard afterwards, from the field's text before.
        std::function<QString(const QString&)> text;
        std::function<QString(const QString&)> clipboard;
    };
    const auto same = [](const QString& before) { return before; };
    const auto untouched = [](const QString&) { return QStringLiteral("desktop"); };
    const auto atEnd = [](QLineEdit& f) { f.end(false); };
    const auto all = [](QLineEdit& f) { f.selectAll(); };
    const auto typeNine = [](QLineEdit& f) {
        f.end(false);
        Type(&f, QStringLiteral("9"));
    };
    const auto typeNineAndUndo = [&](QLineEdit& f) {
        typeNine(f);
        f.undo();
    };
    const auto withNine = [](const QString& before) { return before + "9"; };
    const std::vector<Case> cases = {
        {CDlgDev::IDC_DESCRIPTION, QKeySequence::SelectAll, atEnd, same, untouched},
        {CDlgDev::IDC_DESCRIPTION, QKeySequence::Copy, all, same, same},
        {CDlgDev::IDC_DESCRIPTION, QKeySequence::Cut, [](QLineEdit& f) { f.setSelection(0, 2); },
         [](const QString& b) { return b.mid(2); }, [](const QString& b) { return b.left(2); }},
        {CDlgDev::IDC_DESCRIPTION, QKeySequence::Paste, atEnd,
         [](const QString& b) { return b + "desktop"; }, untouched},
        {CDlgDev::IDC_DESCRIPTION, QKeySequence::Undo, typeNine, same, untouched},
        {CDlgDev::IDC_DESCRIPTION, QKeySequence::Redo, typeNineAndUndo, withNine, untouched},
        // The address field takes only a whole address from the clipboard, and "desktop" is none.
        {CDlgDev::IDC_IP_ADDRESS, QKeySequence::Copy, all, same, same},
        {CDlgDev::IDC_IP_ADDRESS, QKeySequence::Paste, atEnd, same, untouched},
        {CDlgDev::IDC_IP_ADDRESS, QKeySequence::Undo, typeNine, same, untouched},
        {0, QKeySequence::SelectAll, atEnd, same, untouched},
        {0, QKeySequence::Copy, all, same, same},
        {0, QKeySequence::Paste, all, untouched, untouched},
        {0, QKeySequence::Redo, typeNineAndUndo, withNine, untouched},
    };
    const DeviceState before = StateOfDevice();

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "control " << c.field << ", key " << static_cast<int>(c.key));
        QLineEdit* field = FocusField(c.field, Qt::OtherFocusReason);
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), field);
        QGuiApplication::clipboard()->setText(QStringLiteral("desktop"));
        const QString text = field->text();
        c.prepare(*field);
        test::PressStandardKey(c.key);
        Settle();

        EXPECT_EQ(field->text(), c.text(text));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard(text));
        if (c.key == QKeySequence::SelectAll) {
            EXPECT_EQ(field->selectedText(), field->text());
        }
        EXPECT_EQ(dialogsOpened, 0) << "a command opened a dialog";
        EXPECT_TRUE(ClipboardKeptItsCopy()) << "the window copied attributes";
        EXPECT_EQ(StateOfDevice(), before) << "the device changed";

        // Abandon the typing, as Escape does.
        Key(field, Qt::Key_Escape);
        Settle();
        EXPECT_EQ(StateOfDevice(), before) << "abandoned typing changed the device";
    }
}

// Chosen from the menu, the same commands act on the device. The field that has the focus
// commits its typing first, so that Undo takes back that typing and the field shows what the
// device holds; a field whose text does not commit keeps it, says why, and the command waits.
TEST_F(EditingKeysTest, FromTheMenuTheCommandsActOnTheDeviceAfterTheFieldCommits)
{
    const auto deviceDescription = [this] {
        CAutoLock lock(GlobalDeviceList().GetLock());
        return QString::fromStdString(frame->GetCurrentDevice()->GetDescription());
    };
    const auto choose = [this](std::uint32_t id) {
        frame->GetAction(id)->trigger();
        Settle();
    };
    auto* description = static_cast<CEditEx*>(Field(CDlgDev::IDC_DESCRIPTION));
    description->setFocus(Qt::OtherFocusReason);
    const QString original = description->text();
    description->end(false);
    Type(description, QStringLiteral(" booth"));
    ASSERT_TRUE(description->IsBeingTyped());

    choose(ID_EDIT_UNDO);
    EXPECT_EQ(deviceDescription(), original) << "the typing was committed and undone";
    EXPECT_EQ(description->text(), original) << "the field shows what the device holds";
    EXPECT_FALSE(description->IsBeingTyped());
    choose(ID_EDIT_REDO);
    EXPECT_EQ(deviceDescription(), original + " booth");
    EXPECT_EQ(description->text(), original + " booth");

    choose(ID_EDIT_PASTE);
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMChannel* pasted = frame->GetCurrentDevice()->GetChannel(kPastedChannel);
        EXPECT_EQ(pasted->GetDescription(), "pasted");
        EXPECT_TRUE(pasted->IsDescriptionChanged());
    }
    choose(ID_EDIT_COPY);
    EXPECT_EQ(theClipBoard.GetDevice().GetDescription(), (original + " booth").toStdString())
        << "Copy took the shown device";
    choose(ID_LUMO_ADD);
    EXPECT_EQ(dialogsOpened, 1) << "Add Devices";
    modalWatch_.stop();
    QApplication::setActiveWindow(frame);

    QLineEdit* address = Field(CDlgDev::IDC_IP_ADDRESS);
    address->setFocus(Qt::OtherFocusReason);
    address->selectAll();
    Type(address, QStringLiteral("1.2.3"));
    const DeviceState typed = StateOfDevice();
    EXPECT_FALSE(frame->RunCommand(ID_EDIT_UNDO));
    Settle();
    EXPECT_EQ(StateOfDevice(), typed) << "Undo waited for the address";
    EXPECT_EQ(address->text(), QStringLiteral("1.2.3"));
    auto* box = frame->GetFormView()->findChild<QMessageBox*>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Invalid IP Address"));
    box->close();
    Settle();

    // Help is asked about the field as it stands: it needs no valid text.
    EXPECT_TRUE(frame->RunCommand(ID_CONTEXT_HELP));
    EXPECT_TRUE(QWhatsThis::inWhatsThisMode());
    QWhatsThis::leaveWhatsThisMode();
    Settle();
    for (const QMessageBox* shown : frame->GetFormView()->findChildren<QMessageBox*>())
        EXPECT_FALSE(shown->isVisible()) << "no second refusal";
    EXPECT_EQ(address->text(), QStringLiteral("1.2.3"));
    Key(address, Qt::Key_Escape);
}

// Where a binding of undo or redo is pressed.
enum class KeyPlace
{
    kTree,
    kPageField,
    kCellEditor,
    kListRow,
};

struct UndoKeyCase
{
    QKeyCombination binding;
    bool redo;
    KeyPlace place;
    bool ownTyping; // the field has typing of its own to undo or redo

    std::string Name() const
    {
        const char* places[] = {"tree", "page field", "cell editor", "list row"};
        return QKeySequence(binding).toString().toStdString() + " in the " +
               places[static_cast<int>(place)] + (ownTyping ? " with typing of its own" : "");
    }
};

// Every binding the desktop gives undo and redo, at each place, with and without typing.
std::vector<UndoKeyCase> UndoKeyCases()
{
    std::vector<UndoKeyCase> cases;
    for (const bool redo : {false, true}) {
        for (const QKeySequence& binding :
             QKeySequence::keyBindings(redo ? QKeySequence::Redo : QKeySequence::Undo)) {
            cases.push_back({binding[0], redo, KeyPlace::kTree, false});
            for (const KeyPlace place : {KeyPlace::kPageField, KeyPlace::kCellEditor}) {
                for (const bool ownTyping : {false, true})
                    cases.push_back({binding[0], redo, place, ownTyping});
            }
        }
    }
    return cases;
}

// A key as the keyboard gives it, where the keyboard focus is.
void Click(QKeyCombination combination)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
}

// Undo and redo in every binding the desktop gives them. A page field or a cell editor with
// typing of its own to undo or redo takes it back or brings it again and leaves the device
// alone; with nothing of its own, as in the tree, the key does what Changes > Undo and Redo do:
// the device's last change is undone or redone.
TEST_F(EditingKeysTest, UndoAndRedoTakeBackTheFieldsOwnTypingElseTheDevicesLastChange)
{
    const std::vector<UndoKeyCase> cases = UndoKeyCases();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const UndoKeyCase& c = cases[index];
        SCOPED_TRACE(c.Name());
        // From the tree, as a user comes: an edit a case left open ends.
        frame->GetTreeView()->setFocus(Qt::OtherFocusReason);
        const std::string undoable = "undoable " + std::to_string(index);
        const std::string redoable = "redoable " + std::to_string(index);
        const std::string undone = MakeUndoAndRedoSteps(undoable, redoable);

        QLineEdit* field = nullptr;
        if (c.place != KeyPlace::kTree) {
            field = FocusField(c.place == KeyPlace::kPageField ? CDlgDev::IDC_DESCRIPTION : 0,
                               Qt::TabFocusReason);
            ASSERT_NE(field, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), field);
        }
        QString typedOver;
        if (c.ownTyping) {
            field->end(false);
            typedOver = field->text();
            Type(field, QStringLiteral("9"));
            if (c.redo)
                field->undo();
        }
        const DeviceState before = StateOfDevice();

        Click(c.binding);
        Settle();
        EXPECT_EQ(dialogsOpened, 0);
        if (c.ownTyping) {
            EXPECT_EQ(StateOfDevice(), before) << "the device changed";
            EXPECT_EQ(field->text(), c.redo ? typedOver + "9" : typedOver);
            // Abandon the typing, as Escape does.
            Key(field, Qt::Key_Escape);
            Settle();
            continue;
        }
        CAutoLock lock(GlobalDeviceList().GetLock());
        const CLUMDevice* device = frame->GetCurrentDevice();
        if (c.redo) {
            EXPECT_EQ(device->GetChannel(1)->GetDescription(), redoable);
            EXPECT_FALSE(device->CanRedo());
        } else {
            EXPECT_EQ(device->GetChannel(0)->GetDescription(), undone);
            EXPECT_FALSE(device->CanUndo());
        }
    }
}

// The keyboard user's road: F6 into the pages, a description typed and committed with Tab,
// then Ctrl+Z in the next field, which has typed nothing: the description is undone, and the
// page shows it; Ctrl+Shift+Z brings it back.
TEST_F(EditingKeysTest, CtrlZInTheNextFieldUndoesTheDescriptionTabCommitted)
{
    const auto deviceDescription = [this] {
        CAutoLock lock(GlobalDeviceList().GetLock());
        return QString::fromStdString(frame->GetCurrentDevice()->GetDescription());
    };
    auto* description = Field(CDlgDev::IDC_DESCRIPTION);
    frame->GetTreeView()->setFocus(Qt::OtherFocusReason);
    Click(QKeyCombination(Qt::Key_F6));
    ASSERT_EQ(QApplication::focusWidget(), description);
    const QString original = description->text();
    QTest::keyClick(description, Qt::Key_End);
    QTest::keyClicks(description, QStringLiteral(" booth"));
    Click(QKeyCombination(Qt::Key_Tab));
    Settle();
    ASSERT_NE(QApplication::focusWidget(), description);
    ASSERT_EQ(deviceDescription(), original + " booth") << "Tab committed the typing";
    frame->UpdateCommandUI();

    Click(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
    Settle();
    EXPECT_EQ(deviceDescription(), original);
    EXPECT_EQ(description->text(), original);
    frame->UpdateCommandUI();
    Click(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Z));
    Settle();
    EXPECT_EQ(deviceDescription(), original + " booth");
    EXPECT_EQ(description->text(), original + " booth");
    EXPECT_EQ(dialogsOpened, 0);
}

// Typing a field committed is the device's pending change from then on, no longer the field's
// own: back in the field with Shift+Tab, or still in it after Enter, Ctrl+Z undoes the change
// as Changes > Undo does, rather than stepping the field's text back behind the change's back.
TEST_F(EditingKeysTest, CtrlZInTheFieldThatCommittedUndoesTheChange)
{
    const auto deviceDescription = [this] {
        CAutoLock lock(GlobalDeviceList().GetLock());
        return QString::fromStdString(frame->GetCurrentDevice()->GetDescription());
    };
    auto* description = Field(CDlgDev::IDC_DESCRIPTION);
    for (const bool byEnter : {false, true}) {
        SCOPED_TRACE(byEnter ? "committed by Enter" : "committed by Tab, back by Shift+Tab");
        description->setFocus(Qt::TabFocusReason);
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), description);
        const QString original = description->text();
        QTest::keyClick(description, Qt::Key_End);
        QTest::keyClicks(description, QStringLiteral(" booth"));
        if (byEnter) {
            Click(QKeyCombination(Qt::Key_Return));
        } else {
            Click(QKeyCombination(Qt::Key_Tab));
            Settle();
            Click(QKeyCombination(Qt::ShiftModifier, Qt::Key_Backtab));
        }
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), description);
        ASSERT_EQ(deviceDescription(), original + " booth") << "the typing was committed";
        frame->UpdateCommandUI();

        Click(QKeyCombination(Qt::ControlModifier, Qt::Key_Z));
        Settle();
        EXPECT_EQ(deviceDescription(), original);
        EXPECT_EQ(description->text(), original);
        Click(QKeyCombination(Qt::Key_Tab));
        Settle();
        EXPECT_EQ(deviceDescription(), original) << "leaving the field changed nothing";
    }
    EXPECT_EQ(dialogsOpened, 0);
}

class ListEditorKeysTest : public EditingKeysTest
{
protected:
    ListEditorKeysTest() { AppSettings().SetHideSNMPConfig(false); }
    ~ListEditorKeysTest() override { AppSettings().SetHideSNMPConfig(true); }
};

// A row of a page's list opened for typing, with nothing typed in it yet, lets every binding of
// undo and redo do what Changes > Undo and Redo do, as a page field does.
TEST_F(ListEditorKeysTest, UndoAndRedoInAnOpenedRowWithNothingTypedActOnTheDevice)
{
    auto* hosts = dynamic_cast<CQuickList*>(
        FindControl(frame->GetFormView()->GetPage(FormPage::kSnmp), CDlgSNMP::IDC_VALID_HOSTS));
    ASSERT_NE(hosts, nullptr);
    ASSERT_GT(hosts->GetItemCount(), 0);
    for (const bool redo : {false, true}) {
        for (const QKeySequence& binding :
             QKeySequence::keyBindings(redo ? QKeySequence::Redo : QKeySequence::Undo)) {
            SCOPED_TRACE(QKeySequence(binding).toString().toStdString());
            std::string before;
            {
                CAutoLock lock(GlobalDeviceList().GetLock());
                CLUMDevice* device = frame->GetCurrentDevice();
                device->ClearUndoList();
                device->ClearRedoList();
                before = device->GetChannel(0)->GetDescription();
                CLUMDeviceEdit edit(device);
                device->GetChannel(0)->SetDescription(before + " once", true);
                edit.Commit();
                if (redo)
                    device->Undo();
            }
            frame->UpdateCommandUI();
            CQuickEdit* editor = hosts->EditSubItem(0, 0);
            ASSERT_NE(editor, nullptr);
            Settle();
            ASSERT_EQ(QApplication::focusWidget(), editor);

            Click(binding[0]);
            Settle();
            {
                CAutoLock lock(GlobalDeviceList().GetLock());
                const CLUMDevice* device = frame->GetCurrentDevice();
                EXPECT_EQ(device->GetChannel(0)->GetDescription(),
                          redo ? before + " once" : before);
                EXPECT_EQ(device->CanUndo(), redo);
            }
            hosts->StopEditHelper(false);
            Settle();
        }
    }
    EXPECT_EQ(dialogsOpened, 0);
}

// The X desktop's bindings of undo and redo, as Qt gives them there: Alt+Backspace and
// Alt+Shift+Backspace are none of them, and a line edit of its own takes both for Backspace.
ScopedDesktopKeyBindings::Bindings XDesktopUndoKeys()
{
    return {{QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_F14)}},
            {QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}}};
}

// A window made on the X desktop.
class XDesktopKeysTest : public ListEditorKeysTest
{
protected:
    // Gives the place the focus as Tab would (a field's text selected); the field, or null.
    QLineEdit* FocusPlace(KeyPlace place, bool addressField) const
    {
        switch (place) {
        case KeyPlace::kTree:
            frame->GetTreeView()->setFocus(Qt::TabFocusReason);
            return nullptr;
        case KeyPlace::kPageField:
            return FocusField(addressField ? CDlgDev::IDC_GATEWAY : CDlgDev::IDC_DESCRIPTION,
                              Qt::TabFocusReason);
        case KeyPlace::kCellEditor:
            return FocusField(0, Qt::TabFocusReason);
        case KeyPlace::kListRow: {
            auto* hosts = dynamic_cast<CQuickList*>(FindControl(
                frame->GetFormView()->GetPage(FormPage::kSnmp), CDlgSNMP::IDC_VALID_HOSTS));
            return hosts ? hosts->EditSubItem(0, 0) : nullptr;
        }
        }
        return nullptr;
    }

private:
    // Before the window makes its keys.
    ScopedDesktopKeyBindings desktop_{XDesktopUndoKeys()};
};

// Alt+Backspace is Undo and Alt+Shift+Backspace is Redo also on a desktop that binds them to
// nothing: in a page field, an address field, a cell editor and a list's row they take back or
// bring again the field's own typing and leave the device (and what it has to redo) alone; with
// nothing of the field's own, as in the tree, they do Changes > Undo and Redo; they never erase
// the field's selected text.
TEST_F(XDesktopKeysTest, AltBackspaceUndoesAndAltShiftBackspaceRedoes)
{
    struct Case
    {
        bool redo;
        KeyPlace place;
        bool addressField;
        bool ownTyping;
    };
    std::vector<Case> cases;
    for (const bool redo : {false, true}) {
        cases.push_back({redo, KeyPlace::kTree, false, false});
        for (const auto& [place, addressField] :
             {std::pair{KeyPlace::kPageField, false}, std::pair{KeyPlace::kPageField, true},
              std::pair{KeyPlace::kCellEditor, false}, std::pair{KeyPlace::kListRow, true}}) {
            for (const bool ownTyping : {false, true})
                cases.push_back({redo, place, addressField, ownTyping});
        }
    }
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        const QKeyCombination key(c.redo ? Qt::AltModifier | Qt::ShiftModifier : Qt::AltModifier,
                                  Qt::Key_Backspace);
        const UndoKeyCase named{key, c.redo, c.place, c.ownTyping};
        SCOPED_TRACE(named.Name() + (c.addressField ? ", an address" : ""));
        frame->GetTreeView()->setFocus(Qt::OtherFocusReason);
        const std::string undoable = "undoable " + std::to_string(index);
        const std::string redoable = "redoable " + std::to_string(index);
        const std::string undone = MakeUndoAndRedoSteps(undoable, redoable);

        // The window's command may end a list row's field, which then goes.
        const QPointer<QLineEdit> field = FocusPlace(c.place, c.addressField);
        Settle();
        if (c.place != KeyPlace::kTree) {
            ASSERT_NE(field, nullptr);
            ASSERT_EQ(QApplication::focusWidget(), field);
        }
        const QString shown = field ? field->text() : QString();
        QString typed;
        if (c.ownTyping) {
            // An address stays one: its last digit goes.
            field->end(false);
            QTest::keyClick(field, c.addressField ? Qt::Key_Backspace : Qt::Key_9);
            typed = field->text();
            ASSERT_NE(typed, shown);
            if (c.redo)
                field->undo();
        }
        const DeviceState before = StateOfDevice();

        Click(key);
        Settle();
        EXPECT_EQ(dialogsOpened, 0);
        if (c.ownTyping) {
            EXPECT_EQ(StateOfDevice(), before) << "the device changed";
            EXPECT_EQ(field->text(), c.redo ? typed : shown) << "the field's own step";
            Key(field, Qt::Key_Escape);
            // Nothing the user did not do waits to be redone before the device's step.
            frame->RunCommand(ID_EDIT_REDO);
            Settle();
            EXPECT_EQ(StateOfDevice().descriptions.at(2).first, redoable);
            EXPECT_FALSE(StateOfDevice().canRedo);
            continue;
        }
        const DeviceState after = StateOfDevice();
        DeviceState expected = before;
        if (c.redo) {
            expected.descriptions.at(2) = {redoable, true};
            expected.canUndo = true;
            expected.canRedo = false;
        } else {
            EXPECT_EQ(after.descriptions.at(1).first, undone);
            expected.descriptions.at(1) = after.descriptions.at(1);
            expected.canUndo = false;
            expected.canRedo = true;
        }
        EXPECT_EQ(after, expected);
        if (field && field->isVisible()) {
            EXPECT_EQ(field->text(), shown) << "nothing erased";
            Key(field, Qt::Key_Escape);
        }
    }
}

} // namespace
} // namespace lumo::testing_frame
