/*
 * Copies item data and sort-column text out of the list once, so that comparing works on the
 * copies and does not call back into the list. Sort hands display positions to StableSortRows,
 * which asks Compare about the pairs it merges.
 */
#include "controls/listctrlsort.h"

#include <numeric>

#include "controls/listctrlex.h"
#include "controls/listsorttype.h"
#include "controls/liststablesort.h"

namespace lumo {

CListCtrlSortClass::CListCtrlSortClass(const CListCtrlEx& list, int column)
{
    const int count = list.GetItemCount();
    m_items.reserve(static_cast<std::size_t>(count));
    for (int position = 0; position < count; ++position) {
        m_items.push_back(
            CSortItem{list.GetItemData(position), list.GetItemText(position, column)});
    }
}

int CListCtrlSortClass::Compare(const CSortItem& first, const CSortItem& second, int signedType)
{
    const int direction = signedType < 0 ? -1 : 1;
    const int type = signedType < 0 ? -signedType : signedType;
    if (type == SORT_ITEM_DATA) {
        return CompareItemData(first.itemData, second.itemData, direction);
    }
    return CompareTextsBySortType(type, first.text, second.text, direction);
}

std::vector<std::uint32_t> CListCtrlSortClass::Sort(int signedType) const
{
    std::vector<std::uint32_t> positions(m_items.size());
    // Positions double as indexes into m_items. Texts "b", "" and "a" sorted by type 6 give {2, 0,
    // 1}: entry k is the old position of the row that goes to k.
    std::iota(positions.begin(), positions.end(), 0U);
    StableSortRows(positions, [this, signedType](std::uint32_t a, std::uint32_t b) {
        return Compare(m_items[a], m_items[b], signedType);
    });
    return positions;
}

} // namespace lumo
