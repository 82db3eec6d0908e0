#pragma once
// A main window of the program: the catalog tree beside the device area (form view over grid
// view), the menus, the tool bar and the status bar. It takes a slot in the frame list while it
// exists (the slot index names its profile section) and is the hub through which device data
// reaches its views: the session, the presence poller, the tree, the pages and the grid post to
// it, and it decides on the user-interface thread which view does what.
//
// Every command, from a menu, an accelerator or the tool bar, goes through one router (OnCmdMsg):
// the views first (outer splitter panes, inner splitter panes), then the frame; the same router
// answers whether the command is enabled (the command table's rule, read from CommandInputs).
// A command works on what the window shows: typing not yet committed in the field that has the
// focus is committed before it runs. The application's own commands leave through AppCommand.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <QMainWindow>
#include <QPointer>

#include "app/catalogframe.h"
#include "app/commandtable.h"
#include "app/framehistory.h"
#include "comm/framelist.h"
#include "editing/commandtarget.h"
#include "editing/framecontext.h"
#include "model/devicelogin.h"

class QAction;
class QMenu;
class QToolBar;

namespace lumo {

class CActivityStatusBar;
class CClipBoard;
struct FileSaveFailure;
class CLUMDiscoveryInfo;
class CLUMDeviceList;
class CLUMONode;
class CLumeditFormView;
class CLumeditGridView;
class CLumeditSplitterWnd;
class CLumeditTreeView;
class Profile;
class QtMessageSink;

class CMainFrame : public QMainWindow, public FrameSink, public IFrameContext, public ICatalogFrame
{
    Q_OBJECT

public:
    static constexpr int kDefaultNavHeight = 240;
    static constexpr int kDefaultNavWidth = 200;
    static constexpr int kStatusBarMinHeight = 24;
    // Below the window's profile section: where its placement is kept.
    static constexpr char kPlacementSuffix[] = "MainWnd";
    // Under "Settings\Devices": the device the first main window showed last, shown again at
    // the next start.
    static constexpr char kLastDeviceValue[] = "LastDevice";

    // Registers in frames at once, builds the bars and panes, loads the catalog into devices
    // and starts the session; the device to show first is asked for with a posted
    // UWM_SHOW_DEVICE. devices is the list of known devices and settings the program's
    // settings, both shared by every main window and handed on to its views, pages and
    // dialogs; both outlive the window.
    CMainFrame(Profile& profile, CFrameList& frames, CLUMDeviceList& devices,
               CLumSettings& settings, QWidget* parent = nullptr);
    ~CMainFrame() override;

    std::uint32_t GetFrameIndex() const;
    CActivityStatusBar* GetStatusBar() const { return statusBar_; }
    QToolBar* GetToolBar() const { return toolBar_; }
    // The action of a command of the table, or null.
    QAction* GetAction(std::uint32_t commandId) const;
    CLumeditTreeView* GetTreeView() const { return treeView_; }
    CLumeditFormView* GetFormView() const { return formView_; }
    CLumeditGridView* GetGridView() const { return gridView_; }
    CLumeditSplitterWnd* GetOuterSplitter() const { return outer_; }
    CLumeditSplitterWnd* GetInnerSplitter() const { return inner_; }

    // FrameSink
    bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    LPARAM SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void EnableFrame(bool enable) override;
    void PostCloseRequest() override;

    // IFrameContext and ICatalogFrame
    CLUMDevice* GetCurrentDevice() const override { return currentDevice_; }
    CLUMDeviceList& GetDeviceList() const override { return devices_; }
    CDeviceLogin& GetLoginState() override { return login_; }
    const CDeviceLogin& GetLoginState() const { return login_; }
    bool IsLoggedIn() const override { return login_.IsLoggedIn(); }
    std::string GetProfileSection(std::string_view suffix) const override;
    Profile& GetProfile() const override { return profile_; }
    const CLumSettings& GetSettings() const override { return settings_; }
    void PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;
    void PostCommand(std::uint32_t commandId) override;
    bool CanPasteIntoGrid() const override;
    void CopyPage(CDlgBase& page) override;
    // Selects node with history; the catalog tree calls it when the user picks a device.
    void NavigateTo(CLUMONode* node) override;
    std::uint16_t GetLoginRights() const override;
    void SetNewWindowDevice(std::uint32_t key) override;
    void ReportCatalogProblem(const QString& text) override;
    // A warning about one of the program's files, shown once the window is on screen.
    void ReportFileProblem(const QString& text);
    // A warning that does not wait for its answer, shown once the window is on screen.
    void OpenWarning(const QString& text);

