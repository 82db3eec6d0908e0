#pragma once
// The grid control: one widget that owns the parts of a spreadsheet-like grid (cell area,
// headings, corner button, scroll bars, sheet tabs), one set of settings per sheet, the
// registries of cell types, data sources, fonts and bitmaps, and the owner notifications.
// Every grid of the program derives from it and reacts through the virtual On... operations;
// permissions are asked before the action and false cancels it without a message.
#include <cstdint>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QPen>
#include <QPoint>
#include <QString>
#include <QWidget>

#include "grid/gridcell.h"
#include "grid/gridcelltype.h"
#include "grid/gridptrlist.h"
#include "grid/gridtypes.h"
#include "platform/colorref.h"

class QFont;
class QMenu;
class QMimeData;
class QPainter;
class QPixmap;
class QScrollBar;

namespace lumo {

class CGridArea;
class CGridCnrBtn;
class CGridCtrlEditHost;
class CGridDataSource;
class CGridDropTarget;
class CGridEdit;
class CGridHint;
class CGridHScroll;
class CGridInfo;
class CGridMaskedEdit;
class CGridSideHdg;
class CGridTab;
class CGridTopHdg;
class CGridVScroll;

class CGridCtrl : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kMaxDataSources = 63;
    static constexpr int kDataSourceGrowBy = 16;
    static constexpr int kMaxSheets = 1024;
    static constexpr int kMaxCols = 32000;
    static constexpr long kUniformRowsAbove = 64000;
    static constexpr int kMaxHeadingSize = 1024;
    static constexpr int kMaxFaceNameLength = 32;
    // Indexes of the built-in cell types.
    static constexpr int kNormalType = 0;
    static constexpr int kDropListType = 1;
    static constexpr int kCheckBoxType = 2;
    static constexpr int kArrowType = 3;
    // Mouse key flags in selectParam.
    static constexpr unsigned kMkShift = 0x4;
    static constexpr unsigned kMkControl = 0x8;

    explicit CGridCtrl(QWidget* parent = nullptr);
    ~CGridCtrl() override;
    CGridCtrl(const CGridCtrl&) = delete;
    CGridCtrl& operator=(const CGridCtrl&) = delete;

    // Creation: places the control in parent with the child identifier id (objectName
    // "ctl<id>"), creates the parts, raises OnSetup and OnSheetSetup(0) and lays out.
    bool CreateGrid(QWidget* parent, int id, const QRect& rect = QRect());
    // Takes the place of the parent's child "ctl<id>" (a placeholder of a dialog); false when
    // there is none.
    bool AttachGrid(QWidget* parent, int id);
    bool IsCreated() const { return m_created; }

    // Registries.
    int AddCellType(CGridCellType* type);
    CGridCellType* GetCellType(int index);
    int GetCellTypeCount() const { return m_cellTypeList.GetCount(); }
    int AddDataSource(CGridDataSource* source);
    CGridDataSource* GetDataSource(int index) const;
    int AddFont(int height, int width, int escapement, int orientation, int weight, int italic,
                int underline, int strikeout, int charset, int outPrecision, int clipPrecision,
                int quality, int pitchAndFamily, const QString& faceName);
    int AddFont(const QFont& font);
    QFont* GetFont(int index) const;
    // The height a font of the list was added with (positive: cell height, negative:
    // character height); 0 for a font the list does not hold.
    int GetFontLogicalHeight(const QFont* font) const;
    int GetFontUseCount(int index) const;
    int SetDefFont(int index);
    int SetDefFont(const QFont* font);
    // Loads a picture from the program's resources: by name when one is given, else as
    // ":/bitmaps/<resourceId>.png". A failed load gives an empty picture, not an error.
    int AddBitmap(int resourceId, const QString& resourceName = QString());
    QPixmap* GetBitmap(int index) const;

