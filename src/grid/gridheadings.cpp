// The heading that follows one axis of the grid: the top heading (columns) and the side
// heading (rows) are this one class turned by 90 degrees.
#include "grid/gridheadings.h"

#include <algorithm>
#include <cstdlib>

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "grid/gridarea.h"
#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/gridheadingutil.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"
#include "grid/gridsyscolors.h"
#include "grid/gridtipdelay.h"

namespace lumo {

using namespace gridgeometry;
using namespace headingutil;

// Maps points to heading cells, paints those cells through their cell types, and turns mouse input
// into sizing or click callbacks. Axis differences are folded into two coordinates: a line (0 and
// up) runs along the heading, a heading line (-1 and down) stacks across it. A move without the
// left button runs FindEdge, which fills m_size; a left press on an edge starts the drag, moves
// then go to SizeGridLine or SizeHeadingLine, and the release ends it. m_cell is one scratch cell
// shared by painting and sizing, so each GetCellIndirect into it replaces the last. Input handlers
// return early until m_ctrl and m_GI are set.
CGridHeading::CGridHeading(GridAxis axis, QWidget* parent) : QWidget(parent), m_axis(axis)
{
    setObjectName(
        QStringLiteral("ctl%1").arg(axis == GridAxis::Cols ? GRID_ID_TOPHDG : GRID_ID_SIDEHDG));
    // Qt no longer clears the background, so paintEvent has to cover every pixel itself, also past
    // the last line.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and FindEdge could not change
    // the cursor over an edge.
    setMouseTracking(true);
    new CGridTipDelay(this);
}

void CGridHeading::CreatePart(CGridCtrl* ctrl)
{
    setParent(ctrl);
    // Qt hides a widget when its parent changes, so it must be shown again here.
    show();
}

int CGridHeading::Section() const
{
    return m_axis == GridAxis::Cols ? GRID_SECTION_TOPHDG : GRID_SECTION_SIDEHDG;
}

void CGridHeading::ToColRow(long line, long headingLine, int* col, long* row) const
{
    *col = static_cast<int>(m_axis == GridAxis::Cols ? line : headingLine);
    *row = m_axis == GridAxis::Cols ? headingLine : line;
}

// Builds left, top, right, bottom from axis positions. (100, 150, 0, 20) gives {100, 0, 150, 20}
// in the top heading and {0, 100, 20, 150} in the side heading.
GridRect CGridHeading::Oriented(int alongStart, int alongEnd, int acrossStart, int acrossEnd) const
{
    if (m_axis == GridAxis::Cols)
        return {alongStart, acrossStart, alongEnd, acrossEnd};
    return {acrossStart, alongStart, acrossEnd, alongEnd};
}

// Leaves *rect untouched when it returns GRID_ERROR. A cell inside a join yields the rectangle of
// the whole join, whichever of its cells was asked for.
int CGridHeading::GetCellRect(int col, long row, GridRect* rect) const
{
    if (!m_GI)
        return GRID_ERROR;
    const CGridInfo* gi = m_GI;
    long line = Along(col, row);
    long headingLine = Across(col, row);
    // With two heading lines, -2 and -1 pass while 0 and -3 are refused.
    if (headingLine >= 0 || headingLine < -HeadingLineCount(gi, m_axis) || line < 0 ||
        line >= GridLineCount(gi, m_axis))
        return GRID_ERROR;
    long endLine = line;
    long endHeadingLine = headingLine;
    if (gi->joinsEnabled) {
        int c = col;
        long r = row;
        int endCol = col;
        long endRow = row;
        // The join counts only if both its corners lie in the heading; otherwise the cell keeps
        // its own single rectangle.
        if (m_ctrl->GetJoinRange(&c, &r, &endCol, &endRow) == 0 && Across(c, r) < 0 &&
            Across(endCol, endRow) < 0) {
            line = Along(c, r);
            headingLine = Across(c, r);
            endLine = Along(endCol, endRow);
            endHeadingLine = Across(endCol, endRow);
        }
    }
    // A join may name lines past the end of the grid. With 10 lines and a join ending at 12, the
    // last line measured is 9.
    const long last = std::min(endLine, GridLineCount(gi, m_axis) - 1);
    // Line positions are summed in 64 bits, as many rows can exceed an int; ClampInt narrows them
    // only at the end.
    const long long start = GridLineStart(gi, m_axis, line);
    long long end = GridLineStart(gi, m_axis, last) + GridLineSize(gi, m_axis, last);
    const long lockCount = LockedLineCount(gi, m_axis);
    const long first = FirstScrolledLine(gi, m_axis);
    // A join scrolled out whole has no width left.
    if (line >= lockCount && line < first && last < first)
        end = start;
    const int acrossStart = HeadingLineStart(gi, m_axis, headingLine);
    const int acrossEnd =
        HeadingLineStart(gi, m_axis, endHeadingLine) + HeadingLineSize(gi, m_axis, endHeadingLine);
    *rect = Oriented(ClampInt(start), ClampInt(end), acrossStart, acrossEnd);
    return GRID_SUCCESS;
}

// The cell is set to -1, -1 before any test, so callers can pass it on after a miss. *rect is
// written only on success, and rect may be null.
int CGridHeading::GetCellFromPoint(QPoint point, int* col, long* row, GridRect* rect)
{
    *col = -1;
    *row = -1;
    if (!m_GI)
        return GRID_ERROR;
    const CGridInfo* gi = m_GI;
    const int gridExtent = m_axis == GridAxis::Cols ? gi->gridWidth : gi->gridHeight;
    // The search covers the larger of the grid's extent and the widget's own, so a line shown past
    // the grid's extent can still be hit.
    const long foundLine = VisibleLineAt(gi, m_axis, Along(point),
                                         std::max(gridExtent, Along(QPoint(width(), height()))));
    // Heading lines are negative, so 0 can stand for "none found".
    long foundHeadingLine = 0;
    int pos = 0;
    // Walks from the outermost heading line inwards. With -2 of size 20 and -1 of size 30,
    // position 25 lies in 20 to 49 and gives -1. A line of size 0 can never match.
    for (long h = -HeadingLineCount(gi, m_axis); h <= -1; ++h) {
        const int size = HeadingLineSize(gi, m_axis, h);
        if (Across(point) >= pos && Across(point) < pos + size) {
            foundHeadingLine = h;
            break;
        }
        pos += size;
    }
    if (foundLine < 0 || foundHeadingLine == 0 || Across(point) < 0)
        return GRID_ERROR;
    ToColRow(foundLine, foundHeadingLine, col, row);
    GridRect r;
    if (m_axis == GridAxis::Cols) {
        // Called before the join moves col and row to its first cell; the result is the same, as
        // GetCellRect resolves the join itself.
        GetCellRect(*col, *row, &r);
        if (gi->joinsEnabled) {
            int c = *col;
            long rr = *row;
            int ec = c;
            long er = rr;
            if (m_ctrl->GetJoinRange(&c, &rr, &ec, &er) == 0 && rr < 0) {
                *col = c;
                *row = rr;
            }
        }
    } else {
        const long long start = GridLineStart(gi, m_axis, foundLine);
        const int acrossStart = HeadingLineStart(gi, m_axis, foundHeadingLine);
        r = Oriented(ClampInt(start), ClampInt(start + GridLineSize(gi, m_axis, foundLine)),
                     acrossStart, acrossStart + HeadingLineSize(gi, m_axis, foundHeadingLine));
    }
    if (rect)
        *rect = r;
    return GRID_SUCCESS;
}

void CGridHeading::Update()
{
    update();
}

// Compares the present position with the last one, so it must run while lastLeftCol, lastTopRow
// and lastRow still describe the state before the move.
void CGridHeading::UpdateAfterMove()
{
    if (!m_GI || !m_ctrl)
        return;
    if (m_axis == GridAxis::Cols) {
        if (m_GI->leftCol != m_GI->lastLeftCol)
            update();
        return;
    }
    ScrollSideAfterMove();
}

// The side heading moves the pixels that stay, as the cell area does, and repaints the rows of
// the old and new current cell (their headings may show the current row).
void CGridHeading::ScrollSideAfterMove()
{
    const CGridInfo* gi = m_GI;
    if (gi->topRow == gi->lastTopRow && gi->currentRow == gi->lastRow)
        return;
    if (gi->topRow != gi->lastTopRow) {
        long long dy = 0;
        const long lo = std::min(gi->topRow, gi->lastTopRow);
        const long hi = std::max(gi->topRow, gi->lastTopRow);
        // Going from row 5 to row 8 at a uniform height of 20 gives a distance of 60.
        if (gi->uniformRowHeight) {
            dy = static_cast<long long>(hi - lo) * gi->defRowHeight;
        } else {
            // Stops adding once the distance exceeds the grid's height: no pixels would stay, and
            // a long jump need not visit every row.
            for (long r = lo; r < hi && dy <= gi->gridHeight; ++r)
                dy += gi->RowHeight(r);
        }
        // Without an earlier top row, or with a distance of a full grid height, there is nothing
        // to move and all is repainted.
        if (gi->lastTopRow < 0 || dy >= gi->gridHeight) {
            update();
            return;
        }
        if (gi->topRow < gi->lastTopRow)
            dy = -dy;
        // Moving down the grid shifts pixels up, hence the minus. The rectangle starts below the
        // locked rows, which stay in place; Qt repaints the strip that the shift exposes.
        scroll(0, static_cast<int>(-dy),
               QRect(0, gi->lockRowHeight, width(), height() - gi->lockRowHeight));
    }
    for (long row : {gi->lastRow, gi->currentRow}) {
        // The last or current row can be negative or past the end, and then has no heading to
        // repaint.
        if (row < 0 || row >= gi->numberRows)
            continue;
        const long long top = GridLineStart(gi, GridAxis::Rows, row);
        update(QRect(0, ClampInt(top), width(), gi->RowHeight(row)));
    }
}

bool CGridHeading::MayPaint() const
{
    // The side heading paints also while the layout is held.
    if (m_axis == GridAxis::Rows)
        return m_ctrl && m_GI && m_ctrl->IsCreated() && m_ctrl->GetPaintMode();
    return CanPaint();
}

// Takes the rectangle by value because a join replaces it with its own.
void CGridHeading::DrawCell(QPainter& p, int col, long row, GridRect rect, const QRect& clip)
{
    int drawCol = col;
    long drawRow = row;
    m_ctrl->GetCellIndirect(col, row, &m_cell);
    if (m_GI->joinsEnabled && m_cell.IsPropertySet(GCP_JOIN)) {
        int endCol = col;
        long endRow = row;
        if (m_ctrl->GetJoinRange(&drawCol, &drawRow, &endCol, &endRow) == 0) {
            // A join is drawn whole by the first of its cells that the paint reaches. For columns
            // 2 to 4, column 2 draws it and 3 and 4 return here; with 2 scrolled out, column 3
            // draws it in its place.
            if (m_drawHints.IsJoinDrawn(drawCol, drawRow))
                return;
            m_drawHints.AddDrawnJoin(drawCol, drawRow);
            GetCellRect(drawCol, drawRow, &rect);
            // The join's content is that of its first cell, so m_cell is loaded again.
            m_ctrl->GetCellIndirect(drawCol, drawRow, &m_cell);
        }
    }
    // Tested after the join is resolved, so the clip is compared with the whole join and not with
    // one cell of it.
    if (rect.IsEmpty() || !rect.ToQRect().intersects(clip))
        return;
    // Keeps a cell type's changes to pen, font or clip from reaching the next cell.
    p.save();
    m_ctrl->GetCellType(m_cell.GetCellType())->OnDraw(&p, &rect, drawCol, drawRow, &m_cell, 0, 0);
    p.restore();
}

void CGridHeading::paintEvent(QPaintEvent* event)
{
    if (!MayPaint())
        return;
    CGridInfo* gi = m_GI;
    QPainter p(this);
    m_ctrl->OnScreenDCSetup(&p, nullptr, Section());
    if (gi->defFont)
        p.setFont(*gi->defFont);
    const QRect clip = event->rect();
    const int gridExtent = m_axis == GridAxis::Cols ? gi->gridWidth : gi->gridHeight;
    const long headingLines = HeadingLineCount(gi, m_axis);
    // End of the last line drawn. It stays 0 when no line is in view, and the fill below then
    // covers the whole heading.
    int reached = 0;
    ForVisibleLines(gi, m_axis, std::max(gridExtent, 0), [&](long line, int pos, int size) {
        reached = pos + size;
        int across = 0;
        for (long h = -headingLines; h <= -1; ++h) {
            const int acrossSize = HeadingLineSize(gi, m_axis, h);
            const GridRect rect = Oriented(pos, pos + size, across, across + acrossSize);
            across += acrossSize;
            int col;
            long row;
            ToColRow(line, h, &col, &row);
            DrawCell(p, col, row, rect, clip);
        }
        return true;
    });
    // The drawn joins are remembered for one paint only; left in the list, they would be skipped
    // by the next one.
    m_drawHints.Clear();
    const QColor back = ToQColor(m_ctrl->OnGetDefBackColor(Section()));
    const int along = Along(QPoint(width(), height()));
    const int across = Across(QPoint(width(), height()));
    if (reached < along)
        p.fillRect(Oriented(reached, along, 0, across).ToQRect(), back);
    const int headingEnd = HeadingLineStart(gi, m_axis, 0);
    if (headingEnd < across)
        p.fillRect(Oriented(0, along, headingEnd, across).ToQRect(), back);
}

// The finder that succeeds fills m_size and sets the sizing cursor; the arrow returns only when
// both fail. onEdge is cleared first so that an old edge cannot start a drag.
bool CGridHeading::FindEdge(QPoint point)
{
    m_size.onEdge = 0;
    // Edges across x come first: the columns' in the top heading, the heading columns' in the
    // side heading.
    const bool found = m_axis == GridAxis::Cols ? (FindGridEdge(point) || FindHeadingEdge(point))
                                                : (FindHeadingEdge(point) || FindGridEdge(point));
    if (!found)
        setCursor(m_GI->arrowCursor);
    return found;
}

bool CGridHeading::FindGridEdge(QPoint point)
{
    CGridInfo* gi = m_GI;
    const int gridExtent = m_axis == GridAxis::Cols ? gi->gridWidth : gi->gridHeight;
    long edge = -1;
    ForVisibleLines(gi, m_axis, gridExtent, [&](long line, int pos, int size) {
        // Compares with the far end of each line; the first line within reach wins and ends the
        // walk.
        if (std::abs(Along(point) - (pos + size)) < kEdgeReach) {
            edge = line;
            return false;
        }
        return true;
    });
    if (edge < 0)
        return false;
    // A hidden line past the edge is pulled open instead.
    if (edge + 1 < GridLineCount(gi, m_axis) && GridLineSize(gi, m_axis, edge + 1) == 0)
        ++edge;
    const bool cols = m_axis == GridAxis::Cols;
    if (!(cols ? m_ctrl->OnCanSizeCol(static_cast<int>(edge)) : m_ctrl->OnCanSizeRow(edge)))
        return false;
    long above = 0;
    // Row heights between the top and the pointer, rounded to the nearest: y 61 at height 20 gives
    // (61 + 10) / 20 = 3. SizeGridLine divides by this during the drag.
    if (!cols && gi->uniformRowHeight && gi->defRowHeight > 0)
        above = (point.y() + gi->defRowHeight / 2) / gi->defRowHeight;
    // Filled by position, so the order must match the fields of GridHeadingSizing. sizing stays 0
    // until the button is pressed.
    m_size = {0, 1, GridLineKind(), edge, GridLineSize(gi, m_axis, edge), Along(point), 0, above};
    setCursor(cols ? gi->sizeWECursor : gi->sizeNSCursor);
    return true;
}

bool CGridHeading::FindHeadingEdge(QPoint point)
{
    CGridInfo* gi = m_GI;
    int boundary = HeadingExtent(gi, m_axis);
    // Walks the inner edges of the heading lines from the grid outwards. With -1 of size 30, -2 of
    // size 20 and an extent of 50, the edges tried are 50 and then 20.
    for (long k = 1; k <= HeadingLineCount(gi, m_axis); ++k) {
        if (std::abs(Across(point) - boundary) < kEdgeReach) {
            const bool may =
                m_axis == GridAxis::Cols ? m_ctrl->OnCanSizeTopHdg() : m_ctrl->OnCanSizeSideHdg();
            // The owner answers for the heading as a whole, so a refusal ends the search.
            if (!may)
                return false;
            // The index counts from the innermost line: -1 is stored as 0, -2 as 1. The extent is
            // kept as well, because a drag changes both the line and the whole heading.
            m_size = {0,
                      1,
                      HeadingLineKind(),
                      k - 1,
                      HeadingLineSize(gi, m_axis, -k),
                      Across(point),
                      HeadingExtent(gi, m_axis),
                      0};
            setCursor(m_axis == GridAxis::Cols ? gi->sizeNSCursor : gi->sizeWECursor);
            return true;
        }
        boundary -= HeadingLineSize(gi, m_axis, -k);
    }
    return false;
}

// Runs on every move of a drag: works out a size from the pointer, lets the cell types and then
// the owner change it, stores it and moves the tracking line.
void CGridHeading::SizeGridLine(QPoint point)
{
    CGridInfo* gi = m_GI;
    const long line = m_size.index;
    int size;
    int mark = Along(point);
    if (m_axis == GridAxis::Cols) {
        // The mark stops at the column's left edge. With a start of 150 and a width of 50, x 180
        // gives width 80, while x 90 puts the mark at 100 and gives width 0.
        mark = std::max(point.x(), m_size.start - m_size.initialSize);
        size = std::min(mark - m_size.start + m_size.initialSize, 1 << 20);
    } else if (gi->uniformRowHeight && m_size.rowsAbove > 0) {
        // Every row takes the same share of the distance to the top; the share stays a usable
        // row height.
        size = std::clamp(static_cast<int>(std::max(point.y(), 1) / m_size.rowsAbove), 1,
                          CGridCtrl::kMaxHeadingSize);
    } else {
        size = std::max(0, point.y() - m_size.start + m_size.initialSize);
        // One height serves all rows here, so 0 would make every row vanish; a single row of its
        // own height may go to 0.
        if (gi->uniformRowHeight)
            size = std::clamp(size, 1, CGridCtrl::kMaxHeadingSize);
    }
    // The cell types of the line's cells in view may change the size on the way.
    if (m_axis == GridAxis::Cols) {
        const int col = static_cast<int>(line);
        // bottomRow is exclusive. Each cell type receives the size the one before it left, so the
        // later ones, and finally the owner, have the last word.
        for (long row = gi->topRow; row < gi->bottomRow && row < gi->numberRows; ++row) {
            m_ctrl->GetCellIndirect(col, row, &m_cell);
            m_ctrl->GetCellType(m_cell.GetCellType())->OnColSizing(col, row, &size);
        }
        m_ctrl->OnColSizing(col, &size);
        // Through the control: the cell types and OnColSized hear of every step.
        m_ctrl->SetColWidth(col, std::max(0, size));
    } else {
        for (int col = gi->leftCol; col < gi->rightCol && col < gi->numberCols; ++col) {
            m_ctrl->GetCellIndirect(col, line, &m_cell);
            m_ctrl->GetCellType(m_cell.GetCellType())->OnRowSizing(col, line, &size);
        }
        m_ctrl->OnRowSizing(line, &size);
        // The callbacks may have moved the size out of range, so the limits are applied again.
        if (gi->uniformRowHeight)
            size = std::clamp(size, 1, CGridCtrl::kMaxHeadingSize);
        m_ctrl->SetRowHeight(line, std::max(0, size));
    }
    Update();
    const int gridAcross = m_axis == GridAxis::Cols ? gi->gridHeight : gi->gridWidth;
    // The line is two pixels wide, around the mark, and spans the cell area across the dragged
    // axis.
    if (CGridArea* area = m_ctrl->GetArea())
        area->SetTrackingLine(Oriented(mark - 1, mark + 1, 0, gridAcross));
}

void CGridHeading::SizeHeadingLine(QPoint point, bool evenWhenRefused)
{
    CGridInfo* gi = m_GI;
    std::vector<int>& sizes = HeadingLineSizes(gi, m_axis);
    // The index was taken when the edge was found and is checked against the present list before
    // writing into it.
    if (m_size.index < 0 || static_cast<std::size_t>(m_size.index) >= sizes.size())
        return;
    const int delta = Across(point) - m_size.start;
    sizes[static_cast<std::size_t>(m_size.index)] =
        std::clamp(delta + m_size.initialSize, 0, CGridCtrl::kMaxHeadingSize);
    int extent = std::clamp(delta + m_size.initialHeadingSize, 0, CGridCtrl::kMaxHeadingSize);
    const bool allowed = m_axis == GridAxis::Cols ? m_ctrl->OnTopHdgSizing(&extent)
                                                  : m_ctrl->OnSideHdgSizing(&extent);
    // The line's own size is already stored; the answer decides only whether the heading takes the
    // new extent.
    if (allowed || evenWhenRefused) {
        // Clamped once more because the owner can change the extent through the pointer.
        HeadingExtent(gi, m_axis) = std::clamp(extent, 0, CGridCtrl::kMaxHeadingSize);
        m_ctrl->AdjustComponentSizes();
    }
    update();
}

void CGridHeading::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    const QPoint point = event->position().toPoint();
    if (!m_size.sizing) {
        // While the left button is down outside a drag, the edge state is left alone, so passing
        // over an edge with the button held starts nothing.
        if (!(event->buttons() & Qt::LeftButton))
            FindEdge(point);
        return;
    }
    if (m_size.kind == GridLineKind())
        SizeGridLine(point);
    else
        SizeHeadingLine(point, false);
}

