/*
 * Turns stored splitter sizes into pane sizes of at least 0.
 */
#include "app/panesizes.h"

#include <algorithm>

namespace lumo {

PaneSizes CatalogColumnSizes(int storedWidth, int available)
{
    // std::clamp needs an upper bound not below 0, which a negative available would break.
    const int room = std::max(available, 1);
    return {std::clamp(storedWidth, 0, room), room};
}

PaneSizes FormRowSizes(int storedHeight, int available, int defaultHeight)
{
    const int room = std::max(available, 0);
    const int form = storedHeight > room ? defaultHeight : std::max(storedHeight, 0);
    return {form, std::max(room - form, 0)};
}

} // namespace lumo
