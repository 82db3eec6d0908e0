#pragma once
// What a screen reader is told of a grid's cell area, which takes the grid's focus: the name the
// grid itself goes by (its own, or its label's or group's), so that the focus landing in the
// cells is heard as landing in that grid, and, in a grid with sheet tabs, the sheet shown as its
// description. The cells themselves are not told one by one. The tab strip is told as a row of
// tabs named after its current tab.
class QString;
class QWidget;

namespace lumo {

// The name a screen reader is told the grid by: its own, else its label's or group's.
QString AccessibleGridName(QWidget* grid);

// Makes every grid's cell area answer with its grid's name, and its tab strip as a row of tabs.
// Qt makes a widget's view for screen readers when first asked and keeps it, so this comes
// before the first area or strip is made; again is harmless.
void InstallGridAccessibility();

} // namespace lumo
