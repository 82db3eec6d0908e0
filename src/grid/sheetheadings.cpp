#include "grid/sheetheadings.h"

#include <algorithm>

#include <QMouseEvent>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridmultiselect.h"

namespace lumo {
namespace {

void FocusCellArea(CGridCtrl* ctrl)
{
    if (CGridArea* area = ctrl->GetArea(); area && !area->hasFocus())
        area->setFocus(Qt::MouseFocusReason);
}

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

// ==== top heading ====

CSheetTopHdg::CSheetTopHdg(QWidget* parent) : CGridTopHdg(parent) {}

CSheetTopHdg::~CSheetTopHdg() = default;

int CSheetTopHdg::ColFromX(int x) const
{
    const CGridInfo* gi = m_GI;
    if (!gi)
        return -1;
    long long right = 0;
    for (int col = 0; col < gi->numberCols; ++col) {
        if (col == gi->numLockCols && col < gi->leftCol)
            col = gi->leftCol;
        if (col >= gi->numberCols)
            break;
        right += gi->ColWidth(col);
        if (right > x)
            return col;
    }
    return -1;
}

void CSheetTopHdg::mousePressEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || event->button() != Qt::LeftButton) {
        CGridTopHdg::mousePressEvent(event);
        return;
    }
    CGridInfo* gi = m_GI;
    FocusCellArea(m_ctrl);
    if (Sizing().onEdge || m_selecting || !CanSelect(gi)) {
        CGridTopHdg::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    const int col = ColFromX(event->position().toPoint().x());
    if (col < 0)
        return;
    SelectLinesFromClick(gi, true, col, event->modifiers());
    m_lastSel = col;
    m_ctrl->RedrawAll();
}

void CSheetTopHdg::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI) {
        CGridTopHdg::mouseMoveEvent(event);
        return;
    }
    CGridInfo* gi = m_GI;
    if (m_selecting) {
        // A drag that began beside the columns selects nothing.
        if (m_lastSel < 0 || !gi->multiSelect)
            return;
        const int col = ColFromX(event->position().toPoint().x());
        if (col >= 0 && col != m_lastSel) {
            ExtendLines(gi, true, col);
            m_lastSel = col;
            m_ctrl->RedrawAll();
        }
        return;
    }
    const GridHeadingSizing& size = Sizing();
    if (size.sizing && size.kind == 1 && size.index >= 0 &&
        static_cast<std::size_t>(size.index) < gi->topHdgHeights.size()) {
        // The height the owner leaves is taken even when it says no.
        const int delta = event->position().toPoint().y() - size.start;
        gi->topHdgHeights[static_cast<std::size_t>(size.index)] =
            std::clamp(delta + size.initialSize, 0, CGridCtrl::kMaxHeadingSize);
        int height = std::clamp(delta + size.initialHeadingSize, 0, CGridCtrl::kMaxHeadingSize);
        m_ctrl->OnTopHdgSizing(&height);
        gi->topHdgHeight = std::clamp(height, 0, CGridCtrl::kMaxHeadingSize);
        m_ctrl->AdjustComponentSizes();
        update();
        return;
    }
    CGridTopHdg::mouseMoveEvent(event);
}

void CSheetTopHdg::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || event->button() != Qt::LeftButton || !m_selecting) {
        CGridTopHdg::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    m_lastSel = -1;
    KeepDragAtCurrent(m_GI);
}

// ==== side heading ====

CSheetSideHdg::CSheetSideHdg(QWidget* parent) : CGridSideHdg(parent) {}

CSheetSideHdg::~CSheetSideHdg() = default;

long CSheetSideHdg::RowFromY(int y) const
{
    const CGridInfo* gi = m_GI;
    if (!gi)
        return -1;
    long long bottom = 0;
    for (long row = 0; row < gi->numberRows; ++row) {
        if (row == gi->numLockRows && row < gi->topRow)
            row = gi->topRow;
        if (row >= gi->numberRows)
            break;
        bottom += gi->RowHeight(row);
        if (bottom > y)
            return row;
    }
    return -1;
}

void CSheetSideHdg::mousePressEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || event->button() != Qt::LeftButton) {
        CGridSideHdg::mousePressEvent(event);
        return;
    }
    CGridInfo* gi = m_GI;
    FocusCellArea(m_ctrl);
    if (Sizing().onEdge || m_selecting || !CanSelect(gi)) {
        CGridSideHdg::mousePressEvent(event);
        return;
    }
    m_selecting = true;
    const long row = RowFromY(event->position().toPoint().y());
    if (row < 0)
        return;
    SelectLinesFromClick(gi, false, row, event->modifiers());
    m_lastSel = row;
    m_ctrl->RedrawAll();
}

void CSheetSideHdg::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI) {
        CGridSideHdg::mouseMoveEvent(event);
        return;
    }
    CGridInfo* gi = m_GI;
    if (m_selecting) {
        if (m_lastSel < 0 || !gi->multiSelect)
            return;
        const long row = RowFromY(event->position().toPoint().y());
        if (row >= 0 && row != m_lastSel) {
            ExtendLines(gi, false, row);
            m_lastSel = row;
            m_ctrl->RedrawAll();
        }
        return;
    }
    const GridHeadingSizing& size = Sizing();
    if (size.sizing && size.kind == 0 && size.index >= 0 &&
        static_cast<std::size_t>(size.index) < gi->sideHdgWidths.size()) {
        const int delta = event->position().toPoint().x() - size.start;
        gi->sideHdgWidths[static_cast<std::size_t>(size.index)] =
            std::clamp(delta + size.initialSize, 0, CGridCtrl::kMaxHeadingSize);
        int width = std::clamp(delta + size.initialHeadingSize, 0, CGridCtrl::kMaxHeadingSize);
        m_ctrl->OnSideHdgSizing(&width);
        gi->sideHdgWidth = std::clamp(width, 0, CGridCtrl::kMaxHeadingSize);
        m_ctrl->AdjustComponentSizes();
        update();
        return;
    }
    CGridSideHdg::mouseMoveEvent(event);
}

void CSheetSideHdg::mouseReleaseEvent(QMouseEvent* event)
{
    if (!m_ctrl || !m_GI || event->button() != Qt::LeftButton || !m_selecting) {
        CGridSideHdg::mouseReleaseEvent(event);
        return;
    }
    m_selecting = false;
    m_lastSel = -1;
    KeepDragAtCurrent(m_GI);
}

} // namespace lumo
