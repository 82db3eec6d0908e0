#pragma once
// The drop-list cell type: a drop button at the right edge of the cell opens a list of
// choices under the cell (from the button, Enter or Ctrl+Down); the chosen text is written back
// into the cell through the grid. The choices are the cell's label, one per line feed.
//
// The owner hears of it through OnCellTypeNotify, in this order: CTN_DROPLIST_START (param: the
// QStringList of choices, which it may change; false cancels), then on a choice
// CTN_DROPLIST_SELECT_INDEX (the index, or the item's value for the list-control variant),
// CTN_DROPLIST_SELECT (param: the QString chosen, which it may change; false keeps the cell) and
// CTN_DROPLIST_SELECTED (param: the QString stored).
#include <memory>

#include <QListWidget>
#include <QPointer>
#include <QSize>
#include <QStringList>

#include "grid/gridcelltype.h"
#include "grid/gridtypes.h"

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;

namespace lumo {

inline constexpr long CTN_DROPLIST_START = 100;
inline constexpr long CTN_DROPLIST_SELECT = 101;
inline constexpr long CTN_DROPLIST_SELECT_INDEX = 102;
inline constexpr long CTN_DROPLIST_SELECTED = 103;

// Child identifier of the open list (objectName "ctl123").
inline constexpr int GRID_ID_DROPLIST = 123;
// Extended style bit: the button shows on the current cell only.
inline constexpr int GDL_CURRENTONLY = 0x200;

// The parameters of the drop-list notifications, for owners.
QStringList* DropListChoices(long param);
QString* DropListText(long param);
long DropListParam(QStringList* choices);
long DropListParam(QString* text);

class CGridCtrl;
class CGridDropListType;

// The list that drops down under the cell. It lives as a hidden child of the cell area between
// uses: it is only ever hidden, never deleted from inside its own handlers.
class CGridLstBox : public QListWidget
{
    Q_OBJECT

public:
    explicit CGridLstBox(QWidget* parent = nullptr);

    // Set each time the list opens.
    void Attach(CGridCtrl* ctrl, CGridDropListType* type, int typeId, int* col, long* row);
    bool HasListFocus() const { return m_hasFocus; }

    // The item a choice would take: the one selected item, else null.
    QListWidgetItem* ChosenItem() const;
    // Takes the chosen item into the cell (with the notifications) and closes the list.
    void Choose();
    // Closes without a choice, as losing the focus does.
    void CloseList();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The notification value of an item: its index here, its value in the list-control variant.
    virtual long ItemValue(QListWidgetItem* item) const;

    CGridCtrl* m_ctrl = nullptr;
    bool m_hasFocus = false;
    int* m_col = nullptr;
    long* m_row = nullptr;
    bool m_selected = false;
    CGridDropListType* m_cellType = nullptr;
    int m_cellTypeId = -1;

private:
    bool m_closing = false;
};

class CGridDropListType : public CGridCellType
{
public:
    static constexpr int kMaxRows = 15;

    CGridDropListType();
    ~CGridDropListType() override;

    QString GetName() override;
    const void* GetTypeId() override;
    int GetEditArea(GridRect* rect) override;
    int OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point) override;
    int OnDClicked(int col, long row, GridRect* rect, QPoint* point) override;
    int OnKeyDown(int col, long row, unsigned* key) override;
    int OnCharDown(int col, long row, unsigned* key) override;
    int OnMouseMove(int col, long row, QPoint* point, unsigned keyFlags) override;
    void OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell, int selected,
                int current) override;
    void OnKillFocus(int col, long row, CGridCell* cell) override;
    void GetBestSize(QPainter* dc, QSize* size, CGridCell* cell) override;

    // Opens the list of (m_btnCol, m_btnRow). 0: shown, or the cell is read-only; 1: already
    // open, or refused (by the owner, or because the cell is not the current cell).
    int StartDropList();

    // The open list, or null when none was made yet.
    CGridLstBox* GetListBox() const { return m_listBox; }
    bool IsListOpen() const;
    int GetButtonCol() const { return m_btnCol; }
    long GetButtonRow() const { return m_btnRow; }
    bool IsButtonDown() const { return m_btnDown; }
    int GetButtonWidth() const { return m_btnWidth; }

    // The list's row height for a font on a screen of dpiY dots per inch: the font's logical
    // height when that is a cell height (positive), else from its character height (the
    // logical height when negative, else the font's pixel size).
    static int ItemHeight(const QFont* font, int logicalHeight, int dpiY);
    // The choices of a label: each ended by a line feed; text after the last one is not one.
    static QStringList SplitChoices(const QString& label);

protected:
    friend class CGridLstBox;

    // What differs in the list-control variant.
    virtual CGridLstBox* MakeList(QWidget* parent);
    // Fills `choices` (and whatever else the variant keeps) from the cell's label.
    virtual void ReadChoices(const QString& label, QStringList* choices);
    // The row height (given the font's item height), the most rows shown and the height the
    // list adds to its rows.
    virtual void ListMetrics(int* rowHeight, int* maxRows, int* extra) const;
    // Adds the choices to the list, each of itemSize.
    virtual void FillList(CGridLstBox* list, const QStringList& choices, QSize itemSize,
                          const QString& cellText);
    // The cell area was pressed while the list of (col, row) was open.
    void NotePressWhileOpen(int col, long row);
    void CloseOpenList();

    int m_btnWidth = 16;
    bool m_btnDown = false;
    GridRect m_btnRect;
    int m_btnCol = -1;
    long m_btnRow = -1;
    QPointer<CGridLstBox> m_listBox;

private:
    void RedrawButtonCell(int col, long row);

    // The cell whose open list a press on the cell area closed: the same press on that cell's
    // button only closes, it does not open the list again.
    int m_pressCol = -1;
    long m_pressRow = -1;
    class AreaWatch;
    std::unique_ptr<AreaWatch> m_areaWatch;
};

} // namespace lumo