// updn is 1 for a press and 0 for a release. processed is the cell type's answer, or 0 when no
// cell was hit. Callers pass only the left or right button.
void CGridHeading::Notify(Qt::MouseButton button, int col, long row, int updn, GridRect* rect,
                          QPoint* point, int processed)
{
    const bool top = m_axis == GridAxis::Cols;
    if (button == Qt::LeftButton) {
        if (top)
            m_ctrl->OnTH_LClicked(col, row, updn, rect, point, processed);
        else
            m_ctrl->OnSH_LClicked(col, row, updn, rect, point, processed);
    } else if (top) {
        m_ctrl->OnTH_RClicked(col, row, updn, rect, point, processed);
    } else {
        m_ctrl->OnSH_RClicked(col, row, updn, rect, point, processed);
    }
}

void CGridHeading::mousePressEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    QPoint point = event->position().toPoint();
    FocusCellArea(m_ctrl);
    int col;
    long row;
    GridRect rect;
    const bool hit = GetCellFromPoint(point, &col, &row, &rect) == 0;
    if (event->button() == Qt::LeftButton) {
        // Relies on the edge found by the last move. A press that starts a drag reaches neither
        // the cell type nor the owner as a click.
        if (m_size.onEdge) {
            m_size.sizing = 1;
            return;
        }
        int processed = 0;
        if (hit) {
            if (m_axis == GridAxis::Cols)
                m_ctrl->OnColSwapStart(col);
            processed = m_ctrl->GetCellType(col, row)->OnLClicked(col, row, 1, &rect, &point);
        }
        // The owner hears of a press outside the cells as well, with column and row -1.
        Notify(Qt::LeftButton, col, row, 1, &rect, &point, processed);
    } else if (event->button() == Qt::RightButton) {
        int processed = 0;
        if (hit)
            processed = m_ctrl->GetCellType(col, row)->OnRClicked(col, row, 1, &rect, &point);
        Notify(Qt::RightButton, col, row, 1, &rect, &point, processed);
        const QPoint global = mapToGlobal(point);
        // The menu comes last, after the cell type and the owner have handled the press.
        m_ctrl->StartMenu(col, row, &global, Section());
    }
}

