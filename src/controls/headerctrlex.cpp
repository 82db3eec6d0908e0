/*
 * Lays the shared button face colour under a header's exposed area before the header draws itself.
 */
#include "controls/headerctrlex.h"

#include <QPaintEvent>

#include "controls/memdc.h"
#include "controls/sharedcolors.h"

namespace lumo {

CHeaderCtrlEx::CHeaderCtrlEx(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
}

CHeaderCtrlEx::~CHeaderCtrlEx() = default;

void CHeaderCtrlEx::paintEvent(QPaintEvent* event)
{
    {
        // The block ends this painter before QHeaderView opens its own on the viewport.
        QPainter painter(viewport());
        const QRect area = event->rect();
        CMemDC clear(painter, SharedSystemColors().btnFace, &area);
    }
    QHeaderView::paintEvent(event);
}

} // namespace lumo
