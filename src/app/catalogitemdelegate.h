#pragma once
// Draws the catalog tree's items: devices with unsent changes in light yellow (their text when
// selected, their background otherwise), and rows at least the catalog's device spacing high.
// Whether a device has unsent changes is what the tree stored in the item when it last read
// the device; painting reads no device and takes no lock.
#include <QStyledItemDelegate>

namespace lumo {

class CCatalogItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CCatalogItemDelegate(QObject* parent);

    void SetRowHeight(int height) { rowHeight_ = height; }
    int GetRowHeight() const { return rowHeight_; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    int rowHeight_ = 0;
};

} // namespace lumo
