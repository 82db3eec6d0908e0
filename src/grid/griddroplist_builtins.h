#pragma once
// The drop-list, check box and arrow cell types as one set, registered with a grid in the
// order the control numbers its built-in types (drop list, check box, arrow).
#include "grid/gridarrow.h"
#include "grid/gridcheckbox.h"
#include "grid/griddroplist.h"

namespace lumo {

class CGridCtrl;

struct GridBuiltInCellTypes
{
    CGridDropListType dropList;
    CGridCheckBoxType checkBox;
    CGridArrowType arrow;
    int dropListIndex = -1;
    int checkBoxIndex = -1;
    int arrowIndex = -1;
};

// Registers the three types with the grid; false when a registration failed.
bool RegisterBuiltInCellTypes(CGridCtrl* grid, GridBuiltInCellTypes* types);

} // namespace lumo
