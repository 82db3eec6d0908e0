// Begin, the worker, its messages and Stop.
#include "editing/dlgdownload.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

#include "comm/engineworker.h"
#include "comm/firmwareimage.h"
#include "comm/sendengine.h"
#include "controls/historycombo.h"
#include "controls/loadqstring.h"
#include "controls/quicklist.h"
#include "editing/dlgdevicelogin.h"
#include "editing/editgridformat.h"
#include "model/ipaddress.h"
#include "platform/autolock.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// A refused image shows as text only, without a progress bar.
constexpr std::uint32_t kProgressInactive = 0;

} // namespace

// Collects the selected devices, checks the image once for all of them and starts the first. With
// nothing selected the queue stays empty and StartNextDevice starts nothing.
void CDlgDownload::OnBegin()
{
    if (m_running || !m_beginButton->isEnabled())
        return;
    // OnDone reads this copy, not the check box itself.
    m_autoClose = m_autoCloseCheck->isChecked();
    // The file name goes into the history before the image is checked, so a refused file is
    // remembered too.
    m_fileCombo->SaveContents(m_profile, HistoryName(m_deviceType), true);
    m_queue.clear();
    std::vector<int> chosen;
    for (int row = 0; row < m_list->GetItemCount(); ++row) {
        // The queue holds row ids, which index the working list, and not display rows. Sorting the
        // list during a run therefore does not change which devices are served.
        if (m_list->IsRowSelected(row))
            chosen.push_back(m_list->GetRowId(row));
    }
    // A file the engine would refuse is refused here, before any device is contacted: every
    // chosen device shows why.
    if (const std::uint32_t refusal = CheckImage()) {
        const std::string text = FormatEngineFailure(LoadStr(refusal));
        {
            CAutoLock hold(m_workingList.GetLock());
            for (int index : chosen) {
                if (CLUMDevice* device = m_workingList.GetAt(static_cast<std::size_t>(index)))
                    device->SetDownloadProgress(text, kProgressInactive, 0, 0, refusal);
            }
        }
        // The new texts sit only in the working copies; the repaint makes the list fetch them
        // through OnGetCellInfo.
        m_list->viewport()->update();
        return;
    }
    m_queue.assign(chosen.begin(), chosen.end());
    StartNextDevice(true);
}

// Opens the image, reads it piece by piece to the end and prepares it, stopping at the first
// nonzero result. It uses a local image, so the engine's state is not touched.
std::uint32_t CDlgDownload::CheckImage() const
{
    CFirmwareImage image;
    image.SetPath(FilePath().toStdString());
    if (const std::uint32_t refusal = image.Open())
        return refusal;
    while (!image.IsFullyRead()) {
        if (const std::uint32_t refusal = image.ReadPiece())
            return refusal;
    }
    return image.Prepare();
}

// Starts the first queued device that still exists and leaves its index at the front; OnDone or
// OnFailed removes it later. With the queue {4, 2}, device 4 runs while the queue is still {4, 2},
// and 2 follows once 4 is popped. Passing false for takeOwnLogin keeps m_login as it is, which the
// retry after a refused login relies on.
void CDlgDownload::StartNextDevice(bool takeOwnLogin)
{
    while (!m_queue.empty()) {
        const int index = m_queue.front();
        if (index < 0) {
            m_queue.pop_front();
            continue;
        }
        std::uint32_t address = 0;
        {
            CAutoLock hold(m_workingList.GetLock());
            const CLUMDevice* device = m_workingList.GetAt(static_cast<std::size_t>(index));
            if (!device) {
                m_queue.pop_front();
                continue;
            }
            // Address and login are copied under the lock, so the engine can be set up after it is
            // released.
            address = device->GetIPAddress();
            // The engine is idle between devices, so its login may change now.
            if (takeOwnLogin)
                m_login = *device->GetLogin();
        }
        // Login, file and target must all be in place before the start command is posted. The
        // index and address given here are what OnWorkerMessage uses to find the device again.
        m_engine.SetLogin(m_login);
        m_engine.SetFile(FilePath().toStdString());
        m_engine.SetTarget(static_cast<std::uint32_t>(m_deviceType), address,
                           static_cast<std::uint32_t>(index));
        m_running = true;
        SetCancelText(IDS_STOP_BUTTON);
        // The worker must exist before the Signal call below, which uses m_worker without a check.
        EnsureWorker();
        m_engine.PostCommand(EngineCommand(kEngineStart));
        m_worker->Signal();
        UpdateControls(true);
        return;
    }
}

// The worker is created at the first start and then serves all later devices, until StopWorker
// drops it.
void CDlgDownload::EnsureWorker()
{
    if (m_worker)
        return;
    m_worker = std::make_unique<CEngineWorker>(m_engine, m_progress, *m_sink,
                                               kDownloadEngineMessages, &m_workingList);
    m_worker->Start();
}

