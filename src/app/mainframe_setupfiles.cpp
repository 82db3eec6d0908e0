// The main window's setup-file commands: Save writes the current device into its folder of the
// setup-file directory; Load and Send File apply a file's values to the current device as
// pending changes (Send File then sends them); Open shows the file's own device, unconnected,
// with the file's values as the device's own.
#include <filesystem>
#include <system_error>

#include "app/catalogtreeview.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "app/savefailuretext.h"
#include "app/versioninfo.h"
#include "comm/lumdiscoveryinfo.h"
#include "controls/dlgfilepicker.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/editgridformat.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/setupfileoptions.h"
#include "model/setupfilereader.h"
#include "model/setupfilewriter.h"
#include "model/textutil.h"
#include "platform/autolock.h"
#include "res/stringids.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kLoadHelpId = 195;
constexpr std::uint32_t kSendFileHelpId = 196;
constexpr std::uint32_t kOpenHelpId = 197;
constexpr std::uint32_t kSaveHelpId = 198;

QString Message(std::uint32_t patternId, const std::string& value)
{
    return QString::fromStdString(FillPattern(patternId, value));
}

QString DefaultExtension()
{
    QString extension = LoadQString(IDS_SETUP_FILE_EXTENSION);
    if (extension.startsWith(QLatin1Char('.')))
        extension.remove(0, 1);
    return extension;
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

void RemoveIfEmpty(const std::string& folder)
{
    std::error_code error;
    if (IsDirectory(folder) && fs::is_empty(folder, error))
        fs::remove(folder, error);
}

} // namespace

std::string CMainFrame::GetDeviceFilesFolder() const
{
    std::uint32_t address = 0;
    {
        CAutoLock lock(devices_.GetLock());
        address = currentDevice_ ? currentDevice_->GetIPAddress() : 0;
    }
    if (address == 0)
        return {};
    return JoinDirectory(settings_.GetDeviceFilesDirectory(), FormatAddressKey(address));
}

void CMainFrame::OnFileSave()
{
    // Without a device there is no folder: the setup-file directory itself is never touched.
    const std::string folder = GetDeviceFilesFolder();
    if (folder.empty())
        return;
    std::error_code error;
    if (IsDirectory(settings_.GetDeviceFilesDirectory()) && !fs::exists(folder, error))
        fs::create_directory(folder, error);

    QString chosen;
    RunModal([this, &folder, &chosen] {
        const QString shown = QString::fromStdString(setupFilePath_);
        CDlgSaveFile dialog(kSaveHelpId, LoadQString(IDS_SETUP_SAVE_TITLE), shown,
                            DefaultExtension(), OFN_OVERWRITEPROMPT,
                            LoadQString(IDS_SETUP_FILE_FILTER), this);
        if (!shown.contains(QLatin1Char('/')))
            dialog.SetInitialDirectory(QString::fromStdString(folder));
        if (dialog.DoModal() == IDOK)
            chosen = dialog.GetPathName();
    });

    if (!chosen.isEmpty()) {
        const std::string path = chosen.toStdString();
        // The file is written from a copy, so the session thread never waits for the disk.
        CLUMDevice device;
        bool shown = false;
        {
            CAutoLock lock(devices_.GetLock());
            if (currentDevice_) {
                device = *currentDevice_;
                shown = true;
            }
        }
        const std::string version = GetProductVersion().toStdString();
        const std::string buildDate = GetBuildDate().toStdString();
        FileSaveFailure failure;
        if (shown && !SaveSetupFile(device, path, SetupFileOptionsFrom(settings_),
                                    {version, buildDate}, &failure)) {
            ShowProblem(SaveFailureText(path, failure, kSetupFileSaveTexts));
        } else if (shown && !setupFilePath_.empty())
            SetSetupFilePath(path);
    }
    RemoveIfEmpty(folder);
}

void CMainFrame::OnFileLoad()
{
    if (AbandonPendingChanges())
        LoadSetupFile(true, IDS_SETUP_LOAD_TITLE, kLoadHelpId);
}

void CMainFrame::OnFileSend()
{
    if (AbandonPendingChanges() && LoadSetupFile(true, IDS_SETUP_SEND_TITLE, kSendFileHelpId))
        OnSend();
}

void CMainFrame::OnFileOpen()
{
    if (AbandonPendingChanges())
        LoadSetupFile(false, IDS_SETUP_OPEN_TITLE, kOpenHelpId);
}

