#pragma once
// The size a picture takes on the screen, in the logical pixels that layouts use: a picture
// drawn for a screen at twice the pixel density holds twice as many pixels each way.
#include <cmath>

#include <QPixmap>
#include <QSize>

namespace lumo {

inline QSize LogicalSize(const QPixmap& picture)
{
    const QSizeF size = picture.deviceIndependentSize();
    return QSize(static_cast<int>(std::ceil(size.width())),
                 static_cast<int>(std::ceil(size.height())));
}

} // namespace lumo
