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

// Section codes of the grid's parts, as notifications and the popup menu name them: 1 to 7.
enum GridSection : int
{
    GRID_SECTION_AREA = 1,
    GRID_SECTION_TOPHDG,
    GRID_SECTION_SIDEHDG,
    GRID_SECTION_CORNER,
    GRID_SECTION_HSCROLL,
    GRID_SECTION_VSCROLL,
    GRID_SECTION_TABS,
};

// Child identifiers of the parts (objectName "ctl<id>"): the cell area, the headings and the
// corner button carry their section codes; the others count on.
enum GridChildId : int
{
    GRID_ID_AREA = GRID_SECTION_AREA,
    GRID_ID_TOPHDG = GRID_SECTION_TOPHDG,
    GRID_ID_SIDEHDG = GRID_SECTION_SIDEHDG,
    GRID_ID_CORNER = GRID_SECTION_CORNER,
    GRID_ID_TABS,
    GRID_ID_VSCROLL,
    GRID_ID_HSCROLL,
    GRID_ID_EDIT = 123,
    GRID_ID_MASKEDEDIT,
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
    GRID_MOVE_PREV, // 0
    GRID_MOVE_NEXT,
    GRID_MOVE_PAGE_PREV,
    GRID_MOVE_PAGE_NEXT,
    GRID_MOVE_FIRST,
    GRID_MOVE_LAST, // 5
};

// Return codes of the grid's operations. Where an operation makes several checks, the code
// tells which one failed: the first (GRID_ERROR), the second or the third.
enum GridResult : int
{
    GRID_SUCCESS = 0,
    GRID_ERROR = 1,
    GRID_ERROR_SECOND = 2,
    GRID_ERROR_THIRD = 3,
    // A move or the menu that the owner or a data source refused.
    GRID_REFUSED = 2,
};

// What EditCtrlFinished reports to the editor: the edit ended (the editor closes), or the owner
// refused the text and the user stays in the cell. Not an error code: ending is the usual case.
enum EditOutcome : int
{
    EDIT_STAYS = 0,
    EDIT_ENDED = 1,
};

// How the cell editor takes a paste, as the owner's OnEditPaste decides: as if its text were
// typed key by key (each key verified), as the editor's whole new text, or not at all (the
// editor gives the desktop's beep and stays as it was).
enum class EditPaste
{
    kTyped,
    kWhole,
    kRefused,
};

// How one grid draws: with visual styles or not, and which of the three element tables (0 to 2;
// any other number is table 0) the styles take their parts from. Each grid keeps its own.
struct GridThemeChoice
{
    bool enabled = false;
    int style = 0;
};

} // namespace lumo
