/*
 * Allows painting only while both links are set and every condition holds.
 */
#include "grid/gridpart.h"

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"

namespace lumo {

bool CGridPartLink::CanPaint() const
{
    return m_ctrl && m_GI && m_ctrl->IsCreated() && m_GI->layoutEnabled && m_ctrl->GetPaintMode();
}

} // namespace lumo
