/*
 * Keeps the rows in one container, indexed by identifier, and the display order in another that
 * maps each position to an identifier. A sort replaces only the order, so identifiers survive it,
 * while a deletion renumbers those above the removed row. The two containers must stay equal in
 * size, with each row named exactly once in the order. Access by position goes through RowAt,
 * whose null result becomes an empty, zero, -1 or false answer.
 */
#include "controls/listctrlexmodel.h"

#include <algorithm>

namespace lumo {

CListCtrlExModel::CListCtrlExModel(const std::vector<QPixmap>& images, QObject* parent)
    : CListColumnsModel(parent), m_images(images)
{
}

int CListCtrlExModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

const CListCtrlExModel::Row* CListCtrlExModel::RowAt(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= m_order.size()) {
        return nullptr;
    }
    // The pointer must not be kept across an insertion or deletion, which can move the rows.
    return &m_rows[m_order[static_cast<std::size_t>(position)]];
}

CListCtrlExModel::Row* CListCtrlExModel::RowAt(int position)
{
    // Casting const away is allowed because this overload runs only on a non-const model; the
    // range check stays in one place.
    return const_cast<Row*>(std::as_const(*this).RowAt(position));
}

QVariant CListCtrlExModel::data(const QModelIndex& index, int role) const
{
    const Row* row = index.isValid() ? RowAt(index.row()) : nullptr;
    if (!row) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return TextOfRow(m_order[static_cast<std::size_t>(index.row())], index.column());
    case Qt::DecorationRole:
        // The picture belongs to the first column only, and a number outside the image list shows
        // none.
        if (index.column() == 0 && row->image >= 0 &&
            static_cast<std::size_t>(row->image) < m_images.size()) {
            return m_images[static_cast<std::size_t>(row->image)];
        }
        return {};
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(ColumnAlignment(GetFormat(index.column())));
    default:
        return {};
    }
}

int CListCtrlExModel::InsertItem(int position, const QString& text, int image)
{
    // The text goes into the first column, so columns have to be inserted before rows.
    if (columnCount() == 0 || position < 0) {
        return -1;
    }
    position = std::min(position, rowCount());
    Row row;
    row.texts.assign(static_cast<std::size_t>(columnCount()), QString());
    row.texts[0] = text;
    row.image = image;
    beginInsertRows(QModelIndex(), position, position);
    m_rows.push_back(std::move(row));
    // The new identifier is the row's index in m_rows, whatever its position: inserting at 0
    // before order {0, 1, 2} gives {3, 0, 1, 2}.
    m_order.insert(m_order.begin() + position, static_cast<std::uint32_t>(m_rows.size() - 1));
    endInsertRows();
    return position;
}

bool CListCtrlExModel::DeleteItem(int position)
{
    if (!RowAt(position)) {
        return false;
    }
    beginRemoveRows(QModelIndex(), position, position);
    // Read before the erase below removes the entry that holds it.
    const std::uint32_t id = m_order[static_cast<std::size_t>(position)];
    m_order.erase(m_order.begin() + position);
    m_rows.erase(m_rows.begin() + id);
    // Erasing a row moves the later ones down by one, so their identifiers follow. Deleting
    // position 0 of {1, 2, 0} leaves {2, 0}, which becomes {1, 0}.
    for (std::uint32_t& entry : m_order) {
        if (entry > id) {
            --entry;
        }
    }
    endRemoveRows();
    return true;
}

void CListCtrlExModel::DeleteAllItems()
{
    beginResetModel();
    m_rows.clear();
    m_order.clear();
    endResetModel();
}

bool CListCtrlExModel::SetItemText(int position, int subItem, const QString& text)
{
    Row* row = RowAt(position);
    if (!row || subItem < 0 || subItem >= columnCount()) {
        return false;
    }
    // Appending a column does not lengthen existing rows, so a row can hold fewer texts than there
    // are columns. It grows when such a cell is first written, and any skipped cells stay empty.
    if (row->texts.size() <= static_cast<std::size_t>(subItem)) {
        row->texts.resize(static_cast<std::size_t>(subItem) + 1);
    }
    row->texts[static_cast<std::size_t>(subItem)] = text;
    const QModelIndex changed = index(position, subItem);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
    return true;
}

