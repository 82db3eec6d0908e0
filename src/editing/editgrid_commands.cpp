// The main window's commands that the attribute grid carries out: they work on its selection
// and its current column, so the grid view's grid takes them before the main window does.
#include "editing/editgrid.h"

#include "editing/clipboard.h"
#include "editing/commandids.h"
#include "editing/framecontext.h"

namespace lumo {

bool CEditGrid::PasteFrom(CClipBoard& clipboard)
{
    PasteOutcome outcome;
    const bool pasted = clipboard.PasteTo(this, &outcome);
    if (!pasted && outcome.refusalId != 0 && m_owner)
        m_owner->ShowStatusNotice(outcome.refusalId);
    return pasted;
}

bool CEditGrid::OnCmdMsg(std::uint32_t commandId, CommandState* state)
{
    if (commandId != ID_EDIT_COPY && commandId != ID_EDIT_PASTE)
        return false;
    // Menus and tool bar show the main window's rule for both.
    if (state)
        return false;
    if (commandId == ID_EDIT_COPY)
        theClipBoard.CopyFromView(this);
    else
        PasteFrom(theClipBoard);
    return true;
}

} // namespace lumo
