#pragma once
// What a screen reader is told each control is called: the text of the label beside it, as the
// eye reads it. Qt reads a field's name from the label whose buddy it is, but names a list or
// table by nothing and a button by its text as drawn, blanks and all; the pages and dialogs are
// named here once, as they are built. A combo box is named by its value as the desktop names
// one, and a label that shows a value by that value, their captions reaching the reader through
// the labelled-by relation.
class QString;
class QWidget;

namespace lumo {

// A label's or button's text as a name: without the mnemonic '&' (a doubled "&&" stays one
// '&') and without the blanks round it.
QString LabelName(const QString& text);

// Names every control under root that a screen reader would otherwise be told of without its
// label: the buddy of a label by the label's text (not a combo box nor a label that shows a
// value, named by their values), a button or check box by its own text without its blanks, a
// list or table without a label by the title of the group it stands in alone. A control named
// before keeps its name.
void NameControlsForScreenReaders(QWidget* root);

// Makes every combo box of the program tell a screen reader its value, as it reads, as its
// name (and tell the new one as it changes), and every CValueLabel the value it shows. Qt
// makes a widget's view for screen readers at the widget's first change (a combo box's first
// item) and keeps it: so this comes before the first combo box is filled, when the program
// starts and as a combo box or value label of the program is made; again is harmless.
void InstallAccessibleNames();

} // namespace lumo
