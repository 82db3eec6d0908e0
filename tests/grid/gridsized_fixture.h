#pragma once
// A created grid of a given size and number of cells, its parts laid out: the start of most
// grid tests.
#include <QRect>

#include <gtest/gtest.h>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"

namespace lumo {

inline void CreateSizedGrid(CGridCtrl& grid, int width, int height, int cols, long rows)
{
    grid.CreateGrid(nullptr, 1, QRect(0, 0, width, height));
    grid.SetNumberCols(cols);
    grid.SetNumberRows(rows);
    grid.AdjustComponentSizes();
}

// 10 columns of 75 and 40 rows of 20 in a 400x300 grid of a class that keeps a call log, the
// log emptied of what creating it reported.
template <class LogGrid> class SizedLogGridTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CreateSizedGrid(grid, 400, 300, 10, 40);
        gi = grid.GetGridInfo();
        grid.log.clear();
    }
    LogGrid grid;
    CGridInfo* gi = nullptr;
};

} // namespace lumo
