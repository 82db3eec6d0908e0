#pragma once
// A report list that keeps its rows (texts, item data, image) itself, sorts by a clicked
// column with a sort type its owner chooses, and writes its column widths and order to the
// profile when it goes.
#include <cstdint>

#include "controls/listctrlexmodel.h"
#include "controls/listviewbase.h"

namespace lumo {

class CListCtrlEx;

// UWM_GET_SORT_TYPE: asked before each sort; a SortType (negative reverses the direction), or 0
// for the default (text with empty texts last).
class CListCtrlExOwner
{
public:
    virtual ~CListCtrlExOwner() = default;
    virtual int OnGetSortType(CListCtrlEx& list, int column, bool ascending) = 0;
};

class CListCtrlEx : public CListViewBase
{
    Q_OBJECT

public:
    // Pixels between the list's left edge and the empty-list text.
    static constexpr int kEmptyTextIndent = 4;

    // ownerData: rows are kept by identifier in a row order of their own, and a sort is total
    // (rows that compare equal come in identifier order in the sort direction). Otherwise a
    // sort keeps equal rows in their order.
    explicit CListCtrlEx(QWidget* parent = nullptr, bool ownerData = false);
    ~CListCtrlEx() override;

    void SetOwner(CListCtrlExOwner* owner) { m_owner = owner; }
    bool IsOwnerData() const { return m_ownerData; }

    int InsertItem(int position, const QString& text, int image = -1);
    bool DeleteItem(int position);
    void DeleteAllItems();
    bool SetItemText(int position, int subItem, const QString& text);
    QString GetItemText(int position, int subItem) const;
    bool SetItemData(int position, std::uint32_t data);
    std::uint32_t GetItemData(int position) const;
    bool SetItemImage(int position, int image);
    int GetItemImage(int position) const;
    // The display position of the first row with this item data, -1 for none.
    int FindItemData(std::uint32_t data) const;
    // The type of the last owner-data sort.
    int GetSortType() const { return m_sortType; }

protected:
    void SortRows() override;
    int ContentWidth(int column) const override;
    void PaintEmptyList(QPainter& painter) override;

private:
    int CompareOwnerData(std::uint32_t first, std::uint32_t second) const;

    CListCtrlExModel* m_model;
    CListCtrlExOwner* m_owner = nullptr;
    bool m_ownerData;
    int m_sortType = 0;
};

} // namespace lumo
