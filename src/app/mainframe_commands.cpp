// The main frame's command router, the inputs of the command table's enable rules and the
// commands the frame carries out itself.
#include <cerrno>
#include <system_error>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "app/activitystatusbar.h"
#include "app/catalogtreeview.h"
#include "app/commandtable.h"
#include "app/languagepack.h"
#include "app/lumeditapp.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/lumeditsplitterwnd.h"
#include "app/mainframe.h"
#include "controls/fieldleave.h"
#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "controls/typingfield.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "model/authentry.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

bool IsHelpCommand(std::uint32_t commandId)
{
    switch (commandId) {
    case ID_HELP:
    case ID_CONTEXT_HELP:
    case ID_HELP_FINDER:
    case ID_HELP_RELEASE_NOTES:
    case ID_APP_ABOUT:
        return true;
    default:
        return false;
    }
}

constexpr char kReleaseNotesFile[] = "WHATSNEW.HTML";

} // namespace

bool CMainFrame::OnCmdMsg(std::uint32_t commandId, CommandState* state)
{
    return RouteCommand(commandId, state, nullptr);
}

bool CMainFrame::RouteCommand(std::uint32_t commandId, CommandState* state,
                              const CommandInputs* inputs)
{
    if (outer_ && outer_->OnCmdMsg(commandId, state))
        return true;
    if (!state) {
        OnCommand(commandId);
        return true;
    }
    state->enabled = lumo::IsCommandEnabled(inputs ? *inputs : ReadCommandInputs(), commandId);
    switch (commandId) {
    case ID_VIEW_TOOLBAR:
        state->checked = toolBar_->isVisible();
        break;
    case ID_VIEW_STATUS_BAR:
        state->checked = statusBar_->isVisible();
        break;
    case ID_VIEW_DEVICE_CATALOG:
        state->checked = catalogPaneVisible_;
        break;
    default:
        break;
    }
    return true;
}

CommandState CMainFrame::QueryCommand(std::uint32_t commandId)
{
    CommandState state;
    OnCmdMsg(commandId, &state);
    return state;
}

bool CMainFrame::RunCommand(std::uint32_t commandId)
{
    if (CLumeditApp* app = CLumeditApp::Instance())
        app->HideSplash();
    // Help is asked about the field as it stands: its typing need not be valid for that.
    if (!IsHelpCommand(commandId) && !CommitFocusedTyping())
        return false;
    if (!QueryCommand(commandId).enabled)
        return false;
    QPointer<CMainFrame> self(this);
    OnCmdMsg(commandId, nullptr);
    if (self)
        ScheduleCommandUpdate();
    return true;
}

bool CMainFrame::CommitFocusedTyping()
{
    // A tool bar button takes no focus and a menu leaves the field without committing it: the
    // typing would otherwise stay on screen beside a device that a command changed under it.
    // The window's own focus, not the program's: a field stays as it was while another window
    // is in front, and a close of this window in the background takes its typing as well. With
    // the menu bar holding the keyboard, the field it took the focus from.
    QWidget* focused = focusWidget();
    auto* field = dynamic_cast<ITypingField*>(focused);
    if (!field) {
        focused = CFieldLeave::AwaitingField(this);
        field = dynamic_cast<ITypingField*>(focused);
    }
    if (!field || field->CommitTyping())
        return true;
    // A collapsed section hides the field that says why.
    if (formView_)
        formView_->RevealControl(focused);
    return false;
}

bool CMainFrame::IsCommandEnabled(std::uint32_t commandId) const
{
    return lumo::IsCommandEnabled(ReadCommandInputs(), commandId);
}

CommandInputs CMainFrame::ReadCommandInputs() const
{
    CAutoLock lock(devices_.GetLock());
    CommandInputs inputs;
    if (const CLUMDevice* device = currentDevice_) {
        inputs.hasDevice = true;
        inputs.addressed = device->GetIPAddress() != 0;
        inputs.devicePending = device->IsAnyChanged();
        inputs.canUndo = device->CanUndo();
        inputs.canRedo = device->CanRedo();
    }
    inputs.anyPending = inputs.devicePending || devices_.FindFirstChanged() != nullptr;
    inputs.loggedIn = IsLoggedIn();
    inputs.mayWrite = (login_.GetRights() & ACCESS_ANY_WRITE) != 0;
    inputs.hasNode = currentNode_ != nullptr;
    inputs.canGoBack = history_.CanGoBack();
    inputs.canGoForward = history_.CanGoForward();
    inputs.clipboardFilled = ClipboardHasContent();
    return inputs;
}

