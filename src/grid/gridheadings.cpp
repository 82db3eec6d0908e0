#include "grid/gridheadings.h"

#include <QPaintEvent>
#include <QPainter>

#include "grid/gridcell.h"
#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {

void DrawHeadingCell(CGridCtrl* ctrl, QPainter& p, int col, long row, const GridRect& rect)
{
    CGridCell cell;
    ctrl->GetCellIndirect(col, row, &cell);
    GridRect r = rect;
    ctrl->GetCellType(cell.GetCellType())->OnDraw(&p, &r, col, row, &cell, 0, 0);
}

CGridTopHdg::CGridTopHdg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_TOPHDG));
}

void CGridTopHdg::CreatePart(CGridCtrl* ctrl)
{
    setParent(ctrl);
    show();
}

int CGridTopHdg::GetCellRect(int col, long row, GridRect* rect) const
{
    if (!m_GI || row >= 0 || row < -m_GI->numberTopHdgRows)
        return 1;
    GridRect area;
    if (m_ctrl->GetCellRect(col, 0, &area) != 0)
        return 1;
    int bottom = m_GI->topHdgHeight;
    for (long r = -1; r > row; --r)
        bottom -= m_GI->topHdgHeights[static_cast<std::size_t>(-r - 1)];
    *rect = {area.left, bottom - m_GI->topHdgHeights[static_cast<std::size_t>(-row - 1)],
             area.right, bottom};
    return 0;
}

void CGridTopHdg::paintEvent(QPaintEvent* event)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.fillRect(rect(), ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_TOPHDG)));
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_TOPHDG);
    int bottom = height();
    for (long row = -1; row >= -m_GI->numberTopHdgRows && bottom > 0; --row) {
        const int rh = m_GI->topHdgHeights[static_cast<std::size_t>(-row - 1)];
        int x = 0;
        for (int col = 0; col < m_GI->numberCols && x < width(); ++col) {
            if (col == m_GI->numLockCols && col < m_GI->leftCol)
                col = m_GI->leftCol;
            if (col >= m_GI->numberCols)
                break;
            const int cw = m_GI->ColWidth(col);
            if (cw > 0 && rh > 0)
                DrawHeadingCell(m_ctrl, p, col, row, GridRect{x, bottom - rh, x + cw, bottom});
            x += cw;
        }
        bottom -= rh;
    }
}

CGridSideHdg::CGridSideHdg(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_SIDEHDG));
}

void CGridSideHdg::CreatePart(CGridCtrl* ctrl)
{
    setParent(ctrl);
    show();
}

int CGridSideHdg::GetCellRect(int col, long row, GridRect* rect) const
{
    if (!m_GI || col >= 0 || col < -m_GI->numberSideHdgCols)
        return 1;
    GridRect area;
    if (m_ctrl->GetCellRect(0, row, &area) != 0)
        return 1;
    int right = m_GI->sideHdgWidth;
    for (int c = -1; c > col; --c)
        right -= m_GI->sideHdgWidths[static_cast<std::size_t>(-c - 1)];
    *rect = {right - m_GI->sideHdgWidths[static_cast<std::size_t>(-col - 1)], area.top, right,
             area.bottom};
    return 0;
}

void CGridSideHdg::paintEvent(QPaintEvent* event)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.fillRect(rect(), ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_SIDEHDG)));
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_SIDEHDG);
    int y = 0;
    for (long row = 0; row < m_GI->numberRows && y < height(); ++row) {
        if (row == m_GI->numLockRows && row < m_GI->topRow)
            row = m_GI->topRow;
        if (row >= m_GI->numberRows)
            break;
        const int rh = m_GI->RowHeight(row);
        int right = width();
        for (int col = -1; col >= -m_GI->numberSideHdgCols && right > 0; --col) {
            const int cw = m_GI->sideHdgWidths[static_cast<std::size_t>(-col - 1)];
            if (cw > 0 && rh > 0)
                DrawHeadingCell(m_ctrl, p, col, row, GridRect{right - cw, y, right, y + rh});
            right -= cw;
        }
        y += rh;
    }
}

} // namespace lumo
