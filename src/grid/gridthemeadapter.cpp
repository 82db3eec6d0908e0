#include "grid/gridthemeadapter.h"

#include "grid/gridthemes.h"

namespace lumo::gridtheme {
namespace {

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

} // namespace

bool UseThemes()
{
    return GridThemes::UseThemes();
}

bool DrawBackground(QWidget* window, QPainter* dc, std::uint32_t element, int state,
                    const GridRect& rect)
{
    return GridThemes::DrawBackground(window, dc, static_cast<int>(element), state, rect.ToQRect());
}

bool DrawEdge(QWidget* window, QPainter* dc, std::uint32_t element, int state, const GridRect& rect,
              std::uint16_t borderStyle, unsigned edgeFlags, GridRect* content)
{
    QRect inner;
    if (!GridThemes::DrawEdge(window, dc, static_cast<int>(element), state, rect.ToQRect(),
                              borderStyle, edgeFlags, content ? &inner : nullptr))
        return false;
    if (content)
        *content = GridRect::FromQRect(inner);
    return true;
}

bool DrawText(QWidget* window, QPainter* dc, std::uint32_t element, int state, const QString& text,
              int textFlags, const GridRect& rect)
{
    return GridThemes::DrawText(window, dc, static_cast<int>(element), state, text,
                                static_cast<int>(text.size()), TextFlags(textFlags),
                                rect.ToQRect());
}

} // namespace lumo::gridtheme
