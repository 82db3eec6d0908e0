/*
 * Passes the grid's drawing requests on to GridThemes, adding the grid's own style choice and
 * converting element codes, rectangles and text flags to the types that layer takes. The grid
 * itself goes along as the window, so its widget style and palette can be used. The boolean
 * results come straight back, which lets the caller fall back to the classic look.
 */
#include "grid/gridthemeadapter.h"

#include "grid/gridctrl.h"
#include "grid/gridthemes.h"

namespace lumo::gridtheme {
namespace {

// Left and top have no bit of their own: Qt::AlignLeft | Qt::AlignTop gives 0, which
// GridTheme::DrawText reads as left and top.
unsigned TextFlags(int qtFlags)
{
    unsigned flags = 0;
    if (qtFlags & Qt::AlignHCenter)
        flags |= GTDT_CENTER;
    if (qtFlags & Qt::AlignRight)
        flags |= GTDT_RIGHT;
    if (qtFlags & Qt::AlignVCenter)
        flags |= GTDT_VCENTER;
    if (qtFlags & Qt::AlignBottom)
        flags |= GTDT_BOTTOM;
    if (qtFlags & Qt::TextWordWrap)
        flags |= GTDT_WORDBREAK;
    if (qtFlags & Qt::TextSingleLine)
        flags |= GTDT_SINGLELINE;
    return flags;
}

GridThemeChoice ChoiceOf(const CGridCtrl* grid)
{
    return grid != nullptr ? grid->GetThemeChoice() : GridThemeChoice{};
}

} // namespace

bool UseThemes(const CGridCtrl* grid)
{
    return grid != nullptr && grid->UseThemes();
}

bool DrawBackground(CGridCtrl* grid, QPainter* dc, std::uint32_t element, int state,
                    const GridRect& rect)
{
    return GridThemes::DrawBackground(ChoiceOf(grid), grid, dc, static_cast<int>(element), state,
                                      rect.ToQRect());
}

bool DrawEdge(CGridCtrl* grid, QPainter* dc, std::uint32_t element, int state, const GridRect& rect,
              std::uint16_t borderStyle, unsigned edgeFlags, GridRect* content)
{
    // The caller's content rectangle is written only after a successful draw, so on false it keeps
    // its old value.
    QRect inner;
    if (!GridThemes::DrawEdge(ChoiceOf(grid), grid, dc, static_cast<int>(element), state,
                              rect.ToQRect(), borderStyle, edgeFlags, content ? &inner : nullptr))
        return false;
    if (content)
        *content = GridRect::FromQRect(inner);
    return true;
}

bool DrawText(CGridCtrl* grid, QPainter* dc, std::uint32_t element, int state, const QString& text,
              int textFlags, const GridRect& rect)
{
    return GridThemes::DrawText(ChoiceOf(grid), grid, dc, static_cast<int>(element), state, text,
                                static_cast<int>(text.size()), TextFlags(textFlags),
                                rect.ToQRect());
}

} // namespace lumo::gridtheme