QString CListCtrlExModel::GetItemText(int position, int subItem) const
{
    return RowAt(position) ? TextOfRow(m_order[static_cast<std::size_t>(position)], subItem)
                           : QString();
}

QString CListCtrlExModel::TextOfRow(std::uint32_t rowId, int subItem) const
{
    if (rowId >= m_rows.size() || subItem < 0) {
        return {};
    }
    const std::vector<QString>& texts = m_rows[rowId].texts;
    // A cell that a short row does not hold yet reads as empty.
    return static_cast<std::size_t>(subItem) < texts.size()
               ? texts[static_cast<std::size_t>(subItem)]
               : QString();
}

std::uint32_t CListCtrlExModel::DataOfRow(std::uint32_t rowId) const
{
    return rowId < m_rows.size() ? m_rows[rowId].data : 0;
}

bool CListCtrlExModel::SetItemData(int position, std::uint32_t data)
{
    Row* row = RowAt(position);
    if (!row) {
        return false;
    }
    row->data = data;
    // No dataChanged is sent, because data() offers this value under no role.
    return true;
}

std::uint32_t CListCtrlExModel::GetItemData(int position) const
{
    const Row* row = RowAt(position);
    return row ? row->data : 0;
}

bool CListCtrlExModel::SetItemImage(int position, int image)
{
    Row* row = RowAt(position);
    if (!row) {
        return false;
    }
    row->image = image;
    const QModelIndex changed = index(position, 0);
    emit dataChanged(changed, changed, {Qt::DecorationRole});
    return true;
}

int CListCtrlExModel::GetItemImage(int position) const
{
    const Row* row = RowAt(position);
    return row ? row->image : -1;
}

void CListCtrlExModel::SetRowOrder(std::vector<std::uint32_t> order, bool followSelection)
{
    // Only the length is checked. The entries must be a permutation of the row identifiers, since
    // they are used as indexes without a further check.
    if (order.size() != m_order.size()) {
        return;
    }
    // Must come before persistentIndexList is read, because selection models save their ranges as
    // persistent indexes on this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    if (followSelection) {
        std::vector<int> newPosition(m_rows.size(), -1);
        for (std::size_t position = 0; position < order.size(); ++position) {
            // Turns the order round, from position to identifier into identifier to position: for
            // {2, 0, 1}, row 2 gets 0, row 0 gets 1 and row 1 gets 2.
            newPosition[order[position]] = static_cast<int>(position);
        }
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        for (const QModelIndex& old : before) {
            // Old indexes can be translated only through the old order, so m_order is replaced
            // after this loop.
            const std::uint32_t id = m_order[static_cast<std::size_t>(old.row())];
            after.append(index(newPosition[id], old.column()));
        }
        m_order = std::move(order);
        changePersistentIndexList(before, after);
    } else {
        m_order = std::move(order);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void CListCtrlExModel::OnColumnInserted(int column)
{
    for (Row& row : m_rows) {
        // Inserting at 1 turns texts {a, b} into {a, empty, b}. Inserting at 2 leaves them alone,
        // since the new cell lies past the end and reads as empty anyway.
        if (row.texts.size() > static_cast<std::size_t>(column)) {
            row.texts.insert(row.texts.begin() + column, QString());
        }
    }
}

void CListCtrlExModel::OnColumnDeleted(int column)
{
    for (Row& row : m_rows) {
        // A short row has no text to drop here; in the others the later texts move one place left,
        // in step with the headings.
        if (row.texts.size() > static_cast<std::size_t>(column)) {
            row.texts.erase(row.texts.begin() + column);
        }
    }
}

} // namespace lumo
