#pragma once
// What the two report lists share: the header that sorts by a clicked column and fits columns,
// row selection by dragging with automatic scrolling, the text painted over an empty list, the
// small images that set the row height, and the saved column layout.
#include <QPixmap>
#include <QTableView>
#include <QTimer>
#include <vector>

#include "controls/bitarray.h"
#include "controls/columnlayout.h"
#include "controls/listcolumnsmodel.h"

namespace lumo {

class CListHeader;
class Profile;

class CListViewBase : public QTableView
{
    Q_OBJECT

public:
    // Widths that SetColumnWidth takes besides pixels.
    static constexpr int kAutoSize = -1;          // the widest cell
    static constexpr int kAutoSizeUseHeader = -2; // the widest cell or the heading; the last
                                                  // column fills the rest of the list
    static constexpr int kFitMargin = 20;
    static constexpr int kScrollTimerMs = 100;
    static constexpr int kEmptyTextGap = 10;
    // The frame that shows the focus of an empty list.
    static constexpr int kFocusMarkWidth = 2;

    explicit CListViewBase(QWidget* parent = nullptr);
    ~CListViewBase() override;

    int GetItemCount() const;

    // Columns.
    int InsertColumn(int index, const QString& heading, int format = LVCFMT_LEFT, int width = -1);
    bool DeleteColumn(int column);
    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    void SetColumnWidth(int column, int width);
    // Shift: the widest cell; Ctrl: the heading plus room (plus kFitMargin unless Alt); else the
    // widest cell or heading, widened by kFitMargin when that leaves the heading tight.
    void FitColumn(int column, bool shift, bool ctrl, bool alt);
    CListHeader* Header() const { return m_header; }

    // Rows and selection (display positions).
    int GetSelectedCount() const;
    std::vector<int> GetSelectedRows() const;
    bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);
    // The row with the focus mark, -1 for none.
    int GetFocusItem() const;
    void SetFocusItem(int row);
    // Selects and focuses row alone.
    void SelectOnly(int row);
    int GetTopIndex() const;
    int GetCountPerPage() const;
    bool EnsureVisible(int row);
    void RedrawItems(int first, int last);

    // Look.
    void SetFullRowSelect(bool on);
    bool GetFullRowSelect() const { return m_fullRowSelect; }
    void SetSingleSelection(bool on);
    void SetShowSelectionAlways(bool on);
    bool GetShowSelectionAlways() const { return m_showSelectionAlways; }
    // The small images; their height (in logical pixels) sets the row height.
    void SetImageList(std::vector<QPixmap> images);
    const std::vector<QPixmap>& GetImageList() const { return m_images; }

    // Sorting.
    void SetSortable(bool on) { m_sortable = on; }
    bool IsSortable() const { return m_sortable; }
    // The same column again reverses the direction, another starts ascending, a negative
    // column ends sorting.
    void SortByColumn(int column);
    int GetSortColumn() const { return m_sortColumn; }
    bool IsSortAscending() const { return m_ascending; }

    // Saved column layout.
    void SetProfile(Profile* profile) { m_layout.SetProfile(profile); }
    ColumnLayout& GetColumnLayout() { return m_layout; }
    bool SaveColumnState() const;
    // Stored widths where there are any, the rest sized to contents and heading plus
    // kFitMargin; the stored order when it fits the columns; then the last column fits.
    void LoadColumnState();

    bool IsDragSelecting() const { return m_dragSelecting; }

signals:
    void rowSelectionChanged();

protected:
    CListColumnsModel* ColumnsModel() const { return m_columnsModel; }
    void SetColumnsModel(CListColumnsModel* model);

    // Sorts the rows by the sort column and direction.
    virtual void SortRows() = 0;
    // Width the widest cell of the column needs.
    virtual int ContentWidth(int column) const = 0;
    // Paints over an empty list; the painter is on the viewport.
    virtual void PaintEmptyList(QPainter& painter) = 0;
    // The row a drag selection treats the point as being on (-1 none).
    virtual int DragRowAt(QPoint viewportPos) const;
    void DrawEmptyText(QPainter& painter, const QString& text, int flags, int left);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollTo(const QModelIndex& index,
                  ScrollHint hint = QAbstractItemView::EnsureVisible) override;

    int RowHeight() const;
    void UpdateRowHeight();

private:
    void PaintFocusMark(QPainter& painter);
    void OnHeaderClicked(int column);
    void OnDividerDoubleClicked(int column, Qt::KeyboardModifiers modifiers);
    void PostFitLastColumn();
    void BeginDragSelect(int row, bool keepSelection);
    void ApplyDragRange(int row);
    void OnScrollTimer();
    void EndDragSelect();
    int HeadingRoom(int column) const;

    CListHeader* m_header = nullptr;
    CListColumnsModel* m_columnsModel = nullptr;
    ColumnLayout m_layout;
    std::vector<QPixmap> m_images;
    bool m_fullRowSelect = false;
    bool m_showSelectionAlways = true;
    bool m_sortable = false;
    int m_sortColumn = -1;
    bool m_ascending = true;

    bool m_dragSelecting = false;
    int m_dragAnchor = -1;
    int m_pressRow = -1;
    QPoint m_pressPos;
    QPoint m_lastDragPos;
    bool m_dragSelects = true;
    CBitArray m_selectionSnapshot;
    QTimer m_scrollTimer;
};

} // namespace lumo
