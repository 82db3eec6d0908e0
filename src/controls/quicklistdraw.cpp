/*
 * Paints one list cell: DrawQuickListCell resolves the colours, lays out the rectangles, then
 * paints check box, image, progress bar and text in that order. The layout and colour steps take
 * no painter, and QuickListTextIsCut uses the same layout, text rectangle and font as the drawing,
 * so both work on the same room. Colours carry two markers: the default one is replaced while
 * colours are resolved, the no-colour one is kept until Fill, which then paints nothing.
 */
#include "controls/quicklistdraw.h"

#include <algorithm>
#include <cstdint>

#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <qdrawutil.h>

#include "controls/logicalsize.h"
#include "controls/sharedcolors.h"
#include "controls/textcontrast.h"
#include "controls/themehelper.h"

namespace lumo {
namespace {

constexpr QChar kPasswordChar(0x25CF);
constexpr int kBlendAlpha = 128;

// The colour of hot (hovered, tracked) items, read once like the other system colours.
COLORREF HotLightColor()
{
    static const COLORREF color = ToColorRef(QApplication::palette().color(QPalette::Link));
    return color;
}

COLORREF OrDefault(COLORREF value, COLORREF fallback)
{
    return value == kQuickListDefaultColor ? fallback : value;
}

void Fill(QPainter& painter, const QRect& rect, COLORREF color)
{
    // A bar filled to 0 pixels has its right edge left of its left edge, which QRect calls
    // invalid, so it paints nothing.
    if (color != kQuickListNoColor && rect.isValid()) {
        painter.fillRect(rect, ToQColor(color));
    }
}

// The themed button part of a check box state, or false when the theme has no such part.
bool ThemedCheckBox(std::uint32_t state, int& part, int& themeState)
{
    const bool checked = (state & DFCS_CHECKED) != 0;
    switch (state & kButtonKindMask) {
    case DFCS_BUTTONCHECK:
        part = BP_CHECKBOX;
        themeState = checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
        return true;
    case DFCS_BUTTONRADIO:
        part = BP_RADIOBUTTON;
        themeState = checked ? CBS_CHECKEDNORMAL : CBS_UNCHECKEDNORMAL;
        return true;
    case DFCS_BUTTONPUSH:
        part = BP_PUSHBUTTON;
        themeState = checked ? PBS_PRESSED : PBS_NORMAL;
        return true;
    // DFCS_BUTTON3STATE ends here, so DrawCheckBox draws it in the classic look.
    default:
        return false;
    }
}

// The classic look: the button frame control of the state.
void DrawClassicCheckBox(QPainter& painter, const QRect& box, std::uint32_t state,
                         const QWidget* widget)
{
    // Created once and kept for later cells. The factory returns null for a style it does not
    // have; the widget's or the application's style then draws.
    static QStyle* const classic = QStyleFactory::create(QStringLiteral("Windows"));
    QStyle* style = classic ? classic : (widget ? widget->style() : QApplication::style());
    QStyleOptionButton option;
    option.rect = box;
    option.palette = widget ? widget->palette() : QApplication::palette();
    option.state = (state & DFCS_INACTIVE) ? QStyle::State_None : QStyle::State_Enabled;
    const bool checked = (state & DFCS_CHECKED) != 0;
    if (state & DFCS_PUSHED) {
        option.state |= QStyle::State_Sunken;
    }
    switch (state & kButtonKindMask) {
    case DFCS_BUTTONRADIO:
        option.state |= checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &option, &painter, widget);
        break;
    case DFCS_BUTTONPUSH:
        option.state |= checked ? (QStyle::State_Sunken | QStyle::State_On) : QStyle::State_Raised;
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &painter, widget);
        break;
    case DFCS_BUTTON3STATE:
        option.state |= checked ? QStyle::State_NoChange : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
        break;
    default:
        option.state |= checked ? QStyle::State_On : QStyle::State_Off;
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &painter, widget);
        break;
    }
}

void DrawCheckBox(QPainter& painter, const QRect& box, std::uint32_t state,
                  const CThemeHelper* theme, const QWidget* widget)
{
    int part = 0;
    int themeState = 0;
    // ThemedCheckBox has to run first, as it fills part and themeState for DrawBackground. When
    // any of the three conditions fails, the classic look is drawn.
    if (theme && ThemedCheckBox(state, part, themeState) &&
        theme->DrawBackground(painter, part, themeState, box)) {
        return;
    }
    DrawClassicCheckBox(painter, box, state, widget);
}

