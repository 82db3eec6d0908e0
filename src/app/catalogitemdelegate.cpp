#include "app/catalogitemdelegate.h"

#include <algorithm>

#include <QPalette>

#include "app/catalogtreeview.h"
#include "controls/sharedcolors.h"

namespace lumo {

CCatalogItemDelegate::CCatalogItemDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize CCatalogItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), rowHeight_));
    return size;
}

void CCatalogItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (!CLumeditTreeView::HasUnsentChanges(index))
        return;
    const QColor changed = ToQColor(kChangedColor);
    if (option->state & QStyle::State_Selected) {
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            option->palette.setColor(group, QPalette::HighlightedText, changed);
    } else {
        option->backgroundBrush = changed;
        // Light yellow behind the window text colour of a dark theme would be unreadable.
        option->palette.setColor(QPalette::Text, Qt::black);
    }
}

} // namespace lumo
