/*
 * Draws the program's pictures in code instead of loading them: device and group images, status
 * lights, the program icon and the splash screen. The Draw functions paint in logical units, and
 * RenderPixmap supplies a transparent pixmap scaled to the wanted pixel ratio. CImageList ties a
 * numbered drawing function to a cache of finished pixmaps and to overlays, which are themselves
 * numbered pictures painted on top. The accessors at the end build their lists and the program
 * icon once, on first use, while the splash is painted anew at each call.
 */
#include "controls/appimages.h"

#include <array>
#include <cmath>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "controls/loadqstring.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr QSize kDeviceImageSize{16, 16};
constexpr QSize kListImageSize{16, 18};
constexpr QSize kLightSize{13, 13};
constexpr QSize kSplashSize{520, 300};
constexpr std::array<int, 7> kIconSizes{16, 24, 32, 48, 64, 128, 256};
// A pixmap is made for each of these ratios when a picture becomes an icon.
constexpr std::array<qreal, 2> kIconPixelRatios{1.0, 2.0};

// One colour per device type, so a type reads the same in every picture.
const std::array<QColor, 5>& TypeAccents()
{
    // The device type is the index here, and the size of the array decides which types count as
    // known. The ranges of 5 in DrawDeviceListImage have to agree with it.
    static const std::array<QColor, 5> accents{QColor(0x2f, 0x80, 0xed), QColor(0xe6, 0x7e, 0x22),
                                               QColor(0x27, 0xae, 0x60), QColor(0x16, 0xa5, 0xa5),
                                               QColor(0x8e, 0x44, 0xad)};
    return accents;
}

const QColor kOutline(0x2b, 0x31, 0x3a);
const QColor kUnitTop(0x72, 0x7c, 0x8a);
const QColor kUnitBottom(0x48, 0x50, 0x5c);
const QColor kStatusLed(0x7b, 0xe0, 0x7b);
const QColor kUnknownGrey(0xa8, 0xae, 0xb6);
const QColor kUnknownLight(0xe4, 0xe8, 0xec);
const QColor kFolderTop(0xf7, 0xd7, 0x82);
const QColor kFolderBottom(0xe6, 0xb4, 0x45);
const QColor kFolderOutline(0xa8, 0x78, 0x1c);
const QColor kFolderTab(0xd9, 0xa4, 0x41);
const QColor kNotLoggedInColour(0xc0, 0x39, 0x2b);
const QColor kLoggedInColour(0x1e, 0x9e, 0x50);
const QColor kIconTop(0x1e, 0x88, 0xe5);
const QColor kIconBottom(0x0d, 0x3c, 0x78);

// Makes a border one unit wide by painting the whole rectangle and then its inside, so no pen is
// involved and the edges stay on whole units. A gradient spanning the outer rectangle loses its
// first and last unit under the border.
void FillOutlined(QPainter& p, const QRectF& outer, const QColor& outline, const QBrush& inside)
{
    p.fillRect(outer, outline);
    p.fillRect(outer.adjusted(1, 1, -1, -1), inside);
}

QBrush VerticalGradient(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

// A rack unit front: accent bar at the left, a row of LEDs per unit height.
void DrawRackUnit(QPainter& p, const QRectF& outer, const QColor& accent, int ledRows)
{
    FillOutlined(p, outer, kOutline, VerticalGradient(outer, kUnitTop, kUnitBottom));
    // The border takes one unit at the top and bottom, and the rest is shared by the rows. A unit
    // 12 high with two rows gives rows of 5, one 8 high with a single row gives 6.
    const qreal rowHeight = (outer.height() - 2) / ledRows;
    for (int row = 0; row < ledRows; ++row) {
        // Centres the 2-unit LEDs in their row: with a row height of 6 they start 3 below the top
        // of the unit.
        const qreal y = outer.top() + 1 + row * rowHeight + (rowHeight - 2) / 2;
        p.fillRect(QRectF(outer.left() + 2, outer.top() + 2 + row * rowHeight, 2, rowHeight - 2),
                   accent);
        p.fillRect(QRectF(outer.left() + 6, y, 2, 2), accent.lighter(150));
        p.fillRect(QRectF(outer.left() + 9, y, 2, 2), accent.lighter(150));
        p.fillRect(QRectF(outer.left() + 12, y, 2, 2), kStatusLed);
    }
}

// The glyph is turned into a path so that it can be centred by its real outline; font metrics
// would include the empty space around it. The path starts on the baseline at 0, and the
// translation moves the centre of its bounds onto the centre of the box.
void DrawQuestionMark(QPainter& p, const QRectF& box, qreal pixelSize)
{
    QFont font;
    font.setPixelSize(static_cast<int>(pixelSize));
    font.setBold(true);
    QPainterPath path;
    path.addText(0, 0, font, QStringLiteral("?"));
    path.translate(box.center() - path.boundingRect().center());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kOutline);
    p.drawPath(path);
    p.restore();
}