// area is in logical pixels; the picture may hold more pixels than that on a dense screen.
void DrawImage(QPainter& painter, const QRect& area, const QPixmap& pixmap, bool blend,
               COLORREF blendColor)
{
    const qreal ratio = pixmap.devicePixelRatio();
    // The layout may have cut the area to the cell, so the matching top left piece is taken
    // instead of squeezing the whole picture in. At ratio 2, a 16 by 10 area reads 32 by 20
    // pixels.
    const QRect source(0, 0, qRound(area.width() * ratio), qRound(area.height() * ratio));
    if (!blend) {
        painter.drawPixmap(area, pixmap, source);
        return;
    }
    QPixmap blended = pixmap.copy(source);
    {
        QPainter overlay(&blended);
        // SourceAtop keeps the picture's own alpha, so transparent pixels stay transparent and
        // only the visible ones are tinted, about half (128 of 255).
        overlay.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor tint = ToQColor(blendColor);
        tint.setAlpha(kBlendAlpha);
        overlay.fillRect(blended.rect(), tint);
    }
    painter.drawPixmap(area, blended);
}

QFont CellFont(const QFont& font, const QuickListCellInfo& info)
{
    if (!info.bold && !info.italic) {
        return font;
    }
    QFont cellFont = font;
    if (info.bold) {
        cellFont.setWeight(QFont::Bold);
    }
    if (info.italic) {
        cellFont.setItalic(true);
    }
    return cellFont;
}

} // namespace

// DT_LEFT and DT_TOP are zero, so left and top are what remains when no other bit is set. As in
// DrawText, DT_VCENTER and DT_BOTTOM count only together with DT_SINGLELINE, and DT_WORDBREAK only
// without it. For example DT_WORDBREAK | DT_VCENTER gives left, top and wrapped.
int QuickListTextFlags(std::uint32_t format)
{
    int flags = 0;
    if (format & DT_RIGHT) {
        flags |= Qt::AlignRight;
    } else if (format & DT_CENTER) {
        flags |= Qt::AlignHCenter;
    } else {
        flags |= Qt::AlignLeft;
    }
    if (format & DT_SINGLELINE) {
        flags |= Qt::TextSingleLine;
        if (format & DT_VCENTER) {
            flags |= Qt::AlignVCenter;
        } else if (format & DT_BOTTOM) {
            flags |= Qt::AlignBottom;
        } else {
            flags |= Qt::AlignTop;
        }
    } else {
        flags |= Qt::AlignTop;
        if (format & DT_WORDBREAK) {
            flags |= Qt::TextWordWrap;
        }
    }
    return flags;
}

Qt::TextElideMode QuickListElideMode(std::uint32_t format)
{
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) {
        return Qt::ElideRight;
    }
    if (format & DT_PATH_ELLIPSIS) {
        return Qt::ElideMiddle;
    }
    return Qt::ElideNone;
}

// Works from left to right: a part that is present moves textLeft to the first free pixel after
// it, an absent one leaves its rectangle null. QRect::right() is the last pixel inside, hence the
// + 1. In a 100 by 20 cell at 0,0 a box of 13 takes x 0 to 12 and y 3 to 15, a 16 by 16 image then
// takes x 13 to 28, and the text gets 29 to 99.
QuickListCellLayout LayoutQuickListCell(const QRect& cell, const QuickListCellInfo& info,
                                        QSize imageSize, int checkBoxSide)
{
    QuickListCellLayout layout;
    int textLeft = cell.left();
    if (info.hasCheckBox) {
        const int side = std::min(cell.height(), checkBoxSide);
        const int x = info.checkBoxCentred ? cell.left() + (cell.width() - side) / 2 : cell.left();
        layout.checkBox = QRect(x, cell.top() + (cell.height() - side) / 2, side, side);
        // Includes the strip left of a centred box: in a cell 100 wide the box is at 43 to 55 and
        // the area covers 0 to 55.
        layout.checkArea =
            QRect(QPoint(cell.left(), cell.top()), QPoint(layout.checkBox.right(), cell.bottom()));
        textLeft = layout.checkArea.right() + 1;
    }
    if (info.image >= 0 && imageSize.isValid()) {
        const int width = std::min(imageSize.width(), cell.width());
        const int height = std::min(imageSize.height(), cell.height());
        int x = cell.left() + kQuickListImageGap;
        if (info.imageCentred) {
            x = cell.left() + (cell.width() - width) / 2;
        } else if (info.hasCheckBox) {
            x = layout.checkArea.right() + 1;
        }
        const int y = std::max(cell.top() + (cell.height() - height) / 2, cell.top());
        layout.image = QRect(x, y, width, height);
        textLeft = layout.image.right() + 1;
    }
    // In a narrow cell the width can be zero or negative: after a box of 13 in a cell 10 wide the
    // text runs from 13 to 9, width -3. Users of the layout have to check.
    layout.text = QRect(QPoint(textLeft, cell.top()), cell.bottomRight());
    if (info.HasProgressBar()) {
        layout.progressArea = layout.text;
        // Continuing the numbers above, text at 29 to 99 is 71 wide; 71 / 2 is 35, so the bar
        // takes 65 to 99 and the text keeps 29 to 64. Without text the two rectangles stay equal.
        if (!info.text.isEmpty()) {
            // The text stands beside the bar: over the fill, in whatever colour, some of it
            // would always be hard to read.
            layout.progressArea.setLeft(layout.progressArea.right() + 1 -
                                        layout.progressArea.width() / kQuickListProgressShare);
            layout.text.setRight(layout.progressArea.left() - 1);
        }
        layout.progressEdge = layout.progressArea.adjusted(1, 1, -2, -1);
        layout.progressBar =
            info.progressEdge != EDGE_NONE
                ? layout.progressEdge.adjusted(kQuickListEdgeWidth, kQuickListEdgeWidth,
                                               -kQuickListEdgeWidth, -kQuickListEdgeWidth)
                : layout.progressEdge;
    }
    return layout;
}