// Does no harm without a worker. Afterwards m_worker is null, so EnsureWorker would create a new
// one.
void CDlgDownload::StopWorker()
{
    if (m_worker)
        m_worker->Stop();
    m_worker.reset();
}

void CDlgDownload::SetCancelText(std::uint32_t id)
{
    m_cancelButton->setText(LoadQString(id));
}

void CDlgDownload::OnWorkerMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // The index travels as 32 bits. 0xFFFFFFFF becomes -1 here, which OnProgress and OnFailed take
    // as no device.
    const int index = static_cast<int>(static_cast<std::uint32_t>(wParam));
    const auto address = static_cast<std::uint32_t>(lParam);
    switch (message) {
    case UWM_ENGINE_PROGRESS:
        OnProgress(index, address);
        break;
    case UWM_DOWNLOAD_FINISHING:
        // The device is storing the image and must not be interrupted now.
        m_cancelButton->setEnabled(false);
        break;
    case UWM_DOWNLOAD_DONE:
        OnDone();
        break;
    case UWM_DOWNLOAD_FAILED:
        OnFailed(index, address);
        break;
    default:
        break;
    }
}

// Index and address must both match a working copy, otherwise the message is ignored. The lock is
// released before the redraw, since OnGetCellInfo takes it itself.
void CDlgDownload::OnProgress(int index, std::uint32_t address)
{
    if (index < 0)
        return;
    {
        CAutoLock hold(m_workingList.GetLock());
        const CLUMDevice* device = m_workingList.GetAt(static_cast<std::size_t>(index));
        if (!device || device->GetIPAddress() != address)
            return;
    }
    // The index is a data index; sorting may have moved the device to another display row.
    const int row = m_list->GetDisplayPosition(index);
    m_list->RedrawItems(row, row);
}

void CDlgDownload::OnDone()
{
    // The front entry is the device that has just finished.
    if (!m_queue.empty())
        m_queue.pop_front();
    if (m_queue.empty()) {
        m_running = false;
        SetCancelText(IDS_DONE_BUTTON);
        UpdateControls(true);
        // Only a success that empties the queue gets here, so a failure of the last device leaves
        // the dialog open.
        if (m_autoClose) {
            accept();
            return;
        }
    } else {
        StartNextDevice(true);
    }
    UpdateControls(true);
}

// The failed device stays at the front of the queue while a new login is asked for, so the retry
// picks the same device. It is popped only when there is no retry.
void CDlgDownload::OnFailed(int index, std::uint32_t address)
{
    m_running = false;
    SetCancelText(IDS_CANCEL);
    UpdateControls(true);
    if (index < 0)
        return;
    bool refusedLogin = false;
    {
        CAutoLock hold(m_workingList.GetLock());
        const CLUMDevice* device = m_workingList.GetAt(static_cast<std::size_t>(index));
        refusedLogin = device && device->GetIPAddress() == address &&
                       device->GetDownloadResult() == kFirmwareBadLogin;
    }
    // The working list is not locked while the user types: the worker may need it meanwhile.
    if (refusedLogin && AskForLogin(address)) {
        StartNextDevice(false);
        return;
    }
    if (!m_queue.empty())
        m_queue.pop_front();
    // After the last device there is no rest to ask about.
    if (m_queue.empty())
        return;
    const QString text = QString::fromStdString(
        FillPattern(IDS_DOWNLOAD_FAILED_CANCEL_REST, FormatIPAddress(address)));
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, windowTitle(), text, QMessageBox::Yes | QMessageBox::No);
    // The question is whether to cancel the rest, so No goes on with the next device. After Yes
    // the remaining entries stay queued but idle, and the next OnBegin clears them.
    if (answer == QMessageBox::No)
        StartNextDevice(true);
}

// The dialog works on m_login itself, which StartNextDevice(false) then hands to the engine
// unchanged.
bool CDlgDownload::AskForLogin(std::uint32_t address)
{
    // Without a value name: this login is for the retry only, nothing is stored.
    CDlgDeviceLogin dialog(&m_login, address, std::string_view(), nullptr, this);
    dialog.SetNotice(LoginRefusedNotice(address, IDS_AUTHENTICATION_FAILED));
    return dialog.exec() == QDialog::Accepted;
}

// During a run this asks the engine to abort and keeps the dialog open; it closes only when
// nothing is running. The abort command is posted only if RequestAbort agrees, and the signal
// wakes the worker to handle it.
void CDlgDownload::reject()
{
    m_autoClose = m_autoCloseCheck->isChecked();
    if (m_running) {
        if (m_engine.RequestAbort()) {
            m_engine.PostCommand(EngineCommand(kEngineAbort));
            if (m_worker)
                m_worker->Signal();
        }
        return;
    }
    CHelpDialog::reject();
}

} // namespace lumo
