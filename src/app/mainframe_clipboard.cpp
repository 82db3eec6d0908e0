// The main window's clipboard commands, carried out through the grid view: Copy takes the
// grid's device with the grid's selection into the application's clipboard; Paste writes it
// into the current device from the grid's current column; Paste Special lets the user choose
// what to paste first and pastes the dialog's copy channel for channel. A paste that writes
// nothing says why in the status bar.
#include <memory>

#include "app/activitystatusbar.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/dlgpastespecial.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"

namespace lumo {
namespace {

constexpr int kNoticeMs = 5000;

} // namespace

void CMainFrame::ShowStatusNotice(std::uint32_t textId)
{
    if (statusBar_)
        statusBar_->showMessage(LoadQString(textId), kNoticeMs);
}

void CMainFrame::OnCopy()
{
    gridView_->Copy();
    OnClipboardChanged(frames_);
}

void CMainFrame::CopyPage(CDlgBase& page)
{
    if (theClipBoard.CopyFromDialog(&page))
        OnClipboardChanged(frames_);
}

void CMainFrame::OnClipboardChanged(CFrameList& frames)
{
    for (MessageSink* sink : frames.GetFrames()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(sink))
            frame->ScheduleCommandUpdate();
    }
}

void CMainFrame::OnPaste()
{
    PasteIntoGrid(theClipBoard);
}

void CMainFrame::PasteIntoGrid(CClipBoard& clipboard)
{
    PasteOutcome outcome;
    if (!gridView_->Paste(clipboard, &outcome) && outcome.refusalId != 0)
        ShowStatusNotice(outcome.refusalId);
}

void CMainFrame::OnPasteSpecial()
{
    // The dialog works on copies; the device may change or go while it is open.
    std::unique_ptr<CLUMDevice> target;
    {
        CAutoLock lock(devices_.GetLock());
        if (currentDevice_ == nullptr)
            return;
        target = std::make_unique<CLUMDevice>(*currentDevice_);
    }
    RunModal([this, &target] {
        CDlgPasteSpecial dialog(*target, login_.IsAdmin(), profile_, GetSettings(), this);
        if (dialog.exec() == QDialog::Accepted)
            PasteIntoGrid(*dialog.GetClipboard());
    });
}

} // namespace lumo
