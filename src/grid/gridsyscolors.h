#pragma once
// System colours the grid's drawing uses besides those of a cleared cell (gridcell.h). They
// come from the toolkit palette; without an application the classic values stand in.
#include "platform/colorref.h"

class QColor;

namespace lumo {

COLORREF GridSysBtnFace();
COLORREF GridSysBtnHighlight();
COLORREF GridSysBtnShadow();
COLORREF GridSys3DLight();

QColor ToQColor(COLORREF color);

} // namespace lumo