    // Commands. The router: with state null runs the command, else fills state in; true when
    // some target handled it.
    bool OnCmdMsg(std::uint32_t commandId, CommandState* state);
    CommandState QueryCommand(std::uint32_t commandId);
    // As chosen by the user: commits the focused field's typing, then runs only when enabled.
    // False when it did not run (also when the field refused its text and said why).
    bool RunCommand(std::uint32_t commandId);
    // The command table's rule for what the window shows now.
    bool IsCommandEnabled(std::uint32_t commandId) const;
    // What the enable rules read, taken at once under the device-list lock.
    CommandInputs ReadCommandInputs() const;
    // Send Changes for one device (its address) or every device with pending changes (0), with
    // every main window disabled meanwhile; every main window refreshes afterwards.
    void SendChanges(std::uint32_t address);
    // Brings every action's enabled and checked state up to date.
    void UpdateCommandUI();
    // How often UpdateCommandUI has run: what drives it is kept off the per-reply road.
    std::uint64_t GetCommandUpdateCount() const { return commandUpdates_; }
    // The attribute clipboard changed (by any window, or a page's menu): Paste may have become
    // possible in every window, so each brings its commands up to date.
    static void OnClipboardChanged(CFrameList& frames);

    // Selection and history.
    // Makes node the current node and its device (when it has one) the current device; the
    // tree shows it selected without telling the window again.
    void SelectNode(CLUMONode* node);
    void OnBack();
    void OnForward();
    void ClearHistory() { history_.Clear(); }
    const CNodeHistory& GetHistory() const { return history_; }
    CLUMONode* GetCurrentNode() const { return currentNode_; }
    // The file the window shows (after Open, Load, Send File or Save), or empty; the title
    // names it.
    void SetSetupFilePath(const std::string& path);

    void OnRefresh();
    // notice: why the login is asked for again (a device refused it), or empty.
    void OnChangeUser(const QString& notice = {});
    void OnManageLogins();
    void ManageLogins(const CLUMONode* node);

    // Closing. The field that has this window's focus, also while another window is in front,
    // commits what the user typed, as before a command; false when it refused (and said why).
    bool CommitFocusedTyping();
    // Every field of the window that holds typing commits it, the focused one first, also a
    // field out of sight; false when one refused: it says why, shown in its window.
    bool CommitTyping();
    // Whether a field of the window holds typing for the device with that address.
    bool HoldsTypingFor(std::uint32_t address) const;
    // With a change pending on any device: asks whether to abandon them all, as the last
    // window's close does; false when the user keeps them.
    bool AskToAbandonPendingChanges();
    // From the moment a close is settled until the window is gone: what fails meanwhile is
    // told as at the end of the window's life.
    bool IsClosing() const { return closing_; }

    // The catalog pane.
    void ApplyNavBar();
    bool IsCatalogPaneVisible() const { return catalogPaneVisible_; }
    int ReadNavHeight() const;
    int ReadNavWidth() const;
    void SaveNavHeight(int height);
    void SaveNavWidth(int width);
    void OnViewDeviceCatalog();
    void OnFitCatalog();
    std::string GetCatalogPath() const;
    // Writes the catalog file: false when it was not written, with the reason in error when
    // given. Without a tree view there is nothing to write, which is no failure.
    bool SaveCatalog(FileSaveFailure* error = nullptr);
    void LoadCatalog();
    // Adds the devices to the catalog of every main window, saves the catalog once and has the
    // presence poller ask the new devices at once.
    void AddDevices(std::span<const CLUMDiscoveryInfo> records);
    void AddDevice(const CLUMDiscoveryInfo& record);

