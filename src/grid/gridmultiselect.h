#pragma once
// The selection model of a sheet: an ordered list of rectangular blocks, later blocks
// overriding earlier ones where they overlap. The control feeds it the moves of the current
// cell and asks it whether a cell is selected.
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

    void Link(CGridCtrl* ctrl, CGridInfo* info)
    {
        m_ctrl = ctrl;
        m_GI = info;
    }

    virtual int ClearSelections();
    virtual int StartBlock(int col, long row);
    virtual int EndBlock(int col, long row);
    virtual int GetOrigin(int* col, long* row) const;
    virtual int GetCurrentBlock(int* left, long* top, int* right, long* bottom) const;
    virtual int GetNumberBlocks() const { return m_blockCount; }
    virtual int IsSelected(int col, long row, int* block) const;
    virtual int SetMode(unsigned mode);
    virtual unsigned GetMode() const { return m_mode; }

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
    };

    void Order(Block& b) const;

    CGridCtrl* m_ctrl = nullptr;
    CGridInfo* m_GI = nullptr;
    std::vector<Block> m_blocks;
    unsigned m_mode = 0;
    int m_blockCount = 0;
    bool m_inProgress = false;
    int m_originCol = -1;
    long m_originRow = -1;
};

} // namespace lumo