// Starts from the stored size and passes it through the cell types in view and then the owner; it
// is written back only if one of them changed it.
void CGridHeading::GridLineSized(long line)
{
    CGridInfo* gi = m_GI;
    int size = GridLineSize(gi, m_axis, line);
    const int before = size;
    if (m_axis == GridAxis::Cols) {
        const int col = static_cast<int>(line);
        for (long row = gi->topRow; row < gi->bottomRow && row < gi->numberRows; ++row) {
            m_ctrl->GetCellIndirect(col, row, &m_cell);
            m_ctrl->GetCellType(m_cell.GetCellType())->OnChangingCellWidth(col, row, &size);
        }
        m_ctrl->OnColSized(col, &size);
    } else {
        for (int c = gi->leftCol; c < gi->rightCol && c < gi->numberCols; ++c) {
            m_ctrl->GetCellIndirect(c, line, &m_cell);
            m_ctrl->GetCellType(m_cell.GetCellType())->OnChangingCellHeight(c, line, &size);
        }
        m_ctrl->OnRowSized(line, &size);
        if (gi->uniformRowHeight)
            size = std::clamp(size, 1, CGridCtrl::kMaxHeadingSize);
    }
    if (size != before)
        StoreGridLineSize(gi, m_axis, line, std::max(0, size));
}