// A unit of no known type: a plain light box with a question mark.
void DrawUnknownUnit(QPainter& p, const QRectF& outer, qreal markSize)
{
    FillOutlined(p, outer, kOutline, VerticalGradient(outer, kUnknownLight, kUnknownGrey));
    DrawQuestionMark(p, outer, markSize);
}

void DrawKeypanel(QPainter& p, const QColor& accent)
{
    FillOutlined(
        p, QRectF(2, 1, 12, 14), kOutline,
        VerticalGradient(QRectF(2, 1, 12, 14), QColor(0xe8, 0xec, 0xf0), QColor(0xc4, 0xcb, 0xd3)));
    p.fillRect(QRectF(4, 3, 8, 3), QColor(0x1f, 0x35, 0x50));
    p.fillRect(QRectF(5, 4, 4, 1), accent.lighter(160));
    // Two rows of three keys, at x 4, 7 and 10 and y 8 and 11, each 2 wide with a gap of 1.
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 3; ++col)
            p.fillRect(QRectF(4 + 3 * col, 8 + 3 * row, 2, 2), accent);
    }
}

void DrawDevice(QPainter& p, int type)
{
    // Callers pass -1 on purpose to get the question mark; any other number without an accent
    // colour ends here too, which keeps the array access below in range.
    if (type < 0 || type >= static_cast<int>(TypeAccents().size())) {
        DrawUnknownUnit(p, QRectF(0, 3, 16, 10), 10);
        return;
    }
    const QColor accent = TypeAccents()[type];
    switch (type) {
    case 1:
        DrawKeypanel(p, accent);
        break;
    case 2: // the unit with general-purpose inputs and outputs: a pin header below
        DrawRackUnit(p, QRectF(0, 3, 16, 8), accent, 1);
        // Seven pins at x 1, 3 and so on to 13, directly below the unit, which ends at y 11.
        for (int pin = 0; pin < 7; ++pin)
            p.fillRect(QRectF(1 + 2 * pin, 12, 1, 3), QColor(0xd4, 0xa0, 0x17));
        break;
    case 4: // sixteen channels: a double-height unit
        DrawRackUnit(p, QRectF(0, 2, 16, 12), accent, 2);
        break;
    // Types 0 and 3 share this shape and differ by their accent colour alone.
    default:
        DrawRackUnit(p, QRectF(0, 4, 16, 8), accent, 1);
        break;
    }
}

void DrawFolder(QPainter& p)
{
    p.fillRect(QRectF(1, 2, 6, 2), kFolderTab);
    FillOutlined(p, QRectF(0, 3, 16, 12), kFolderOutline,
                 VerticalGradient(QRectF(0, 3, 16, 12), kFolderTop, kFolderBottom));
}

void DrawTypeGroup(QPainter& p, int type)
{
    // The folder has to come first, as the badge is painted over its lower right part.
    DrawFolder(p);
    const bool known = type >= 0 && type < static_cast<int>(TypeAccents().size());
    if (!known) {
        DrawUnknownUnit(p, QRectF(6, 6, 9, 9), 8);
        return;
    }
    const QRectF badge(6, 8, 9, 6);
    FillOutlined(p, badge, kOutline, TypeAccents()[type]);
    p.fillRect(QRectF(badge.right() - 3, badge.top() + 2, 2, 2), kStatusLed);
}

