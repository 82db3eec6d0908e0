#pragma once
// The quick list's model holds only the row count and the columns; a cell's text is asked of
// the list (and so of its owner) when someone needs it.
#include "controls/listcolumnsmodel.h"

namespace lumo {

class CQuickList;

class CQuickListModel : public CListColumnsModel
{
    Q_OBJECT

public:
    explicit CQuickListModel(CQuickList& list);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Rows are added or removed at the end, so the selection of the rows that stay is kept.
    void SetRowCount(int count);

private:
    CQuickList& m_list;
    int m_rows = 0;
};

} // namespace lumo