bool CMainFrame::LoadSetupFile(bool applyMode, std::uint32_t titleId, std::uint32_t helpId)
{
    const std::string folder = GetDeviceFilesFolder();
    const std::string start = IsDirectory(folder) ? folder : settings_.GetDeviceFilesDirectory();
    QString chosen;
    RunModal([this, titleId, helpId, &start, &chosen] {
        CDlgOpenFile dialog(helpId, LoadQString(titleId), QString(), DefaultExtension(),
                            OFN_FILEMUSTEXIST, LoadQString(IDS_SETUP_FILE_FILTER), this);
        dialog.SetInitialDirectory(QString::fromStdString(start));
        if (dialog.DoModal() == IDOK)
            chosen = dialog.GetPathName();
    });
    if (chosen.isEmpty())
        return false;

    const std::string path = chosen.toStdString();
    std::string contents;
    if (const ReadFileResult read = ReadSetupFileText(path, contents);
        read != ReadFileResult::Done) {
        ShowProblem(Message(read == ReadFileResult::Special ? IDS_SETUP_FILE_NOT_REGULAR
                                                            : IDS_SETUP_FILE_NOT_READ,
                            path));
        return false;
    }
    if (applyMode) {
        CLUMDevice loaded;
        {
            CAutoLock lock(devices_.GetLock());
            if (currentDevice_)
                loaded = *currentDevice_;
        }
        if (!ReadSetupText(loaded, contents, true, SetupFileOptionsFrom(settings_))) {
            ShowProblem(Message(IDS_SETUP_FILE_NOT_READ, path));
            return false;
        }
        if (loaded.GetIPAddress() == 0) {
            ShowProblem(Message(IDS_SETUP_FILE_NO_ADDRESS, path));
            return false;
        }
        // What the file set becomes the selection of a paste into the grid's device.
        CClipBoard clipboard;
        clipboard.SetDevice(&loaded);
        clipboard.SelectFromRecord(GetSettings().GetHideLUMOWrenAuxChannel());
        PasteOutcome outcome;
        if (!gridView_ || !gridView_->Paste(clipboard, &outcome)) {
            ShowProblem(
                LoadQString(outcome.refusalId != 0 ? outcome.refusalId : IDS_PASTE_NO_DEVICE));
            return false;
        }
    } else if (!OpenSetupFile(path, contents)) {
        return false;
    }
    OnRefresh();
    SetSetupFilePath(path);
    return true;
}

bool CMainFrame::OpenSetupFile(const std::string& path, const std::string& contents)
{
    const SetupFileOptions options = SetupFileOptionsFrom(settings_);
    // Read into a device of its own first: only the file's address says which device it shows,
    // and nothing is touched before the file has proved readable.
    CLUMDevice fileDevice;
    if (!ReadSetupText(fileDevice, contents, false, options)) {
        ShowProblem(Message(IDS_SETUP_FILE_NOT_READ, path));
        return false;
    }
    const std::uint32_t address = fileDevice.GetIPAddress();
    if (address == 0) {
        ShowProblem(Message(IDS_SETUP_FILE_NO_ADDRESS, path));
        return false;
    }

    // The question before Open was about the shown device: the file's device, when another,
    // may hold pending changes of its own, and they go only when the user says so.
    bool fileDeviceShown = false;
    {
        CAutoLock lock(devices_.GetLock());
        fileDeviceShown = currentDevice_ && currentDevice_->GetIPAddress() == address;
    }
    if (!fileDeviceShown && !AbandonPendingChanges(address))
        return false;

    if (IsLoggedIn()) {
        formView_->Disconnect();
        login_.SetLoggedIn(false);
    }
    bool listed = false;
    bool current = false;
    {
        CAutoLock lock(devices_.GetLock());
        listed = devices_.FindByKey(address) != nullptr;
        current = currentDevice_ && currentDevice_->GetIPAddress() == address;
    }
    if (!listed) {
        DeviceIdentity identity;
        fileDevice.CopyIdentityTo(identity);
        CLUMDiscoveryInfo record;
        record.SetData(identity);
        AddDevice(record);
    }
    if (!current && treeView_) {
        selectWithoutLogin_ = true;
        treeView_->SelectKey(address);
        selectWithoutLogin_ = false;
    }

    bool opened = false;
    {
        CAutoLock lock(devices_.GetLock());
        // Only the file's own device ever takes its values; it keeps its login and state, and
        // the file's values become its own, not pending.
        if (currentDevice_ && currentDevice_->GetIPAddress() == address) {
            CLUMDevice shown(*currentDevice_);
            ReadSetupText(shown, contents, false, options);
            shown.SetAll(0);
            *currentDevice_ = shown;
            opened = true;
        }
    }
    if (!opened)
        ShowProblem(Message(IDS_SETUP_FILE_DEVICE_NOT_SHOWN, FormatIPAddress(address)));
    return opened;
}

} // namespace lumo
