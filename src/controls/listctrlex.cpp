/*
 * Puts a row-keeping model behind the list view and adds sorting, column measuring and the
 * empty-list text. Item calls go to the model by display position. A sort asks the owner, if there
 * is one, for a type, computes a new order of row identifiers and hands it to the model; the
 * stored rows do not move. The two modes differ in how rows are compared and in whether the
 * selection follows its rows.
 */
#include "controls/listctrlex.h"

#include <algorithm>

#include <QPainter>

#include "controls/listctrlsort.h"
#include "controls/listsorttype.h"
#include "controls/liststablesort.h"
#include "controls/loadqstring.h"
#include "controls/logicalsize.h"
#include "res/stringids.h"

namespace lumo {
namespace {

constexpr int kContentPadding = 12;
constexpr int kImageGap = 4;

} // namespace

CListCtrlEx::CListCtrlEx(QWidget* parent, bool ownerData)
    : CListViewBase(parent), m_model(new CListCtrlExModel(GetImageList(), this)),
      m_ownerData(ownerData)
{
    SetColumnsModel(m_model);
}

CListCtrlEx::~CListCtrlEx()
{
    // Done here, while virtual calls still reach this class and the model, a child object, still
    // exists.
    SaveColumnState();
}

int CListCtrlEx::InsertItem(int position, const QString& text, int image)
{
    return m_model->InsertItem(position, text, image);
}

bool CListCtrlEx::DeleteItem(int position)
{
    return m_model->DeleteItem(position);
}

void CListCtrlEx::DeleteAllItems()
{
    m_model->DeleteAllItems();
}

bool CListCtrlEx::SetItemText(int position, int subItem, const QString& text)
{
    return m_model->SetItemText(position, subItem, text);
}

QString CListCtrlEx::GetItemText(int position, int subItem) const
{
    return m_model->GetItemText(position, subItem);
}

bool CListCtrlEx::SetItemData(int position, std::uint32_t data)
{
    return m_model->SetItemData(position, data);
}

std::uint32_t CListCtrlEx::GetItemData(int position) const
{
    return m_model->GetItemData(position);
}

bool CListCtrlEx::SetItemImage(int position, int image)
{
    return m_model->SetItemImage(position, image);
}

int CListCtrlEx::GetItemImage(int position) const
{
    return m_model->GetItemImage(position);
}

int CListCtrlEx::FindItemData(std::uint32_t data) const
{
    for (int position = 0; position < GetItemCount(); ++position) {
        if (m_model->GetItemData(position) == data) {
            return position;
        }
    }
    return -1;
}

int CListCtrlEx::CompareOwnerData(std::uint32_t first, std::uint32_t second) const
{
    // The two signs multiply, so a negative type under a descending header sorts ascending again:
    // -1 * -1 = 1.
    const int direction = (IsSortAscending() ? 1 : -1) * (m_sortType < 0 ? -1 : 1);
    const int type = m_sortType < 0 ? -m_sortType : m_sortType;
    if (type == SORT_ITEM_DATA) {
        return CompareItemData(m_model->DataOfRow(first), m_model->DataOfRow(second), direction);
    }
    const int result =
        CompareTextsBySortType(type, m_model->TextOfRow(first, GetSortColumn()),
                               m_model->TextOfRow(second, GetSortColumn()), direction);
    // Rows 2 and 5 with equal texts come as 2, 5 in direction 1 and as 5, 2 in direction -1.
    return result != 0 ? result : CompareThreeWay(first, second) * direction;
}

void CListCtrlEx::SortRows()
{
    int type = kDefaultSortType;
    if (m_owner) {
        const int asked = m_owner->OnGetSortType(*this, GetSortColumn(), IsSortAscending());
        type = asked != 0 ? asked : type;
    }
    if (m_ownerData) {
        // Must be set before the sort, because CompareOwnerData reads it; the sign is kept and
        // resolved there.
        m_sortType = type;
        std::vector<std::uint32_t> order = m_model->RowOrder();
        StableSortRows(order,
                       [this](std::uint32_t a, std::uint32_t b) { return CompareOwnerData(a, b); });
        // With false, persistent indexes keep their display positions, so the selection stays in
        // place while other rows move under it.
        m_model->SetRowOrder(std::move(order), false);
        return;
    }
    const CListCtrlSortClass sorter(*this, GetSortColumn());
    // Descending is passed as a negated type. The result holds display positions from before the
    // sort, not row identifiers.
    const std::vector<std::uint32_t> positions = sorter.Sort(IsSortAscending() ? type : -type);
    std::vector<std::uint32_t> order;
    order.reserve(positions.size());
    for (const std::uint32_t position : positions) {
        // Translates positions through the old order, which must therefore still be in the model:
        // order {2, 0, 1} with positions {1, 2, 0} gives {0, 1, 2}.
        order.push_back(m_model->RowOrder()[position]);
    }
    m_model->SetRowOrder(std::move(order), true);
}

int CListCtrlEx::ContentWidth(int column) const
{
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int position = 0; position < GetItemCount(); ++position) {
        int width = metrics.horizontalAdvance(GetItemText(position, column));
        const int image = column == 0 ? GetItemImage(position) : -1;
        // An image number outside the list adds no width, just as the model supplies no picture
        // for it.
        if (image >= 0 && static_cast<std::size_t>(image) < GetImageList().size()) {
            width +=
                LogicalSize(GetImageList()[static_cast<std::size_t>(image)]).width() + kImageGap;
        }
        // A text 50 wide with an image 16 wide needs 50 + 16 + 4 + 12 = 82. The padding is added
        // per row, so a list without rows measures 0.
        widest = std::max(widest, width + kContentPadding);
    }
    return widest;
}

void CListCtrlEx::PaintEmptyList(QPainter& painter)
{
    DrawEmptyText(painter, LoadQString(IDS_NO_ITEMS_IN_LIST), Qt::AlignLeft | Qt::AlignTop,
                  kEmptyTextIndent);
}

} // namespace lumo
