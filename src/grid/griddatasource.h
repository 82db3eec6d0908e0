#pragma once
// The interface of a cell store and of the store's say in the grid's movements and edits. The
// base answers -1 (or allows) wherever it implements nothing.
#include <QString>

class QWidget;

namespace lumo {

class CGridCell;
class CGridCtrl;

// Search flags of FindFirst and FindNext.
constexpr long GFIND_PARTIAL = 1;
constexpr long GFIND_IGNORECASE = 2;
constexpr long GFIND_BACKWARD = 4;
constexpr long GFIND_ALLCOLUMNS = 8;

class CGridDataSource
{
public:
    CGridDataSource() = default;
    virtual ~CGridDataSource();
    CGridDataSource(const CGridDataSource&) = delete;
    CGridDataSource& operator=(const CGridDataSource&) = delete;

    // Set by the grid that registers the source.
    void SetGridCtrl(CGridCtrl* ctrl) { m_ctrl = ctrl; }
    CGridCtrl* GetGridCtrl() const { return m_ctrl; }
    void SetID(int index) { m_sourceIndex = index; }
    int GetID() const { return m_sourceIndex; }

    virtual long GetNumRows();
    virtual int AppendRow();
    virtual int InsertRow(long row);
    virtual int AppendCol();
    virtual int InsertCol(int col);
    virtual int DeleteRow(long row);
    virtual int DeleteCol(int col);
    virtual int DeleteCell(int col, long row);
    virtual int Empty();
    // 0 found (the stored properties merged into cell), 1 no such cell.
    virtual int GetCell(int col, long row, CGridCell* cell);
    virtual int SetCell(int col, long row, CGridCell* cell);
    // With GFIND_IGNORECASE the caller's text comes back upper-cased.
    virtual int FindFirst(QString* text, int* col, long* row, long flags);
    virtual int FindNext(QString* text, int* col, long* row, long flags);
    virtual int SortByCols(const int* cols, int count, int flags);
    virtual int SortBy(int col, int flags);

    // Notifications, raised beside the grid's own of the same names.
    virtual int OnHitBottom(long numberRows, long rowsPast, long* rowsFound);
    virtual void OnRowChange(long oldRow, long newRow);
    virtual void OnColChange(int oldCol, int newCol);
    virtual bool OnCanMove(int oldCol, long oldRow, int newCol, long newRow);
    virtual bool OnEditStart(int col, long row, QWidget** editor);
    virtual bool OnEditVerify(int col, long row, QWidget* editor, unsigned* key);
    virtual bool OnEditFinish(int col, long row, QWidget* editor, const QString& text,
                              bool cancelled);
    virtual bool OnEditContinue(int oldCol, long oldRow, int* newCol, long* newRow);

    // The nearest column left of col in the row whose cell has text (for text overflow).
    virtual int GetPrevNonBlankCol(int* col, long row);

protected:
    // What a store reads of its grid; a source without a grid sees no columns and rows, an
    // identity column map and rows that all compare equal.
    virtual int GridNumberCols() const;
    virtual long GridNumberRows() const;
    virtual int GridColTranslation(int col) const;
    virtual void GridSetColTranslation(int col, int dataCol);
    virtual int GridSortEvaluate(CGridCell* a, CGridCell* b, int flags);

private:
    CGridCtrl* m_ctrl = nullptr;
    int m_sourceIndex = -1;
};

} // namespace lumo
