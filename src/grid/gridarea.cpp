#include "grid/gridarea.h"

#include <QPaintEvent>
#include <QPainter>

#include "grid/gridcell.h"
#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {

CGridArea::CGridArea(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_AREA));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CGridArea::RedrawCell(int col, long row)
{
    if (!m_ctrl)
        return;
    GridRect r;
    m_ctrl->GetCellRect(col, row, &r);
    update(r.ToQRect());
}

void CGridArea::RedrawRange(int startCol, long startRow, int endCol, long endRow)
{
    if (!m_ctrl)
        return;
    GridRect r;
    m_ctrl->GetRangeRect(startCol, startRow, endCol, endRow, &r);
    update(r.ToQRect());
}

void CGridArea::DrawCell(QPainter& p, int col, long row, const GridRect& rect)
{
    CGridCell cell;
    m_ctrl->GetCellIndirect(col, row, &cell);
    CGridCellType* type = m_ctrl->GetCellType(cell.GetCellType());
    const int selected = m_ctrl->IsSelected(col, row);
    const int current = col == m_GI->currentCol && row == m_GI->currentRow;
    GridRect r = rect;
    type->OnDraw(&p, &r, col, row, &cell, selected, current);
}

void CGridArea::paintEvent(QPaintEvent* event)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    p.setClipRegion(event->region());
    p.fillRect(rect(), ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_AREA)));
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_AREA);
    (void)m_ctrl->TakeDrawHints();

    const int w = width();
    const int h = height();
    int y = 0;
    for (long row = 0; row < m_GI->numberRows && y < h; ++row) {
        if (row == m_GI->numLockRows && row < m_GI->topRow)
            row = m_GI->topRow;
        if (row >= m_GI->numberRows)
            break;
        const int rh = m_GI->RowHeight(row);
        if (rh <= 0)
            continue;
        int x = 0;
        for (int col = 0; col < m_GI->numberCols && x < w; ++col) {
            if (col == m_GI->numLockCols && col < m_GI->leftCol)
                col = m_GI->leftCol;
            if (col >= m_GI->numberCols)
                break;
            const int cw = m_GI->ColWidth(col);
            if (cw <= 0)
                continue;
            int jc = col;
            long jr = row;
            int ec = col;
            long er = row;
            if (m_ctrl->GetJoinRange(&jc, &jr, &ec, &er) == 0) {
                // A join is drawn once, from its start cell, over its whole rectangle.
                if (jc == col && jr == row) {
                    GridRect jrect;
                    m_ctrl->GetCellRect(col, row, &jrect);
                    DrawCell(p, jc, jr, jrect);
                }
            } else {
                DrawCell(p, col, row, GridRect{x, y, x + cw, y + rh});
            }
            x += cw;
        }
        y += rh;
    }
    (void)m_ctrl->TakeDrawHints();

    if (m_GI->currentCol >= 0 && m_GI->currentRow >= 0 && hasFocus()) {
        GridRect r;
        m_ctrl->GetCellRect(m_GI->currentCol, m_GI->currentRow, &r);
        m_ctrl->OnDrawFocusRect(&p, &r);
    }
}

} // namespace lumo
