// The main frame as the hub of the application messages: the connection road, the selection
// of catalog nodes with Back and Forward, the login state, Refresh, Change User and Manage
// Logins, and the title, status bar and tree updates.
#include <QMessageBox>
#include <QPointer>
#include <QTreeWidgetItem>

#include "app/activitystatusbar.h"
#include "app/catalog/devicecatalog.h"
#include "app/catalog/lumonode.h"
#include "app/catalogtreeview.h"
#include "app/formpages.h"
#include "app/framedialogs.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/pspreferences.h"
#include "comm/devicechangemask.h"
#include "comm/lumdiscoveryinfo.h"
#include "comm/sessionstatus.h"
#include "controls/helpcontext.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "editing/dlgdevicelogin.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr WPARAM kStatusMessage = 255;
constexpr std::uint32_t kEverything = 0xFFFFFFFF;

std::uint16_t Groups(std::uint32_t mask)
{
    return static_cast<std::uint16_t>(mask & 0xFFFF);
}

std::uint16_t Channels(std::uint32_t mask)
{
    return static_cast<std::uint16_t>(mask >> 16);
}

} // namespace

LPARAM CMainFrame::OnMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    const auto address = static_cast<std::uint32_t>(wParam);
    switch (message) {
    // The messages of every reply and every presence answer: what the commands depend on
    // changes with other messages, or, for a device change, only where its data says so.
    case UWM_INFO_RECORD:
        // A notice only: the session thread has applied the reply to the device already.
        return 0;
    case UWM_DEVICE_REFRESH:
        OnDeviceRefresh(address);
        return 0;
    case UWM_TRANSFER_ACTIVITY:
        statusBar_->OnTransferActivity(wParam);
        return 0;
    case UWM_DEVICE_CHANGED:
        OnDeviceChanged(address, static_cast<std::uint32_t>(lParam));
        ScheduleDeviceInputsCheck();
        return 0;
    case UWM_SESSION_STATUS:
        OnSessionStatus(wParam, lParam);
        break;
    case UWM_TEAR_DOWN_CHANNELS:
        formView_->TearDownChannels(static_cast<std::uint32_t>(wParam));
        break;
    case UWM_CLEAR_STATISTICS:
        formView_->ClearStatistics(static_cast<std::uint32_t>(wParam),
                                   static_cast<std::uint16_t>(lParam));
        break;
    case UWM_GRID_REFRESH:
        RebuildGrid();
        break;
    case UWM_SHOW_DEVICE:
        treeView_->SelectKey(address);
        break;
    case UWM_REBOOT_DEVICE:
        // Every device command goes to the session's own device, whatever the address says.
        formView_->Reboot();
        break;
    case UWM_REMOVE_DEVICE:
        RemoveDevice(address);
        break;
    case UWM_DOWNLOAD_FIRMWARE:
        DownloadFirmware(address);
        break;
    case UWM_CLEAR_PT_COUNTERS:
        formView_->ClearPTCounters(static_cast<std::uint32_t>(wParam));
        break;
    case UWM_EXPAND_SECTION:
        OnExpandSection(wParam, lParam);
        break;
    case UWM_LOGGED_IN:
        OnLoggedIn(address, static_cast<std::uint16_t>(lParam));
        break;
    case UWM_LOGGED_OUT:
        OnLoggedOut(address, static_cast<std::uint32_t>(lParam));
        break;
    case UWM_DEVICE_REMOVED:
        OnDeviceRemoved(address);
        break;
    case UWM_DEVICE_ADDED:
        OnDeviceAdded(wParam, lParam);
        break;
    case UWM_MANAGE_LOGINS:
        ManageLogins(reinterpret_cast<const CLUMONode*>(wParam));
        break;
    case UWM_PREFS_CHANGED:
        OnPrefsChanged(static_cast<std::uint32_t>(wParam));
        break;
    default:
        return 0;
    }
    ScheduleCommandUpdate();
    return 0;
}

bool CMainFrame::event(QEvent* event)
{
    // What's This that no view answered: the tool bar's buttons and the status bar's panes.
    if (AnswerWhatsThis(event, [this](const QPoint& pos) { return WindowHelpHitTest(pos); }))
        return true;
    if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            OnMessage(message, wParam, lParam);
        }))
        return true;
    return QMainWindow::event(event);
}

void CMainFrame::RunModal(const std::function<void()>& run)
{
    QPointer<CMainFrame> self(this);
    ++modalDepth_;
    run();
    if (!self)
        return;
    if (--modalDepth_ == 0 && closePending_) {
        closePending_ = false;
        PostCloseRequest();
    }
}

// --- Selection and history -------------------------------------------------------------------

