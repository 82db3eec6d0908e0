#pragma once
// How far apart by lightness lamps, lights and pictures stand from each other and from what
// they are drawn on, measured from the pixels, under the palettes a desktop may hand the
// program.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include <QColor>
#include <QImage>
#include <QPalette>
#include <QRectF>

#include "controls/sharedcolors.h"
#include "controls/textcontrast.h"
#include "support/readability.h"

namespace lumo::test {

// Darker still than DarkPalette: near-black windows and bars and dark grey buttons, as a
// desktop's "darker" colour scheme gives them.
inline QPalette DarkerPalette()
{
    QPalette palette = DarkPalette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, QColor(0x22, 0x20, 0x20));
        palette.setColor(group, QPalette::Button, QColor(0x42, 0x42, 0x45));
        palette.setColor(group, QPalette::Base, QColor(0x3d, 0x3d, 0x3d));
    }
    return palette;
}

// The palettes a test of lamps, lights and pictures draws under: the one the program started
// with, a dark one and a darker one. Instantiate with ::testing::ValuesIn(kStatePalettes),
// DesktopPaletteName.
inline const DesktopPalette kStatePalettes[] = {
    kDesktopPalettes[0],
    kDesktopPalettes[1],
    {"DarkerPalette", [] { return DarkerPalette(); }},
};

// The colour most of the pixels of area (device pixels of image) have that pass keep; black
// when none does.
inline COLORREF DominantColor(const QImage& image, const QRect& area,
                              const std::function<bool(QPoint)>& keep = {})
{
    std::map<COLORREF, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!keep || keep({x, y}))
                ++counts[PixelColor(image, {x, y})];
        }
    }
    if (counts.empty())
        return 0;
    return std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
               return a.second < b.second;
           })->first;
}

// The greatest contrast to color among the pixels of area that pass keep; 1 when none does.
inline double MostContrastTo(COLORREF color, const QImage& image, const QRect& area,
                             const std::function<bool(QPoint)>& keep = {})
{
    double most = 1.0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (!keep || keep({x, y}))
                most = std::max(most, ContrastRatio(PixelColor(image, {x, y}), color));
        }
    }
    return most;
}

// A round thing painted at circle (logical pixels) into image, of the given pixel ratio.
struct PaintedDisc
{
    QPointF centre;
    double radius;

    PaintedDisc(const QRectF& circle, qreal ratio)
        : centre(circle.center() * ratio), radius(circle.width() * ratio / 2)
    {
    }
    QRect Bounds() const
    {
        return QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius)
            .toAlignedRect();
    }
    double Distance(QPoint pixel) const
    {
        return std::hypot(pixel.x() + 0.5 - centre.x(), pixel.y() + 0.5 - centre.y());
    }
    // Pixels wholly inside, at least inset device pixels from the edge.
    std::function<bool(QPoint)> Inside(double inset) const
    {
        return [this, inset](QPoint p) { return Distance(p) <= radius - inset; };
    }
    // Pixels of the outermost band of the given width.
    std::function<bool(QPoint)> Edge(double width) const
    {
        return [this, width](QPoint p) {
            const double d = Distance(p);
            return d <= radius && d >= radius - width;
        };
    }
};

} // namespace lumo::test