void CGridHeading::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI)
        return;
    CGridInfo* gi = m_GI;
    QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && m_size.sizing) {
        // Ends the drag before any callback runs, so a move that arrives during one is not taken
        // as sizing.
        m_size.sizing = 0;
        if (CGridArea* area = m_ctrl->GetArea())
            area->SetTrackingLine({});
        if (m_size.kind == GridLineKind())
            GridLineSized(m_size.index);
        else if (m_axis == GridAxis::Cols)
            m_ctrl->OnTopHdgSized(&gi->topHdgHeight);
        else
            m_ctrl->OnSideHdgSized(&gi->sideHdgWidth);
        update();
        m_ctrl->AdjustComponentSizes();
        if (CGridArea* area = m_ctrl->GetArea())
            area->update();
        // The release that ends a drag is not reported as a click.
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    int col;
    long row;
    GridRect rect;
    int processed = 0;
    if (GetCellFromPoint(point, &col, &row, &rect) == 0) {
        CGridCellType* type = m_ctrl->GetCellType(col, row);
        processed = event->button() == Qt::LeftButton
                        ? type->OnLClicked(col, row, 0, &rect, &point)
                        : type->OnRClicked(col, row, 0, &rect, &point);
    }
    Notify(event->button(), col, row, 0, &rect, &point, processed);
}