    // Visual styles are this grid's own choice (off, table 0 unless set); they are drawn only
    // where the platform has them as well.
    void SetThemeChoice(const GridThemeChoice& choice) { m_themeChoice = choice; }
    const GridThemeChoice& GetThemeChoice() const { return m_themeChoice; }
    bool UseThemes() const;

    // Layout and painting.
    void AdjustComponentSizes();
    int RedrawAll();
    int EnableUpdate(int flag);
    int SetPaintMode(int flag);
    int GetPaintMode() const { return m_paintMode; }
    int RedrawCell(int col, long row);
    int RedrawRange(int startCol, long startRow, int endCol, long endRow);
    int SetDoubleBufferMode(int flag);
    int SetGridLayout(int rightToLeft);
    int UseHints(int flag);
    // Registers the grid's drop target on the cell area (flag non-zero) or revokes it.
    int EnableDragDrop(int flag);
    QScrollBar* GetScrollBarCtrl(int bar) const;
    static constexpr int SB_HORZ = 0;
    static constexpr int SB_VERT = 1;

    // Sheets.
    int SetNumberSheets(int number);
    int SetSheetNumber(int number, int redraw = 1);
    int GetSheetNumber() const { return m_currentSheet; }
    int GetNumberSheets() const { return static_cast<int>(m_sheets.size()); }
    int AddTab(const QString& label, long id);
    int SetTabSelected(long id);
    int SetTabWidth(int width);
    // The tab before (GRID_MOVE_PREV) or after (GRID_MOVE_NEXT) the current one becomes current
    // as a click on it makes it: the cells' Ctrl+PgUp and Ctrl+PgDn. GRID_ERROR when there is
    // no tab that way.
    int MoveCurrentTab(int direction);
    // Whether those keys turn tabs: with fewer than two tabs they page as the plain keys do.
    bool HasTabsToTurn() const;
    // Replace a heading (the old one is deleted); the new one becomes a child of the grid, laid
    // out and shown once the grid is created.
    int SetNewTopHdg(CGridTopHdg* heading);
    int SetNewSideHdg(CGridSideHdg* heading);

    // The current settings and the parts.
    CGridInfo* GetGridInfo() const { return m_GI; }
    CGridArea* GetArea() const { return m_CUGGrid; }
    CGridTopHdg* GetTopHdg() const { return m_CUGTopHdg; }
    CGridSideHdg* GetSideHdg() const { return m_CUGSideHdg; }
    CGridCnrBtn* GetCornerButton() const { return m_CUGCnrBtn; }
    CGridVScroll* GetVScroll() const { return m_CUGVScroll; }
    CGridHScroll* GetHScroll() const { return m_CUGHScroll; }
    CGridTab* GetTab() const { return m_CUGTab; }
    // Set while the tab strip changes its own width: the layout then moves only the strip and
    // the horizontal bar.
    void SetTabSizing(int flag) { m_tabSizing = flag; }
    int IsTabSizing() const { return m_tabSizing; }
    CGridHint* GetHint() const { return m_CUGHint; }
    CGridDropTarget* GetDropTarget() const { return m_dropTarget.get(); }
    QMenu* GetPopupMenu() const { return m_menu; }
    const QPen& GetHighlightPen() const { return m_hiPen; }
    const QPen& GetShadowPen() const { return m_shadowPen; }
    // Cells the cell area's current paint pass must draw too (text running on to the right).
    void AddDrawHint(int col, long row);
    // The empty cells from col rightwards, next to a text that was drawn again: drawn again
    // with it, so that a shortened text leaves no old tail.
    void AddOverflowHint(int col, long row);

    // Settings accessors.
    int GetNumberCols() const;
    long GetNumberRows() const;
    int GetCurrentCol() const;
    long GetCurrentRow() const;
    int GetLeftCol() const;
    long GetTopRow() const;
    int GetRightCol() const;
    long GetBottomRow() const;
    int GetVScrollWidth() const;
    int GetHScrollHeight() const;
    int SetCurrentCellMode(int mode);
    int SetMultiSelectMode(int mode);
    int SetDefRowHeight(int height);
    int SetUniformRowHeight(int flag);
    int SetVScrollMode(int mode);
    int SetHScrollMode(int mode);
    int EnableMenu(int flag);
    int EnableJoins(int flag);
    int EnableTextOverflow(int flag);
    int GetGridDefault(CGridCell* cell) const;
    int SetGridDefault(const CGridCell* cell);
    int GetHeadingDefault(CGridCell* cell) const;
    int SetHeadingDefault(const CGridCell* cell);

