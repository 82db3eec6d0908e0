#pragma once
// The grid's drawing code asks the visual-styles layer through these calls, with the grid's own
// choice of styles; each reports whether it drew, and the caller draws the classic look when it
// did not. A null grid draws nothing themed.
#include <cstdint>

#include <QString>

#include "grid/gridtypes.h"

class QPainter;

namespace lumo {
class CGridCtrl;
}

namespace lumo::gridtheme {

bool UseThemes(const CGridCtrl* grid);
bool DrawBackground(CGridCtrl* grid, QPainter* dc, std::uint32_t element, int state,
                    const GridRect& rect);
bool DrawEdge(CGridCtrl* grid, QPainter* dc, std::uint32_t element, int state, const GridRect& rect,
              std::uint16_t borderStyle, unsigned edgeFlags, GridRect* content);
bool DrawText(CGridCtrl* grid, QPainter* dc, std::uint32_t element, int state, const QString& text,
              int textFlags, const GridRect& rect);

} // namespace lumo::gridtheme