// The early returns also keep a zero maximum out of the division. The product is taken in 64 bits,
// since a width of 100 times a value of 30000000 exceeds int. Division rounds down, so the bar is
// full only once the maximum is reached: 99 of 100 in 28 pixels fills 27.
int ProgressFillWidth(int barWidth, int value, int maximum)
{
    if (value <= 0 || maximum < 1 || barWidth <= 0) {
        return 0;
    }
    if (value >= maximum) {
        return barWidth;
    }
    return static_cast<int>(static_cast<std::int64_t>(barWidth) * value / maximum);
}

QuickListCellColors ResolveQuickListColors(const QuickListCellInfo& info,
                                           const QuickListDrawState& state)
{
    const SystemColors& system = SharedSystemColors();
    QuickListCellColors colors;
    colors.drawnSelected = info.selected && !info.noHighlight;
    colors.plainBackground = OrDefault(info.background, system.window);
    colors.plainText = info.hot ? OrDefault(info.hotTextColor, HotLightColor())
                                : OrDefault(info.textColor, system.windowText);
    // Skipped when the window colour stands in for the default, and for no colour, where the
    // background is not known.
    if (info.background != kQuickListDefaultColor && info.background != kQuickListNoColor) {
        // The owner's background is a fixed colour (a pending value) while the text is the
        // desktop's, which a dark palette makes light.
        colors.plainText = ReadableTextColor(colors.plainText, info.background);
    }
    const bool focusCellWithFocus = state.focusCell && state.listHasFocus;
    if (colors.drawnSelected) {
        // The first match wins: the focus cell of a focused list, then the owner's selection
        // colour for the list's focus state, then the hot colour, then the system's. A focus cell
        // in a list without focus skips the hot colour.
        if (focusCellWithFocus) {
            colors.background = OrDefault(info.focusCellBackground, HotLightColor());
        } else if (state.listHasFocus && info.selectedBackground != kQuickListDefaultColor) {
            colors.background = info.selectedBackground;
        } else if (!state.listHasFocus &&
                   info.selectedBackgroundNoFocus != kQuickListDefaultColor) {
            colors.background = info.selectedBackgroundNoFocus;
        } else if (!state.focusCell && info.hot) {
            colors.background = HotLightColor();
        } else if (!state.listHasFocus) {
            colors.background = system.btnFace;
        } else {
            colors.background = system.highlight;
        }
        if (focusCellWithFocus) {
            colors.text = OrDefault(info.focusCellTextColor, system.highlightText);
        } else {
            // Without focus the default background is the button face, on which the highlight text
            // colour might not be readable, so the window text colour is used.
            colors.text = OrDefault(info.selectedTextColor,
                                    state.listHasFocus ? system.highlightText : system.windowText);
        }
    } else {
        colors.background = colors.plainBackground;
        colors.text = colors.plainText;
    }
    // Without full row selection the text area stays plain while colors.background keeps the
    // selection colour; DrawQuickListCell sees that difference and paints the selection behind the
    // words alone.
    const bool plainText = !state.fullRowSelect || info.noHighlight;
    colors.checkArea = info.checkBoxOnPlainBackground || info.noHighlight ? colors.plainBackground
                                                                          : colors.background;
    colors.imageArea = info.imageOnPlainBackground || info.noHighlight ? colors.plainBackground
                                                                       : colors.background;
    colors.textArea = plainText ? colors.plainBackground : colors.background;
    colors.progress = OrDefault(info.progressColor, system.highlight);
    return colors;
}

