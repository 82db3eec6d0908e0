#pragma once
// How one quick list cell is laid out, coloured and drawn. Layout and colours are plain
// functions so they can be checked without painting.
#include <QRect>
#include <QSize>
#include <QString>

#include "controls/quicklistcell.h"

class QFont;
class QPainter;
class QWidget;

namespace lumo {

class CThemeHelper;

// Size of a check box where the cell is tall enough.
inline constexpr int kQuickListCheckBoxSide = 13;
// Gap between the cell's left edge and an image or the text.
inline constexpr int kQuickListImageGap = 1;
inline constexpr int kQuickListTextGap = 2;
inline constexpr int kQuickListEdgeWidth = 2;
// A progress cell with a text gives its bar this part of its width (the right end): one half.
inline constexpr int kQuickListProgressShare = 2;

struct QuickListCellLayout
{
    QRect checkBox;  // the box itself
    QRect checkArea; // from the cell's left to the box's right
    QRect image;
    QRect text;         // what follows the check box and the image, beside a bar
    QRect progressArea; // the part of the cell a bar takes (all that follows the image when
                        // the cell has no text)
    QRect progressBar;  // inside the edge, when there is a bar
    QRect progressEdge; // where the edge is drawn
};

QuickListCellLayout LayoutQuickListCell(const QRect& cell, const QuickListCellInfo& info,
                                        QSize imageSize, int checkBoxSide);

// Width of the filled part of a bar of barWidth pixels.
int ProgressFillWidth(int barWidth, int value, int maximum);

// What the list contributes to a cell's colours.
struct QuickListDrawState
{
    bool listHasFocus = false;
    bool fullRowSelect = false;
    bool focusCell = false; // cell navigation is on and the cell is in the focus column
};

// Colours after the rules (COLORREF; kQuickListNoColor paints nothing).
struct QuickListCellColors
{
    COLORREF plainBackground = 0;
    COLORREF background = 0; // behind the text: the selection colour when drawn selected
    COLORREF text = 0;
    COLORREF plainText = 0; // unselected text
    COLORREF checkArea = 0;
    COLORREF imageArea = 0;
    COLORREF textArea = 0;
    COLORREF progress = 0;
    bool drawnSelected = false;
};

QuickListCellColors ResolveQuickListColors(const QuickListCellInfo& info,
                                           const QuickListDrawState& state);

// The text as shown: one U+25CF per character of a password.
QString QuickListDisplayText(const QuickListCellInfo& info);
// Where the text of a laid-out cell is drawn.
QRect QuickListTextRect(const QuickListCellLayout& layout);
// Whether the cell's text is wider than the room it is drawn in, so that it shows cut. A
// password never counts as cut: its text must not show elsewhere.
bool QuickListTextIsCut(const QRect& cell, const QuickListCellInfo& info, QSize imageSize,
                        const QFont& font);

// Draws the cell into rect; check boxes in the theme's look when a theme is given and draws
// them, else in the classic look.
void DrawQuickListCell(QPainter& painter, const QRect& rect, const QuickListCellInfo& info,
                       const QuickListDrawState& state, const QFont& font,
                       const CThemeHelper* theme, const QWidget* widget);

// Qt alignment and eliding of a text format.
int QuickListTextFlags(std::uint32_t format);
Qt::TextElideMode QuickListElideMode(std::uint32_t format);

} // namespace lumo