    // Grid size.
    int SetNumberCols(int cols, int redraw = 1);
    int SetNumberRows(long rows, int redraw = 1);

    // Widths and heights.
    int SetColWidth(int col, int width);
    int SetRowHeight(long row, int height);
    int GetColWidth(int col) const;
    int GetColWidth(int col, int* width) const;
    int GetRowHeight(long row) const;
    int GetRowHeight(long row, int* height) const;
    int SetSideHdgColWidth(int col, int width);
    int SetTopHdgRowHeight(long row, int height);
    int SetSideHdgWidth(int width);
    int SetTopHdgHeight(int height);
    int LockColumns(int count);
    int LockRows(long count);
    int GetColTranslation(int col) const;
    int SetColTranslation(int col, int dataCol);
    int MoveColPosition(int col, int toCol, int insertBefore);
    int SetColDataSource(int col, int sourceIndex);
    int SetColDefault(int col, const CGridCell* cell);
    int GetColDefault(int col, CGridCell* cell) const;

    // Cells.
    int GetCell(int col, long row, CGridCell* cell);
    int GetCellIndirect(int col, long row, CGridCell* cell);
    int SetCell(int col, long row, CGridCell* cell);
    int QuickSetText(int col, long row, const QString& text);
    int QuickSetNumber(int col, long row, double number);
    int QuickSetCellType(int col, long row, long typeIndex);
    int QuickSetCellTypeEx(int col, long row, long style);
    int QuickSetAlignment(int col, long row, std::uint16_t alignment);
    int QuickSetBitmap(int col, long row, const QPixmap* bitmap);
    int QuickSetBackColor(int col, long row, COLORREF color);
    int QuickSetTextColor(int col, long row, COLORREF color);
    int QuickSetBorder(int col, long row, std::uint16_t border);
    QString QuickGetText(int col, long row);
    CGridCellType* GetCellType(int col, long row);
    // Joins: the cells (startCol, startRow) to (endCol, endRow) become one.
    int JoinCells(int startCol, long startRow, int endCol, long endRow);
    int UnJoinCells(int col, long row);
    int GetJoinRange(int* col, long* row, int* endCol, long* endRow);
    int GetJoinStartCell(int* col, long* row, CGridCell* cell);
    int GetJoinStartCell(int* col, long* row);

    // Rectangles (cell-area coordinates) and hit test.
    int GetCellRect(int col, long row, GridRect* rect);
    int GetCellRect(int* col, long* row, GridRect* rect);
    int GetRangeRect(int startCol, long startRow, int endCol, long endRow, GridRect* rect);
    int GetCellFromPoint(int x, int y, int* col, long* row, GridRect* rect);
    int GetCellFromPoint(int x, int y, int* col, long* row);

    int Paste(const QString& text);

    // Moving the current cell and the view.
    int GotoCell(int col, long row);
    int GotoCol(int col);
    int GotoRow(long row);
    int SetLeftCol(int col);
    int SetTopRow(long row);
    int SelectRange(int startCol, long startRow, int endCol, long endRow);
    int ClearSelections();
    int IsSelected(int col, long row, int* block = nullptr);
    // Steps of the current cell and of the view: 0 back one, 1 forward one, 2 a page back,
    // 3 a page forward, 4 to the first, 5 to the last.
    int MoveCurrentCol(int direction);
    int MoveCurrentRow(int direction);
    int MoveLeftCol(int direction);
    int MoveTopRow(int direction);

