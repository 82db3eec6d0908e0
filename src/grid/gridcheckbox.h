#pragma once
// The check box cell type: the cell's number shown as a box (0 clear, 1 checked, 2 the third
// state), with the cell's label to the right of the box. A click on the box or a typed key
// changes the number, stores the cell and tells the owner.
#include <cstdint>

#include <QBrush>
#include <QPen>

#include "grid/gridcell.h"
#include "grid/gridcelltype.h"

namespace lumo {

// The owner's notification after every change; the parameter is the new state.
inline constexpr long CTN_CHECKBOX_CHANGED = 53;

// Extended style bits of a check box cell.
inline constexpr int GCB_SUNKEN = 0x100;
inline constexpr int GCB_RAISED = 0x200;
inline constexpr int GCB_ROUND = 0x400;
inline constexpr int GCB_BOXONLY = 0x800;
inline constexpr int GCB_TICK = 0x1000;
inline constexpr int GCB_THREESTATE = 0x2000;

class CGridCheckBoxType : public CGridCellType
{
public:
    CGridCheckBoxType();
    ~CGridCheckBoxType() override;

    QString GetName() override;
    const void* GetTypeId() override;
    int OnLClicked(int col, long row, int updn, GridRect* rect, QPoint* point) override;
    int OnDClicked(int col, long row, GridRect* rect, QPoint* point) override;
    int OnCharDown(int col, long row, unsigned* key) override;
    void OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell, int selected,
                int current) override;
    void GetBestSize(QPainter* dc, QSize* size, CGridCell* cell) override;

    // Side of the box in a cell of this height: height less 6, at most 13.
    static int BoxSide(int cellHeight);
    // Where the box of side `side` goes in the cell rectangle; offset is the distance from the
    // top used when the alignment does not place it.
    static GridRect GetBoxRect(const GridRect& cell, std::uint16_t alignment, int style, int offset,
                               int side);
    void FillThirdState(QPainter* dc, const GridRect& rect);

private:
    // The state after `current` (a click or Space).
    static int NextState(double current, bool threeState);
    void SetState(int col, long row, int state);
    void DrawMark(QPainter* dc, const GridRect& box, int style, int state, const QColor& ink);

    QPen m_shadowPen;
    QPen m_lightPen;
    QPen m_facePen;
    QBrush m_thirdStateBrush;
    CGridCell m_cell;
};

} // namespace lumo
