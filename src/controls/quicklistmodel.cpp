/*
 * Gives views the row count it holds and fetches a cell's text from the list on request, with
 * passwords already masked.
 */
#include "controls/quicklistmodel.h"

#include <algorithm>

#include "controls/quicklist.h"
#include "controls/quicklistdraw.h"

namespace lumo {

CQuickListModel::CQuickListModel(CQuickList& list) : CListColumnsModel(&list), m_list(list) {}

int CQuickListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant CQuickListModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return QuickListDisplayText(m_list.GetCellInfo(index.row(), index.column()));
}

void CQuickListModel::SetRowCount(int count)
{
    count = std::max(count, 0);
    // The ranges are inclusive: going from 5 rows to 8 inserts 5 to 7, and going back removes 5 to
    // 7. An unchanged count signals nothing.
    if (count > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, count - 1);
        m_rows = count;
        endInsertRows();
    } else if (count < m_rows) {
        beginRemoveRows(QModelIndex(), count, m_rows - 1);
        m_rows = count;
        endRemoveRows();
    }
}

} // namespace lumo