    // In-cell editing.
    int StartEdit();
    int StartEdit(int key);
    int StartEdit(int col, long row, int key);
    // Returns an EditOutcome: EDIT_ENDED, or EDIT_STAYS when the owner refused the text.
    int EditCtrlFinished(const QString& text, bool cancelled, bool continueEditing, int newCol,
                         long newRow);
    bool IsEditing() const { return m_editInProgress != 0; }
    QWidget* GetEditCtrl() const { return m_editCtrl; }

    // The popup menu shared by the parts. Items 1000 and above reach OnMenuCommand, lower ones
    // OnPassOnCommand. An item of a sub-menu (GetPopupMenu()->addMenu(...)) carries its id in
    // QAction::data(), as AddMenuItem's items do. EmptyMenu removes the sub-menus too.
    int AddMenuItem(int id, const QString& text);
    int EmptyMenu();
    int StartMenu(int col, long row, const QPoint* screenPoint, int section);
    void OnCommand(int id);

    // Owner notifications, in their order. Defaults: permissions granted, nothing done.
    virtual void OnSectionSetFocus(int section);
    virtual int FitToWindow(int startCol, int endCol);
    virtual int BestFit(int startCol, int endCol, int rowsToCheck, int flags);
    virtual void OnSetup();
    virtual void OnSheetSetup(int sheetNumber);
    virtual bool OnCanMove(int oldCol, long oldRow, int newCol, long newRow);
    virtual bool OnCanViewMove(int oldCol, long oldRow, int newCol, long newRow);
    virtual void OnHitBottom(long numberRows, long rowsPast, long rowsFound);
    virtual void OnHitTop(long numberRows, long rowsPast);
    virtual bool OnCanSizeCol(int col);
    virtual void OnColSizing(int col, int* width);
    virtual void OnColSized(int col, int* width);
    virtual bool OnCanSizeRow(long row);
    virtual void OnRowSizing(long row, int* height);
    virtual void OnRowSized(long row, int* height);
    virtual bool OnCanSizeTopHdg();
    virtual bool OnCanSizeSideHdg();
    virtual bool OnTopHdgSizing(int* height);
    virtual bool OnSideHdgSizing(int* width);
    virtual bool OnTopHdgSized(int* height);
    virtual bool OnSideHdgSized(int* width);
    virtual void OnColChange(int oldCol, int newCol);
    virtual void OnRowChange(long oldRow, long newRow);
    virtual void OnCellChange(int oldCol, int newCol, long oldRow, long newRow);
    virtual void OnLeftColChange(int oldCol, int newCol);
    virtual void OnTopRowChange(long oldRow, long newRow);
    virtual void OnViewMoved(int section, long oldPos, long newPos);
    virtual void OnSelectionChanged(int startCol, long startRow, int endCol, long endRow,
                                    int blockNumber);
    virtual void OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point,
                            int processed);
    virtual void OnRClicked(int col, long row, int updn, GridRect* rect, QPoint* point,
                            int processed);
    virtual void OnDClicked(int col, long row, GridRect* rect, QPoint* point, int processed);
    virtual void OnMouseMove(int col, long row, QPoint* point, unsigned flags, int processed);
    virtual void OnTH_LClicked(int col, long row, int updn, GridRect* rect, QPoint* point,
                               int processed);
    virtual void OnTH_RClicked(int col, long row, int updn, GridRect* rect, QPoint* point,
                               int processed);
    virtual void OnTH_DClicked(int col, long row, GridRect* rect, QPoint* point, int processed);
    virtual void OnSH_LClicked(int col, long row, int updn, GridRect* rect, QPoint* point,
                               int processed);
    virtual void OnSH_RClicked(int col, long row, int updn, GridRect* rect, QPoint* point,
                               int processed);
    virtual void OnSH_DClicked(int col, long row, GridRect* rect, QPoint* point, int processed);
    virtual void OnCB_LClicked(int updn, GridRect* rect, QPoint* point, int processed);
    virtual void OnCB_RClicked(int updn, GridRect* rect, QPoint* point, int processed);
    virtual void OnCB_DClicked(GridRect* rect, QPoint* point, int processed);
    virtual void OnKeyDown(unsigned* key, int processed);
    virtual void OnKeyUp(unsigned* key, int processed);
    virtual void OnCharDown(unsigned* key, int processed);
    virtual void OnGetCell(int col, long row, CGridCell* cell);
    virtual void OnSetCell(int col, long row, CGridCell* cell);
    virtual void OnSpare1(long a, long b, long c);
    virtual bool OnCellTypeNotify(long typeId, int col, long row, long message, long param);
    virtual bool OnEditStart(int col, long row, QWidget** editor);
    virtual bool OnEditVerify(int col, long row, QWidget* editor, unsigned* key);
    // A paste into the cell's editor, by the paste keys or the middle button: typed key by key
    // unless the owner decides otherwise (EditPaste); the text it takes whole may be changed.
    virtual EditPaste OnEditPaste(int col, long row, QWidget* editor, QString* text);
    virtual bool OnEditFinish(int col, long row, QWidget* editor, const QString& text,
                              bool cancelled);
    virtual bool OnEditContinue(int oldCol, long oldRow, int* newCol, long* newRow);
    virtual bool OnSpare2(long a, long b, long c, long d);
    virtual bool OnSpare3(long a, long b, long c, long d);
    virtual void OnMenuCommand(int col, long row, int section, int item);
    // A menu item below 1000: one of the program's ordinary commands, which the owner hands on
    // to whatever runs its window's commands.
    virtual void OnPassOnCommand(int id);
    virtual bool OnMenuStart(int col, long row, int section);
    virtual std::uint32_t OnGetContextHelpID(int col, long row, int section);
    virtual bool OnHint(int col, long row, int section, QString* text);
    virtual bool OnVScrollHint(long row, QString* text);
    virtual bool OnHScrollHint(int col, QString* text);
    virtual int OnDragEnter(const QMimeData* data);
    virtual int OnDragOver(const QMimeData* data, int col, long row);
    virtual int OnDragDrop(const QMimeData* data, int col, long row);
    virtual int OnSortEvaluate(CGridCell* a, CGridCell* b, int flags);
    virtual void OnScreenDCSetup(QPainter* dc, QPainter* bufferDc, int section);
    virtual void OnAdjustComponentSizes(GridRect* grid, GridRect* topHeading, GridRect* sideHeading,
                                        GridRect* corner, GridRect* vScroll, GridRect* hScroll,
                                        GridRect* tabs);
    virtual void OnTabSelected(long tabId);
    virtual COLORREF OnGetDefBackColor(int section);
    virtual void OnDrawFocusRect(QPainter* dc, GridRect* rect);
    virtual void OnKillFocusEx(int section, QWidget* newWindow);
    virtual void OnKillFocus(int section);
    virtual bool OnColSwapStart(int col);
    virtual bool OnCanColSwap(int fromCol, int toCol);
    virtual void OnColSwapped(int fromCol, int toCol);
    virtual void OnTrackingWindowMove(GridRect* oldRect, GridRect* newRect);

    // The private message of the cell types: forwarded to the type named by typeIndex.
    long SendCellTypeMessage(int typeIndex, long param);

    // Keyboard state for the move rules; tests inject it.
    void SetKeyStateForTest(bool shift, bool ctrl);

