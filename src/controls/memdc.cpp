/*
 * Saves the painter's state on construction and restores it on destruction; in between, unless the
 * target is a printer, drawing is confined to one rectangle filled with the background.
 */
#include "controls/memdc.h"

#include <QPaintDevice>

#include "controls/sharedcolors.h"

namespace lumo {

CMemDC::CMemDC(QPainter& target, COLORREF background, const QRect* rect)
    : m_painter(target),
      m_memory(target.device() == nullptr || target.device()->devType() != QInternal::Printer)
{
    if (rect != nullptr)
        m_rect = *rect;
    else if (target.hasClipping())
        m_rect = target.clipBoundingRect().toAlignedRect();
    else if (target.device() != nullptr)
        m_rect = QRect(0, 0, target.device()->width(), target.device()->height());
    // Saved before the printer's early return, so that the destructor's restore has its match
    // there too.
    m_painter.save();
    if (!m_memory)
        return;
    m_painter.setClipRect(m_rect, Qt::IntersectClip);
    m_painter.fillRect(m_rect, ToQColor(background));
}

CMemDC::~CMemDC()
{
    m_painter.restore();
}

} // namespace lumo
