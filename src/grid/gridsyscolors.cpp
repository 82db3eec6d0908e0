/*
 * Hands the grid's drawing the shared button colours unchanged, except for the arrow colour, which
 * is first checked for contrast against the button face.
 */
#include "grid/gridsyscolors.h"

#include "controls/textcontrast.h"

namespace lumo {

COLORREF GridSysBtnFace()
{
    return SharedSystemColors().btnFace;
}
COLORREF GridSysBtnHighlight()
{
    return SharedSystemColors().btnHighlight;
}
COLORREF GridSysBtnShadow()
{
    return SharedSystemColors().btnShadow;
}
COLORREF GridSys3DLight()
{
    return SharedSystemColors().light3D;
}
COLORREF GridSysArrowColor()
{
    const SystemColors& colors = SharedSystemColors();
    return ReadableTextColor(colors.btnText, colors.btnFace);
}

} // namespace lumo
