// The main window's command table, its one enable rule, the router that asks the views first,
// and Back and Forward.
#include <algorithm>
#include <cerrno>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <type_traits>
#include <vector>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include "app/commandtable.h"
#include "app/formpages.h"
#include "app/lumeditapp.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/lumeditsplitterwnd.h"
#include "comm/devicechangemask.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "editing/dlgbase.h"
#include "editing/editgrid.h"
#include "mainframe_fixture.h"
#include "modalscript.h"
#include "res/stringids.h"
#include "res/stringtable.h"
#include "support/watchedfifo.h"
#include "support/xdgsandbox.h"

namespace lumo::testing_frame {
namespace {

// Catalog devices where nothing answers, and windows that do not connect by themselves.
class FrameCommandTest : public MainFrameTest
{
protected:
    // Runs before the test body, so both the setting and the catalog are in place when a test
    // makes its first window.
    FrameCommandTest()
    {
        AppSettings().SetAutoConnect(false);
        // Four devices cover the longest walk in these tests, three picks, two steps back and then
        // a fourth pick. The same index reaches the lease, the identity and the catalog entry of
        // one device.
        for (int index = 0; index < 4; ++index) {
            leases_.push_back(test::AllocateLoopbackAddress());
            DeviceIdentity identity =
                sim::SimIdentity(leases_.back().Address(), sim::MakeSampleState(0));
            identities_.push_back(identity);
        }
        WriteCatalog(identities_);
    }

    // Uses at(), so an index past the four leased devices throws instead of reading beyond the
    // vector.
    std::uint32_t Address(std::size_t index) const { return leases_.at(index).Address(); }
    // The loopback address serves as the device's key. The lookup is made anew on each call, and
    // callers that read or change the device take the list's lock around it.
    CLUMDevice* Listed(std::size_t index) const
    {
        return GlobalDeviceList().FindByKey(Address(index));
    }

