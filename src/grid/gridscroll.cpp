#include "grid/gridscroll.h"

#include <algorithm>
#include <limits>

#include "grid/gridctrl.h"
#include "grid/gridinfo.h"

namespace lumo {
namespace {

int ToBarValue(long v)
{
    return static_cast<int>(std::clamp<long>(v, 0, std::numeric_limits<int>::max()));
}

} // namespace

CGridVScroll::CGridVScroll(QWidget* parent) : QScrollBar(Qt::Vertical, parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_VSCROLL));
}

void CGridVScroll::Update()
{
    if (!m_GI)
        return;
    const QSignalBlocker block(this);
    setRange(ToBarValue(m_GI->numLockRows),
             ToBarValue(std::max(m_GI->maxTopRow, m_GI->numLockRows)));
    setValue(ToBarValue(m_GI->topRow));
    update();
}

CGridHScroll::CGridHScroll(QWidget* parent) : QScrollBar(Qt::Horizontal, parent)
{
    setObjectName(QStringLiteral("ctl%1").arg(GRID_ID_HSCROLL));
}

void CGridHScroll::Update()
{
    if (!m_GI)
        return;
    const QSignalBlocker block(this);
    setRange(m_GI->numLockCols, std::max(m_GI->maxLeftCol, m_GI->numLockCols));
    setValue(m_GI->leftCol);
    update();
}

} // namespace lumo
