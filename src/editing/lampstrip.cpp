/*
 * Lays out and paints a row of lamps from a list of (code, colour) pairs. Changing the list asks
 * for a repaint and, where the size may differ, a new layout. The size hint and the lamp positions
 * both derive from the widget's font height through the same width helpers, so what is painted
 * fits what was asked for. Painting takes each place from LampRect, which callers can also use to
 * find a lamp.
 */
#include "editing/lampstrip.h"

#include <algorithm>

#include <QPainter>

#include "controls/sharedcolors.h"
#include "controls/textcontrast.h"

namespace lumo {
namespace {

constexpr double kUsualPagePoints = 9.0;
constexpr int kMinimumLamps = 8;
constexpr int kPadding = 3;
constexpr int kLampGap = 2;
constexpr qreal kRimWidth = 1.0;
// A lamp's digit is light, as the symbol font's digits show the light page through a dark
// lamp, unless the lamp is too light for it.
constexpr COLORREF kDigitColor = kWhite;

bool IsDigit(std::uint16_t code)
{
    return code >= kLampFirstDigit && code < kLampFirstDigit + kLampDigitCount;
}

} // namespace

QFont LampFont(const QFont& pageFont)
{
    QFont font(pageFont);
    // A font sized in pixels reports a point size of -1, and the usual 9 points are assumed for
    // it. A 12-point page gives 12 * 12 / 9 = 16 points; an 8-point page would give less than 12,
    // so the maximum keeps it at 12.
    const double pagePoints = pageFont.pointSizeF() > 0 ? pageFont.pointSizeF() : kUsualPagePoints;
    font.setPointSizeF(std::max<double>(
        CLampStrip::kLampFontPoints, CLampStrip::kLampFontPoints * pagePoints / kUsualPagePoints));
    font.setBold(true);
    return font;
}

CLampStrip::CLampStrip(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

CLampStrip::~CLampStrip() = default;

void CLampStrip::Clear()
{
    if (lamps_.empty())
        return;
    lamps_.clear();
    updateGeometry();
    update();
}

void CLampStrip::Append(std::uint16_t code, COLORREF color)
{
    lamps_.push_back({code, color});
    updateGeometry();
    update();
}

void CLampStrip::SetLamps(const LampRow& lamps)
{
    if (lamps == lamps_)
        return;
    // Compared before the list is replaced. New colours alone leave the size hint as it was, so
    // they cost a repaint but no layout pass.
    const bool resized = lamps.size() != lamps_.size();
    lamps_ = lamps;
    if (resized)
        updateGeometry();
    update();
}

int CLampStrip::LampWidth() const
{
    return fontMetrics().height() + kLampGap;
}

int CLampStrip::SeparatorWidth() const
{
    return fontMetrics().height() / 2;
}

int CLampStrip::ContentWidth(std::size_t lampCount, std::size_t separators) const
{
    return static_cast<int>(lampCount) * LampWidth() +
           static_cast<int>(separators) * SeparatorWidth();
}

QSize CLampStrip::sizeHint() const
{
    const auto separators =
        static_cast<std::size_t>(std::count_if(lamps_.begin(), lamps_.end(), [](const Lamp& lamp) {
            return lamp.code == kLampSeparator;
        }));
    // Separators are narrower and counted apart: 17 entries with one separator are 16 lamps. An
    // empty or short strip still asks for room for eight, so it does not shrink with the list.
    const std::size_t lampCount = std::max<std::size_t>(kMinimumLamps, lamps_.size() - separators);
    const int frame = 2 * frameWidth();
    return {ContentWidth(lampCount, separators) + 2 * kPadding + frame,
            fontMetrics().height() + 2 * kPadding + frame};
}

QSize CLampStrip::minimumSizeHint() const
{
    return sizeHint();
}

int CLampStrip::Diameter() const
{
    const QRect area = contentsRect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    // The font height is the wish; a strip squeezed lower than its hint gets smaller circles
    // rather than clipped ones.
    return std::min(fontMetrics().height(), area.height());
}

QRectF CLampStrip::LampRect(std::size_t index) const
{
    if (index >= lamps_.size())
        return {};
    const QRect area = contentsRect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const int diameter = Diameter();
    int x = area.left();
    // The steps depend on the font and not on the diameter, so smaller circles keep their spacing.
    for (std::size_t i = 0; i < index; ++i)
        x += lamps_[i].code == kLampSeparator ? SeparatorWidth() : LampWidth();
    if (lamps_[index].code == kLampSeparator) {
        // A quarter of the circle, at least 2 pixels: a diameter of 20 gives a dot of 5, centred
        // in the separator's width.
        const int dot = std::max(2, diameter / 4);
        return {x + (SeparatorWidth() - dot) / 2.0, area.top() + (area.height() - dot) / 2.0,
                static_cast<qreal>(dot), static_cast<qreal>(dot)};
    }
    return {static_cast<qreal>(x), area.top() + (area.height() - diameter) / 2.0,
            static_cast<qreal>(diameter), static_cast<qreal>(diameter)};
}

void CLampStrip::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own; Qt allows
        // only one active painter on a widget.
        QPainter painter(this);
        const COLORREF background = ReadOnlyColor();
        painter.fillRect(contentsRect(), ToQColor(background));
        painter.setRenderHint(QPainter::Antialiasing);
        QFont digitFont(font());
        // Qt rejects a pixel size of 0 or less, which a very low strip would otherwise produce. A
        // diameter of 20 gives 13.
        digitFont.setPixelSize(std::max(1, Diameter() * 2 / 3));
        painter.setFont(digitFont);
        const QColor rim = ToQColor(LampRimColor(background));
        for (std::size_t i = 0; i < lamps_.size(); ++i) {
            const Lamp& lamp = lamps_[i];
            const QRectF place = LampRect(i);
            if (lamp.code == kLampSeparator) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(rim);
                painter.drawEllipse(place);
                continue;
            }
            const COLORREF fill = ShownLampColor(lamp.color, background);
            painter.setPen(QPen(rim, kRimWidth));
            painter.setBrush(ToQColor(fill));
            // The pen is centred on the outline, so insetting by half its width keeps the whole
            // ring inside the lamp's place.
            painter.drawEllipse(place.adjusted(kRimWidth / 2, kRimWidth / 2, -kRimWidth / 2,
                                               -kRimWidth / 2));
            // Code 0x8E shows 0x8E - 0x8C + 1 = 3. A code that is neither digit nor separator gets
            // a circle without text.
            if (IsDigit(lamp.code)) {
                painter.setPen(ToQColor(ReadableTextColor(kDigitColor, fill)));
                // On whole pixels, so the digit's strokes come out in its own colour.
                painter.drawText(place.toAlignedRect(), Qt::AlignCenter,
                                 QString::number(lamp.code - kLampFirstDigit + 1));
            }
        }
    }
    QFrame::paintEvent(event);
}

} // namespace lumo
