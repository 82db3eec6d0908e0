/*
 * Works out the tool bar's corner from plain sizes and rectangles, without touching a widget. One
 * coordinate is prepared for each side of the combo, and the switch pairs it with an alignment
 * along that side.
 */
#include "controls/historytoolbarplace.h"

namespace lumo {

QPoint PlaceHistoryToolbar(int position, QSize bar, QMargins borders, QRect combo,
                           bool countBorders)
{
    const int k = countBorders ? 1 : 0;
    const int w = bar.width();
    const int h = bar.height();
    // Right and bottom edges as the window system counts them (one past the last pixel).
    const int right = combo.left() + combo.width();
    const int bottom = combo.top() + combo.height();
    // With the combo's top at 100, a bar 24 high and borders of 2, this gives 76, or 78 when
    // borders are counted.
    const int above = combo.top() - h + borders.top() * k;
    const int below = bottom - borders.bottom() * k;
    const int left = combo.left() - w + borders.left() * k;
    const int beside = right - borders.right() * k;
    switch (position) {
    case HTB_ABOVE_LEFT:
        // The shift along the side takes the full border whatever countBorders says, so the bar's
        // inside lines up with the combo's edge, not its frame.
        return {combo.left() - borders.left(), above};
    case HTB_ABOVE_CENTRE:
        // A bar wider than the combo sticks out on both sides: 140 against 100 starts 20 pixels to
        // the left.
        return {combo.left() + (combo.width() - w) / 2, above};
    case HTB_ABOVE_RIGHT:
        return {right - w + borders.right(), above};
    case HTB_BELOW_LEFT:
        return {combo.left() - borders.left(), below};
    case HTB_BELOW_CENTRE:
        return {combo.left() + (combo.width() - w) / 2, below};
    case HTB_BELOW_RIGHT:
        return {right - w + borders.right(), below};
    case HTB_LEFT_TOP:
        return {left, combo.top() - borders.top()};
    case HTB_LEFT_CENTRE:
        return {left, combo.top() + (combo.height() - h) / 2};
    case HTB_LEFT_BOTTOM:
        return {left, bottom - h + borders.bottom()};
    case HTB_RIGHT_TOP:
        return {beside, combo.top() - borders.top()};
    case HTB_RIGHT_CENTRE:
        return {beside, combo.top() + (combo.height() - h) / 2};
    case HTB_RIGHT_BOTTOM:
        return {beside, bottom - h + borders.bottom()};
    default:
        // HTB_HIDDEN has no case of its own and ends here too.
        return combo.topLeft();
    }
}

} // namespace lumo
