#include "app/catalogitemdelegate.h"

#include <QPalette>

#include "app/catalog/lumonode.h"
#include "app/catalogtreeview.h"
#include "controls/sharedcolors.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"

namespace lumo {

CCatalogItemDelegate::CCatalogItemDelegate(CLUMDeviceList& devices, QObject* parent)
    : QStyledItemDelegate(parent), devices_(devices)
{
}

QSize CCatalogItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), rowHeight_));
    return size;
}

bool CCatalogItemDelegate::HasUnsentChanges(const QModelIndex& index) const
{
    const CLUMONode* node = CLumeditTreeView::NodeOfIndex(index);
    if (!node || !node->GetDevice())
        return false;
    CAutoLock hold(devices_.GetLock());
    return node->GetDevice()->IsAnyChanged();
}

void CCatalogItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                           const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool changes = HasUnsentChanges(index);
    const QColor changed = ToQColor(kChangedColor);
    if (!changes)
        return;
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
