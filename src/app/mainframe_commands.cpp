// The main frame's command router, its enable rule and the commands it carries out itself.
#include <array>

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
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
#include "controls/helpservice.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "model/authentry.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "platform/specialfile.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

constexpr char kReleaseNotesFile[] = "WHATSNEW.HTML";

bool IsFrameworkFileCommand(std::uint32_t id)
{
    return id == ID_FILE_NEW || (id >= ID_FILE_PRINT_SETUP && id <= ID_FILE_PRINT_PREVIEW);
}

} // namespace

bool CMainFrame::OnCmdMsg(std::uint32_t commandId, CommandState* state)
{
    if (outer_ && outer_->OnCmdMsg(commandId, state))
        return true;
    return OwnCmdMsg(commandId, state);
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
    if (!QueryCommand(commandId).enabled)
        return false;
    QPointer<CMainFrame> self(this);
    OnCmdMsg(commandId, nullptr);
    if (self)
        ScheduleCommandUpdate();
    return true;
}

bool CMainFrame::OwnCmdMsg(std::uint32_t commandId, CommandState* state)
{
    if (!state) {
        OnCommand(commandId);
        return true;
    }
    state->enabled = IsCommandEnabled(commandId);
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

bool CMainFrame::IsCommandEnabled(std::uint32_t commandId) const
{
    CAutoLock lock(devices_.GetLock());
    const CLUMDevice* device = currentDevice_;
    const bool addressed = device && device->GetIPAddress() != 0;
    const bool loggedIn = IsLoggedIn();

    switch (commandId) {
    case ID_FILE_OPEN:
    case ID_FILE_LOAD:
    case ID_FILE_SAVE:
    case ID_APP_EXIT:
    case ID_LUMO_ADD:
    case ID_LUMO_DOWNLOAD_FIRMWARE:
    case ID_EDIT_PREFERENCES:
    case ID_VIEW_TOOLBAR:
    case ID_VIEW_STATUS_BAR:
    case ID_VIEW_DEVICE_CATALOG:
    case ID_VIEW_FIT_CATALOG:
    case ID_VIEW_REFRESH:
    case ID_NEXT_PANE:
    case ID_PREV_PANE:
    case ID_FILE_NEW_FRAME:
    case ID_WINDOW_CLOSE:
    case ID_HELP_FINDER:
    case ID_HELP_RELEASE_NOTES:
    case ID_APP_ABOUT:
    case ID_HELP:
    case ID_CONTEXT_HELP:
        return true;
    case ID_FILE_SEND:
        return loggedIn;
    case ID_LUMO_CONNECT:
        return !loggedIn && addressed;
    case ID_LUMO_DISCONNECT:
        return loggedIn && addressed;
    case ID_LUMO_CHANGE_USER:
        return addressed;
    case ID_LUMO_MANAGE_LOGINS:
        return currentNode_ != nullptr;
    case ID_LUMO_REMOVE:
    case ID_EDIT_COPY:
        return device != nullptr;
    case ID_CHANGES_SEND:
    case ID_CHANGES_ABORT:
        return device && device->IsAnyChanged();
    case ID_CHANGES_SEND_ALL:
    case ID_CHANGES_ABORT_ALL:
        return devices_.FindFirstChanged() != nullptr;
    case ID_EDIT_UNDO:
        return device && device->CanUndo();
    case ID_EDIT_REDO:
        return device && device->CanRedo();
    case ID_EDIT_PASTE:
    case ID_EDIT_PASTE_SPECIAL:
        return ClipboardHasContent() && device && (login_.GetRights() & ACCESS_ANY_WRITE) != 0;
    case ID_VIEW_BACK:
        return history_.CanGoBack();
    case ID_VIEW_FORWARD:
        return history_.CanGoForward();
    default:
        return IsFrameworkFileCommand(commandId);
    }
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
    shownDeviceInputs_ = ReadDeviceCommandInputs();
    for (const auto& [id, action] : actions_) {
        const CommandState state = QueryCommand(id);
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
        if (!commandUpdatePending_ && ReadDeviceCommandInputs() != shownDeviceInputs_)
            ScheduleCommandUpdate();
    });
}

CMainFrame::DeviceCommandInputs CMainFrame::ReadDeviceCommandInputs() const
{
    CAutoLock lock(devices_.GetLock());
    DeviceCommandInputs inputs;
    if (const CLUMDevice* device = currentDevice_) {
        inputs.currentChanged = device->IsAnyChanged();
        inputs.canUndo = device->CanUndo();
        inputs.canRedo = device->CanRedo();
    }
    inputs.anyChanged = inputs.currentChanged || devices_.FindFirstChanged() != nullptr;
    return inputs;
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
    // Nothing is reported when the notes cannot be opened. A FIFO in their place is not handed
    // on: where the desktop opens files through a portal, the opening would wait for a writer.
    if (IsSpecialFile(QFile::encodeName(notes).toStdString())) {
        qWarning("LUMOedit: %s: %s", qPrintable(notes),
                 qPrintable(LoadQString(IDS_NOT_A_REGULAR_FILE)));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(notes));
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
    // The panes in F6 order; a pane that is not shown is passed over.
    const std::array<QWidget*, 3> panes{catalogPaneVisible_ ? treeView_ : nullptr, formView_,
                                        gridView_};
    const QWidget* focus = QApplication::focusWidget();
    int active = 0;
    for (int index = 0; index < static_cast<int>(panes.size()); ++index) {
        if (panes[index] && focus && (panes[index] == focus || panes[index]->isAncestorOf(focus)))
            active = index;
    }
    const int count = static_cast<int>(panes.size());
    for (int step = 1; step <= count; ++step) {
        const int index = (active + (previous ? count - step : step)) % count;
        if (panes[index]) {
            panes[index]->setFocus(previous ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return;
        }
    }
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
