/*
 * Sizes fonts by measuring them, because a line's height generally differs from the font's pixel
 * size.
 */
#include "grid/gridfont.h"

#include <QFontInfo>
#include <QFontMetrics>

namespace lumo {

QFont FitFontToLineHeight(const QFont& font, int lineHeight)
{
    if (lineHeight <= 0 || QFontMetrics(font).height() <= lineHeight)
        return font;
    QFont fitted = font;
    int size = QFontInfo(font).pixelSize();
    // A 40 pixel font for a line of 20 starts at 20 and shrinks until its measured line fits.
    if (size > lineHeight)
        size = lineHeight;
    for (; size > 1; --size) {
        fitted.setPixelSize(size);
        if (QFontMetrics(fitted).height() <= lineHeight)
            return fitted;
    }
    // The smallest size is the fallback, even if its line is still too tall.
    fitted.setPixelSize(1);
    return fitted;
}

void SetLogicalFontHeight(QFont* font, int height)
{
    if (height == 0)
        return;
    font->setPixelSize(height < 0 ? -height : height);
    if (height > 0)
        *font = FitFontToLineHeight(*font, height);
}

} // namespace lumo