    // F6 and Shift+F6.
    void ActivateNextPane(bool previous);

signals:
    // A command of the application object was chosen in this window.
    void AppCommand(std::uint32_t commandId);

protected:
    // The window's handler of an application message; the return value answers a send.
    virtual LPARAM OnMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    // The frame's own handling of a command, after the views passed it on.
    virtual void OnCommand(std::uint32_t commandId);

    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // Building (mainframe.cpp).
    bool OnCreate();
    bool OnCreateClient();
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void LoadBarState();
    void SaveBarState();
    void ApplyPaneSizes();
    void ShowFirstDevice();
    // The closing sequence up to the window's destruction; false when the user kept it open.
    bool OnClose();
    void StopViews();

    // Catalog saves the user hears of (mainframe_catalogsave.cpp). A failure is told with the
    // file and the system's reason, once for as long as the same failure lasts, in whichever
    // window meets it first.
    // SaveCatalog; the text to tell the user, or an empty text.
    QString SaveCatalogForUser();
    // After a device was added or removed: a failure is told from the event loop, once the
    // handler that changed the catalog (perhaps a dialog walking its own list) is done.
    void SaveCatalogAfterChange();
    // On closing: a failure is told before the window goes.
    void SaveCatalogOnClose();

    // Commands (mainframe_commands.cpp).
    // The router with the rule's inputs read once for many commands (null: read them now).
    bool RouteCommand(std::uint32_t commandId, CommandState* state, const CommandInputs* inputs);
    void ScheduleCommandUpdate();
    // Device changes arrive one message per device and reply; whether the commands need new
    // states is asked once after a burst of them, since reading the inputs walks every device.
    // A change that leaves the inputs as they were (a status reply, most of the time) needs no
    // new command states.
    void ScheduleDeviceInputsCheck();
    void OnReleaseNotes();
    void OnHelp();
    // The help context of the window's own parts under pos (this window's coordinates): a tool
    // bar button's command or a status bar pane; kNoHelpContext elsewhere.
    std::uint32_t WindowHelpHitTest(const QPoint& pos) const;
    bool HasPendingChanges() const;

    // Messages (mainframe_messages.cpp).
    void OnSessionStatus(WPARAM code, LPARAM value);
    // The device's refusal of the login with its reason, told in the status bar; returned for
    // the dialog that asks again.
    QString ReportLoginRefused(std::uint32_t reasonId);
    void OnDeviceRefresh(std::uint32_t address);
    void OnDeviceChanged(std::uint32_t address, std::uint32_t mask);
    void OnLoggedIn(std::uint32_t address, std::uint16_t rights);
    void OnLoggedOut(std::uint32_t address, std::uint32_t reasonId);
    void OnDeviceRemoved(std::uint32_t address);
    void OnDeviceAdded(WPARAM record, LPARAM result);
    void OnExpandSection(WPARAM page, LPARAM command);
    void OnPrefsChanged(std::uint32_t what);
    void UpdateTitle();
    // Runs a modal dialog; a close request meanwhile waits until it has ended.
    void RunModal(const std::function<void()>& run);

    // Setup files (mainframe_setupfiles.cpp).
    void OnFileOpen();
    void OnFileLoad();
    void OnFileSend();
    void OnFileSave();
    // The common road of Load and Send File (applyMode true: the file's values become pending
    // changes of the current device) and Open (false: the file's device is shown with the
    // file's values as its own, not connected). True when a file was taken; a file that does
    // not read is reported and changes nothing.
    bool LoadSetupFile(bool applyMode, std::uint32_t titleId, std::uint32_t helpId);
    bool OpenSetupFile(const std::string& path, const std::string& contents);
    // Where the current device's setup files go: the setup-file directory's "%u_%u_%u_%u"
    // folder of its address; empty without a current device.
    std::string GetDeviceFilesFolder() const;