void CGridHeading::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || event->button() != Qt::LeftButton)
        return;
    QPoint point = event->position().toPoint();
    // Qt sends the second press of a double click as this event alone, so mousePressEvent does not
    // start a drag for it; the release that follows is handled as a plain one.
    if (m_size.onEdge) {
        // Only a column edge fits its column; rows and heading lines have nothing to fit.
        if (m_axis == GridAxis::Cols && m_size.kind == GridLineKind()) {
            // Read before FindEdge, which may overwrite m_size.
            const int col = static_cast<int>(m_size.index);
            m_ctrl->BestFit(col, col, 20, 1);
            // The fitted edge may have moved away from the pointer, so the edge state and cursor
            // are worked out anew.
            FindEdge(point);
            GridLineSized(col);
            m_ctrl->AdjustComponentSizes();
        }
        m_size.sizing = 0;
        return;
    }
    int col;
    long row;
    GridRect rect;
    int processed = 0;
    if (GetCellFromPoint(point, &col, &row, &rect) == 0)
        processed = m_ctrl->GetCellType(col, row)->OnDClicked(col, row, &rect, &point);
    if (m_axis == GridAxis::Cols)
        m_ctrl->OnTH_DClicked(col, row, &rect, &point, processed);
    else
        m_ctrl->OnSH_DClicked(col, row, &rect, &point, processed);
}

bool CGridHeading::event(QEvent* event)
{
    // Help events are taken before QWidget sees them. Context menu events end here too, since
    // mousePressEvent already opens the menu on the right button.
    if (m_ctrl && m_GI && HandleHelpEvent(this, m_ctrl, m_GI, event, Section()))
        return true;
    return QWidget::event(event);
}

} // namespace lumo