void DrawAllDevices(QPainter& p)
{
    const auto& accents = TypeAccents();
    // A sample of three accents stands for the whole range; the units start at y 1, 6 and 11 and
    // are 4 high, which leaves one clear unit between them.
    const std::array<QColor, 3> shown{accents[0], accents[2], accents[3]};
    for (int unit = 0; unit < 3; ++unit) {
        const QRectF outer(0, 1 + 5 * unit, 16, 4);
        FillOutlined(p, outer, kOutline, VerticalGradient(outer, kUnitTop, kUnitBottom));
        p.fillRect(QRectF(2, outer.top() + 1, 2, 2), shown[unit]);
        p.fillRect(QRectF(12, outer.top() + 1, 2, 2), kStatusLed);
    }
}

void DrawByDeviceType(QPainter& p)
{
    DrawFolder(p);
    const auto& accents = TypeAccents();
    // The first four accents in a two by two grid: i = 3 lands in column 1, row 1, at (9, 9).
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(4 + 5 * (i % 2), 5 + 4 * (i / 2), 3, 3), accents[i]);
}

void DrawCollections(QPainter& p)
{
    DrawFolder(p);
    QPainterPath star;
    const QPointF centre(8, 9.5);
    // Ten corners, 36 degrees apart, alternate between tips at radius 4.5 and notches at radius 2.
    // The angle starts at -90 degrees, which points up because y grows downwards, so the first tip
    // is at (8, 5).
    for (int i = 0; i < 10; ++i) {
        const qreal radius = (i % 2 == 0) ? 4.5 : 2.0;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        const QPointF point(centre.x() + radius * std::cos(angle),
                            centre.y() + radius * std::sin(angle));
        if (i == 0)
            star.moveTo(point);
        else
            star.lineTo(point);
    }
    star.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1a, 0x4f, 0x9c), 0.8));
    p.setBrush(QColor(0x3d, 0x8b, 0xfd));
    p.drawPath(star);
    p.restore();
}

// A badge at the bottom left corner, drawn over a device picture.
void DrawLoginOverlay(QPainter& p, bool loggedIn)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // With its pen one unit wide the disc covers x 0 to 8 and y 8 to 16, so it just stays inside
    // the 16 by 16 device picture.
    const QRectF disc(0.5, 8.5, 7, 7);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(loggedIn ? kLoggedInColour : kNotLoggedInColour);
    p.drawEllipse(disc);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (loggedIn) {
        QPainterPath tick;
        tick.moveTo(2.3, 12.2);
        tick.lineTo(3.6, 13.5);
        tick.lineTo(5.8, 10.6);
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        p.drawLine(QPointF(2.3, 12), QPointF(5.7, 12));
    }
    p.restore();
}

// A painter that is not active has no device; it is treated as having a ratio of 1.
qreal PainterPixelRatio(const QPainter& p)
{
    return p.device() ? p.device()->devicePixelRatioF() : 1.0;
}

// An absent device: its present picture, grey and faded.
void DrawAbsent(QPainter& p, int presentIndex)
{
    const qreal ratio = PainterPixelRatio(p);
    // The picture goes into an image of its own so that the greying cannot touch what the
    // painter's target already holds. It takes the target's ratio to stay sharp: at ratio 2 it has
    // 32 by 32 pixels but still measures 16 by 16 units.
    QImage image(kDeviceImageSize * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        // The inner scope ends this painter before the image is converted and its pixels are
        // edited.
        QPainter inner(&image);
        DrawDevice(inner, presentIndex == kImageUnknownDevice ? -1 : presentIndex);
    }
    // The loop stores plain colour values next to a reduced alpha. In the premultiplied format the
    // colours would have to be scaled by that alpha as well.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            // Squeezes the greys into 96 to 223, which takes away contrast: black becomes 96,
            // white 96 + 127. Alpha drops to four fifths, 255 to 204, and clear pixels stay clear.
            const int light = 96 + grey / 2;
            line[x] = qRgba(light, light, light, qAlpha(line[x]) * 4 / 5);
        }
    }
    p.drawImage(QPointF(0, 0), image);
}