void CMainFrame::SelectNode(CLUMONode* node)
{
    // A node handed back by the history may have left the catalog meanwhile.
    if (!node || (treeView_ && treeView_->GetCatalog() && !treeView_->GetCatalog()->HasNode(node)))
        return;
    bool otherDevice = false;
    {
        CAutoLock lock(devices_.GetLock());
        otherDevice = node->GetDevice() && node->GetDevice() != currentDevice_;
    }
    // What was typed for the device shown goes to it before the window shows another.
    if (otherDevice)
        SettleTyping();
    currentNode_ = node;
    if (treeView_) {
        treeView_->SelectNode(node, true);
        treeView_->setFocus();
    }

    CAutoLock lock(devices_.GetLock());
    CLUMDevice* device = node->GetDevice();
    const std::uint32_t address = device ? device->GetIPAddress() : 0;
    if (GetFrameIndex() == 0)
        profile_.WriteInt(kSettingsDevicesSection, kLastDeviceValue, static_cast<int>(address));
    SetSetupFilePath({});
    if (device && device != currentDevice_) {
        currentDevice_ = device;
        formView_->ChangeDevice(!selectWithoutLogin_);
        gridView_->Rebuild();
        statusBar_->InvalidateDevicePane();
    }
    ScheduleCommandUpdate();
}

void CMainFrame::NavigateTo(CLUMONode* node)
{
    if (!history_.Navigate(currentNode_, node))
        return;
    SelectNode(node);
}

void CMainFrame::OnBack()
{
    SelectNode(history_.Back(currentNode_));
}

void CMainFrame::OnForward()
{
    SelectNode(history_.Forward(currentNode_));
}

void CMainFrame::SetSetupFilePath(const std::string& path)
{
    setupFilePath_ = path;
    UpdateTitle();
}

void CMainFrame::UpdateTitle()
{
    const QString program = LoadQString(IDS_LUMOEDIT);
    if (setupFilePath_.empty())
        setWindowTitle(program);
    else
        setWindowTitle(
            QStringLiteral("%1 - [%2]").arg(program, QString::fromStdString(setupFilePath_)));
}

std::uint16_t CMainFrame::GetLoginRights() const
{
    return login_.GetRights();
}

// --- The connection road ---------------------------------------------------------------------

void CMainFrame::OnLoggedIn(std::uint32_t address, std::uint16_t rights)
{
    {
        CAutoLock lock(devices_.GetLock());
        if (currentDevice_ && currentDevice_->GetIPAddress() == address) {
            login_.SetLoggedIn(true);
            login_.SetRights(rights, true);
        }
        if (CLUMDevice* device = devices_.FindByKey(address))
            device->GetLogin()->SetRights(rights, true);
    }
    // The tree's mark and the status bar follow the new state.
    PostMessage(UWM_DEVICE_REFRESH, address, 0);
}

void CMainFrame::OnLoggedOut(std::uint32_t address, std::uint32_t reasonId)
{
    {
        CAutoLock lock(devices_.GetLock());
        if (currentDevice_ && currentDevice_->GetIPAddress() == address) {
            login_.SetLoggedIn(false);
            login_.SetStatusText(LoadStr(reasonId));
        }
    }
    PostMessage(UWM_DEVICE_REFRESH, address, 0);
}

void CMainFrame::OnDeviceChanged(std::uint32_t address, std::uint32_t mask)
{
    bool shown = false;
    {
        CAutoLock lock(devices_.GetLock());
        shown = currentDevice_ && currentDevice_->GetIPAddress() == address;
    }
    // The views copy what they show under the lock themselves: the session threads do not
    // wait while they draw.
    if (shown) {
        formView_->UpdatePages(Groups(mask), Channels(mask));
        gridView_->Update(Groups(mask), Channels(mask));
    }
    PostMessage(UWM_DEVICE_REFRESH, address, 0);
}

void CMainFrame::OnDeviceRefresh(std::uint32_t address)
{
    // A connected device is no longer shown from a file.
    if (IsLoggedIn() && !setupFilePath_.empty())
        SetSetupFilePath({});
    statusBar_->InvalidateDevicePane();
    treeView_->OnDeviceRefresh(address);
}

QString CMainFrame::ReportLoginRefused(std::uint32_t reasonId)
{
    std::uint32_t address = 0;
    {
        CAutoLock lock(devices_.GetLock());
        if (currentDevice_)
            address = currentDevice_->GetIPAddress();
    }
    const QString text = LoginRefusedNotice(address, reasonId);
    statusBar_->showMessage(text);
    return text;
}