    // Asks the frame's own rule through IsCommandEnabled, not the router's QueryCommand, so a pane
    // that would take a command does not colour the answer. The result is a set, so an id listed
    // twice counts once.
    std::set<std::uint32_t> EnabledOf(CMainFrame* frame, const std::vector<std::uint32_t>& ids)
    {
        std::set<std::uint32_t> enabled;
        for (std::uint32_t id : ids) {
            if (frame->IsCommandEnabled(id))
                enabled.insert(id);
        }
        return enabled;
    }

private:
    std::vector<test::LoopbackLease> leases_;
    std::vector<DeviceIdentity> identities_;
};

TEST(CommandTable, EveryCommandHasItsTextsAndTheToolBarItsThirtyFiveEntries)
{
    // These three commands are let off the check for a newline in their text; the rest need one,
    // because the text holds two parts, prompt and tool tip, in a single string.
    const std::set<std::uint32_t> withoutPrompt{ID_VIEW_FIT_CATALOG, ID_NEXT_PANE, ID_PREV_PANE};
    std::set<std::uint32_t> ids;
    for (const CommandEntry& entry : CommandTable()) {
        // insert() reports false for an id already seen, so a command entered twice in the table
        // fails here.
        EXPECT_TRUE(ids.insert(entry.id).second) << "once: " << entry.id;
        if (!withoutPrompt.contains(entry.id)) {
            EXPECT_NE(std::string(LoadStr(entry.id)).find('\n'), std::string::npos)
                << "prompt and tool tip of " << entry.id;
        }
    }
    // One set runs across the menus, so a command may stand in one menu only, and only once. A
    // repeated id fails on insert, and its text is then not looked up. Separators may repeat, but
    // may not open or close a menu.
    std::set<std::uint32_t> inMenus;
    for (const MenuEntry& menu : MainMenus()) {
        EXPECT_TRUE(HasStr(menu.titleId));
        EXPECT_NE(menu.items.front(), kSeparator);
        EXPECT_NE(menu.items.back(), kSeparator);
        for (std::uint32_t id : menu.items) {
            if (id != kSeparator) {
                EXPECT_TRUE(inMenus.insert(id).second && HasStr(FindCommand(id)->textId)) << id;
            }
        }
    }
    EXPECT_EQ(inMenus.size(), 33u);

    // The count is asserted first, then split: 35 entries are 12 separators and the 23 buttons
    // listed below.
    const auto bar = ToolBarEntries();
    ASSERT_EQ(bar.size(), kToolBarEntryCount);
    EXPECT_EQ(std::count(bar.begin(), bar.end(), kSeparator), 12);
    const std::vector<std::uint32_t> buttons{
        ID_FILE_OPEN,        ID_FILE_LOAD,          ID_FILE_SEND,        ID_FILE_SAVE,
        ID_LUMO_CONNECT,     ID_LUMO_DISCONNECT,    ID_CHANGES_SEND,     ID_CHANGES_ABORT,
        ID_CHANGES_SEND_ALL, ID_CHANGES_ABORT_ALL,  ID_EDIT_UNDO,        ID_EDIT_REDO,
        ID_EDIT_COPY,        ID_EDIT_PASTE,         ID_EDIT_PREFERENCES, ID_VIEW_DEVICE_CATALOG,
        ID_VIEW_REFRESH,     ID_VIEW_BACK,          ID_VIEW_FORWARD,     ID_HELP_FINDER,
        ID_CONTEXT_HELP,     ID_HELP_RELEASE_NOTES, ID_APP_ABOUT};
    std::vector<std::uint32_t> shown;
    std::copy_if(bar.begin(), bar.end(), std::back_inserter(shown),
                 [](std::uint32_t id) { return id != kSeparator; });
    // Compares vectors, so the order of the buttons counts as well as which ones there are.
    EXPECT_EQ(shown, buttons);
}

// The enable rules see the inputs and nothing else, so a rule that reads more of a device
// cannot be written without the inputs carrying it; and the window, comparing the inputs after
// device changes, then sees that field change too.
static_assert(std::is_same_v<decltype(CommandEntry::enabled), bool (*)(const CommandInputs&)>);
// Keeps the inputs plain values: a member such as a std::string or a container would stop the
// build here.
static_assert(std::is_trivially_copyable_v<CommandInputs>);

TEST(CommandTable, EveryInputDecidesSomeCommandAndItsChangeIsSeen)
{
    // Reaches the fields through pointers to members, so an input added to kCommandInputFields is
    // tested without any change here.
    const auto allSetTo = [](bool value) {
        CommandInputs inputs;
        for (bool CommandInputs::*field : kCommandInputFields)
            inputs.*field = value;
        return inputs;
    };
    // Whether flipping the input, with every other one set to value, changes some command.
    const auto decides = [&](bool CommandInputs::*field, bool value) {
        // The flip is tried on two backgrounds because one can hide it. For a rule such as a && b,
        // flipping a while b is false leaves the answer false, but with b true the answer changes.
        // For a || b it is the other way round.
        const CommandInputs base = allSetTo(value);
        CommandInputs flipped = base;
        flipped.*field = !value;
        // Guards the comparison itself: a field left out of it would make flipped equal base, and
        // a change in that input would go unnoticed.
        EXPECT_NE(flipped, base) << "every input is compared";
        return std::any_of(CommandTable().begin(), CommandTable().end(),
                           [&](const CommandEntry& entry) {
                               return entry.enabled(flipped) != entry.enabled(base);
                           });
    };
    for (std::size_t index = 0; index < kCommandInputFields.size(); ++index) {
        bool CommandInputs::*field = kCommandInputFields[index];
        // One background on which the input matters is enough; the second is tried only when the
        // first shows no difference. The index in the message is the place in kCommandInputFields.
        EXPECT_TRUE(decides(field, false) || decides(field, true)) << "input " << index;
    }
    EXPECT_TRUE(IsCommandEnabled(CommandInputs{}, ID_FILE_NEW)) << "the framework's file command";
    EXPECT_FALSE(IsCommandEnabled(CommandInputs{}, 32800)) << "an id of no command";
}

TEST_F(FrameCommandTest, TheWindowBuildsItsMenusToolBarAndAccelerators)
{
    CMainFrame* frame = NewFrame();
    QStringList titles;
    for (QAction* menu : frame->menuBar()->actions())
        titles << menu->text();
    // View gives its Alt+V to Paste Special.
    EXPECT_EQ(titles,
              (QStringList{"&File", "&LUMO", "&Changes", "&Edit", "View", "Window", "&Help"}));
    int buttons = 0;
    // Separators are actions of the tool bar too. They carry no icon and are skipped here, but the
    // total of 35 below counts them: 23 buttons and 12 separators.
    for (QAction* action : frame->GetToolBar()->actions()) {
        if (action->isSeparator())
            continue;
        ++buttons;
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
    }
    EXPECT_EQ(buttons, 23);
    EXPECT_EQ(frame->GetToolBar()->actions().size(), 35);

    QAction* refresh = frame->GetAction(ID_VIEW_REFRESH);
    ASSERT_NE(refresh, nullptr);
    // The order matters: Qt treats the first shortcut in the list as the primary one, which
    // shortcut() returns.
    EXPECT_EQ(refresh->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Space),
                                                         QKeySequence(Qt::Key_F5)}));
    EXPECT_EQ(refresh->statusTip(), QStringLiteral("Reload device settings and status"));
    EXPECT_EQ(refresh->toolTip(), QStringLiteral("Refresh"));
    EXPECT_EQ(frame->GetAction(ID_NEXT_PANE)->shortcut(), QKeySequence(Qt::Key_F6));
}