void DrawDeviceListImage(QPainter& p, int index)
{
    // Translates a picture number into a drawing and its type. Absent pictures sit
    // kImageAbsentOffset above the present ones, so subtracting it gives back the present index. A
    // number that matches no branch paints nothing.
    if (index >= kImageFirstDeviceType && index < kImageFirstDeviceType + 5) {
        DrawDevice(p, index - kImageFirstDeviceType);
    } else if (index == kImageUnknownDevice) {
        DrawDevice(p, -1);
    } else if ((index >= kImageAbsentOffset && index < kImageAbsentOffset + 5) ||
               index == kImageNoDevice) {
        DrawAbsent(p, index - kImageAbsentOffset);
    } else if (index >= kImageFirstTypeGroup && index < kImageFirstTypeGroup + 5) {
        DrawTypeGroup(p, index - kImageFirstTypeGroup);
    } else if (index == kImageUnknownTypeGroup) {
        DrawTypeGroup(p, -1);
    } else if (index == kImageAllDevices) {
        DrawAllDevices(p);
    } else if (index == kImageByDeviceType) {
        DrawByDeviceType(p);
    } else if (index == kImageCollections) {
        DrawCollections(p);
    } else if (index == kImageNotLoggedIn || index == kImageLoggedIn) {
        DrawLoginOverlay(p, index == kImageLoggedIn);
    }
}

// A lamp in a bezel: the bezel's light outer and dark inner ring show it on a light and on a
// dark bar alike, and the three states stand apart by lightness (3:1 each from the others),
// not by hue alone: dark, a middle red and a bright green.
void DrawLight(QPainter& p, int index)
{
    // The order is the light's index: 0 dark, 1 green, 2 red.
    static const std::array<QColor, kLightCount> fills{
        QColor(0x26, 0x2a, 0x26), QColor(0x80, 0xff, 0x80), QColor(0xf0, 0x20, 0x20)};
    static const QColor bezelOuter(0xe6, 0xe6, 0xe6);
    static const QColor bezelInner(0x1a, 0x1a, 0x1a);
    static const QColor shine(255, 255, 255, 150);
    if (index < 0 || index >= kLightCount)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(bezelOuter, 1));
    p.setBrush(bezelInner);
    // The outline is centred on its path, so this ellipse with a pen of 1 fills the 13 by 13
    // picture exactly, from 0 to 13.
    p.drawEllipse(QRectF(0.5, 0.5, 12, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(fills[static_cast<std::size_t>(index)]);
    p.drawEllipse(QRectF(2, 2, 9, 9));
    p.setBrush(shine);
    p.drawEllipse(QRectF(3.5, 3.5, 2.5, 2));
    p.restore();
}

void DrawProgramIcon(QPainter& p, qreal size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Small icons use the full square, as a margin would cost them whole pixels; from 32 up the
    // tile is inset, by 1.92 at size 32.
    const qreal margin = size >= 32 ? size * 0.06 : 0;
    const QRectF tile(margin, margin, size - 2 * margin, size - 2 * margin);
    QLinearGradient background(tile.topLeft(), tile.bottomRight());
    background.setColorAt(0, kIconTop);
    background.setColorAt(1, kIconBottom);
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRoundedRect(tile, size * 0.2, size * 0.2);

    // A speech bubble holding a level meter: talk over the network.
    const qreal s = size;
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(0.16 * s, 0.2 * s, 0.68 * s, 0.48 * s), 0.12 * s, 0.12 * s);
    QPainterPath tail;
    tail.moveTo(0.3 * s, 0.64 * s);
    tail.lineTo(0.24 * s, 0.84 * s);
    tail.lineTo(0.48 * s, 0.66 * s);
    tail.closeSubpath();
    p.setBrush(Qt::white);
    // The tail overlaps the bubble between 0.64 and 0.68 of the size. Merely adding both outlines
    // to one path would leave a hole there under the default odd-even fill, so they are united.
    p.drawPath(bubble.united(tail));

    const std::array<qreal, 5> levels{0.35, 0.7, 1.0, 0.6, 0.3};
    // Five bars would blur together in a 16-pixel icon. With three, the loop takes levels 1 to 3,
    // that is 0.7, 1.0 and 0.6, so the tallest bar remains in the middle.
    const int bars = size < 24 ? 3 : 5;
    const qreal meterWidth = 0.48 * s;
    const qreal barPitch = meterWidth / bars;
    const qreal barWidth = barPitch * 0.6;
    const qreal centreY = 0.44 * s;
    const qreal maxHeight = 0.32 * s;
    p.setBrush(kIconBottom);
    for (int i = 0; i < bars; ++i) {
        const qreal level = bars == 5 ? levels[i] : levels[i + 1];
        const qreal height = std::max(maxHeight * level, 0.08 * s);
        // The meter runs from 0.26 to 0.74 of the size, centred in the icon, and each bar sits in
        // the middle of its pitch.
        const QRectF bar(0.26 * s + i * barPitch + (barPitch - barWidth) / 2, centreY - height / 2,
                         barWidth, height);
        p.drawRoundedRect(bar, barWidth / 2, barWidth / 2);
    }
    p.restore();
}

