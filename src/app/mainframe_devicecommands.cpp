// The main window's device commands: adding and removing devices, firmware, sending and
// abandoning changes, undo (the clipboard's are in mainframe_clipboard.cpp, the setup files' in
// mainframe_setupfiles.cpp, Preferences in mainframe_preferences.cpp).
#include <QMessageBox>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/lumonode.h"
#include "app/framedialogs.h"
#include "app/mainframe.h"
#include "app/psadddevices.h"
#include "comm/devicechangemask.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// The receiver splits a UWM_DEVICE_CHANGED mask into groups (low 16 bits) and channels (high 16
// bits). All ones gives 0xFFFF for both, so the views update everything.
constexpr std::uint32_t kWholeDevice = 0xFFFFFFFF;

} // namespace

bool CMainFrame::AskYesNo(std::uint32_t questionId)
{
    // Stays No unless the box returns Yes, so a dismissed question never counts as consent.
    QMessageBox::StandardButton answer = QMessageBox::No;
    RunModal([this, questionId, &answer] {
        answer = QMessageBox::question(this, LoadQString(IDS_LUMOEDIT), LoadQString(questionId),
                                       QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    });
    return answer == QMessageBox::Yes;
}

void CMainFrame::ShowProblem(const QString& text)
{
    RunModal([this, &text] { QMessageBox::warning(this, LoadQString(IDS_LUMOEDIT), text); });
}

void CMainFrame::PostRefreshToAllFrames()
{
    // Each refresh is queued and goes through RunCommand, so it runs after the caller has
    // returned, and a frame whose focused typing cannot be committed skips it.
    for (MessageSink* sink : frames_.GetFrames()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(sink))
            frame->PostCommand(ID_VIEW_REFRESH);
    }
}

void CMainFrame::OnAdd()
{
    RunModal([this] { CPSAddDevices(this).exec(); });
}

std::uint32_t CMainFrame::CurrentAddress() const
{
    CAutoLock lock(devices_.GetLock());
    // Zero means that no device is selected.
    return currentDevice_ ? currentDevice_->GetIPAddress() : 0;
}

void CMainFrame::OnRemove()
{
    if (currentNode_)
        RemoveDevice(currentNode_->GetKey());
}

void CMainFrame::RemoveDevice(std::uint32_t key)
{
    // Lower keys belong to catalog nodes that are not devices, so Remove does nothing on them.
    if (key < kFirstDeviceKey)
        return;
    bool changed = false;
    {
        // Held only for the lookup: the question below can stay open for long, and session threads
        // need this lock meanwhile.
        CAutoLock lock(devices_.GetLock());
        const CLUMDevice* device = devices_.FindByKey(key);
        if (!device)
            return;
        changed = device->IsAnyChanged();
    }
    // Typing waiting for the device in any window is a change of it too.
    if ((changed || AnyWindowHoldsTypingFor(key)) && !AskYesNo(IDS_REMOVE_CHANGED_DEVICE_QUESTION))
        return;
    // Sent rather than posted, so that every frame has dropped its current device and history
    // before the list loses the entry.
    frames_.SendToAllFrames(UWM_DEVICE_REMOVED, key, 0);
    devices_.Remove(key);
    SaveCatalogAfterChange();
}

void CMainFrame::OnDownloadFirmware()
{
    DownloadFirmware(CurrentAddress());
}

void CMainFrame::DownloadFirmware(std::uint32_t address)
{
    RunModal([this, address] { GetFrameDialogs().downloadFirmware(this, address); });
}

void CMainFrame::OnSend()
{
    // Zero must stop here, because SendChanges takes it to mean all devices, as OnSendAll uses it.
    if (const std::uint32_t address = CurrentAddress())
        SendChanges(address);
}

void CMainFrame::SendChanges(std::uint32_t address)
{
    // No window accepts input while the dialog runs, so the changes being sent cannot be edited
    // from another frame.
    frames_.EnableAllFrames(false);
    RunModal([this, address] { GetFrameDialogs().sendChanges(this, address); });
    frames_.EnableAllFrames(true);
    // Every window reads its device again: what was sent is no longer shown as pending.
    PostRefreshToAllFrames();
}

void CMainFrame::OnAbort()
{
    if (AskYesNo(IDS_ABORT_DEVICE_QUESTION))
        DiscardChanges();
}

CLUMDevice* CMainFrame::DeviceOrCurrent(std::uint32_t address) const
{
    // Address 0 stands for the device shown. Callers hold the device lock for as long as they use
    // the result, which may be null.
    return address == 0 ? currentDevice_ : devices_.FindByKey(address);
}

void CMainFrame::DiscardChanges(std::uint32_t address)
{
    {
        CAutoLock lock(devices_.GetLock());
        CLUMDevice* device = DeviceOrCurrent(address);
        if (!device)
            return;
        device->DiscardChanges();
    }
    PostRefreshToAllFrames();
}

// True means the caller may go on: nothing was pending, or the user agreed to drop it. False
// leaves the changes untouched.
bool CMainFrame::AbandonPendingChanges(std::uint32_t address)
{
    bool changed = false;
    {
        CAutoLock lock(devices_.GetLock());
        const CLUMDevice* device = DeviceOrCurrent(address);
        changed = device && device->IsAnyChanged();
    }
    if (!changed)
        return true;
    if (!AskYesNo(IDS_CHANGES_PENDING_ABORT_ALL))
        return false;
    // Passes the address, not a pointer kept from above: the lock was released during the
    // question, so the device is looked up again.
    DiscardChanges(address);
    return true;
}

void CMainFrame::OnSendAll()
{
    SendChanges(0);
}

void CMainFrame::OnAbortAll()
{
    if (!AskYesNo(IDS_ABORT_ALL_DEVICES_QUESTION))
        return;
    {
        CAutoLock lock(devices_.GetLock());
        // Each discard must leave its device unchanged, or the search would find the same one
        // again and never end.
        while (CLUMDevice* device = devices_.FindFirstChanged())
            device->DiscardChanges();
    }
    PostRefreshToAllFrames();
}

void CMainFrame::OnUndo()
{
    StepUndo(false);
}

void CMainFrame::OnRedo()
{
    StepUndo(true);
}

void CMainFrame::StepUndo(bool redo)
{
    std::uint32_t address = 0;
    {
        CAutoLock lock(devices_.GetLock());
        // A step that reports false changed nothing, so no window is told.
        if (!currentDevice_ || !(redo ? currentDevice_->Redo() : currentDevice_->Undo()))
            return;
        address = currentDevice_->GetIPAddress();
    }
    PostToAllFrames(UWM_DEVICE_CHANGED, address, static_cast<LPARAM>(kWholeDevice));
}

bool CMainFrame::ClipboardHasContent() const
{
    return theClipBoard.HasContent();
}

} // namespace lumo
