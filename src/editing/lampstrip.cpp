#include "editing/lampstrip.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "controls/sharedcolors.h"

namespace lumo {
namespace {

constexpr double kUsualPagePoints = 9.0;
constexpr int kMinimumLamps = 8;
constexpr int kPadding = 3;
constexpr int kLampGap = 2;
// The brightness above which a lamp's digit is drawn dark rather than light.
constexpr int kLightColorLevel = 160;

bool IsDigit(std::uint16_t code)
{
    return code >= kLampFirstDigit && code < kLampFirstDigit + kLampDigitCount;
}

bool IsLight(COLORREF color)
{
    const int level =
        (GetRValue(color) * 299 + GetGValue(color) * 587 + GetBValue(color) * 114) / 1000;
    return level > kLightColorLevel;
}

} // namespace

QFont LampFont(const QFont& pageFont)
{
    QFont font(pageFont);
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
    const std::size_t lampCount = std::max<std::size_t>(kMinimumLamps, lamps_.size() - separators);
    const int frame = 2 * frameWidth();
    return {ContentWidth(lampCount, separators) + 2 * kPadding + frame,
            fontMetrics().height() + 2 * kPadding + frame};
}

QSize CLampStrip::minimumSizeHint() const
{
    return sizeHint();
}

void CLampStrip::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        painter.fillRect(contentsRect(), ToQColor(ReadOnlyColor()));
        painter.setRenderHint(QPainter::Antialiasing);
        const QRect area = contentsRect().adjusted(kPadding, kPadding, -kPadding, -kPadding);
        const int diameter = std::min(fontMetrics().height(), area.height());
        QFont digitFont(font());
        digitFont.setPixelSize(std::max(1, diameter * 2 / 3));
        painter.setFont(digitFont);
        int x = area.left();
        for (const Lamp& lamp : lamps_) {
            const QColor color = ToQColor(lamp.color);
            if (lamp.code == kLampSeparator) {
                const int dot = std::max(2, diameter / 4);
                const QRectF dotRect(x + (SeparatorWidth() - dot) / 2.0,
                                     area.top() + (area.height() - dot) / 2.0, dot, dot);
                painter.setPen(Qt::NoPen);
                painter.setBrush(color);
                painter.drawEllipse(dotRect);
                x += SeparatorWidth();
                continue;
            }
            const QRectF circle(x, area.top() + (area.height() - diameter) / 2.0, diameter,
                                diameter);
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(circle);
            if (IsDigit(lamp.code)) {
                painter.setPen(IsLight(lamp.color) ? QColor(Qt::black) : QColor(Qt::white));
                painter.drawText(circle, Qt::AlignCenter,
                                 QString::number(lamp.code - kLampFirstDigit + 1));
            }
            x += LampWidth();
        }
    }
    QFrame::paintEvent(event);
}

} // namespace lumo
