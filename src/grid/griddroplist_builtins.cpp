#include "grid/griddroplist_builtins.h"

#include "grid/gridctrl.h"

namespace lumo {

// All three types are added before any index is checked, so a false result can leave some of them
// registered with the grid.
bool RegisterBuiltInCellTypes(CGridCtrl* grid, GridBuiltInCellTypes* types)
{
    if (!grid || !types)
        return false;
    types->dropListIndex = grid->AddCellType(&types->dropList);
    types->checkBoxIndex = grid->AddCellType(&types->checkBox);
    types->arrowIndex = grid->AddCellType(&types->arrow);
    return types->dropListIndex >= 0 && types->checkBoxIndex >= 0 && types->arrowIndex >= 0;
}

} // namespace lumo
