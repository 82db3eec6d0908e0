// The main window's clipboard commands: Copy takes the grid view's device with the grid's
// selection into the application's clipboard; Paste writes it into the current device from the
// grid's current column; Paste Special lets the user choose what to paste first and pastes the
// dialog's copy channel for channel. A paste that writes nothing says why in the status bar.
// The attribute grid carries out Copy and Paste itself when the router offers them to it; the
// frame's own handlers are reached only when no grid took the command.
#include <memory>

#include "app/activitystatusbar.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/dlgpastespecial.h"
#include "editing/editgrid.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"

namespace lumo {
namespace {

constexpr int kNoticeMs = 5000;

void PasteInto(const CMainFrame& frame, CClipBoard& clipboard)
{
    const CLumeditGridView* view = frame.GetGridView();
    if (CEditGrid* grid = view ? view->GetGrid() : nullptr)
        grid->PasteFrom(clipboard);
}

} // namespace

void CMainFrame::ShowStatusNotice(std::uint32_t textId)
{
    if (statusBar_)
        statusBar_->showMessage(LoadQString(textId), kNoticeMs);
}

void CMainFrame::OnCopy()
{
    if (gridView_ != nullptr)
        gridView_->Copy();
}

void CMainFrame::OnPaste()
{
    PasteInto(*this, theClipBoard);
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
            PasteInto(*this, *dialog.GetClipboard());
    });
}

} // namespace lumo