QPixmap RenderPixmap(QSize logicalSize, qreal ratio, const std::function<void(QPainter&)>& draw)
{
    // The bitmap is allocated in device pixels, and the ratio is set before the painter opens,
    // which lets the drawing functions keep to logical units. A 16 by 16 picture at ratio 2 gets
    // 32 by 32 pixels.
    QPixmap pixmap(logicalSize * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A new pixmap has undefined contents, and the drawings leave parts uncovered, so it must be
    // cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(painter);
    return pixmap;
}

} // namespace

CImageList::CImageList(QSize imageSize, int count, DrawImage draw)
    : size_(imageSize), count_(count), draw_(std::move(draw))
{
}

// Links an overlay number to the picture painted for it; a negative picture removes the link.
void CImageList::SetOverlayImage(int image, int overlay)
{
    if (image < 0)
        overlays_.erase(overlay);
    else
        overlays_[overlay] = image;
    // Cached pixmaps have their overlay painted in, so they would go on showing the old one.
    cache_.clear();
}

int CImageList::GetOverlayImage(int overlay) const
{
    auto it = overlays_.find(overlay);
    return it == overlays_.end() ? -1 : it->second;
}

// The overlay goes through the same drawing function and painter as the picture beneath it. A
// drawing function must therefore leave the painter's transformation as it found it.
QPixmap CImageList::Render(int index, int overlay, qreal devicePixelRatio) const
{
    const int overlayImage = GetOverlayImage(overlay);
    return RenderPixmap(size_, devicePixelRatio, [&](QPainter& painter) {
        draw_(painter, index);
        if (overlayImage >= 0)
            draw_(painter, overlayImage);
    });
}

QPixmap CImageList::Pixmap(int index, int overlay, qreal devicePixelRatio) const
{
    if (index < 0 || index >= count_)
        return {};
    // The ratio belongs to the key, as the same picture at ratios 1 and 2 is two different
    // bitmaps. An overlay number without a picture is cached like the plain image.
    const auto key = std::make_tuple(index, overlay, devicePixelRatio);
    auto it = cache_.find(key);
    if (it == cache_.end())
        it = cache_.emplace(key, Render(index, overlay, devicePixelRatio)).first;
    return it->second;
}

QIcon CImageList::Icon(int index, int overlay) const
{
    QIcon icon;
    if (index < 0 || index >= count_)
        return icon;
    // Going through Pixmap shares the cache; a 16 by 16 picture adds bitmaps of 16 and 32 pixels
    // to the icon.
    for (qreal ratio : kIconPixelRatios)
        icon.addPixmap(Pixmap(index, overlay, ratio));
    return icon;
}

void CImageList::Draw(QPainter& painter, int index, QPoint topLeft, int overlay) const
{
    // Fractional ratios are rounded up, so at 1.25 the picture is rendered at 2 and scaled down
    // rather than up. This also limits the number of cached variants.
    const QPixmap pixmap = Pixmap(index, overlay, std::ceil(PainterPixelRatio(painter)));
    if (!pixmap.isNull())
        painter.drawPixmap(topLeft, pixmap);
}

const CImageList& DeviceImageList()
{
    static const CImageList list = [] {
        CImageList images(kDeviceImageSize, kImageCount, DrawDeviceListImage);
        images.SetOverlayImage(kImageNotLoggedIn, kOverlayNotLoggedIn);
        images.SetOverlayImage(kImageLoggedIn, kOverlayLoggedIn);
        return images;
    }();
    return list;
}