void CMainFrame::OnCommand(std::uint32_t commandId)
{
    switch (commandId) {
    case ID_FILE_OPEN:
        OnFileOpen();
        break;
    case ID_FILE_LOAD:
        OnFileLoad();
        break;
    case ID_FILE_SEND:
        OnFileSend();
        break;
    case ID_FILE_SAVE:
        OnFileSave();
        break;
    case ID_LUMO_CONNECT:
        formView_->Connect();
        break;
    case ID_LUMO_DISCONNECT:
        formView_->Disconnect();
        break;
    case ID_LUMO_CHANGE_USER:
        OnChangeUser();
        break;
    case ID_LUMO_MANAGE_LOGINS:
        OnManageLogins();
        break;
    case ID_LUMO_ADD:
        OnAdd();
        break;
    case ID_LUMO_REMOVE:
        OnRemove();
        break;
    case ID_LUMO_DOWNLOAD_FIRMWARE:
        OnDownloadFirmware();
        break;
    case ID_CHANGES_SEND:
        OnSend();
        break;
    case ID_CHANGES_ABORT:
        OnAbort();
        break;
    case ID_CHANGES_SEND_ALL:
        OnSendAll();
        break;
    case ID_CHANGES_ABORT_ALL:
        OnAbortAll();
        break;
    case ID_EDIT_UNDO:
        OnUndo();
        break;
    case ID_EDIT_REDO:
        OnRedo();
        break;
    case ID_EDIT_COPY:
        OnCopy();
        break;
    case ID_EDIT_PASTE:
        OnPaste();
        break;
    case ID_EDIT_PASTE_SPECIAL:
        OnPasteSpecial();
        break;
    case ID_EDIT_PREFERENCES:
        OnPreferences();
        break;
    case ID_VIEW_TOOLBAR:
        toolBar_->setVisible(!toolBar_->isVisible());
        break;
    case ID_VIEW_STATUS_BAR:
        statusBar_->setVisible(!statusBar_->isVisible());
        break;
    case ID_VIEW_DEVICE_CATALOG:
        OnViewDeviceCatalog();
        break;
    case ID_VIEW_FIT_CATALOG:
        OnFitCatalog();
        break;
    case ID_VIEW_BACK:
        OnBack();
        break;
    case ID_VIEW_FORWARD:
        OnForward();
        break;
    case ID_VIEW_REFRESH:
        OnRefresh();
        break;
    case ID_NEXT_PANE:
        ActivateNextPane(false);
        break;
    case ID_PREV_PANE:
        ActivateNextPane(true);
        break;
    case ID_WINDOW_CLOSE:
        // After this command has returned: the window must outlive its own handler.
        PostCloseRequest();
        break;
    case ID_HELP_RELEASE_NOTES:
        OnReleaseNotes();
        break;
    case ID_HELP:
        OnHelp();
        break;
    case ID_CONTEXT_HELP:
        QWhatsThis::enterWhatsThisMode();
        break;
    default:
        // New Window, About, Exit, Help Topics and the framework's file commands.
        emit AppCommand(commandId);
        break;
    }
}

void CMainFrame::UpdateCommandUI()
{
    commandUpdatePending_ = false;
    ++commandUpdates_;
    shownInputs_ = ReadCommandInputs();
    for (const auto& [id, action] : actions_) {
        CommandState state;
        RouteCommand(id, &state, &shownInputs_);
        action->setEnabled(state.enabled);
        if (action->isCheckable())
            action->setChecked(state.checked);
    }
}

void CMainFrame::ScheduleCommandUpdate()
{
    if (commandUpdatePending_)
        return;
    commandUpdatePending_ = true;
    QTimer::singleShot(0, this, &CMainFrame::UpdateCommandUI);
}

