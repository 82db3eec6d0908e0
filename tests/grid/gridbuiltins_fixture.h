#pragma once
// The control's own drop-list, check box and arrow types, for tests that drive them directly.
#include "grid/gridbuiltintypes.h"
#include "grid/gridctrl.h"

namespace lumo {

struct GridBuiltInTypes
{
    explicit GridBuiltInTypes(CGridCtrl& grid)
        : dropList(*static_cast<CGridDropListType*>(grid.GetCellType(CGridCtrl::kDropListType))),
          checkBox(*static_cast<CGridCheckBoxType*>(grid.GetCellType(CGridCtrl::kCheckBoxType))),
          arrow(*static_cast<CGridArrowType*>(grid.GetCellType(CGridCtrl::kArrowType)))
    {
    }

    CGridDropListType& dropList;
    CGridCheckBoxType& checkBox;
    CGridArrowType& arrow;
    static constexpr int dropListIndex = CGridCtrl::kDropListType;
    static constexpr int checkBoxIndex = CGridCtrl::kCheckBoxType;
    static constexpr int arrowIndex = CGridCtrl::kArrowType;
};

} // namespace lumo
