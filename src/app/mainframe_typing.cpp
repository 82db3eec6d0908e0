// What the user typed in a main window and has not committed yet: in a field of its pages, in
// the open row of a page's list, in the grid's cell editor. A field keeps it while the window
// is in the background or the field out of sight; it belongs all the while to the device the
// window showed when the typing began.
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/mainframe.h"
#include "controls/loadqstring.h"
#include "model/ipaddress.h"
#include "res/stringids.h"

namespace lumo {

bool CMainFrame::CommitTyping()
{
    // The field the user left last first: its reason, if it refuses, is the one expected.
    if (!CommitFocusedTyping())
        return false;
    if (formView_ && !formView_->CommitTyping())
        return false;
    return !gridView_ || gridView_->CommitTyping();
}

bool CMainFrame::HoldsTypingFor(std::uint32_t address) const
{
    if (address == 0 || CurrentAddress() != address)
        return false;
    return (formView_ && formView_->HoldsTyping()) || (gridView_ && gridView_->HoldsTyping());
}

bool CMainFrame::AnyWindowHoldsTypingFor(std::uint32_t address) const
{
    for (MessageSink* sink : frames_.GetFrames()) {
        if (const auto* frame = dynamic_cast<const CMainFrame*>(sink);
            frame && frame->HoldsTypingFor(address))
            return true;
    }
    return false;
}

void CMainFrame::SettleTyping()
{
    const std::uint32_t address = CurrentAddress();
    bool committed = !formView_ || formView_->SettleTyping();
    committed = (!gridView_ || gridView_->SettleTyping()) && committed;
    if (!committed)
        TellTypingNotKept(address);
}

void CMainFrame::TakeBackTyping()
{
    if (formView_)
        formView_->TakeBackTyping();
    if (gridView_)
        gridView_->TakeBackTyping();
}

void CMainFrame::TellTypingNotKept(std::uint32_t address)
{
    // Gone from sight with the device it was typed for: the user hears that it went nowhere.
    OpenWarning(
        LoadQString(IDS_TYPING_NOT_KEPT).arg(QString::fromStdString(FormatIPAddress(address))));
}

void CMainFrame::RebuildGrid()
{
    if (!gridView_->SettleTyping())
        TellTypingNotKept(CurrentAddress());
    gridView_->Rebuild();
}

} // namespace lumo
