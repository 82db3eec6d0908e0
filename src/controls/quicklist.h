#pragma once
// A report list that stores no cells: every cell it draws, searches, compares or edits is asked
// of its owner (QuickListOwner). On top it offers check boxes, images, progress bars, bold and
// italic text and colours per cell, per-cell tool tips, a focus column moved by the keyboard,
// in-place editing (CQuickEdit), sorting through the owner's comparison, drag selection, a text
// for the empty list and the saved column layout.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <QElapsedTimer>

#include "controls/listviewbase.h"
#include "controls/quicklistcell.h"

namespace lumo {

class CQuickEdit;
class CThemeHelper;
class CQuickListModel;
class QuickListOwner;

class CQuickList : public CListViewBase
{
    Q_OBJECT

public:
    // Key-find column values besides a column: the focus column, or type-ahead find off.
    static constexpr int kKeyFindFocusColumn = -1;
    static constexpr int kKeyFindOff = -2;
    // Narrower columns are not edited in place.
    static constexpr int kMinEditWidth = 5;
    static constexpr int kMaxToolTipLength = 80;

    // One column of SetColumns: the string-table identifier of the heading and the column
    // format. A table ends with a negative identifier.
    struct ColumnEntry
    {
        int headingId;
        int format;
    };

    explicit CQuickList(QuickListOwner* owner, QWidget* parent = nullptr);
    ~CQuickList() override;

    void SetOwner(QuickListOwner* owner) { m_owner = owner; }
    QuickListOwner* GetOwner() const { return m_owner; }

    // Rows (LVM_SETITEMCOUNT): added or removed at the end, keeping the selection of the rest.
    void SetItemCount(int count);
    // Deletes all rows and columns, then adds the table's columns and an empty filler column.
    void SetColumns(std::span<const ColumnEntry> table);

    void SetName(std::string_view section);
    void SetRegistryPrefix(std::string_view prefix);

    void SetEmptyText(const QString& text);
    void SetEmptyText(std::uint32_t stringId);
    void SetCellNavigation(bool on);
    bool GetCellNavigation() const { return m_cellNavigation; }
    // The visual-style service that draws check boxes; none draws the classic look. The list
    // does not own it.
    void SetThemeHelper(const CThemeHelper* theme);
    void SetKeyFindColumn(int column) { m_keyFindColumn = column; }
    int GetKeyFindColumn() const { return m_keyFindColumn; }

    int GetFocusColumn() const { return m_focusColumn; }
    // Makes the column visible and the focus column.
    void SetFocusColumn(int column);
    // Asks the owner (UWM_QL_COLUMN_CHANGING) first; needs cell navigation and a valid column.
    bool RequestFocusColumn(int column);
    void RedrawCells(int firstRow, int lastRow, int column, bool erase = true);

    // The shared cell record filled for row (display position) and column. A caller that
    // needs two cells at once copies the first.
    virtual QuickListCellInfo& GetCellInfo(int row, int column);

    void SetEditOnEnter(bool on) { m_editOnEnter = on; }
    void SetEditOnF2(bool on) { m_editOnF2 = on; }
    void SetEditOnDoubleClick(bool on) { m_editOnDoubleClick = on; }
    void SetEditOnTyping(bool on) { m_editOnTyping = on; }
    void SetEndEditOnFocusLoss(bool on) { m_endEditOnFocusLoss = on; }
    // Starts editing the cell; none when the row cannot be shown, the column is missing or too
    // narrow, the cell is not editable or the owner refuses. An initial text is typed over the
    // cell's text (one step the field's undo takes back), with the caret at its end.
    CQuickEdit* EditSubItem(int row, int column,
                            const std::optional<QString>& initialText = std::nullopt);
    CQuickEdit* GetEditor() const { return m_editor; }
    // Ends a running edit: committing (ending key 0) or cancelling (27).
    void StopEditHelper(bool commit = true);
    // The key that ended the last edit (QuickEditEnding).
    unsigned GetEndingKey() const { return m_endingKey; }

    // Row order after sorting: display position to row identifier and back; positions and
    // identifiers outside it map to themselves.
    int GetRowId(int displayPosition) const;
    int GetDisplayPosition(int rowId) const;
    void ClearRowOrder() { m_rowOrder.clear(); }
    const std::vector<std::uint32_t>& GetRowOrder() const { return m_rowOrder; }

    QuickListHit HitTest(QPoint viewportPos);
    // Type-ahead find: the first row from start (wrapping) whose text in the key-find column
    // begins with search, ignoring case; -1 when none or when type-ahead find is off.
    int FindItem(const QString& search, int startRow);

    // Scrolls as the list's own wheel handling does (what an owner that does not take the
    // wheel leaves to the list).
    void ScrollByWheel(const QuickListWheel& wheel);

    // Used by the delegate and the editor.
    void PaintCell(QPainter& painter, const QRect& rect, int row, int column);
    void OnEditEnded(CQuickEdit* editor, unsigned key, const std::optional<QString>& text);
    void OnEditorFocusLost();
    void OnEditorDropped(CQuickEdit* editor);

protected:
    void SortRows() override;
    int ContentWidth(int column) const override;
    void PaintEmptyList(QPainter& painter) override;

    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    int CompareRows(std::uint32_t first, std::uint32_t second);
    QSize ImageSize(const QuickListCellInfo& cell) const;
    void EditFocusCell(const std::optional<QString>& initialText = std::nullopt);
    void OnHeaderRightClicked(int column, QPoint globalPos);

    QuickListOwner* m_owner;
    CQuickListModel* m_model;
    int m_keyFindColumn = kKeyFindFocusColumn;
    CQuickEdit* m_editor = nullptr;
    bool m_editOnEnter = true;
    bool m_editOnF2 = true;
    bool m_editOnDoubleClick = true;
    bool m_editOnTyping = false;
    bool m_endEditOnFocusLoss = true;
    unsigned m_endingKey = 0;
    bool m_cellNavigation = true;
    int m_focusColumn = 0;
    const CThemeHelper* m_theme = nullptr;
    std::vector<std::uint32_t> m_rowOrder;
    QString m_emptyText;
    QuickListCellInfo m_cell;
    QuickListHit m_pressHit;
    QString m_searchText;
    QElapsedTimer m_searchTimer;
};

} // namespace lumo
