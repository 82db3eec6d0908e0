#pragma once
// The columns of a report list: heading text and format. Both list controls build their models
// on it; rows are theirs.
#include <cstdint>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

namespace lumo {

// Column formats of a report list.
inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;
inline constexpr int kColumnAlignmentMask = 3;

class CListColumnsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CListColumnsModel(QObject* parent = nullptr);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The new column's index, or -1 when index is negative.
    int InsertColumn(int index, const QString& heading, int format);
    bool DeleteColumn(int column);
    void DeleteAllColumns();
    QString GetHeading(int column) const;
    int GetFormat(int column) const;

protected:
    struct Column
    {
        QString heading;
        int format = LVCFMT_LEFT;
    };
    // Called between the column being inserted or removed and the model announcing it, so a
    // model can keep its cells in step.
    virtual void OnColumnInserted(int /*column*/) {}
    virtual void OnColumnDeleted(int /*column*/) {}

private:
    std::vector<Column> m_columns;
};

// Qt alignment of a column format.
Qt::Alignment ColumnAlignment(int format);

} // namespace lumo
