#include "grid/sheetheadings.h"

#include <algorithm>

#include <QMouseEvent>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridheadingutil.h"
#include "grid/gridinfo.h"
#include "grid/gridmultiselect.h"

namespace lumo {

using headingutil::FocusCellArea;

namespace {

bool CanSelect(const CGridInfo* gi)
{
    return gi->multiSelectMode != 0 && gi->multiSelect && gi->numberCols > 0 && gi->numberRows > 0;
}

// The control takes its drag position for the current cell (a move to it is no move), so the
// release leaves them together, as a release in the cell area does.
void KeepDragAtCurrent(CGridInfo* gi)
{
    gi->dragCol = gi->currentCol;
    gi->dragRow = gi->currentRow;
}

// The top heading selects whole columns, the side heading whole rows: a line is a column or a
// row, and the block of a line runs across the whole grid.
void StartLines(CGridMultiSelect* ms, bool columns, long line)
{
    if (columns)
        ms->StartBlock(static_cast<int>(line), 0);
    else
        ms->StartBlock(0, line);
}

void ExtendLines(CGridInfo* gi, bool columns, long line)
{
    if (columns)
        gi->multiSelect->EndBlock(static_cast<int>(line), gi->numberRows - 1);
    else
        gi->multiSelect->EndBlock(gi->numberCols - 1, line);
}

// A click on a line: Shift stretches the current block to whole lines up to it, Ctrl adds a
// block, a plain click starts afresh there.
void SelectLinesFromClick(CGridInfo* gi, bool columns, long line, Qt::KeyboardModifiers keys)
{
    CGridMultiSelect* ms = gi->multiSelect.get();
    if (keys & Qt::ShiftModifier) {
        int left = 0;
        int right = 0;
        long top = 0;
        long bottom = 0;
        if (ms->GetCurrentBlock(&left, &top, &right, &bottom) == 0) {
            if ((columns ? top : left) != 0)
                StartLines(ms, columns, columns ? left : top);
        } else {
            // Nothing to stretch: the block runs from the current line.
            const long current = columns ? gi->currentCol : gi->currentRow;
            StartLines(ms, columns, current >= 0 ? current : line);
        }
    } else {
        gi->currentCol = columns ? static_cast<int>(line) : 0;
        gi->currentRow = columns ? 0 : line;
        if (!(keys & Qt::ControlModifier))
            ms->ClearSelections();
        StartLines(ms, columns, line);
    }
    ExtendLines(gi, columns, line);
}

} // namespace

template <class Heading> CSheetHeading<Heading>::CSheetHeading(QWidget* parent) : Heading(parent) {}

template <class Heading> CSheetHeading<Heading>::~CSheetHeading() = default;

template <class Heading> long CSheetHeading<Heading>::LineAt(int pos) const
{
    const CGridInfo* gi = this->m_GI;
    if (!gi)
        return -1;
    const GridAxis axis = this->Axis();
    // A drag that went out before the heading has reached its first line.
    if (pos < 0) {
        const long first = gridgeometry::FirstVisibleLine(gi, axis);
        return first < gridgeometry::GridLineCount(gi, axis) ? first : -1;
    }
    return gridgeometry::VisibleLineAt(gi, axis, pos);
}

template <class Heading> void CSheetHeading<Heading>::mousePressEvent(QMouseEvent* event)
{
    CGridCtrl* ctrl = this->m_ctrl;
    CGridInfo* gi = this->m_GI;
    if (!ctrl || !gi || event->button() != Qt::LeftButton) {
        Heading::mousePressEvent(event);
        return;
    }
    FocusCellArea(ctrl);
    if (this->Sizing().onEdge || m_selecting || !CanSelect(gi)) {
        Heading::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    const bool columns = this->Axis() == GridAxis::Cols;
    const QPoint point = event->position().toPoint();
    const long line = LineAt(columns ? point.x() : point.y());
    if (line < 0)
        return;
    SelectLinesFromClick(gi, columns, line, event->modifiers());
    m_lastSel = line;
    ctrl->RedrawAll();
}

template <class Heading> void CSheetHeading<Heading>::mouseMoveEvent(QMouseEvent* event)
{
    CGridCtrl* ctrl = this->m_ctrl;
    CGridInfo* gi = this->m_GI;
    if (!ctrl || !gi) {
        Heading::mouseMoveEvent(event);
        return;
    }
    const bool columns = this->Axis() == GridAxis::Cols;
    const QPoint point = event->position().toPoint();
    if (m_selecting) {
        // A drag that began beside the lines selects nothing.
        if (m_lastSel < 0 || !gi->multiSelect)
            return;
        const long line = LineAt(columns ? point.x() : point.y());
        if (line >= 0 && line != m_lastSel) {
            ExtendLines(gi, columns, line);
            m_lastSel = line;
            ctrl->RedrawAll();
        }
        return;
    }
    const GridHeadingSizing& size = this->Sizing();
    if (size.sizing && size.kind == this->HeadingLineKind()) {
        // The extent the owner leaves is taken even when it says no.
        this->SizeHeadingLine(point, true);
        return;
    }
    Heading::mouseMoveEvent(event);
}

template <class Heading> void CSheetHeading<Heading>::mouseReleaseEvent(QMouseEvent* event)
{
    if (!this->m_ctrl || !this->m_GI || event->button() != Qt::LeftButton || !m_selecting) {
        Heading::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    m_lastSel = -1;
    KeepDragAtCurrent(this->m_GI);
}

template class CSheetHeading<CGridTopHdg>;
template class CSheetHeading<CGridSideHdg>;

} // namespace lumo
