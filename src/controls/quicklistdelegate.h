#pragma once
// Paints the quick list's cells by asking the list for each one.
#include <QAbstractItemDelegate>

namespace lumo {

class CQuickList;

class CQuickListDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    explicit CQuickListDelegate(CQuickList& list);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CQuickList& m_list;
};

} // namespace lumo
