#pragma once
// A focus mark that shows on any palette. The desktop's style marks a focused tab or check box
// with a frame too faint to find on some palettes, and a focused push button exactly as it
// marks the dialog's default button, so that a user cannot tell which of the two has the
// focus. Widgets given this style draw as the desktop's style does, with a focus frame apart
// from what it stands on by the contrast of a state (3:1), inside a focused push button as well.
class QWidget;

namespace lumo {

// Gives the widget the focus mark (the widget's own drawing only; its children keep theirs).
void ShowFocusMark(QWidget* widget);
// Gives the mark to every push button of a dialog: the one the dialog takes as its default
// looks focused wherever the focus is.
void ShowFocusMarksOfButtons(QWidget* dialog);

} // namespace lumo
