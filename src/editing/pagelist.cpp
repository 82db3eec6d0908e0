/*
 * Carries a quick list's focus over a refill by position, not by content, and applies the settings
 * page lists share.
 */
#include "editing/pagelist.h"

#include <QHeaderView>

#include "controls/appimages.h"

namespace lumo {

ListFocus RememberFocus(const CQuickList& list)
{
    if (list.GetItemCount() == 0)
        return {};
    return {list.GetFocusItem(), list.GetFocusColumn()};
}

void RestoreFocus(CQuickList& list, ListFocus focus, int count)
{
    // With count 5, remembered row 7 becomes row 4; with count 0 it becomes -1 and nothing is
    // selected.
    if (focus.row < 0 || focus.row >= count)
        focus.row = count - 1;
    if (focus.row < 0)
        return;
    list.SetRowSelected(focus.row, true);
    list.SetFocusItem(focus.row);
    list.SetFocusColumn(focus.column);
}

void AllowInPlaceEditing(CQuickList& list, bool allowed)
{
    list.SetEditOnEnter(allowed);
    list.SetEditOnF2(allowed);
    list.SetEditOnDoubleClick(allowed);
    list.SetEditOnTyping(allowed);
}

void SetUpPageList(CQuickList& list, int rows)
{
    list.SetFullRowSelect(true);
    list.SetSortable(false);
    // The pictures come before the height is computed because they affect the row height it
    // multiplies.
    list.SetImageList({DeviceImageList().Pixmap(0)});
    const int height = list.horizontalHeader()->sizeHint().height() +
                       rows * list.verticalHeader()->defaultSectionSize() + 2 * list.frameWidth();
    list.setMinimumHeight(height);
    list.setMaximumHeight(height);
}

} // namespace lumo
