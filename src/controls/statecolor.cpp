/*
 * Finds a colour that stands out from a set of others by mixing the preferred one toward white and
 * black in growing steps. Each mix is judged by its contrast to whichever of the others is closest
 * to it. The search ends at the first mix that is good enough, or falls back on the best one seen.
 */
#include "controls/statecolor.h"

#include <algorithm>
#include <array>

#include "controls/textcontrast.h"

namespace lumo {
namespace {

// A colour is mixed toward either end in this many steps.
constexpr int kMixSteps = 255;
constexpr std::array<COLORREF, 2> kMixEnds{kWhite, kBlack};

std::uint8_t MixComponent(std::uint8_t from, std::uint8_t to, int step)
{
    return static_cast<std::uint8_t>(from + ((to - from) * step + kMixSteps / 2) / kMixSteps);
}

COLORREF Mix(COLORREF from, COLORREF to, int step)
{
    return RGB(MixComponent(GetRValue(from), GetRValue(to), step),
               MixComponent(GetGValue(from), GetGValue(to), step),
               MixComponent(GetBValue(from), GetBValue(to), step));
}

// others must not be empty, since front() is read first; DistinctColor returns before this call
// when there are none.
double LeastContrast(COLORREF color, std::span<const COLORREF> others)
{
    double least = ContrastRatio(color, others.front());
    for (COLORREF other : others.subspan(1))
        least = std::min(least, ContrastRatio(color, other));
    return least;
}

} // namespace

COLORREF DistinctColor(COLORREF preferred, std::span<const COLORREF> others, double minimum)
{
    if (others.empty())
        return preferred;
    COLORREF nearest = preferred;
    double nearestContrast = LeastContrast(preferred, others);
    if (nearestContrast >= minimum)
        return preferred;
    // The steps grow, so the first hit is the smallest mix, and white wins a tie because it is
    // tried first. White against white at 3.0 gains nothing toward white and ends as the grey 148,
    // 148, 148.
    for (int step = 1; step <= kMixSteps; ++step) {
        for (COLORREF end : kMixEnds) {
            const COLORREF mixed = Mix(preferred, end, step);
            const double contrast = LeastContrast(mixed, others);
            if (contrast >= minimum)
                return mixed;
            if (contrast > nearestContrast) {
                nearest = mixed;
                nearestContrast = contrast;
            }
        }
    }
    return nearest;
}

COLORREF DistinctColor(COLORREF preferred, std::initializer_list<COLORREF> others, double minimum)
{
    return DistinctColor(preferred, std::span<const COLORREF>(others.begin(), others.size()),
                         minimum);
}

} // namespace lumo