protected:
    // What every sort comparison starts with: null cells go last and a descending sort (flags
    // bit 2) swaps the pair. True, with the order in *order, when a null cell settles it.
    static bool OrderNullCells(CGridCell*& a, CGridCell*& b, int flags, int* order);
    // Number, date-number (3) and currency cells compare by value: -1, 0 or 1.
    static bool IsNumericDataType(short type);
    static int CompareNumbers(CGridCell* a, CGridCell* b);
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateParts();
    void PointPartsAt(CGridInfo* info);
    void TakeOverHeading(QWidget* heading, QWidget* old);
    void UpdateParts();
    void MakePens();
    void OnSysColorChange();
    std::unique_ptr<CGridInfo> MakeSheet();
    int HeadingSetupFont(const QFont& parentFont);
    int AddFontKeyed(const QFont& font, const QByteArray& key);

    // Layout helpers.
    void CalcMaxLeftCol();
    void CalcMaxTopRow();
    void SumLockColWidth();
    void SumLockRowHeight();
    void AdjustLeftCol();
    void AdjustTopRow();
    void CalcRightCol();
    void CalcBottomRow();
    bool ShiftDown() const;
    bool CtrlDown() const;
    void MoveCompleted();
    void KeepInView();
    // GotoCol/GotoRow, SetLeftCol/SetTopRow and the Move* steps along either axis.
    int GotoLine(GridAxis axis, long line);
    int SetFirstLine(GridAxis axis, long line);
    int MoveCurrentLine(GridAxis axis, int direction);
    int MoveFirstLine(GridAxis axis, int direction);
    bool MovePermitted(int oldCol, long oldRow, int newCol, long newRow);
    // Reads the cell, lets apply change it and writes it back: every QuickSet* call.
    template <typename Apply> int QuickSet(int col, long row, Apply apply);
    friend class CGridCtrlEditHost;
    CGridCtrlEditHost* m_editHost = nullptr; // a child object of the control
    CGridDataSource* ColSource(int col) const;
    int ScaleHeadingSizes(std::vector<int>& sizes, int total);

    // Registries. Index 0 of the data-source array is never used.
    std::vector<CGridDataSource*> m_dataSources;
    int m_dataSourceCount = 0;
    // Cells keep pointers to fonts and pictures, so each has its own allocation and stays
    // where it is while the lists grow; an index stays valid for the life of the control.
    struct FontEntry;
    std::vector<std::unique_ptr<FontEntry>> m_fonts;
    std::vector<std::unique_ptr<QPixmap>> m_bitmaps;
    GridThemeChoice m_themeChoice;
    CGridPtrList m_cellTypeList;
    std::unique_ptr<CGridCellType> m_normalType;
    std::unique_ptr<CGridCellType> m_dropListType;
    std::unique_ptr<CGridCellType> m_checkBoxType;
    std::unique_ptr<CGridCellType> m_arrowType;

    QMenu* m_menu = nullptr;
    int m_menuCol = 0;
    long m_menuRow = 0;
    int m_menuSection = 0;
    CGridCell m_cell;

    std::vector<std::unique_ptr<CGridInfo>> m_sheets;
    int m_currentSheet = 0;
    int m_paintMode = 1;
    CGridInfo* m_GI = nullptr;

    CGridArea* m_CUGGrid = nullptr;
    CGridTopHdg* m_CUGTopHdg = nullptr;
    CGridSideHdg* m_CUGSideHdg = nullptr;
    CGridCnrBtn* m_CUGCnrBtn = nullptr;
    CGridVScroll* m_CUGVScroll = nullptr;
    CGridHScroll* m_CUGHScroll = nullptr;
    CGridHint* m_CUGHint = nullptr;
    CGridTab* m_CUGTab = nullptr;
    int m_tabSizing = 0;

    CGridEdit* m_defEdit = nullptr;
    CGridMaskedEdit* m_maskedEdit = nullptr;

    int m_editInProgress = 0;
    int m_editCol = -1;
    long m_editRow = -1;
    QWidget* m_editCtrl = nullptr;
    QWidget* m_editParent = nullptr;
    CGridCell m_editCell;

    QPen m_hiPen;
    QPen m_shadowPen;
    int m_dragDrop = 0;
    std::unique_ptr<CGridDropTarget> m_dropTarget;

    bool m_created = false;
    int m_layoutDepth = 0;
    bool m_keyStateInjected = false;
    bool m_injectedShift = false;
    bool m_injectedCtrl = false;
};

} // namespace lumo
