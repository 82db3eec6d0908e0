#pragma once
// Sorts the rows of a CListCtrlEx that keeps no row identifiers of its own order (not owner
// data): each row's item data and its text in the sort column are taken for the sort, and rows
// that compare equal keep their order.
#include <cstdint>
#include <vector>

#include <QString>

namespace lumo {

class CListCtrlEx;

class CListCtrlSortClass
{
public:
    struct CSortItem
    {
        std::uint32_t itemData = 0;
        QString text;
    };

    CListCtrlSortClass(const CListCtrlEx& list, int column);

    // The rule of |signedType| in the direction of its sign; no further tie-break.
    static int Compare(const CSortItem& first, const CSortItem& second, int signedType);
    // Display positions in their sorted order.
    std::vector<std::uint32_t> Sort(int signedType) const;

private:
    std::vector<CSortItem> m_items;
};

} // namespace lumo
