#include "grid/gridsyscolors.h"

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

} // namespace lumo
