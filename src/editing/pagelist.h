#pragma once
// What the SNMP and Authentication pages do alike with their quick lists: keep the focused
// row and column across a refresh, switch in-place editing with the rights, and size a list
// for the rows it can hold.
#include "controls/quicklist.h"

namespace lumo {

struct ListFocus
{
    int row = -1;
    int column = 0;
};

// The focused row (-1 when the list is empty or has none) and the focus column.
ListFocus RememberFocus(const CQuickList& list);
// After the rows were set to count: the remembered row, or the last row when it is gone or
// there was none, is selected and focused again with its focus column.
void RestoreFocus(CQuickList& list, ListFocus focus, int count);
// Enter, F2, a double click and typing a character start an edit only when allowed.
void AllowInPlaceEditing(CQuickList& list, bool allowed);
// The device pictures set the row height; the list shows rows rows without scrolling.
void SetUpPageList(CQuickList& list, int rows);

} // namespace lumo
