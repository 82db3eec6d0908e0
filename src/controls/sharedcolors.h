#pragma once
// Colours shared by the pages, the program's grids and the controls. Value colours are
// constants; the system colours are read from the palette the first time they are asked for
// (after the application object exists) and are not refreshed on a later palette change
// unless RereadSharedSystemColors is called.
#include "platform/colorref.h"

class QColor;

namespace lumo {

// A value that was changed and is pending (light yellow).
inline constexpr COLORREF kChangedColor = RGB(255, 255, 192);
// A value that disagrees with another value of the device.
inline constexpr COLORREF kInconsistentColor = RGB(255, 224, 224);

struct SystemColors
{
    COLORREF window; // editable values
    COLORREF windowText;
    COLORREF btnFace; // read-only look
    COLORREF btnText;
    COLORREF light3D; // values that cannot be edited
    COLORREF btnShadow;
    COLORREF btnHighlight;
    COLORREF highlight;
    COLORREF highlightText;
    COLORREF grayText;
    // Marked cells of the program's grids: the selection colour of an inactive window.
    COLORREF inactiveHighlight;
};

const SystemColors& SharedSystemColors();
// Reads the system colours again from the application's palette, for a palette set after they
// were first read (tests drawing under a dark and a light palette in one run). Controls and
// grids made before keep the colours they took.
void RereadSharedSystemColors();

// The read-only look of a value control: the button face.
COLORREF ReadOnlyColor();

QColor ToQColor(COLORREF color);
// The one conversion of a palette colour to a stored colour.
COLORREF ToColorRef(const QColor& color);

} // namespace lumo
