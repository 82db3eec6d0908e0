/*
 * Holds one picture, which a failed load leaves as it was, and draws it or copies out its colours.
 */
#include "controls/dib.h"

#include <algorithm>

#include <QPainter>

namespace lumo {

bool CDib::LoadResource(const QString& name)
{
    return Attach(QImage(name));
}

bool CDib::Attach(const QImage& image)
{
    if (image.isNull())
        return false;
    m_image = image;
    return true;
}

bool CDib::Draw(QPainter& dc, const QRect* destination, const QRect* source) const
{
    if (m_image.isNull())
        return false;
    const QRect from = source != nullptr ? *source : m_image.rect();
    // Without a destination, a part taken from 10, 20 is also drawn at 10, 20.
    const QRect to = destination != nullptr ? *destination : from;
    // Stretched pixels are not blended; the hint stays off on the painter afterwards.
    if (to.size() != from.size())
        dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    dc.drawImage(to, m_image, from);
    return true;
}

int CDib::GetColorTable(QRgb* entries, int count) const
{
    const QList<QRgb> table = m_image.colorTable();
    // A negative count copies nothing and returns 0.
    const int n = std::min(count, static_cast<int>(table.size()));
    std::copy_n(table.begin(), std::max(n, 0), entries);
    return std::max(n, 0);
}

void CDib::Free()
{
    m_image = QImage();
}

} // namespace lumo