TEST_F(FrameCommandTest, IsCommandEnabledForEveryStateOfTheWindow)
{
    // Ids that must be enabled in each case below, whatever device, login or clipboard it sets up.
    // The check compares sizes against a set, so an id may stand here only once.
    const std::vector<std::uint32_t> always{ID_FILE_OPEN,
                                            ID_FILE_LOAD,
                                            ID_FILE_SAVE,
                                            ID_APP_EXIT,
                                            ID_LUMO_ADD,
                                            ID_LUMO_DOWNLOAD_FIRMWARE,
                                            ID_EDIT_PREFERENCES,
                                            ID_VIEW_TOOLBAR,
                                            ID_VIEW_STATUS_BAR,
                                            ID_VIEW_DEVICE_CATALOG,
                                            ID_VIEW_FIT_CATALOG,
                                            ID_VIEW_REFRESH,
                                            ID_NEXT_PANE,
                                            ID_PREV_PANE,
                                            ID_FILE_NEW_FRAME,
                                            ID_WINDOW_CLOSE,
                                            ID_HELP_FINDER,
                                            ID_HELP_RELEASE_NOTES,
                                            ID_APP_ABOUT,
                                            ID_HELP,
                                            ID_CONTEXT_HELP,
                                            ID_FILE_NEW,
                                            57606,
                                            57607,
                                            57608,
                                            57609};
    // Ids whose state is compared exactly in each case. The last three, 57605, 32800 and 59000,
    // appear in no expected set, so they must stay disabled throughout.
    const std::vector<std::uint32_t> ruled{ID_FILE_SEND,
                                           ID_LUMO_CONNECT,
                                           ID_LUMO_DISCONNECT,
                                           ID_LUMO_CHANGE_USER,
                                           ID_LUMO_MANAGE_LOGINS,
                                           ID_LUMO_REMOVE,
                                           ID_EDIT_COPY,
                                           ID_CHANGES_SEND,
                                           ID_CHANGES_ABORT,
                                           ID_CHANGES_SEND_ALL,
                                           ID_CHANGES_ABORT_ALL,
                                           ID_EDIT_UNDO,
                                           ID_EDIT_REDO,
                                           ID_EDIT_PASTE,
                                           ID_EDIT_PASTE_SPECIAL,
                                           ID_VIEW_BACK,
                                           ID_VIEW_FORWARD,
                                           57605,
                                           32800,
                                           59000};
    // What picking a device turns on by itself. The cases that add no login or other state expect
    // exactly this set.
    const std::set<std::uint32_t> withDevice{ID_LUMO_CONNECT, ID_LUMO_CHANGE_USER,
                                             ID_LUMO_MANAGE_LOGINS, ID_LUMO_REMOVE, ID_EDIT_COPY};

    // One state of the window. The enabled set is the complete answer among the ruled ids: a
    // command missing from it must be disabled.
    struct Case
    {
        const char* state;
        std::function<void(CMainFrame*)> make;
        std::set<std::uint32_t> enabled;
    };
    // The returned lock must be given a name, as in "auto hold = lock()". It is then held to the
    // end of the scope, while an unnamed one would be released at the end of the statement.
    const auto lock = [] { return CAutoLock(GlobalDeviceList().GetLock()); };
    const Case cases[] = {
        {"no device", [](CMainFrame*) {}, {}},
        {"a device", [&](CMainFrame* f) { Pick(f, Address(0)); }, withDevice},
        {"logged in",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             // The rules are asked right after this with no Settle between, so the frame must have
             // taken in the login by the time SendMessage returns. Connect then gives way to
             // Disconnect, and Send becomes available.
             f->SendMessage(UWM_LOGGED_IN, Address(0), 0x8001);
         },
         {ID_FILE_SEND, ID_LUMO_DISCONNECT, ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS,
          ID_LUMO_REMOVE, ID_EDIT_COPY}},
        {"logged in elsewhere",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             // The login belongs to a device that is not the one shown, so the expected set stays
             // that of a device without a login.
             f->SendMessage(UWM_LOGGED_IN, Address(1), 0x8012);
         },
         withDevice},
        {"pending change here",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             auto hold = lock();
             // An edit marked with true counts as a pending change. On the shown device it turns
             // on the four Changes commands; in the next case, on another device, it turns on only
             // the two that act on all devices.
             Listed(0)->SetDescription("edited", true);
         },
         {ID_LUMO_CONNECT, ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS, ID_LUMO_REMOVE, ID_EDIT_COPY,
          ID_CHANGES_SEND, ID_CHANGES_ABORT, ID_CHANGES_SEND_ALL, ID_CHANGES_ABORT_ALL}},
        {"pending change elsewhere",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             auto hold = lock();
             Listed(1)->SetDescription("edited", true);
         },
         {ID_LUMO_CONNECT, ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS, ID_LUMO_REMOVE, ID_EDIT_COPY,
          ID_CHANGES_SEND_ALL, ID_CHANGES_ABORT_ALL}},
        {"undo and redo",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             auto hold = lock();
             CLUMDevice before(*Listed(0));
             // Two steps are pushed and one is undone, which leaves one step to undo and one to
             // redo, so both commands are enabled at once.
             Listed(0)->PushUndo(&before);
             Listed(0)->PushUndo(&before);
             Listed(0)->Undo();
         },
         {ID_LUMO_CONNECT, ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS, ID_LUMO_REMOVE, ID_EDIT_COPY,
          ID_EDIT_UNDO, ID_EDIT_REDO}},
        {"a history",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             Pick(f, Address(1));
             Pick(f, Address(2));
             // After picking devices 0, 1 and 2, one step back shows device 1 with 0 behind it and
             // 2 ahead, so Back and Forward are both enabled.
             f->OnBack();
         },
         {ID_LUMO_CONNECT, ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS, ID_LUMO_REMOVE, ID_EDIT_COPY,
          ID_VIEW_BACK, ID_VIEW_FORWARD}},
        {"clipboard, logged in with Write",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             // This case and the next differ only in the login value, 0x8003 against 0x8001. The
             // clipboard is filled in both, yet Paste and Paste Special are enabled only with the
             // first.
             f->SendMessage(UWM_LOGGED_IN, Address(0), 0x8003);
             theClipBoard.SetDevice(Listed(1));
         },
         {ID_FILE_SEND, ID_LUMO_DISCONNECT, ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS,
          ID_LUMO_REMOVE, ID_EDIT_COPY, ID_EDIT_PASTE, ID_EDIT_PASTE_SPECIAL}},
        {"clipboard, read only",
         [&](CMainFrame* f) {
             Pick(f, Address(0));
             f->SendMessage(UWM_LOGGED_IN, Address(0), 0x8001);
             theClipBoard.SetDevice(Listed(1));
         },
         {ID_FILE_SEND, ID_LUMO_DISCONNECT, ID_LUMO_CHANGE_USER, ID_LUMO_MANAGE_LOGINS,
          ID_LUMO_REMOVE, ID_EDIT_COPY}},
        {"a filter node only",
         [&](CMainFrame* f) { f->SelectNode(f->GetTreeView()->GetAllDevicesNode()); },
         {ID_LUMO_MANAGE_LOGINS}},
    };
    for (const Case& test : cases) {
        // A first window would show the device it showed last.
        profile.WriteInt(kSettingsDevicesSection, "LastDevice", 0);
        // Each case gets a window of its own, so history and selection do not carry over from the
        // case before.
        CMainFrame* frame = NewFrame();
        test.make(frame);
        EXPECT_EQ(EnabledOf(frame, ruled), test.enabled) << test.state;
        EXPECT_EQ(EnabledOf(frame, always).size(), always.size()) << test.state;
        // The actions show the same.
        frame->UpdateCommandUI();
        // The actions hold the state last given to them, hence the update before this loop. Ids
        // without an action, for which GetAction returns null, are passed over.
        for (std::uint32_t id : ruled) {
            if (QAction* action = frame->GetAction(id)) {
                EXPECT_EQ(action->isEnabled(), test.enabled.contains(id)) << test.state << id;
            }
        }
        // The clipboard and the devices outlive the window and are put back by hand: without that,
        // a pending change, an undo step or a filled clipboard would show up in the next case's
        // set. Only devices 0 and 1 are altered by the cases, so only those two are reset.
        delete frame;
        theClipBoard.SetHasContent(false);
        auto hold = lock();
        for (std::size_t index = 0; index < 2; ++index) {
            Listed(index)->SetAll(0);
            Listed(index)->ClearUndoList();
            Listed(index)->ClearRedoList();
        }
    }
}

