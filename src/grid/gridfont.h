#pragma once
// Font heights as the grid's callers give them: a positive height is a cell height (the whole
// line, leading included), a negative one a character height.
#include <QFont>

namespace lumo {

// The font, made smaller until one line of it is no taller than lineHeight pixels (a font
// whose lines already fit comes back unchanged).
QFont FitFontToLineHeight(const QFont& font, int lineHeight);

// A font of the logical height: a cell height when positive, a character height when negative.
void SetLogicalFontHeight(QFont* font, int height);

} // namespace lumo
