#pragma once
// The selection model of a sheet: an ordered list of rectangular blocks, each selecting or
// deselecting its cells, a later block overriding an earlier one where they overlap (or the
// first one, with kModeFirstDecides). Only ranges are kept, so whole rows of a large grid cost
// one block. The control feeds it the moves of the current cell with the mouse and key state
// and asks it whether a cell is selected.
#include <cstddef>
#include <vector>

namespace lumo {

class CGridCtrl;
class CGridInfo;

class CGridMultiSelect
{
public:
    static constexpr unsigned kModeCells = 1;
    static constexpr unsigned kModeRows = 2;
    static constexpr unsigned kModeFirstDecides = 16;

    CGridMultiSelect() = default;
    virtual ~CGridMultiSelect() = default;
    CGridMultiSelect(const CGridMultiSelect&) = delete;
    CGridMultiSelect& operator=(const CGridMultiSelect&) = delete;

    void Link(CGridCtrl* ctrl, CGridInfo* info)
    {
        m_ctrl = ctrl;
        m_GI = info;
    }

    virtual int ClearSelections();
    virtual int StartBlock(int col, long row);
    virtual int EndBlock(int col, long row);
    // keyFlags as in mouse messages (MK_SHIFT, MK_CONTROL).
    virtual int OnLClick(int col, long row, unsigned keyFlags);
    virtual int OnRClick(int col, long row, unsigned keyFlags);
    // Reads the keys held now; the second form takes them as MK_ flags.
    virtual int OnKeyMove(int col, long row);
    virtual int OnKeyMove(int col, long row, unsigned keyFlags);
    virtual int OnMouseMove(int col, long row, unsigned keyFlags);
    virtual int ToggleCell(int col, long row);
    virtual int GetOrigin(int* col, long* row) const;
    virtual int GetCurrentBlock(int* left, long* top, int* right, long* bottom) const;
    virtual int GetTotalRange(int* left, long* top, int* right, long* bottom) const;
    virtual int GetNumberBlocks() const { return m_blockCount; }
    virtual int IsSelected(int col, long row, int* block) const;
    virtual int IsColSelected(int col) const;
    virtual int IsRowSelected(long row) const;
    virtual int SetMode(unsigned mode);
    virtual unsigned GetMode() const { return m_mode; }
    virtual int EnumFirstSelected(int* col, long* row);
    virtual int EnumNextSelected(int* col, long* row);
    virtual int EnumFirstBlock(int* left, long* top, int* right, long* bottom);
    virtual int EnumNextBlock(int* left, long* top, int* right, long* bottom);

    int GetLastCol() const { return m_lastCol; }
    long GetLastRow() const { return m_lastRow; }

protected:
    // Cells whose look changed; the grid repaints them.
    virtual void RepaintRange(int left, long top, int right, long bottom);

private:
    struct Block
    {
        int anchorCol = 0;
        int currentCol = 0;
        long anchorRow = 0;
        long currentRow = 0;
        int left = 0;
        int right = 0;
        long top = 0;
        long bottom = 0;
        unsigned selected = 1;

        bool Contains(int col, long row) const
        {
            return col >= left && col <= right && row >= top && row <= bottom;
        }
    };

    bool RowMode() const { return (m_mode & kModeRows) != 0; }
    int LastGridCol() const;
    void Order(Block& b) const;
    // The deciding block among those that pass the test, or -1.
    template <typename Pred> int Decide(Pred contains) const;
    void RepaintAndClear();

    CGridCtrl* m_ctrl = nullptr;
    CGridInfo* m_GI = nullptr;
    std::vector<Block> m_blocks;
    int m_anchorCol = -1;
    long m_anchorRow = -1;
    bool m_inProgress = false;
    unsigned m_mode = 0;
    int m_blockCount = 0;
    bool m_newBlock = false;
    int m_enumLeft = 0;
    long m_enumTop = 0;
    int m_enumRight = 0;
    long m_enumBottom = 0;
    int m_enumCol = 0;
    long m_enumRow = 0;
    bool m_enumActive = false;
    bool m_blockEnumActive = false;
    std::size_t m_blockEnumIndex = 0;
    int m_lastCol = -1;
    long m_lastRow = -1;
    int m_originCol = -1;
    long m_originRow = -1;
};

} // namespace lumo
