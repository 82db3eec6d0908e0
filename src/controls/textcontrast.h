#pragma once
// Text that stays readable on a background of a fixed colour whatever palette the desktop
// hands the program: a light palette's dark text and a dark palette's light text both have to
// be checked against the fixed colour before they are drawn on it.
#include "platform/colorref.h"

namespace lumo {

// The least contrast between text and its background that counts as readable (WCAG 2, normal
// text).
inline constexpr double kMinTextContrast = 4.5;
// The two inks that ReadableTextColor falls back on.
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kWhite = RGB(255, 255, 255);

// WCAG 2 relative luminance, 0 (black) to 1 (white).
double RelativeLuminance(COLORREF color);
// WCAG 2 contrast ratio of two colours, 1 (equal luminance) to 21 (black and white); the order
// of the two does not matter.
double ContrastRatio(COLORREF first, COLORREF second);
// preferred when it reaches kMinTextContrast on background, else black or white, whichever
// stands out more.
COLORREF ReadableTextColor(COLORREF preferred, COLORREF background);

} // namespace lumo
