#pragma once
// System colours the grid's drawing uses besides those of a cleared cell (gridcell.h): the
// program's shared values, read once.
#include "controls/sharedcolors.h"

namespace lumo {

COLORREF GridSysBtnFace();
COLORREF GridSysBtnHighlight();
COLORREF GridSysBtnShadow();
COLORREF GridSys3DLight();
// The arrows of drop-list and spin buttons: the button text colour where it reads on the
// button face (black on a light one, light on the face of a dark palette).
COLORREF GridSysArrowColor();

} // namespace lumo
