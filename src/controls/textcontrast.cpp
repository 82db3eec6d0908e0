/*
 * Measures how far apart two colours are in lightness and picks a text colour by it: components
 * are made linear, weighted into a luminance and compared as a ratio.
 */
#include "controls/textcontrast.h"

#include <algorithm>
#include <cmath>

namespace lumo {
namespace {

// Weights and the sRGB transfer function of WCAG 2.
constexpr double kRedWeight = 0.2126;
constexpr double kGreenWeight = 0.7152;
constexpr double kBlueWeight = 0.0722;
constexpr double kLinearLimit = 0.04045;
constexpr double kLinearSlope = 12.92;
constexpr double kCurveOffset = 0.055;
constexpr double kCurveScale = 1.055;
constexpr double kCurveExponent = 2.4;
constexpr double kFlare = 0.05;

double Linear(std::uint8_t component)
{
    const double c = component / 255.0;
    // Dark components follow a straight line, the others a power curve: 10 / 255 is 0.039 and
    // takes the line, 11 / 255 is 0.043 and takes the curve.
    return c <= kLinearLimit ? c / kLinearSlope
                             : std::pow((c + kCurveOffset) / kCurveScale, kCurveExponent);
}

} // namespace

double RelativeLuminance(COLORREF color)
{
    return kRedWeight * Linear(GetRValue(color)) + kGreenWeight * Linear(GetGValue(color)) +
           kBlueWeight * Linear(GetBValue(color));
}

double ContrastRatio(COLORREF first, COLORREF second)
{
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    // kFlare keeps the divisor above zero for black: black and white give 1.05 / 0.05 = 21.
    return (std::max(a, b) + kFlare) / (std::min(a, b) + kFlare);
}

COLORREF ReadableTextColor(COLORREF preferred, COLORREF background)
{
    if (ContrastRatio(preferred, background) >= kMinTextContrast)
        return preferred;
    // The ratios to black and to white multiply to 21, so the larger is at least 4.58 and the
    // fallback always reaches kMinTextContrast.
    return ContrastRatio(kBlack, background) >= ContrastRatio(kWhite, background) ? kBlack : kWhite;
}

} // namespace lumo