void CMainFrame::OnSessionStatus(WPARAM code, LPARAM value)
{
    switch (code) {
    case kStatusNoSessions: {
        if (!formView_)
            return;
        ReportLoginRefused(IDS_NO_SESSIONS_AVAILABLE);
        auto* box = new QMessageBox(QMessageBox::Question, LoadQString(IDS_LUMOEDIT),
                                    LoadQString(IDS_NO_SESSIONS_RECONNECT),
                                    QMessageBox::Yes | QMessageBox::No, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        connect(box, &QMessageBox::finished, this, [this, box] {
            if (box->clickedButton() == box->button(QMessageBox::Yes))
                formView_->Connect();
            else
                formView_->Disconnect();
        });
        box->open();
        break;
    }
    case kStatusAuthFailed:
        OnChangeUser(ReportLoginRefused(IDS_AUTHENTICATION_FAILED));
        break;
    case kStatusMessage: {
        auto* box =
            new QMessageBox(QMessageBox::Warning, LoadQString(IDS_LUMOEDIT),
                            LoadQString(static_cast<std::uint32_t>(value)), QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
        break;
    }
    default:
        break;
    }
}

void CMainFrame::OnRefresh()
{
    formView_->Refresh();
    CAutoLock lock(devices_.GetLock());
    if (currentDevice_)
        PostMessage(UWM_DEVICE_CHANGED, currentDevice_->GetIPAddress(),
                    static_cast<LPARAM>(kEverything));
    PostMessage(UWM_DEVICE_REFRESH, 0, 0);
}

void CMainFrame::OnChangeUser(const QString& notice)
{
    if (!formView_)
        return;
    std::uint32_t address = 0;
    {
        CAutoLock lock(devices_.GetLock());
        if (!currentDevice_) {
            formView_->Disconnect();
            return;
        }
        address = currentDevice_->GetIPAddress();
    }
    bool accepted = false;
    RunModal([this, address, &notice, &accepted] {
        accepted =
            GetFrameDialogs().changeUser(this, login_, address, kStoredLoginValueName, notice);
    });
    if (!accepted)
        return;
    {
        // The device may have been removed while the dialog was open.
        CAutoLock lock(devices_.GetLock());
        if (!currentDevice_ || currentDevice_->GetIPAddress() != address)
            return;
        *currentDevice_->GetLogin() = login_;
    }
    formView_->Connect();
}

void CMainFrame::OnManageLogins()
{
    const CLUMONode* node = nullptr;
    if (treeView_)
        node = CLumeditTreeView::NodeOfItem(treeView_->currentItem());
    ManageLogins(node ? node : currentNode_);
}

void CMainFrame::ManageLogins(const CLUMONode* node)
{
    if (!treeView_)
        return;
    CLUMDeviceList devices;
    if (!treeView_->CollectDevices(devices, node))
        return;
    RunModal(
        [this, &devices] { GetFrameDialogs().manageLogins(this, devices, kStoredLoginValueName); });
}

// --- The other messages ------------------------------------------------------------------------

void CMainFrame::OnExpandSection(WPARAM page, LPARAM command)
{
    // The page is only compared with this window's pages, never followed.
    for (std::size_t index = 0; index < kFormPageCount; ++index) {
        QWidget* shown = formView_->GetPage(static_cast<FormPage>(index));
        if (shown && reinterpret_cast<WPARAM>(shown) == page) {
            formView_->ExpandPage(shown, command == ID_COLLAPSE_SECTION);
            return;
        }
    }
}

void CMainFrame::OnDeviceRemoved(std::uint32_t address)
{
    ClearHistory();
    // The user let the device go with what was typed for it (Remove asked about it).
    if (CurrentAddress() == address)
        TakeBackTyping();
    {
        CAutoLock lock(devices_.GetLock());
        if (currentDevice_ && currentDevice_->GetIPAddress() == address) {
            currentNode_ = nullptr;
            currentDevice_ = nullptr;
            // The window shows no device now: nothing is logged in.
            login_ = CDeviceLogin();
            login_.SetStatusText(LoadStr(IDS_DEVICE_REMOVED_REASON));
            SetSetupFilePath({});
        }
    }
    treeView_->RemoveDevice(address);
    if (!currentDevice_) {
        formView_->ChangeDevice();
        gridView_->Rebuild();
        statusBar_->InvalidateDevicePane();
    }
}

void CMainFrame::OnDeviceAdded(WPARAM record, LPARAM result)
{
    // Sent, never posted: both pointers are the sender's and live until this returns.
    const auto* info = reinterpret_cast<const CLUMDiscoveryInfo*>(record);
    auto* added = reinterpret_cast<std::uint32_t*>(result);
    if (!info || !added)
        return;
    bool done = *added != 0;
    treeView_->AddDevice(*info, done);
    *added = done ? 1 : 0;
}

void CMainFrame::OnPrefsChanged(std::uint32_t what)
{
    if (what & kPrefsTree) {
        treeView_->Rebuild();
        PostMessage(UWM_DEVICE_REFRESH, 0, 0);
    }
    if (what & kPrefsForm)
        formView_->UpdatePages(kChangeAll, 0);
    if (what & kPrefsGrid)
        RebuildGrid();
}

} // namespace lumo
