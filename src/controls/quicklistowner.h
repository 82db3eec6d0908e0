#pragma once
// What a quick list asks of the window that owns it. The list stores no cells: it asks for each
// cell when it draws, searches, compares or edits it. Every call comes on the user-interface
// thread, the wheel one from a posted event.
#include "controls/quicklistcell.h"

namespace lumo {

class CQuickList;

class QuickListOwner
{
public:
    virtual ~QuickListOwner() = default;

    // UWM_QL_GET_CELL: fill what the cell at cell.row (display position), cell.column shows.
    virtual void OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell) = 0;
    // UWM_QL_COLUMN_CHANGING: clear change.allow to keep the focus column.
    virtual void OnColumnChanging(CQuickList& /*list*/, QuickListColumnChange& /*change*/) {}
    // UWM_QL_CELL_CLICK: a click on a cell, or a space typed on a check-box cell.
    virtual void OnCellClick(CQuickList& /*list*/, const QuickListHit& /*hit*/) {}
    // UWM_QL_HEADER_RCLICK.
    virtual void OnHeaderRightClick(CQuickList& /*list*/, const QuickListHeaderClick& /*click*/) {}
    // UWM_QL_EDIT_FOCUS_LOST: the editor lost the focus while the list is told not to end the
    // edit then; the owner decides (CQuickList::StopEditHelper).
    virtual void OnEditFocusLost(CQuickList& /*list*/) {}
    // UWM_QL_COMPARE: true when the record was filled.
    virtual bool OnCompare(CQuickList& /*list*/, QuickListCompare& /*compare*/) { return false; }
    // Editing is about to start with edit.text; true refuses. The owner may change the text.
    virtual bool OnBeginLabelEdit(CQuickList& /*list*/, QuickListLabelEdit& /*edit*/)
    {
        return false;
    }
    // Editing ended; edit.text is none when it was cancelled.
    virtual void OnEndLabelEdit(CQuickList& /*list*/, const QuickListLabelEdit& /*edit*/) {}
    // A wheel turn over the list, posted. The default scrolls the list; a page that scrolls
    // itself instead answers here.
    virtual void OnMouseWheel(CQuickList& list, const QuickListWheel& wheel);
};

} // namespace lumo
