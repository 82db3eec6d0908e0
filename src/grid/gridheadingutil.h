#pragma once
// Arithmetic the two headings share: heading row and column sizes, the edges of cells in
// cell-area coordinates, walks over the visible columns and rows, and sizes stored while an
// edge is dragged.
#include <algorithm>
#include <cstdlib>

#include <QHelpEvent>
#include <QToolTip>

#include "grid/gridarea.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "grid/gridpartops.h"
#include "grid/gridtypes.h"

namespace lumo::headingutil {

constexpr int kEdgeReach = 3;

// The outermost heading row (column) takes what the others leave of the heading's height
// (width), so that the heading cells always fill it.
inline int TopRowHeight(const CGridInfo* gi, long row)
{
    if (row == -gi->numberTopHdgRows) {
        int rest = gi->topHdgHeight;
        for (long r = -1; r > row; --r)
            rest -= gi->topHdgHeights[static_cast<std::size_t>(-r - 1)];
        return std::max(0, rest);
    }
    return gi->topHdgHeights[static_cast<std::size_t>(-row - 1)];
}

inline int SideColWidth(const CGridInfo* gi, int col)
{
    if (col == -gi->numberSideHdgCols) {
        int rest = gi->sideHdgWidth;
        for (int c = -1; c > col; --c)
            rest -= gi->sideHdgWidths[static_cast<std::size_t>(-c - 1)];
        return std::max(0, rest);
    }
    return gi->sideHdgWidths[static_cast<std::size_t>(-col - 1)];
}

// Top of a top heading row: the rows above it, from the top row -n down.
inline int TopRowTop(const CGridInfo* gi, long row)
{
    int y = 0;
    for (long r = -gi->numberTopHdgRows; r < row; ++r)
        y += TopRowHeight(gi, r);
    return y;
}

inline int SideColLeft(const CGridInfo* gi, int col)
{
    int x = 0;
    for (int c = -gi->numberSideHdgCols; c < col; ++c)
        x += SideColWidth(gi, c);
    return x;
}

// Left edge of a column in cell-area coordinates; columns scrolled out lie left of the lock.
inline long long ColLeft(const CGridInfo* gi, int col)
{
    long long x = 0;
    if (col < gi->numLockCols) {
        for (int c = 0; c < col; ++c)
            x += gi->ColWidth(c);
        return x;
    }
    x = gi->lockColWidth;
    if (col >= gi->leftCol) {
        for (int c = gi->leftCol; c < col; ++c)
            x += gi->ColWidth(c);
    } else {
        for (int c = col; c < gi->leftCol; ++c)
            x -= gi->ColWidth(c);
    }
    return x;
}

inline long long RowTop(const CGridInfo* gi, long row)
{
    if (gi->uniformRowHeight) {
        const long long h = gi->defRowHeight;
        if (row < gi->numLockRows)
            return row * h;
        return gi->lockRowHeight + (row - gi->topRow) * h;
    }
    if (row < gi->numLockRows) {
        long long y = 0;
        for (long r = 0; r < row; ++r)
            y += gi->RowHeight(r);
        return y;
    }
    long long y = gi->lockRowHeight;
    if (row >= gi->topRow) {
        for (long r = gi->topRow; r < row; ++r)
            y += gi->RowHeight(r);
    } else {
        for (long r = row; r < gi->topRow; ++r)
            y -= gi->RowHeight(r);
    }
    return y;
}

inline int ClampInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

// Calls fn(col, x, width) for the visible columns of nonzero width from the left edge, until
// fn returns false or a column passes `limit`.
template <typename Fn> inline void ForVisibleCols(const CGridInfo* gi, int limit, Fn fn)
{
    int x = 0;
    for (int col = 0; col < gi->numberCols; ++col) {
        if (col == gi->numLockCols && col < gi->leftCol)
            col = gi->leftCol;
        if (col >= gi->numberCols)
            break;
        const int w = gi->ColWidth(col);
        if (w <= 0)
            continue;
        if (!fn(col, x, w))
            return;
        x += w;
        if (x > limit)
            return;
    }
}

template <typename Fn> inline void ForVisibleRows(const CGridInfo* gi, int limit, Fn fn)
{
    int y = 0;
    for (long row = 0; row < gi->numberRows; ++row) {
        if (row == gi->numLockRows && row < gi->topRow)
            row = gi->topRow;
        if (row >= gi->numberRows)
            break;
        const int h = gi->RowHeight(row);
        if (h <= 0)
            continue;
        if (!fn(row, y, h))
            return;
        y += h;
        if (y > limit)
            return;
    }
}

// Sizes set while dragging go straight into the settings: the control's own setters would
// report a finished sizing on every mouse move.
inline void StoreColWidth(CGridInfo* gi, int col, int width)
{
    if (col < 0 || col >= gi->numberCols)
        return;
    gi->colInfo[static_cast<std::size_t>(col)].width = width;
    if (col < gi->numLockCols) {
        int sum = 0;
        for (int c = 0; c < gi->numLockCols && c < gi->numberCols; ++c)
            sum += gi->ColWidth(c);
        gi->lockColWidth = sum;
    }
}

inline void StoreRowHeight(CGridInfo* gi, long row, int height)
{
    if (row < 0 || row >= gi->numberRows)
        return;
    if (gi->uniformRowHeight)
        gi->defRowHeight = height;
    else if (static_cast<std::size_t>(row) < gi->rowHeights.size())
        gi->rowHeights[static_cast<std::size_t>(row)] = height;
    if (row < gi->numLockRows) {
        int sum = 0;
        for (long r = 0; r < gi->numLockRows && r < gi->numberRows; ++r)
            sum += gi->RowHeight(r);
        gi->lockRowHeight = sum;
    }
}

inline void FocusCellArea(CGridCtrl* ctrl)
{
    if (CGridArea* area = ctrl->GetArea(); area && !area->hasFocus())
        area->setFocus(Qt::MouseFocusReason);
}

inline void ShowTip(CGridCtrl* ctrl, QWidget* w, QHelpEvent* event, int col, long row,
                    GridRect rect, int section)
{
    QString text;
    if (!ctrl->OnHint(col, row, section, &text) || text.isEmpty()) {
        QToolTip::hideText();
        event->ignore();
        return;
    }
    QToolTip::showText(event->globalPos(), text, w, rect.ToQRect(), 32767);
}

// Tool tips, What's This help and the context menu, alike in both headings; false when the event
// is none of them.
template <class Heading>
bool HandleHelpEvent(Heading* heading, CGridCtrl* ctrl, const CGridInfo* gi, QEvent* event,
                     int section)
{
    int col;
    long row;
    GridRect rect;
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* help = static_cast<QHelpEvent*>(event);
        if (!gi->hintsEnabled || heading->GetCellFromPoint(help->pos(), &col, &row, &rect) != 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        ShowTip(ctrl, heading, help, col, row, rect, section);
        return true;
    }
    case QEvent::QueryWhatsThis:
        event->accept();
        return true;
    case QEvent::WhatsThis:
        heading->GetCellFromPoint(static_cast<QHelpEvent*>(event)->pos(), &col, &row, &rect);
        if (const std::uint32_t id = ctrl->OnGetContextHelpID(col, row, section))
            GridShowHelp(id);
        return true;
    case QEvent::ContextMenu:
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace lumo::headingutil
