// The control's built-in cell types are the working check box, arrow and drop-list types,
// each linked to the grid under its fixed index.
#include <gtest/gtest.h>

#include "grid/gridbuiltintypes.h"
#include "grid/gridctrl.h"

namespace lumo {
namespace {

TEST(GridBuiltInTypes, RegisteredUnderTheirIndexes)
{
    CGridCtrl grid;
    ASSERT_EQ(grid.GetCellTypeCount(), 4);
    auto* dropList = dynamic_cast<CGridDropListType*>(grid.GetCellType(CGridCtrl::kDropListType));
    auto* checkBox = dynamic_cast<CGridCheckBoxType*>(grid.GetCellType(CGridCtrl::kCheckBoxType));
    auto* arrow = dynamic_cast<CGridArrowType*>(grid.GetCellType(CGridCtrl::kArrowType));
    ASSERT_NE(dropList, nullptr);
    ASSERT_NE(checkBox, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(dropList->GetTypeIndex(), CGridCtrl::kDropListType);
    EXPECT_EQ(checkBox->GetTypeIndex(), CGridCtrl::kCheckBoxType);
    EXPECT_EQ(arrow->GetTypeIndex(), CGridCtrl::kArrowType);
    EXPECT_EQ(checkBox->GetGrid(), &grid);
    EXPECT_EQ(checkBox->GetEditorFlag(), 0u) << "a check box starts no editor";
    EXPECT_EQ(arrow->GetEditorFlag(), 0u);
    // Two grids never share a type object.
    CGridCtrl other;
    EXPECT_NE(other.GetCellType(CGridCtrl::kCheckBoxType), checkBox);
}

} // namespace
} // namespace lumo
