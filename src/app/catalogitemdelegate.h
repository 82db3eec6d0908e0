#pragma once
// Draws the catalog tree's items: devices with unsent changes in light yellow (their text when
// selected, their background otherwise), and rows at least the catalog's device spacing high.
#include <QStyledItemDelegate>

namespace lumo {

class CLUMDeviceList;

class CCatalogItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // devices: the list whose lock guards the devices the items show.
    CCatalogItemDelegate(CLUMDeviceList& devices, QObject* parent);

    void SetRowHeight(int height) { rowHeight_ = height; }
    int GetRowHeight() const { return rowHeight_; }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    bool HasUnsentChanges(const QModelIndex& index) const;

    CLUMDeviceList& devices_;
    int rowHeight_ = 0;
};

} // namespace lumo
