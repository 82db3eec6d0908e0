// The main window's device commands: setup files, adding and removing devices, firmware,
// sending and abandoning changes, undo and the preferences (the clipboard's are in
// mainframe_clipboard.cpp). Each On... here is a
// stand-in that tells the user the command is not there yet; the code that builds a command
// replaces its function.
#include "app/framedialogs.h"
#include "app/mainframe.h"
#include "editing/clipboard.h"
#include "editing/commandids.h"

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
    ShowCommandNotAvailable(this, ID_LUMO_ADD);
}

void CMainFrame::OnRemove()
{
    ShowCommandNotAvailable(this, ID_LUMO_REMOVE);
}

void CMainFrame::RemoveDevice(std::uint32_t /*address*/)
{
    ShowCommandNotAvailable(this, ID_LUMO_REMOVE);
}

void CMainFrame::OnDownloadFirmware()
{
    ShowCommandNotAvailable(this, ID_LUMO_DOWNLOAD_FIRMWARE);
}

void CMainFrame::DownloadFirmware(std::uint32_t /*address*/)
{
    ShowCommandNotAvailable(this, ID_LUMO_DOWNLOAD_FIRMWARE);
}

void CMainFrame::OnSend()
{
    ShowCommandNotAvailable(this, ID_CHANGES_SEND);
}

void CMainFrame::OnAbort()
{
    ShowCommandNotAvailable(this, ID_CHANGES_ABORT);
}

void CMainFrame::OnSendAll()
{
    ShowCommandNotAvailable(this, ID_CHANGES_SEND_ALL);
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
