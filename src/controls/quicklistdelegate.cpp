/*
 * Forwards painting to the list with just rectangle, row and column; the option's state flags are
 * not passed on.
 */
#include "controls/quicklistdelegate.h"

#include <QPainter>

#include "controls/quicklist.h"

namespace lumo {

// The list is also the QObject parent, so it owns this delegate.
CQuickListDelegate::CQuickListDelegate(CQuickList& list)
    : QAbstractItemDelegate(&list), m_list(list)
{
}

void CQuickListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    m_list.PaintCell(*painter, option.rect, index.row(), index.column());
}

QSize CQuickListDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& /*index*/) const
{
    // Echoes the offered size; cell content plays no part.
    return option.rect.size();
}

} // namespace lumo
