/*
 * Keeps the headings and formats of a table's columns and announces their changes to the views.
 * Each insertion or removal runs between Qt's begin and end calls, with the derived model's hook
 * inside, so that columns and cells have both changed before a view reads them again.
 */
#include "controls/listcolumnsmodel.h"

#include <algorithm>

namespace lumo {

Qt::Alignment ColumnAlignment(int format)
{
    // Only the two low bits count; other format bits are ignored, and a masked value of 3 falls to
    // left.
    switch (format & kColumnAlignmentMask) {
    case LVCFMT_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case LVCFMT_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

CListColumnsModel::CListColumnsModel(QObject* parent) : QAbstractTableModel(parent) {}

int CListColumnsModel::columnCount(const QModelIndex& parent) const
{
    // Cells of a table have no children, so a valid parent has no columns.
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant CListColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const Column& column = m_columns[static_cast<std::size_t>(section)];
    if (role == Qt::DisplayRole) {
        return column.heading;
    }
    if (role == Qt::TextAlignmentRole) {
        return QVariant::fromValue(ColumnAlignment(column.format));
    }
    return {};
}

int CListColumnsModel::InsertColumn(int index, const QString& heading, int format)
{
    if (index < 0) {
        return -1;
    }
    // An index past the end appends: 9 with three columns becomes 3, which is also the returned
    // index.
    index = std::min(index, columnCount());
    beginInsertColumns(QModelIndex(), index, index);
    m_columns.insert(m_columns.begin() + index, Column{heading, format});
    OnColumnInserted(index);
    endInsertColumns();
    return index;
}

bool CListColumnsModel::DeleteColumn(int column)
{
    if (column < 0 || column >= columnCount()) {
        return false;
    }
    beginRemoveColumns(QModelIndex(), column, column);
    m_columns.erase(m_columns.begin() + column);
    OnColumnDeleted(column);
    endRemoveColumns();
    return true;
}

void CListColumnsModel::DeleteAllColumns()
{
    // Without this the range below would run from 0 to -1, which beginRemoveColumns does not
    // accept.
    if (m_columns.empty()) {
        return;
    }
    beginRemoveColumns(QModelIndex(), 0, columnCount() - 1);
    // Runs from the last column down, so each index given to the hook still fits cells that lose
    // one column at a time: 2, 1, 0 for three columns.
    for (int column = columnCount() - 1; column >= 0; --column) {
        m_columns.pop_back();
        OnColumnDeleted(column);
    }
    endRemoveColumns();
}

QString CListColumnsModel::GetHeading(int column) const
{
    return column >= 0 && column < columnCount()
               ? m_columns[static_cast<std::size_t>(column)].heading
               : QString();
}

int CListColumnsModel::GetFormat(int column) const
{
    return column >= 0 && column < columnCount()
               ? m_columns[static_cast<std::size_t>(column)].format
               : LVCFMT_LEFT;
}

} // namespace lumo