void CMainFrame::ScheduleDeviceInputsCheck()
{
    if (commandUpdatePending_ || deviceInputsCheckPending_)
        return;
    deviceInputsCheckPending_ = true;
    // Posted messages waiting now are handled before a zero timer fires.
    QTimer::singleShot(0, this, [this] {
        deviceInputsCheckPending_ = false;
        if (!commandUpdatePending_ && ReadCommandInputs() != shownInputs_)
            ScheduleCommandUpdate();
    });
}

bool CMainFrame::CanPasteIntoGrid() const
{
    return theClipBoard.CanPasteIntoGrid();
}

bool CMainFrame::HasPendingChanges() const
{
    CAutoLock lock(devices_.GetLock());
    return devices_.FindFirstChanged() != nullptr;
}

void CMainFrame::OnReleaseNotes()
{
    const CLumeditApp* app = CLumeditApp::Instance();
    const QString programDirectory =
        app ? app->GetProgramDirectory() : QCoreApplication::applicationDirPath();
    // Beside the program in the build tree, in the data directory once installed.
    QString notes = FindProgramFile(QString::fromLatin1(kReleaseNotesFile),
                                    ProgramDataDirectories(programDirectory));
    if (notes.isEmpty())
        notes = QDir(programDirectory).filePath(QString::fromLatin1(kReleaseNotesFile));
    // Only a regular file is handed on: where the desktop opens files through a portal, a FIFO
    // in its place would hold the opening until a writer came. A choice from the menu that
    // shows nothing is told why.
    const QFileInfo file(notes);
    QString reason;
    if (!file.exists())
        reason = QString::fromStdString(std::system_category().message(ENOENT));
    else if (!file.isFile())
        reason = LoadQString(IDS_NOT_A_REGULAR_FILE);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(notes)))
        reason = LoadQString(IDS_NO_PROGRAM_TO_OPEN);
    if (!reason.isEmpty())
        ShowProblem(LoadQString(IDS_RELEASE_NOTES_NOT_OPENED).arg(notes, reason));
}

void CMainFrame::OnHelp()
{
    // The help of the view that has the focus.
    const QWidget* focus = QApplication::focusWidget();
    if (treeView_ && focus && (focus == treeView_ || treeView_->isAncestorOf(focus)))
        treeView_->OnCommandHelp();
    else if (gridView_ && focus && gridView_->isAncestorOf(focus))
        AppWinHelp(CLumeditGridView::kHelpContext, HELP_CONTEXT);
    else
        AppWinHelp(CLumeditFormView::kHelpContext, HELP_CONTEXT);
}

std::uint32_t CMainFrame::WindowHelpHitTest(const QPoint& pos) const
{
    // A tool bar button explains its command, as its menu item would.
    if (toolBar_->isVisible() && toolBar_->geometry().contains(pos)) {
        const QAction* action = toolBar_->actionAt(toolBar_->mapFrom(this, pos));
        return action ? HID_BASE_COMMAND + action->data().toUInt() : kNoHelpContext;
    }
    if (statusBar_->isVisible() && statusBar_->geometry().contains(pos))
        return statusBar_->HelpHitTest(statusBar_->mapFrom(this, pos));
    return kNoHelpContext;
}

void CMainFrame::ActivateNextPane(bool previous)
{
    // The same ring as Tab and Shift+Tab between the panes: tree, form, grid; a hidden catalog
    // is passed over.
    outer_->FocusNextPane(previous);
}

// --- Posting -------------------------------------------------------------------------------

bool CMainFrame::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return sink_->PostMessage(message, wParam, lParam);
}

LPARAM CMainFrame::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return OnMessage(message, wParam, lParam);
}

void CMainFrame::EnableFrame(bool enable)
{
    setEnabled(enable);
}

void CMainFrame::PostCloseRequest()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CMainFrame::PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    PostMessage(message, wParam, lParam);
}

void CMainFrame::PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    frames_.PostToAllFrames(message, wParam, lParam);
}

void CMainFrame::PostCommand(std::uint32_t commandId)
{
    QMetaObject::invokeMethod(
        this, [this, commandId] { RunCommand(commandId); }, Qt::QueuedConnection);
}

} // namespace lumo