const CImageList& ListImageList()
{
    static const CImageList list = [] {
        // (18 - 16) / 2 = 1, so the device picture gets one blank line above and one below.
        const int topInset = (kListImageSize.height() - kDeviceImageSize.height()) / 2;
        CImageList images(kListImageSize, kImageCount, [topInset](QPainter& p, int index) {
            // Without the save and restore the shift would add up, and an overlay drawn by the
            // next call would sit one unit too low.
            p.save();
            p.translate(0, topInset);
            DrawDeviceListImage(p, index);
            p.restore();
        });
        images.SetOverlayImage(kImageNotLoggedIn, kOverlayNotLoggedIn);
        images.SetOverlayImage(kImageLoggedIn, kOverlayLoggedIn);
        return images;
    }();
    return list;
}

const CImageList& LightImageList()
{
    static const CImageList list(kLightSize, kLightCount, DrawLight);
    return list;
}

QIcon ProgramIcon()
{
    // The pixmaps are made on the first call, which must come after the QGuiApplication exists, as
    // QPixmap needs it.
    static const QIcon icon = [] {
        QIcon made;
        for (int size : kIconSizes) {
            // Each size is drawn afresh instead of scaled from one bitmap, because DrawProgramIcon
            // changes its margin and bar count with the size.
            made.addPixmap(RenderPixmap(QSize(size, size), 1.0, [size](QPainter& painter) {
                DrawProgramIcon(painter, size);
            }));
        }
        return made;
    }();
    return icon;
}

QSize SplashSize()
{
    return kSplashSize;
}

QPixmap SplashPixmap(const QString& footer, qreal devicePixelRatio)
{
    return RenderPixmap(kSplashSize, devicePixelRatio, [&](QPainter& p) {
        const QRectF area(QPointF(0, 0), kSplashSize);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        QLinearGradient background(area.topLeft(), area.bottomRight());
        background.setColorAt(0, kIconBottom);
        background.setColorAt(1, kIconTop);
        p.fillRect(area, background);

        // Sound waves spreading from the right.
        p.setBrush(Qt::NoBrush);
        // Rings of radius 70 to 350 around a point 20 beyond the right edge. Their alpha falls
        // from 35 to 15, so they fade as they spread.
        for (int ring = 1; ring <= 5; ++ring) {
            p.setPen(QPen(QColor(255, 255, 255, 40 - 5 * ring), 10));
            const qreal radius = 70.0 * ring;
            p.drawEllipse(QPointF(area.right() + 20, area.top() + 90), radius, radius);
        }

        const qreal iconSize = 112;
        const QRectF iconBox(36, 56, iconSize, iconSize);
        p.save();
        // DrawProgramIcon paints from the origin, so the origin is moved to the icon's corner and
        // restored for the texts, which use splash coordinates.
        p.translate(iconBox.topLeft());
        DrawProgramIcon(p, iconSize);
        p.restore();

        QFont title;
        title.setPixelSize(46);
        title.setBold(true);
        p.setFont(title);
        p.setPen(Qt::white);
        // Starts 24 to the right of the icon, which ends at 148, and is 520 - 172 - 28 = 320 wide;
        // the subtitle takes its left edge and width from this box.
        const QRectF textBox(172, 62, area.width() - 172 - 28, 60);
        p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, LoadQString(IDS_LUMOEDIT));

        QFont subtitle;
        subtitle.setPixelSize(16);
        p.setFont(subtitle);
        p.setPen(QColor(255, 255, 255, 225));
        p.drawText(QRectF(textBox.left(), textBox.bottom() + 4, textBox.width(), 60),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                   LoadQString(IDS_SPLASH_SUBTITLE));

        QFont small;
        small.setPixelSize(12);
        p.setFont(small);
        p.setPen(QColor(255, 255, 255, 200));
        // The box spans y 244 to 288. Bottom alignment keeps a one-line footer at the lower edge
        // and lets a wrapped one grow upwards.
        p.drawText(QRectF(24, area.height() - 56, area.width() - 48, 44),
                   Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, footer);
    });
}

} // namespace lumo
