#pragma once
// The arrow cell type: a small arrow, or a pair, pointing left or right in the middle of the
// cell (for instance the current row's mark in a side heading). No input of its own.
#include "grid/gridcelltype.h"

namespace lumo {

// Extended style values of an arrow cell.
inline constexpr int GARROW_RIGHT = 16;
inline constexpr int GARROW_LEFT = 32;
inline constexpr int GARROW_RIGHT2 = 64;
inline constexpr int GARROW_LEFT2 = 128;

class CGridArrowType : public CGridCellType
{
public:
    CGridArrowType();

    QString GetName() override;
    const void* GetTypeId() override;
    void OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell, int selected,
                int current) override;
    void GetBestSize(QPainter* dc, QSize* size, CGridCell* cell) override;
};

} // namespace lumo
