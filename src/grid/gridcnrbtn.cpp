#include "grid/gridcnrbtn.h"

#include <QPainter>

#include "grid/gridctrl.h"
#include "grid/gridheadings.h"
#include "grid/gridinfo.h"
#include "grid/gridsyscolors.h"

namespace lumo {

CGridCnrBtn::CGridCnrBtn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_CORNER));
}

void CGridCnrBtn::paintEvent(QPaintEvent*)
{
    if (!CanPaint())
        return;
    QPainter p(this);
    p.fillRect(rect(), ToQColor(m_ctrl->OnGetDefBackColor(GRID_SECTION_CORNER)));
    m_ctrl->OnScreenDCSetup(&p, nullptr, GRID_SECTION_CORNER);
    DrawHeadingCell(m_ctrl, p, -m_GI->numberSideHdgCols, -m_GI->numberTopHdgRows,
                    GridRect{0, 0, width(), height()});
}

} // namespace lumo
