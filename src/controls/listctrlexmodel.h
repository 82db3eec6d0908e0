#pragma once
// The rows of a CListCtrlEx: each row's texts, item data and image, kept by row identifier,
// and the row order that maps display positions to identifiers.
#include <cstdint>
#include <vector>

#include <QPixmap>

#include "controls/listcolumnsmodel.h"

namespace lumo {

class CListCtrlExModel : public CListColumnsModel
{
    Q_OBJECT

public:
    CListCtrlExModel(const std::vector<QPixmap>& images, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Inserts at position (appends beyond the end); the new display position or -1 without
    // columns.
    int InsertItem(int position, const QString& text, int image);
    bool DeleteItem(int position);
    void DeleteAllItems();
    // Texts of sub-items beyond the columns are refused.
    bool SetItemText(int position, int subItem, const QString& text);
    QString GetItemText(int position, int subItem) const;
    bool SetItemData(int position, std::uint32_t data);
    std::uint32_t GetItemData(int position) const;
    bool SetItemImage(int position, int image);
    int GetItemImage(int position) const;

    // Row identifiers by display position, and the texts and data by identifier.
    const std::vector<std::uint32_t>& RowOrder() const { return m_order; }
    QString TextOfRow(std::uint32_t rowId, int subItem) const;
    std::uint32_t DataOfRow(std::uint32_t rowId) const;
    // Shows the rows in a new order; with followSelection the selection and the focus mark
    // move with their rows, else they stay at their positions.
    void SetRowOrder(std::vector<std::uint32_t> order, bool followSelection);

protected:
    void OnColumnInserted(int column) override;
    void OnColumnDeleted(int column) override;

private:
    struct Row
    {
        std::vector<QString> texts;
        std::uint32_t data = 0;
        int image = -1;
    };
    const Row* RowAt(int position) const;
    Row* RowAt(int position);

    const std::vector<QPixmap>& m_images;
    std::vector<Row> m_rows;
    std::vector<std::uint32_t> m_order;
};

} // namespace lumo
