// The main window's device commands: setup files, adding and removing devices, firmware,
// sending and abandoning changes, undo and the preferences (the clipboard's are in
// mainframe_clipboard.cpp). An On... whose command is not built yet is a stand-in that tells
// the user so; the code that builds a command
// replaces its function.
#include "app/framedialogs.h"
#include "app/mainframe.h"
#include "app/psadddevices.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"

namespace lumo {

void CMainFrame::OnFileOpen()
{
    ShowCommandNotAvailable(this, ID_FILE_OPEN);
}

void CMainFrame::OnFileLoad()
{
    ShowCommandNotAvailable(this, ID_FILE_LOAD);
}

void CMainFrame::OnFileSend()
{
    ShowCommandNotAvailable(this, ID_FILE_SEND);
}

void CMainFrame::OnFileSave()
{
    ShowCommandNotAvailable(this, ID_FILE_SAVE);
}

void CMainFrame::OnAdd()
{
    RunModal([this] { CPSAddDevices(this).exec(); });
}

void CMainFrame::OnRemove()
{
    ShowCommandNotAvailable(this, ID_LUMO_REMOVE);
}

void CMainFrame::RemoveDevice(std::uint32_t /*address*/)
{
    ShowCommandNotAvailable(this, ID_LUMO_REMOVE);
}

std::uint32_t CMainFrame::CurrentAddress() const
{
    CAutoLock lock(GlobalDeviceList().GetLock());
    return currentDevice_ ? currentDevice_->GetIPAddress() : 0;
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
    if (const std::uint32_t address = CurrentAddress())
        SendChanges(address);
}

void CMainFrame::SendChanges(std::uint32_t address)
{
    frames_.EnableAllFrames(false);
    RunModal([this, address] { GetFrameDialogs().sendChanges(this, address); });
    frames_.EnableAllFrames(true);
    // Every window reads its device again: what was sent is no longer shown as pending.
    for (MessageSink* sink : frames_.GetFrames()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(sink))
            frame->PostCommand(ID_VIEW_REFRESH);
    }
}

void CMainFrame::OnAbort()
{
    ShowCommandNotAvailable(this, ID_CHANGES_ABORT);
}

void CMainFrame::OnSendAll()
{
    SendChanges(0);
}

void CMainFrame::OnAbortAll()
{
    ShowCommandNotAvailable(this, ID_CHANGES_ABORT_ALL);
}

void CMainFrame::OnUndo()
{
    ShowCommandNotAvailable(this, ID_EDIT_UNDO);
}

void CMainFrame::OnRedo()
{
    ShowCommandNotAvailable(this, ID_EDIT_REDO);
}

void CMainFrame::OnPreferences()
{
    ShowCommandNotAvailable(this, ID_EDIT_PREFERENCES);
}

bool CMainFrame::ClipboardHasContent() const
{
    return theClipBoard.HasContent();
}

} // namespace lumo