    // Typing not committed yet (mainframe_typing.cpp). It is the device's that the window
    // showed when the typing began: it goes to that device or nowhere.
    // Before the window shows another device: committed to its device, or taken back, and then
    // the user is told.
    void SettleTyping();
    // The device goes away: its typing with it, committing nothing.
    void TakeBackTyping();
    bool AnyWindowHoldsTypingFor(std::uint32_t address) const;
    void TellTypingNotKept(std::uint32_t address);
    // A new grid for the current device, the old one's typing settled first.
    void RebuildGrid();

    // Device commands (mainframe_devicecommands.cpp).
    void OnAdd();
    void OnRemove();
    // The current device's address, 0 without one.
    std::uint32_t CurrentAddress() const;
    // Removes the device of a device node's key from the catalog, asking first when it has
    // pending changes.
    void RemoveDevice(std::uint32_t key);
    // Abandons the pending changes of the device with that address (0: the current device) and
    // has every window read it again.
    void DiscardChanges(std::uint32_t address = 0);
    // The question 2127 when the device with that address (0: the current device) has pending
    // changes; Yes abandons them. False when the user kept them.
    bool AbandonPendingChanges(std::uint32_t address = 0);
    // The current device for address 0, else the listed device with that address; under the
    // device list's lock.
    CLUMDevice* DeviceOrCurrent(std::uint32_t address) const;
    // A question with Yes and No; true for Yes.
    bool AskYesNo(std::uint32_t questionId);
    // A failure, with the exclamation icon.
    void ShowProblem(const QString& text);
    void PostRefreshToAllFrames();
    void StepUndo(bool redo);
    void OnDownloadFirmware();
    void DownloadFirmware(std::uint32_t address);
    void OnSend();
    void OnAbort();
    void OnSendAll();
    void OnAbortAll();
    void OnUndo();
    void OnRedo();
    // The clipboard commands (mainframe_clipboard.cpp).
    void OnCopy();
    void OnPaste();
    void OnPasteSpecial();
    // Pastes into the grid view's device; a paste that writes nothing says why.
    void PasteIntoGrid(CClipBoard& clipboard);
    // A passing notice in the status line (a string id): why a command did nothing.
    void ShowStatusNotice(std::uint32_t textId);
    void OnPreferences();
    bool ClipboardHasContent() const;

    Profile& profile_;
    CFrameList& frames_;
    CLUMDeviceList& devices_;
    CLumSettings& settings_;
    std::unique_ptr<QtMessageSink> sink_;
    CActivityStatusBar* statusBar_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    bool catalogPaneVisible_ = false;
    CLumeditSplitterWnd* outer_ = nullptr;
    CLumeditSplitterWnd* inner_ = nullptr;
    CLumeditGridView* gridView_ = nullptr;
    CLumeditFormView* formView_ = nullptr;
    CLumeditTreeView* treeView_ = nullptr;
    CNodeHistory history_;
    CLUMONode* currentNode_ = nullptr;
    CLUMDevice* currentDevice_ = nullptr;
    std::string setupFilePath_;
    // Set while Open selects the file's device: it is shown without logging in.
    bool selectWithoutLogin_ = false;
    CDeviceLogin login_;

    std::map<std::uint32_t, QAction*> actions_;
    std::map<std::uint32_t, QMenu*> menus_;
    bool commandUpdatePending_ = false;
    bool deviceInputsCheckPending_ = false;
    std::uint64_t commandUpdates_ = 0;
    // The inputs the actions' states were last set from.
    CommandInputs shownInputs_;
    bool paneSizesApplied_ = false;
    // Catalog problems found while the window is built wait for it to be shown, so that their
    // message opens over the placed window instead of at the corner of the screen.
    std::vector<QPointer<QWidget>> waitingProblems_;
    int modalDepth_ = 0;
    bool closePending_ = false;
    bool closing_ = false;
    bool closed_ = false;
};

} // namespace lumo
