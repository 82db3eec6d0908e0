#pragma once
// Painting of one rectangle as a whole. The toolkit already paints every widget off-screen and
// shows it at once, so what remains is the rest of the operation: the rectangle (the given one,
// else the painter's clip box, else the whole device) is cleared to the background colour and
// drawing is kept inside it; the painter's state is put back at the end. On a printer nothing
// is cleared.
#include <QPainter>
#include <QRect>

#include "platform/colorref.h"

namespace lumo {

class CMemDC
{
public:
    CMemDC(QPainter& target, COLORREF background, const QRect* rect = nullptr);
    ~CMemDC();
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    QPainter& Painter() { return m_painter; }
    QPainter* operator->() { return &m_painter; }
    const QRect& GetRect() const { return m_rect; }
    // False when the target is a printer.
    bool IsMemory() const { return m_memory; }

private:
    QPainter& m_painter;
    QRect m_rect;
    bool m_memory;
};

} // namespace lumo
