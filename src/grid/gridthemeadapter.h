#pragma once
// The grid's drawing code asks the visual-styles layer through these calls; each reports
// whether it drew, and the caller draws the classic look when it did not.
#include <cstdint>

#include <QString>

#include "grid/gridtypes.h"

class QPainter;
class QWidget;

namespace lumo::gridtheme {

bool UseThemes();
bool DrawBackground(QWidget* window, QPainter* dc, std::uint32_t element, int state,
                    const GridRect& rect);
bool DrawEdge(QWidget* window, QPainter* dc, std::uint32_t element, int state, const GridRect& rect,
              std::uint16_t borderStyle, unsigned edgeFlags, GridRect* content);
bool DrawText(QWidget* window, QPainter* dc, std::uint32_t element, int state, const QString& text,
              int textFlags, const GridRect& rect);

} // namespace lumo::gridtheme
