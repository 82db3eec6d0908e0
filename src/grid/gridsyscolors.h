#pragma once
// System colours the grid's drawing uses besides those of a cleared cell (gridcell.h): the
// program's shared values, read once.
#include "controls/sharedcolors.h"

namespace lumo {

COLORREF GridSysBtnFace();
COLORREF GridSysBtnHighlight();
COLORREF GridSysBtnShadow();
COLORREF GridSys3DLight();

} // namespace lumo
