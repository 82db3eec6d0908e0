#pragma once
// The list-control variant of the drop-list cell type: a one-column list whose rows may carry a
// small picture and a value. Each line of the cell's label is "text", or "text" CR "value";
// the value is both the picture's index in the image list and the number reported when the
// row is chosen (rows without a value report their index).
#include <vector>

#include <QPixmap>

#include "grid/griddroplist.h"

namespace lumo {

class CGridLstCtrl : public CGridLstBox
{
    Q_OBJECT

public:
    explicit CGridLstCtrl(QWidget* parent = nullptr);

protected:
    // The row under the pointer becomes the selected row.
    void mouseMoveEvent(QMouseEvent* event) override;
    long ItemValue(QListWidgetItem* item) const override;
};

// Splits text into lines at each line feed (text after the last one is dropped); a carriage
// return inside a line separates the name from the value, and the value text keeps the
// carriage return. A line without one gets the value "-1". True when any line had a value.
bool SplitPairs(const QString& text, QStringList* names, QStringList* values);

class CGridDropListCtrlType : public CGridDropListType
{
public:
    static constexpr int kMaxRows = 20;
    static constexpr int kMinImageRowHeight = 18;
    static constexpr int kExtraHeight = 2;

    QString GetName() override;
    const void* GetTypeId() override;

    // The pictures the values index; not owned. Without a list no pictures are shown.
    void SetImageList(const std::vector<QPixmap>* images) { m_images = images; }
    bool ShowsImages() const { return m_showImages; }

protected:
    CGridLstBox* MakeList(QWidget* parent) override;
    void ReadChoices(const QString& label, QStringList* choices) override;
    void ListMetrics(int* rowHeight, int* maxRows, int* extra) const override;
    void FillList(CGridLstBox* list, const QStringList& choices, QSize itemSize,
                  const QString& cellText) override;

private:
    std::vector<int> m_values;
    bool m_showImages = false;
    const std::vector<QPixmap>* m_images = nullptr;
};

} // namespace lumo
