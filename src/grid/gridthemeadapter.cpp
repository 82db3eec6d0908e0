#include "grid/gridthemeadapter.h"

namespace lumo::gridtheme {

bool UseThemes() { return false; }

bool DrawBackground(QWidget*, QPainter*, std::uint32_t, int, const GridRect&) { return false; }

bool DrawEdge(QWidget*, QPainter*, std::uint32_t, int, const GridRect&, std::uint16_t, unsigned,
              GridRect*)
{
    return false;
}

bool DrawText(QWidget*, QPainter*, std::uint32_t, int, const QString&, int, const GridRect&)
{
    return false;
}

} // namespace lumo::gridtheme
