#pragma once
// The grid's line arithmetic, with no widget: the visible lines of either axis, and the
// headings' sizes. The top heading follows the grid's columns and stacks heading rows across
// them; the side heading follows the rows and stacks heading columns. Each function takes the
// axis it works along, so one piece of code serves both. Grid lines are columns or rows (0 on);
// heading lines are numbered -1 outwards to minus their count.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "grid/gridinfo.h"

namespace lumo {

namespace gridgeometry {

// How near an edge the pointer must come to take it for sizing.
constexpr int kEdgeReach = 3;

inline long GridLineCount(const CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->numberCols : gi->numberRows;
}

inline long LockedLineCount(const CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->numLockCols : gi->numLockRows;
}

// How far the locked lines reach into the cell area.
inline int LockedExtent(const CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->lockColWidth : gi->lockRowHeight;
}

// The first line in view after the locked ones (leftCol, topRow).
inline long FirstScrolledLine(const CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->leftCol : gi->topRow;
}

// The visible lines are the locked ones and then those from the first in view on:
//   for (long l = FirstVisibleLine(gi, a); l < GridLineCount(gi, a); l = NextVisibleLine(gi, a, l))
inline long SkipScrolledOut(const CGridInfo* gi, GridAxis axis, long line)
{
    const long first = FirstScrolledLine(gi, axis);
    return line == LockedLineCount(gi, axis) && line < first ? first : line;
}

inline long FirstVisibleLine(const CGridInfo* gi, GridAxis axis)
{
    return SkipScrolledOut(gi, axis, 0);
}

inline long NextVisibleLine(const CGridInfo* gi, GridAxis axis, long line)
{
    return SkipScrolledOut(gi, axis, line + 1);
}

inline int GridLineSize(const CGridInfo* gi, GridAxis axis, long line)
{
    return axis == GridAxis::Cols ? gi->ColWidth(static_cast<int>(line)) : gi->RowHeight(line);
}

inline long HeadingLineCount(const CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->numberTopHdgRows : gi->numberSideHdgCols;
}

// The heading's whole size across: the top heading's height, the side heading's width.
inline int& HeadingExtent(CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->topHdgHeight : gi->sideHdgWidth;
}

inline int HeadingExtent(const CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->topHdgHeight : gi->sideHdgWidth;
}

inline std::vector<int>& HeadingLineSizes(CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->topHdgHeights : gi->sideHdgWidths;
}

inline const std::vector<int>& HeadingLineSizes(const CGridInfo* gi, GridAxis axis)
{
    return axis == GridAxis::Cols ? gi->topHdgHeights : gi->sideHdgWidths;
}

// The outermost heading line takes what the others leave of the heading's extent, so that the
// heading cells always fill it.
inline int HeadingLineSize(const CGridInfo* gi, GridAxis axis, long line)
{
    const std::vector<int>& sizes = HeadingLineSizes(gi, axis);
    if (line == -HeadingLineCount(gi, axis)) {
        int rest = HeadingExtent(gi, axis);
        for (long l = -1; l > line; --l)
            rest -= sizes[static_cast<std::size_t>(-l - 1)];
        return std::max(0, rest);
    }
    return sizes[static_cast<std::size_t>(-line - 1)];
}

// Where a heading line starts across the heading: the lines before it, from -n on.
inline int HeadingLineStart(const CGridInfo* gi, GridAxis axis, long line)
{
    int pos = 0;
    for (long l = -HeadingLineCount(gi, axis); l < line; ++l)
        pos += HeadingLineSize(gi, axis, l);
    return pos;
}

// Where a grid line starts in cell-area coordinates; lines scrolled out lie before the lock.
inline long long GridLineStart(const CGridInfo* gi, GridAxis axis, long line)
{
    const bool cols = axis == GridAxis::Cols;
    const long lockCount = LockedLineCount(gi, axis);
    const long first = FirstScrolledLine(gi, axis);
    if (!cols && gi->uniformRowHeight) {
        const long long h = gi->defRowHeight;
        if (line < lockCount)
            return line * h;
        return LockedExtent(gi, axis) + (line - first) * h;
    }
    long long pos = 0;
    if (line < lockCount) {
        for (long l = 0; l < line; ++l)
            pos += GridLineSize(gi, axis, l);
        return pos;
    }
    pos = LockedExtent(gi, axis);
    if (line >= first) {
        for (long l = first; l < line; ++l)
            pos += GridLineSize(gi, axis, l);
    } else {
        for (long l = line; l < first; ++l)
            pos -= GridLineSize(gi, axis, l);
    }
    return pos;
}

// Where a grid line starts in the cell area; lines scrolled out have no room there and sit on
// the end of the locked part. Lines past the last start where the last one ends.
inline long long VisibleLineStart(const CGridInfo* gi, GridAxis axis, long line)
{
    const long clamped = std::clamp(line, 0L, GridLineCount(gi, axis));
    if (clamped >= LockedLineCount(gi, axis) && clamped < FirstScrolledLine(gi, axis))
        return LockedExtent(gi, axis);
    return GridLineStart(gi, axis, clamped);
}

inline int ClampInt(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

// Calls fn(line, pos, size) for the visible grid lines of nonzero size from the start of the
// cell area (locked lines first), until fn returns false or a line passes `limit`.
template <typename Fn>
inline void ForVisibleLines(const CGridInfo* gi, GridAxis axis, int limit, Fn fn)
{
    int pos = 0;
    for (long line = FirstVisibleLine(gi, axis); line < GridLineCount(gi, axis);
         line = NextVisibleLine(gi, axis, line)) {
        const int size = GridLineSize(gi, axis, line);
        if (size <= 0)
            continue;
        if (!fn(line, pos, size))
            return;
        pos += size;
        if (pos > limit)
            return;
    }
}

// For a search that no edge of the view cuts short.
constexpr long long kNoExtent = 1LL << 30;

// The visible grid line under pos, or -1: before the first line, past the last one, or past
// the line that reaches `extent`. The walk never goes past the line under pos.
inline long VisibleLineAt(const CGridInfo* gi, GridAxis axis, long long pos,
                          long long extent = kNoExtent)
{
    long found = -1;
    ForVisibleLines(gi, axis, ClampInt(std::min(pos, extent)), [&](long line, int start, int size) {
        if (pos < start)
            return false;
        if (pos < start + size) {
            found = line;
            return false;
        }
        return true;
    });
    return found;
}

// Keeps the locked extent the sum of the locked lines' sizes.
inline void SumLockedExtent(CGridInfo* gi, GridAxis axis)
{
    int sum = 0;
    for (long l = 0; l < LockedLineCount(gi, axis) && l < GridLineCount(gi, axis); ++l)
        sum += GridLineSize(gi, axis, l);
    (axis == GridAxis::Cols ? gi->lockColWidth : gi->lockRowHeight) = sum;
}

// Sizes set while dragging go straight into the settings: the control's own setters would
// report a finished sizing on every mouse move.
inline void StoreGridLineSize(CGridInfo* gi, GridAxis axis, long line, int size)
{
    if (line < 0 || line >= GridLineCount(gi, axis))
        return;
    const bool cols = axis == GridAxis::Cols;
    const bool everyRow = !cols && gi->uniformRowHeight;
    if (cols)
        gi->colInfo[static_cast<std::size_t>(line)].width = size;
    else if (everyRow)
        gi->defRowHeight = size;
    else if (static_cast<std::size_t>(line) < gi->rowHeights.size())
        gi->rowHeights[static_cast<std::size_t>(line)] = size;
    if (line < LockedLineCount(gi, axis) || everyRow)
        SumLockedExtent(gi, axis);
}

} // namespace gridgeometry
} // namespace lumo
