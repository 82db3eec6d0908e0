/*
 * Draws a small arrow, single or double, in the middle of a cell and reports the width it needs.
 * Drawing runs border, background, then arrow, and the cell's extended style picks direction and
 * count. The size method reads the same style with the same precedence, so both agree on when
 * there is a pair.
 */
#include "grid/gridarrow.h"

#include <QPainter>

#include "grid/gridcell.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {
namespace {

// One triangle 7 pixels high: its base line at baseX, a shorter line next to it and the tip
// two pixels on from the base, towards dir (+1 right, -1 left).
void Triangle(QPainter* dc, int baseX, int y, int dir)
{
    dc->drawLine(baseX, y - 3, baseX, y + 3);
    dc->drawLine(baseX + dir, y - 2, baseX + dir, y + 2);
    dc->drawLine(baseX + 2 * dir, y - 1, baseX + 2 * dir, y + 1);
    dc->drawPoint(baseX + 3 * dir, y);
}

} // namespace

CGridArrowType::CGridArrowType()
{
    m_editorFlag = 0;
}

QString CGridArrowType::GetName()
{
    return QStringLiteral("Side Arrows");
}

const void* CGridArrowType::GetTypeId()
{
    static const int id = 0;
    return &id;
}

void CGridArrowType::OnDraw(QPainter* dc, GridRect* rect, int col, long row, CGridCell* cell,
                            int selected, int current)
{
    // A copy, so that what DrawBorder may change through these pointers reaches the later steps
    // but not the caller's rect.
    GridRect r = *rect;
    DrawBorder(dc, &r, &r, cell);
    const CGridInfo* gi = m_ctrl ? m_ctrl->GetGridInfo() : nullptr;
    const bool highlight = selected || (current && gi && (gi->currentCellMode & 2));
    DrawBackground(dc, &r, highlight ? cell->GetHBackColor() : cell->GetBackColor(), row, col, cell,
                   current, selected);
    if (r.Width() < 4)
        return;

    const int style = cell->GetCellTypeEx();
    const int x = r.left + r.Width() / 2;
    const int y = r.top + r.Height() / 2;
    dc->save();
    dc->setRenderHint(QPainter::Antialiasing, false);
    dc->setClipRect(r.ToQRect(), Qt::IntersectClip);
    // The arrow keeps the normal text colour on a highlighted cell.
    dc->setPen(QPen(ToQColor(cell->GetTextColor()), 0));
    // An unset extended style reads as 0 and gives a right arrow; with several bits set, the first
    // branch that matches wins.
    if (style == 0 || (style & GARROW_RIGHT)) {
        Triangle(dc, x - 1, y, 1);
    } else if (style & GARROW_LEFT) {
        Triangle(dc, x + 1, y, -1);
    } else if (style & GARROW_RIGHT2) {
        // With x = 20 the arrows fill columns 22 to 25 and 16 to 19, leaving two blank columns
        // between them.
        Triangle(dc, x + 2, y, 1);
        Triangle(dc, x - 4, y, 1);
    } else if (style & GARROW_LEFT2) {
        Triangle(dc, x + 4, y, -1);
        Triangle(dc, x - 2, y, -1);
    }
    dc->restore();
}

void CGridArrowType::GetBestSize(QPainter*, QSize* size, CGridCell* cell)
{
    const int style = cell->GetCellTypeEx();
    const bool pair = style != 0 && !(style & GARROW_RIGHT) && !(style & GARROW_LEFT) &&
                      (style & (GARROW_RIGHT2 | GARROW_LEFT2));
    size->setWidth(pair ? 14 : 10);
}

} // namespace lumo