QRect QuickListTextRect(const QuickListCellLayout& layout)
{
    return layout.text.adjusted(kQuickListTextGap, 0, 0, 0);
}

// imageSize must be the logical size that drawing would use, or the text's left edge is placed
// differently. Text that fits exactly is not cut.
bool QuickListTextIsCut(const QRect& cell, const QuickListCellInfo& info, QSize imageSize,
                        const QFont& font)
{
    if (info.password || info.text.isEmpty()) {
        return false;
    }
    const QRect shown =
        QuickListTextRect(LayoutQuickListCell(cell, info, imageSize, kQuickListCheckBoxSide));
    return QFontMetrics(CellFont(font, info)).horizontalAdvance(info.text) > shown.width();
}

QString QuickListDisplayText(const QuickListCellInfo& info)
{
    // CQuickListModel::data returns this as well, so the display role hands out the bullets and
    // not the password.
    return info.password ? QString(info.text.size(), kPasswordChar) : info.text;
}

void DrawQuickListCell(QPainter& painter, const QRect& rect, const QuickListCellInfo& info,
                       const QuickListDrawState& state, const QFont& font,
                       const CThemeHelper* theme, const QWidget* widget)
{
    const QuickListCellColors colors = ResolveQuickListColors(info, state);
    const QPixmap* pixmap = nullptr;
    // A negative index, a missing list or an index past its end leaves pixmap null; the invalid
    // size passed below then reserves no room for an image.
    if (info.image >= 0 && info.imageList &&
        static_cast<std::size_t>(info.image) < info.imageList->size()) {
        pixmap = &(*info.imageList)[static_cast<std::size_t>(info.image)];
    }
    const QuickListCellLayout layout = LayoutQuickListCell(
        rect, info, pixmap ? LogicalSize(*pixmap) : QSize(), kQuickListCheckBoxSide);

    if (info.hasCheckBox) {
        Fill(painter, layout.checkArea, colors.checkArea);
        DrawCheckBox(painter, layout.checkBox, info.checkBoxState, theme, widget);
    }
    if (pixmap) {
        Fill(painter, layout.image, colors.imageArea);
        const bool blend = colors.drawnSelected && info.selectedImageBlend != ILD_NORMAL &&
                           colors.imageArea != kQuickListNoColor;
        // Blended with the selection colour itself, not with the cell's background: a list
        // without focus draws its selection on the button face, and half of that near-white
        // washes the picture out.
        DrawImage(painter, layout.image, *pixmap, blend, SharedSystemColors().highlight);
    }
    if (info.HasProgressBar() && layout.progressArea.width() > 0) {
        // Three layers: the whole area in the text's background, the empty bar in the plain one,
        // then the filled part over it. Half of a 28 pixel bar fills 14.
        Fill(painter, layout.progressArea, colors.textArea);
        if (info.progressEdge != EDGE_NONE) {
            const QPalette palette = widget ? widget->palette() : QApplication::palette();
            qDrawWinPanel(&painter, layout.progressEdge, palette, true);
        }
        const QRect bar = layout.progressBar;
        Fill(painter, bar, colors.plainBackground);
        const int filled = ProgressFillWidth(bar.width(), info.progressValue, info.progressMaximum);
        Fill(painter, QRect(bar.left(), bar.top(), filled, bar.height()), colors.progress);
    }
    // A bar without text has taken the text's whole area: filling that would wipe the bar out.
    if (layout.text.width() <= 0 || (info.HasProgressBar() && info.text.isEmpty())) {
        return;
    }
    const QString text = QuickListDisplayText(info);
    const QFont cellFont = CellFont(font, info);
    painter.setFont(cellFont);
    const int flags = QuickListTextFlags(info.textFormat);
    const Qt::TextElideMode elide = QuickListElideMode(info.textFormat);
    const QFontMetrics metrics(cellFont);

    const QRect textRect = QuickListTextRect(layout);
    // Filled before the empty check, so that a cell without text still gets its background.
    Fill(painter, layout.text, colors.textArea);
    if (text.isEmpty() || textRect.width() <= 0) {
        return;
    }
    const QString shown = metrics.elidedText(text, elide, textRect.width());
    // Differs when a selected cell lies in a list without full row selection: only the strip
    // behind the words is painted. The intersection keeps it inside the text rectangle when the
    // unshortened text is wider.
    if (colors.background != colors.textArea) {
        Fill(painter, painter.boundingRect(textRect, flags, shown).intersected(textRect),
             colors.background);
    }
    painter.setPen(ToQColor(colors.text));
    painter.drawText(textRect, flags, shown);
}

} // namespace lumo
