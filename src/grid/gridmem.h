#pragma once
// The in-memory cell store every grid sheet owns: sparse rows of sparse cells. Rows and columns
// may lie before index 0 (the grid keeps heading cells there). A row exists for every index
// between the first and the last one set, and a row's columns for every index between 0 (or
// its lowest) and its last one set.
#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "grid/griddatasource.h"

namespace lumo {

class CGridCell;

class CGridMem : public CGridDataSource
{
public:
    CGridMem();
    ~CGridMem() override;

    long GetNumRows() override;
    int AppendRow() override;
    int InsertRow(long row) override;
    int AppendCol() override;
    int InsertCol(int col) override;
    int DeleteRow(long row) override;
    int DeleteCol(int col) override;
    int DeleteCell(int col, long row) override;
    int Empty() override;
    int GetCell(int col, long row, CGridCell* cell) override;
    int SetCell(int col, long row, CGridCell* cell) override;
    int FindFirst(QString* text, int* col, long* row, long flags) override;
    int FindNext(QString* text, int* col, long* row, long flags) override;
    int SortByCols(const int* cols, int count, int flags) override;
    int SortBy(int col, int flags) override;
    int GetPrevNonBlankCol(int* col, long row) override;

    // Stable sort of the rows first..last (clipped to the rows that exist from 0 on); moves
    // rows, never cells. 1 when there are fewer than two rows to sort.
    int SortRange(long firstRow, long lastRow, const int* cols, int count, int flags);

private:
    // A stored cell. Cells that set nothing but their value and data type (the common case)
    // are kept inline; any other property moves the whole cell into a heap CGridCell.
    struct Slot
    {
        std::unique_ptr<CGridCell> full;
        QString text;
        double number = 0.0;
        // Of the inline text: lets a search pass over cells without touching their text.
        std::uint32_t textHash = 0;
        std::uint32_t propSet = 0;
        short dataType = 1;
        std::uint8_t useThemes = 1;
        bool present = false;
    };
    struct Row
    {
        int colBase = 0; // cells before column 0
        std::vector<Slot> cells;
    };

    Row* FindRow(long row);
    Slot* FindSlot(int col, long row);
    Slot& MakeSlot(int col, long row);
    static long SlotIndex(const Row& r, int col);
    bool CellMatches(Slot& slot, const QString& text, std::uint32_t textHash, long flags);
    static std::uint32_t HashText(const QString& text);
    QString SlotText(Slot& slot);
    void MaterialiseKey(const Slot* slot, CGridCell& out) const;

    long m_firstRow = 0;
    std::vector<Row> m_rows;
};

} // namespace lumo
