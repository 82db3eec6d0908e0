#pragma once
// Drawing under a dark desktop palette, and how well text reads on what it was drawn on,
// measured from the pixels.
#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QRect>

#include <gtest/gtest.h>

#include "controls/sharedcolors.h"
#include "controls/textcontrast.h"

namespace lumo::test {

// A dark palette as a dark desktop theme gives it: light text on dark grey.
inline QPalette DarkPalette()
{
    QPalette palette(QColor(53, 53, 53), QColor(45, 45, 45));
    palette.setColor(QPalette::Base, QColor(30, 30, 30));
    palette.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, QColor(230, 230, 230));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(127, 127, 127));
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    return palette;
}

// The application palette (and the shared system colours read from it) for as long as this
// lives; widgets made while it lives take its colours.
class ApplicationPalette
{
public:
    explicit ApplicationPalette(const QPalette& palette) : saved_(QApplication::palette())
    {
        QApplication::setPalette(palette);
        RereadSharedSystemColors();
    }
    ~ApplicationPalette()
    {
        QApplication::setPalette(saved_);
        RereadSharedSystemColors();
    }
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette saved_;
};

// The palettes a readability test draws under: the one the program started with and a dark
// one. Instantiate with ::testing::ValuesIn(kDesktopPalettes), DesktopPaletteName.
struct DesktopPalette
{
    const char* name;
    QPalette (*make)();
};

inline void PrintTo(const DesktopPalette& palette, std::ostream* out)
{
    *out << palette.name;
}

inline const DesktopPalette kDesktopPalettes[] = {
    {"StartPalette", [] { return QApplication::palette(); }},
    {"DarkPalette", [] { return DarkPalette(); }},
};

inline std::string DesktopPaletteName(const ::testing::TestParamInfo<DesktopPalette>& info)
{
    return info.param.name;
}

// The palette of a test's DesktopPalette parameter, set before the rest of the fixture is made
// when listed as the fixture's first base, as the program has its palette before any widget.
class DesktopPaletteFirst
{
private:
    ApplicationPalette palette_{::testing::WithParamInterface<DesktopPalette>::GetParam().make()};
};

inline COLORREF PixelColor(const QImage& image, QPoint at)
{
    return ToColorRef(image.pixelColor(at));
}

// Contrast of the text drawn in area (device pixels of image) against its background: the
// colour most of the area has. The ink is the pixel that stands out most from it, so the area
// must hold the text and its background and nothing else (no frame, no grid line). 1 when the
// area holds nothing but the background.
inline double MeasuredTextContrast(const QImage& image, const QRect& area)
{
    const QRect inside = area.intersected(image.rect());
    std::map<COLORREF, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[PixelColor(image, {x, y})];
    }
    if (counts.empty())
        return 1.0;
    const auto background =
        std::max_element(counts.begin(), counts.end(),
                         [](const auto& a, const auto& b) { return a.second < b.second; });
    double best = 1.0;
    for (const auto& [color, count] : counts)
        best = std::max(best, ContrastRatio(color, background->first));
    return best;
}

} // namespace lumo::test