// A pane that takes some commands before the frame does.
class RecordingPane final : public QWidget, public ICommandTarget
{
public:
    // Serves both uses of the router. With a state it is a question and only fills in the answer;
    // with a null state the command is to be run, which here means recorded. Returning true takes
    // the command, so the frame is not asked; returning false passes it on.
    bool OnCmdMsg(std::uint32_t commandId, CommandState* state) override
    {
        if (commandId != ID_EDIT_COPY && commandId != ID_CHANGES_SEND)
            return false;
        if (state)
            state->enabled = true;
        else
            ran.push_back(commandId);
        return true;
    }
    std::vector<std::uint32_t> ran;
};

TEST_F(FrameCommandTest, TheRouterOffersEveryCommandToThePanesFirst)
{
    CMainFrame* frame = NewFrame();
    auto* pane = new RecordingPane;
    // The splitter becomes the pane's parent and deletes it with the window, so the test does not.
    frame->GetInnerSplitter()->insertWidget(0, pane);

    EXPECT_FALSE(frame->IsCommandEnabled(ID_CHANGES_SEND)) << "the frame's rule says no";
    EXPECT_TRUE(frame->QueryCommand(ID_CHANGES_SEND).enabled) << "the pane answers first";
    EXPECT_TRUE(frame->RunCommand(ID_CHANGES_SEND));
    // No device is picked, so the frame's rule would refuse Copy as well; it runs only because the
    // pane takes it.
    EXPECT_TRUE(frame->RunCommand(ID_EDIT_COPY));
    EXPECT_EQ(pane->ran, (std::vector<std::uint32_t>{ID_CHANGES_SEND, ID_EDIT_COPY}));

    // What no pane takes reaches the frame, and only when its rule allows.
    EXPECT_FALSE(frame->RunCommand(ID_LUMO_DISCONNECT));
    ASSERT_TRUE(frame->IsCatalogPaneVisible());
    EXPECT_TRUE(frame->RunCommand(ID_VIEW_DEVICE_CATALOG));
    // The command toggles the pane, and the check mark follows: the pane was visible before, and
    // is now hidden and unchecked.
    EXPECT_FALSE(frame->IsCatalogPaneVisible());
    EXPECT_FALSE(frame->QueryCommand(ID_VIEW_DEVICE_CATALOG).checked);

    // The application's commands leave the window.
    std::vector<std::uint32_t> forApp;
    QObject::connect(frame, &CMainFrame::AppCommand,
                     [&forApp](std::uint32_t id) { forApp.push_back(id); });
    frame->RunCommand(ID_APP_ABOUT);
    frame->RunCommand(ID_FILE_NEW_FRAME);
    EXPECT_EQ(forApp, (std::vector<std::uint32_t>{ID_APP_ABOUT, ID_FILE_NEW_FRAME}));
}

