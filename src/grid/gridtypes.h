#pragma once
// Small value types and codes shared by the grid control, its parts and its cell types.
#include <cstdint>

#include <QRect>

namespace lumo {

// A rectangle with exclusive right and bottom edges, as the grid's layout arithmetic counts.
struct GridRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const
    {
        return x >= left && x < right && y >= top && y < bottom;
    }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    static GridRect FromQRect(const QRect& r)
    {
        return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
    friend constexpr bool operator==(const GridRect&, const GridRect&) = default;
};

// Section codes of the grid's parts, as notifications and the popup menu name them.
enum GridSection : int
{
    GRID_SECTION_AREA = 1,
    GRID_SECTION_TOPHDG = 2,
    GRID_SECTION_SIDEHDG = 3,
    GRID_SECTION_CORNER = 4,
    GRID_SECTION_HSCROLL = 5,
    GRID_SECTION_VSCROLL = 6,
    GRID_SECTION_TABS = 7,
};

// Child identifiers of the parts (objectName "ctl<id>").
enum GridChildId : int
{
    GRID_ID_AREA = 1,
    GRID_ID_TOPHDG = 2,
    GRID_ID_SIDEHDG = 3,
    GRID_ID_CORNER = 4,
    GRID_ID_TABS = 5,
    GRID_ID_VSCROLL = 6,
    GRID_ID_HSCROLL = 7,
    GRID_ID_EDIT = 123,
    GRID_ID_MASKEDEDIT = 124,
};

// Extended style bits that the default cell drawing reads.
enum GridCellTypeEx : int
{
    GCTEX_SINGLELINE = 1,
    GCTEX_WORDWRAP = 2,
    GCTEX_ELLIPSIS = 4,
    GCTEX_LABEL = 8,
};

// One of the grid's two directions: code written once for both takes the axis it works along.
enum class GridAxis
{
    Cols,
    Rows,
};

// Steps of MoveCurrentCol/Row and MoveLeftCol/TopRow; the scroll bars' line and page codes are
// the first four.
enum GridMoveStep : int
{
    GRID_MOVE_PREV = 0,
    GRID_MOVE_NEXT = 1,
    GRID_MOVE_PAGE_PREV = 2,
    GRID_MOVE_PAGE_NEXT = 3,
    GRID_MOVE_FIRST = 4,
    GRID_MOVE_LAST = 5,
};

// Return codes of the grid's operations.
enum GridResult : int
{
    GRID_SUCCESS = 0,
    GRID_RANGE = 1,
    GRID_REFUSED = 2,
    GRID_REFUSED_MORE = 3,
};

} // namespace lumo
