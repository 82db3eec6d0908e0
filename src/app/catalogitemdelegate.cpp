#include "app/catalogitemdelegate.h"

#include <algorithm>

#include <QPalette>

#include "app/catalogtreeview.h"
#include "controls/sharedcolors.h"
#include "controls/statecolor.h"
#include "controls/textcontrast.h"

namespace lumo {
namespace {

constexpr double kSelectedPendingContrast = 2 * kMinTextContrast;

} // namespace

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
        // The light yellow text is what marks a selected row as pending; the selection behind
        // it darkens until the text reads. The thin strokes of small text never reach their
        // full colour, so the selection goes past the bare text contrast.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            const COLORREF highlight =
                ToColorRef(option->palette.color(group, QPalette::Highlight));
            option->palette.setColor(
                group, QPalette::Highlight,
                ToQColor(DistinctColor(highlight, {kChangedColor}, kSelectedPendingContrast)));
            option->palette.setColor(group, QPalette::HighlightedText, changed);
        }
    } else {
        option->backgroundBrush = changed;
        // Light yellow behind the window text colour of a dark theme would be unreadable.
        option->palette.setColor(QPalette::Text, Qt::black);
    }
}

} // namespace lumo