// A window that records which commands reach its own handling.
class RecordingFrame final : public CMainFrame
{
public:
    using CMainFrame::CMainFrame;
    std::vector<std::uint32_t> reached;

protected:
    // Records first and then hands on to the real handling, so the command still has its effect
    // and the order of arrival is kept.
    void OnCommand(std::uint32_t commandId) override
    {
        reached.push_back(commandId);
        CMainFrame::OnCommand(commandId);
    }
};

// Copy and Paste reach the window's own handling, which carries them out through the grid
// view: Copy takes the grid's selection, Paste writes at the grid's current column.
TEST_F(FrameCommandTest, CopyAndPasteGoThroughTheGridViewUnderTheFramesRule)
{
    // The clipboard is one object shared by the whole program, so its content is kept here and put
    // back at the end, and the test starts with an empty one.
    const CClipBoard saved = theClipBoard;
    theClipBoard = CClipBoard();
    // NewFrame is not used because the window must be of the recording type, so the size, the
    // showing and the first Settle are done here.
    auto* frame = new RecordingFrame(profile, frames, GlobalDeviceList(), AppSettings());
    frame->resize(1200, 800);
    frame->show();
    Settle();

    // The frame's rule decides: without a device nothing runs.
    EXPECT_FALSE(frame->RunCommand(ID_EDIT_COPY));
    EXPECT_FALSE(theClipBoard.HasContent());

    Pick(frame, Address(0));
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        Listed(0)->GetChannel(1)->SetDescription("Commentary", false);
    }
    // The description was set directly on the device, so the grid view is told to read it again
    // before the row is searched and copied.
    frame->GetGridView()->Update(kChangeAll, 0xFFFF);
    CEditGrid* grid = frame->GetGridView()->GetGrid();
    // A negative result means the row is not shown, and the calls below would have no cell to work
    // on, hence the assertion.
    const long description = GridRowOf(grid, IDS_CHANNEL_DESCRIPTION);
    ASSERT_GE(description, 0);
    grid->ClearSelections();
    // The column comes first, then the row. Columns stand for channels here: column 1 shows the
    // channel 1 text set above, and pasting at column 4 below must change channel 4.
    grid->GotoCell(1, description);
    grid->SelectRange(1, description, 1, description);
    ASSERT_TRUE(frame->RunCommand(ID_EDIT_COPY));
    EXPECT_TRUE(theClipBoard.CanPasteIntoGrid()) << "the grid's selection, not the whole device";

    grid->ClearSelections();
    grid->GotoCell(4, description);
    // No login was sent for this device. Paste is refused for a read-only login, as the state
    // table shows, but not for the lack of any login.
    ASSERT_TRUE(frame->RunCommand(ID_EDIT_PASTE));
    {
        CAutoLock lock(GlobalDeviceList().GetLock());
        EXPECT_EQ(Listed(0)->GetChannel(4)->GetDescription(), "Commentary");
        // The pasted text must count as a change still to be sent, not merely as a new value.
        EXPECT_TRUE(Listed(0)->GetChannel(4)->IsDescriptionChanged());
    }
    // Exactly two entries: the Copy refused earlier, while no device was picked, never got as far
    // as OnCommand.
    EXPECT_EQ(frame->reached, (std::vector<std::uint32_t>{ID_EDIT_COPY, ID_EDIT_PASTE}));
    theClipBoard = saved;
}

