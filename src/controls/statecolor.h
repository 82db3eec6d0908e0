#pragma once
// Colours that tell states apart (a lamp lit or off, an activity light lit or failed) and
// pictures that must show on whatever the desktop's palette puts behind them: apart by
// lightness, not by hue alone. Where a fixed colour comes too near to what it must differ
// from, a lighter or darker variant of it stands in, as black or white stands in for text that
// would not read (textcontrast.h).
#include <initializer_list>
#include <span>

#include "platform/colorref.h"

namespace lumo {

// The least contrast between states told by colour, and between a graphic and what it stands
// on (WCAG 2, non-text).
inline constexpr double kMinStateContrast = 3.0;

// preferred when its contrast to each colour of others reaches minimum; else preferred mixed
// with white or with black, as little as reaches it (whichever of the two needs less); when
// neither reaches it, the mix that comes nearest.
COLORREF DistinctColor(COLORREF preferred, std::span<const COLORREF> others,
                       double minimum = kMinStateContrast);
COLORREF DistinctColor(COLORREF preferred, std::initializer_list<COLORREF> others,
                       double minimum = kMinStateContrast);

} // namespace lumo
