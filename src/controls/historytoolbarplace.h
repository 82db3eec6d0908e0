#pragma once
// Where the history combo's tool bar goes beside the combo: hidden, or one of twelve places
// above, below, left or right of it, aligned to its start, centre or end.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace lumo {

enum HistoryToolbarPosition : int
{
    HTB_HIDDEN = 1,
    HTB_ABOVE_LEFT = 2,
    HTB_ABOVE_CENTRE = 3,
    HTB_ABOVE_RIGHT = 4,
    HTB_BELOW_LEFT = 5,
    HTB_BELOW_CENTRE = 6,
    HTB_BELOW_RIGHT = 7,
    HTB_LEFT_TOP = 8,
    HTB_LEFT_CENTRE = 9,
    HTB_LEFT_BOTTOM = 10,
    HTB_RIGHT_TOP = 11,
    HTB_RIGHT_CENTRE = 12,
    HTB_RIGHT_BOTTOM = 13,
};

// The bar's top-left corner for a bar of size bar with the given border widths, beside a combo
// at combo (parent coordinates). countBorders: the borders that face the combo overlap it. An
// unknown position keeps the combo's top-left corner.
QPoint PlaceHistoryToolbar(int position, QSize bar, QMargins borders, QRect combo,
                           bool countBorders);

} // namespace lumo