// The attribute clipboard is the program's, not a window's: a copy in one window, from the
// grid or from a page's menu, lets every window offer Paste at once.
TEST_F(FrameCommandTest, ACopyLetsEveryWindowOfferPaste)
{
    SetFormPagesFactory({}); // the program's own pages, with their menus
    const CClipBoard saved = theClipBoard;
    struct Case
    {
        const char* how;
        std::function<void(CMainFrame*)> copy;
    };
    const Case cases[] = {
        {"the grid", [](CMainFrame* frame) { ASSERT_TRUE(frame->RunCommand(ID_EDIT_COPY)); }},
        {"a page's menu",
         [](CMainFrame* frame) {
             // An ASSERT in here leaves only this function and not the test, so after a failure
             // the caller goes on to its own clipboard check. The cast gives null for a page that
             // is not a CDlgBase.
             auto* page = dynamic_cast<CDlgBase*>(frame->GetFormView()->GetPage(FormPage::kDevice));
             ASSERT_NE(page, nullptr);
             page->OnPageCommand(ID_COPY_PAGE);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        theClipBoard = CClipBoard();
        CMainFrame* copying = NewFrame();
        CMainFrame* other = NewFrame();
        Pick(copying, Address(0));
        // The second window needs a device of its own, since Paste stays disabled without one.
        // With that in place, only the empty clipboard keeps Paste off in both windows.
        Pick(other, Address(1));
        Settle();
        ASSERT_FALSE(other->GetAction(ID_EDIT_PASTE)->isEnabled());

        c.copy(copying);
        // The test never calls UpdateCommandUI, so the actions of both windows have to follow the
        // copy by themselves while pending events are handled.
        Settle();
        EXPECT_TRUE(theClipBoard.HasContent());
        EXPECT_TRUE(copying->GetAction(ID_EDIT_PASTE)->isEnabled());
        EXPECT_TRUE(other->GetAction(ID_EDIT_PASTE)->isEnabled());
        delete other;
        delete copying;
        Settle();
    }
    theClipBoard = saved;
}

// A device change that alters what a rule reads of a device gives the command its new state,
// once for a whole burst of change messages; a burst that alters nothing leaves them alone.
TEST_F(FrameCommandTest, CommandStatesFollowTheDevicesAfterABurstOfChanges)
{
    constexpr int kBurst = 50;
    CMainFrame* frame = NewFrame();
    Pick(frame, Address(0));
    Settle();
    // One change that a rule reads, the step that takes it back, and the command whose state shows
    // it. Both functions are called with the device list locked.
    struct Case
    {
        const char* change;
        std::function<void()> make;
        std::function<void()> undo;
        std::uint32_t command;
    };
    const auto lock = [] { return CAutoLock(GlobalDeviceList().GetLock()); };
    CLUMDevice before;
    const Case cases[] = {
        {"a pending change here", [&] { Listed(0)->SetDescription("edited", true); },
         [&] { Listed(0)->SetAll(0); }, ID_CHANGES_SEND},
        {"a pending change elsewhere", [&] { Listed(2)->SetDescription("edited", true); },
         [&] { Listed(2)->SetAll(0); }, ID_CHANGES_SEND_ALL},
        {"an undo step",
         [&] {
             before = *Listed(0);
             Listed(0)->PushUndo(&before);
         },
         [&] { Listed(0)->ClearUndoList(); }, ID_EDIT_UNDO},
        {"a redo step",
         [&] {
             before = *Listed(0);
             Listed(0)->PushUndo(&before);
             // Undoing the only step empties the undo list again, so the redo step is the one
             // difference the rules can see.
             Listed(0)->Undo();
         },
         [&] { Listed(0)->ClearRedoList(); }, ID_EDIT_REDO},
    };
    // Returns how many command updates a burst caused. The messages are posted, not sent, so all
    // 50 are waiting when Settle begins to handle them, and a change among them must cost one
    // update, not 50.
    const auto burst = [&](std::size_t device) {
        const std::uint64_t updates = frame->GetCommandUpdateCount();
        for (int message = 0; message < kBurst; ++message)
            frame->PostMessage(UWM_DEVICE_CHANGED, Address(device), 2);
        Settle();
        return frame->GetCommandUpdateCount() - updates;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        QAction* action = frame->GetAction(c.command);
        ASSERT_FALSE(action->isEnabled());
        // The action starts disabled and a burst without a change updates nothing, so whatever is
        // seen below comes from the change itself.
        EXPECT_EQ(burst(0), 0u) << "nothing a rule reads changed";
        {
            auto hold = lock();
            c.make();
        }
        // The messages name device 2, though three of the four cases alter device 0. The update
        // must therefore come from comparing the inputs, not from which device a message names.
        EXPECT_EQ(burst(2), 1u) << "one update for the burst";
        EXPECT_TRUE(action->isEnabled());
        {
            auto hold = lock();
            c.undo();
        }
        // Taking the change back is a change of the inputs as well, so it costs one more update
        // and turns the command off again.
        EXPECT_EQ(burst(0), 1u);
        EXPECT_FALSE(action->isEnabled());
    }
}

TEST(NodeHistory, BackAndForwardAsATable)
{
    // Bare nodes suffice, since the steps only compare their addresses; no tree or window is
    // involved.
    CLUMONode a, b, c, d;
    struct Step
    {
        char action; // n navigate, b back, f forward, x clear
        CLUMONode* node;
        CLUMONode* current; // after the step
        std::size_t backs;
        std::size_t forwards;
    };
    // For example, after a, b and c one step back shows b with a behind and c ahead (1, 1), and a
    // second shows a (0, 2). A third has nowhere to go and changes nothing. Forward returns to b
    // (1, 1), and going to d then leaves a and b behind and nothing ahead (2, 0).
    const Step steps[] = {
        {'n', &a, &a, 0, 0},      {'n', &b, &b, 1, 0},      {'n', &c, &c, 2, 0},
        {'n', &c, &c, 2, 0}, // the current node again: nothing recorded
        {'b', nullptr, &b, 1, 1}, {'b', nullptr, &a, 0, 2}, {'b', nullptr, &a, 0, 2},
        {'f', nullptr, &b, 1, 1}, {'n', &d, &d, 2, 0}, // a new node forgets Forward
        {'b', nullptr, &b, 1, 1}, {'x', nullptr, &b, 0, 0},
    };
    CNodeHistory history;
    CLUMONode* current = nullptr;
    int index = 0;
    for (const Step& step : steps) {
        CLUMONode* next = nullptr;
        switch (step.action) {
        case 'n':
            // On the first step the current node is null: Navigate must return true so that a
            // becomes current, yet it records nothing to go back to.
            next = history.Navigate(current, step.node) ? step.node : nullptr;
            break;
        case 'b':
            next = history.Back(current);
            break;
        case 'f':
            next = history.Forward(current);
            break;
        default:
            history.Clear();
            break;
        }
        // A null result means to stay: Back with nothing behind returns it, and clearing the
        // history leaves the current node as it was.
        if (next)
            current = next;
        EXPECT_EQ(current, step.current) << "step " << index;
        EXPECT_EQ(history.BackNodes().size(), step.backs) << "step " << index;
        EXPECT_EQ(history.ForwardNodes().size(), step.forwards) << "step " << index;
        ++index;
    }
}

TEST_F(FrameCommandTest, BackAndForwardShowTheirDevicesInTheWindow)
{
    CMainFrame* frame = NewFrame();
    CLUMONode* a = Pick(frame, Address(0));
    CLUMONode* b = Pick(frame, Address(1));
    Pick(frame, Address(2));
    ASSERT_TRUE(frame->RunCommand(ID_VIEW_BACK));
    EXPECT_EQ(frame->GetCurrentNode(), b);
    EXPECT_TRUE(ShowsDevice(frame, Address(1)));
    // The selection in the tree must move along with the device shown, not only the views.
    EXPECT_EQ(frame->GetTreeView()->GetCurrentDeviceItem(),
              static_cast<QTreeWidgetItem*>(b->GetTreeItem()));
    EXPECT_TRUE(frame->QueryCommand(ID_VIEW_FORWARD).enabled);
    ASSERT_TRUE(frame->RunCommand(ID_VIEW_BACK));
    EXPECT_EQ(frame->GetCurrentNode(), a);
    EXPECT_FALSE(frame->RunCommand(ID_VIEW_BACK)) << "nothing further back";
    // Device 0 is shown with 1 and 2 ahead of it. Picking device 3 must drop both, so Forward is
    // disabled again.
    Pick(frame, Address(3));
    EXPECT_FALSE(frame->QueryCommand(ID_VIEW_FORWARD).enabled) << "a new device forgets Forward";

    // Selecting a filter node keeps the device shown and forgets the last device.
    frame->SelectNode(frame->GetTreeView()->GetAllDevicesNode());
    EXPECT_TRUE(ShowsDevice(frame, Address(3)));
    // The default of -1 tells a stored 0 from an entry that is missing, so the test passes only if
    // the window really wrote the 0.
    EXPECT_EQ(profile.GetInt(kSettingsDevicesSection, "LastDevice", -1), 0);
}

// The desktop's URL handler as the test sees it: the files handed to it.
class OpenedUrls : public QObject
{
    Q_OBJECT

public:
    std::vector<QUrl> urls;

public slots:
    // QDesktopServices calls its handler by the name of the method, so this must be a slot known
    // to the meta-object system. That is why the class has Q_OBJECT and the generated moc file is
    // included at the end.
    void Open(const QUrl& url) { urls.push_back(url); }
};

// Release Notes hand the notes to the desktop. Where the desktop opens files itself (through a
// portal), a FIFO in their place would hold the window until a writer came: it is not handed
// on. Notes that cannot be shown (missing, not a regular file, no program takes them) are told
// with the reason, never left in silence.
TEST_F(FrameCommandTest, ReleaseNotesAreHandedOnOrTheUserIsToldWhyNot)
{
    enum class Notes
    {
        File,
        Fifo,
        Missing,
        FileWithoutProgram,
    };
    struct Case
    {
        const char* name;
        Notes notes;
    };
    const Case cases[] = {
        {"file", Notes::File},
        {"FIFO", Notes::Fifo},
        {"missing", Notes::Missing},
        {"no program", Notes::FileWithoutProgram},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        // Declared after the temporary directory and so destroyed before it, while the directory
        // still exists.
        const test::XdgSandbox sandbox(root.path());
        const QString program = QDir(root.path()).filePath("program");
        ASSERT_TRUE(QDir().mkpath(program));
        const QString notes = QDir(program).filePath("WHATSNEW.HTML");
        // Filled only in the FIFO case; an empty value later means there is no FIFO to ask about.
        std::optional<test::WatchedFifo> fifo;
        QString reason;
        switch (c.notes) {
        case Notes::Fifo:
            ASSERT_TRUE(fifo.emplace(notes.toStdString()).Made());
            reason = LoadQString(IDS_NOT_A_REGULAR_FILE);
            break;
        case Notes::Missing:
            // The expected reason is the system's own text for a missing file, taken from the same
            // error number instead of being spelled out.
            reason = QString::fromStdString(std::system_category().message(ENOENT));
            break;
        case Notes::File:
        case Notes::FileWithoutProgram: {
            // The file stays empty, since only its being a regular file matters. It is closed at
            // the end of this block, before the command runs.
            QFile file(notes);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            if (c.notes == Notes::FileWithoutProgram)
                reason = LoadQString(IDS_NO_PROGRAM_TO_OPEN);
            break;
        }
        }
        AppEnvironment environment;
        // Points the application at this case's directory, so it looks for the notes there.
        environment.programDirectory = program;
        CLumeditApp app(environment);
        OpenedUrls opened;
        // Without a handler the offscreen desktop opens nothing.
        if (c.notes != Notes::FileWithoutProgram)
            QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "Open");
        ModalScript script;
        // The answer is set up before the command runs, because a modal box holds up its caller
        // until somebody closes it.
        script.Answer(QMessageBox::Ok);
        // True is expected in all four cases: it says that the command was taken, not that the
        // notes could be shown.
        EXPECT_TRUE(NewFrame()->RunCommand(ID_HELP_RELEASE_NOTES));
        Settle();
        // Comes before the checks because an ASSERT below may leave the function, and the handler
        // must not stay registered once the object behind it is destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        if (c.notes == Notes::File) {
            EXPECT_EQ(opened.urls, std::vector<QUrl>{QUrl::fromLocalFile(notes)});
            EXPECT_EQ(script.Boxes(), 0u);
        } else {
            // In the FIFO and missing cases the handler was registered, so an empty list shows
            // that the notes were held back and not merely that nobody listened.
            EXPECT_TRUE(opened.urls.empty());
            // Asserted, not just expected, because the next check reads the first box.
            ASSERT_EQ(script.Boxes(), 1u);
            EXPECT_EQ(script.Seen()[0].text,
                      LoadQString(IDS_RELEASE_NOTES_NOT_OPENED).arg(notes, reason));
        }
        if (fifo) {
            // Nothing may have opened the FIFO for reading and waited there for a writer, as that
            // would have held up the window.
            EXPECT_FALSE(fifo->ReaderWaited());
        }
    }
}

} // namespace
} // namespace lumo::testing_frame

#include "mainframe_commands_test.moc"
