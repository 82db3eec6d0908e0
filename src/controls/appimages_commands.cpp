// The program's own pictures of its commands, shown where the desktop's icon theme has none.
// Drawn on a 16-unit grid and scaled, so every size is sharp.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyle>
#include <QStyleOption>

#include "controls/appimages.h"
#include "controls/sharedcolors.h"
#include "controls/statecolor.h"
#include "controls/textcontrast.h"

namespace lumo {
namespace {

// Keeps a table from command name to a small drawing function and turns an entry into an icon that
// paints itself on demand. A lookup by name gives an icon whose engine points at its table entry;
// when a size is asked for, the engine derives a set of colours from the palette's window colour,
// runs the function on a scaled 16-unit grid and caches the pixmap. The drawing helpers set the
// pen and brush they need and mostly leave them set, so a drawing sets its own again after calling
// one. Later shapes cover earlier ones, so the order of calls within a drawing matters.
constexpr qreal kGrid = 16.0;
// Only the sizes reported as available; the engine draws any other side just as well.
constexpr std::array<int, 3> kSizes{16, 24, 32};

// The pictures' own colours, as they show on a light bar.
const QColor kInk(0x3a, 0x46, 0x56);
const QColor kPaper(0xff, 0xff, 0xff);
const QColor kBlue(0x2f, 0x80, 0xed);
const QColor kGreen(0x27, 0xae, 0x60);
const QColor kRed(0xd6, 0x45, 0x41);
const QColor kFolder(0xe8, 0xb8, 0x4a);
const QColor kFolderDark(0xb0, 0x80, 0x20);
const QColor kBoard(0xa0, 0x6e, 0x3c);
const QColor kUnitFront(0x5a, 0x64, 0x72);
const QColor kMetal(0x8a, 0x96, 0xa6);
const QColor kLineGrey(0x9a, 0xa4, 0xb0);
const QColor kUnplugged(0x9a, 0xa0, 0xa8);
const QColor kLed(0x7b, 0xe0, 0x7b);
constexpr int kBoardEdgeDarker = 140;

// The colours a picture is drawn in on a bar of a given colour. What stands on the bar itself
// (outlines, strokes, unit fronts) is kept 3:1 apart from it, the thin ink of outlines as
// apart as text, so that a dark bar shows the pictures as a light one does; fills inside an
// outline (paper, a folder) stay as they are.
struct Inks
{
    // InksFor fills these by position, and all are QColor, so a changed order here must be matched
    // there: the compiler would not notice a swap.
    QColor ink, blue, green, red, folderEdge, boardEdge, unit, metal;
};

// The bar is the only colour to keep away from; minimum is the contrast ratio passed on to
// DistinctColor.
QColor ApartFrom(const QColor& bar, const QColor& color, double minimum = kMinStateContrast)
{
    return ToQColor(DistinctColor(ToColorRef(color), {ToColorRef(bar)}, minimum));
}

Inks InksFor(const QColor& bar)
{
    // In the order of the members of Inks. Only the ink asks for the text contrast, the rest take
    // the default. The board edge is darkened first and then set apart, so the contrast is
    // measured on the colour actually drawn.
    return {ApartFrom(bar, kInk, kMinTextContrast),
            ApartFrom(bar, kBlue),
            ApartFrom(bar, kGreen),
            ApartFrom(bar, kRed),
            ApartFrom(bar, kFolderDark),
            ApartFrom(bar, kBoard.darker(kBoardEdgeDarker)),
            ApartFrom(bar, kUnitFront),
            ApartFrom(bar, kMetal)};
}

// The width is in grid units and grows with the picture: 1.0 is one pixel at 16 and two at 32. A
// line centred on a half unit, such as 1.5, covers whole pixels at size 16, which is why so many
// coordinates end in .5.
QPen Line(const QColor& color, qreal width = 1.0)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The outline has the fill's colour and is one unit wide with round joins, so the shape reaches
// half a unit beyond the three corners and looks slightly rounded.
void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& color)
{
    QPainterPath path;
    path.moveTo(a);
    path.lineTo(b);
    path.lineTo(c);
    path.closeSubpath();
    p.setPen(Line(color));
    p.setBrush(color);
    p.drawPath(path);
}

// The page outline cuts off the top right corner by 3 units, and the two short lines at the end
// draw the fold there, so r must be wider and higher than 3.
void Document(QPainter& p, const Inks& c, const QRectF& r)
{
    QPainterPath page;
    page.moveTo(r.topLeft());
    page.lineTo(r.right() - 3, r.top());
    page.lineTo(r.right(), r.top() + 3);
    page.lineTo(r.bottomRight());
    page.lineTo(r.bottomLeft());
    page.closeSubpath();
    p.setPen(Line(c.ink));
    p.setBrush(kPaper);
    p.drawPath(page);
    p.drawLine(QPointF(r.right() - 3, r.top()), QPointF(r.right() - 3, r.top() + 3));
    p.drawLine(QPointF(r.right() - 3, r.top() + 3), QPointF(r.right(), r.top() + 3));
}

// Only the left, right and top of r count, so callers pass a height of 0. Lines are 2.5 units
// apart: a top of 5 with 3 lines gives y = 5, 7.5 and 10. The grey pen stays set afterwards.
void TextLines(QPainter& p, const QRectF& r, int lines)
{
    p.setPen(Line(kLineGrey));
    for (int i = 0; i < lines; ++i)
        p.drawLine(QPointF(r.left(), r.top() + 2.5 * i), QPointF(r.right(), r.top() + 2.5 * i));
}

// A thick arrow from a to b.
void Arrow(QPainter& p, QPointF a, QPointF b, const QColor& color, qreal width = 2.0)
{
    // The length is a divisor below, so a and b must differ; a shaft also needs more than 1.5
    // units to point forwards.
    const QLineF line(a, b);
    const qreal angle = std::atan2(b.y() - a.y(), b.x() - a.x());
    const qreal head = 3.2;
    p.setPen(Line(color, width));
    // The shaft stops 1.5 units short of the tip so that its thick round end stays hidden under
    // the head. From y = 3 to 12.5 the length is 9.5 and the shaft ends at y = 11.
    p.drawLine(QLineF(a, line.pointAt(1 - 1.5 / line.length())));
    // The two back corners lie 3.2 units from the tip, 0.6 radians to either side of the shaft:
    // about 2.6 units back and 1.8 units out.
    Triangle(p, b, b - QPointF(head * std::cos(angle - 0.6), head * std::sin(angle - 0.6)),
             b - QPointF(head * std::cos(angle + 0.6), head * std::sin(angle + 0.6)), color);
}

void Unit(QPainter& p, const Inks& c, const QRectF& r, const QColor& accent)
{
    p.setPen(Line(c.ink));
    p.setBrush(c.unit);
    p.drawRect(r);
    // The accent stripe is inset 1.5 units at top and bottom, so r must be higher than 3; a unit
    // of height 3.5 keeps a stripe of 0.5.
    p.fillRect(QRectF(r.left() + 1.5, r.top() + 1.5, 1.5, r.height() - 3), accent);
    p.fillRect(QRectF(r.right() - 3.5, r.center().y() - 0.75, 1.5, 1.5), kLed);
}

void StopSign(QPainter& p, const Inks& c, QPointF centre, qreal radius)
{
    p.setPen(Line(c.red.darker(130)));
    p.setBrush(c.red);
    p.drawEllipse(centre, radius, radius);
    // The cross reaches 0.45 of the radius along each axis, about 0.64 of it along the diagonal,
    // and so stays inside the disc.
    const qreal arm = radius * 0.45;
    p.setPen(Line(kPaper, 1.6));
    p.drawLine(centre + QPointF(-arm, -arm), centre + QPointF(arm, arm));
    p.drawLine(centre + QPointF(-arm, arm), centre + QPointF(arm, -arm));
}

void Plug(QPainter& p, const Inks& c, qreal x, bool facingRight, const QColor& color)
{
    // x is the edge of the body that faces the other plug: its right edge when facing right, its
    // left edge otherwise. The cord leaves from the opposite edge towards the picture's border.
    const qreal body = facingRight ? x - 4 : x;
    p.setPen(Line(c.ink));
    p.setBrush(color);
    p.drawRoundedRect(QRectF(body, 5.5, 4, 5), 1, 1);
    p.setPen(Line(c.ink, 1.2));
    const qreal cordFrom = facingRight ? body : body + 4;
    const qreal cordTo = facingRight ? 1 : 15;
    p.drawLine(QPointF(cordFrom, 8), QPointF(cordTo, 8));
    // Only the plug facing right has pins, 2 units long. With x = 8 they end at 10, where the
    // other plug of the connected picture begins; with 6 and 11 a gap of 3 units is left.
    if (facingRight) {
        p.drawLine(QPointF(x, 6.8), QPointF(x + 2, 6.8));
        p.drawLine(QPointF(x, 9.2), QPointF(x + 2, 9.2));
    }
}

void CurvedArrow(QPainter& p, const Inks& c, bool forward)
{
    p.save();
    if (forward) {
        // Mirrors x to 16 - x, so the tip at 1.5 moves to 14.5. The translation has to come before
        // the scale; the other way round the arrow would land left of the picture.
        p.translate(kGrid, 0);
        p.scale(-1, 1);
    }
    QPainterPath arc;
    arc.moveTo(4, 6);
    arc.cubicTo(8, 2.5, 14.5, 4, 13, 10);
    arc.cubicTo(12.2, 12.5, 10, 13.5, 8, 13.5);
    p.setPen(Line(c.blue, 2.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
    Triangle(p, QPointF(1.5, 4), QPointF(7, 2.5), QPointF(5.5, 8.5), c.blue);
    // Takes back the mirroring, which would otherwise apply to whatever is drawn next.
    p.restore();
}

void QuestionMark(QPainter& p, const QRectF& box, const QColor& color)
{
    QFont font;
    // The pixel size is in grid units, cut to a whole number, and must be at least 1. Only the
    // height of the box sets the size; the width serves for centring.
    font.setPixelSize(static_cast<int>(box.height()));
    font.setBold(true);
    QPainterPath mark;
    mark.addText(0, 0, font, QStringLiteral("?"));
    // Centres the outline of the glyph itself, since the text origin is on the baseline and the
    // font's margins would put it off centre.
    mark.translate(box.center() - mark.boundingRect().center());
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(mark);
}

using Drawing = std::function<void(QPainter&, const Inks&)>;

const std::map<QString, Drawing>& Drawings()
{
    // Built on the first call and constant from then on. Icon engines hold pointers to the values,
    // so the map must stay alive and its entries must not be replaced.
    static const std::map<QString, Drawing> drawings{
        {"document-open",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.folderEdge));
             p.setBrush(kFolder.darker(110));
             p.drawRect(QRectF(1.5, 3.5, 12, 10));
             QPainterPath flap;
             flap.moveTo(1.5, 13.5);
             flap.lineTo(4, 7.5);
             flap.lineTo(15, 7.5);
             flap.lineTo(12.5, 13.5);
             flap.closeSubpath();
             // The pen of the back is still set, so the flap gets the same edge; being drawn
             // second, it covers the lower part of the back.
             p.setBrush(kFolder);
             p.drawPath(flap);
         }},
        {"document-import",
         [](QPainter& p, const Inks& c) {
             Document(p, c, QRectF(3.5, 1.5, 10, 13));
             Arrow(p, QPointF(8.5, 3), QPointF(8.5, 12.5), c.green);
         }},
        {"document-send",
         [](QPainter& p, const Inks& c) {
             Document(p, c, QRectF(1.5, 1.5, 9, 13));
             TextLines(p, QRectF(3.5, 5, 4, 0), 3);
             Arrow(p, QPointF(6, 10), QPointF(15, 10), c.blue);
         }},
        {"document-save",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.blue.darker(150)));
             p.setBrush(c.blue);
             p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
             p.fillRect(QRectF(4, 2, 8, 5), kPaper);
             p.fillRect(QRectF(4, 9.5, 8, 4.5), QColor(0x1a, 0x3d, 0x70));
             p.fillRect(QRectF(9, 10.5, 2, 2.5), QColor(0xc8, 0xd8, 0xf0));
         }},
        {"network-connect",
         [](QPainter& p, const Inks& c) {
             Plug(p, c, 8, true, c.green);
             Plug(p, c, 10, false, c.green);
         }},
        {"network-disconnect",
         [](QPainter& p, const Inks& c) {
             Plug(p, c, 6, true, kUnplugged);
             Plug(p, c, 11, false, kUnplugged);
             p.setPen(Line(c.red, 1.6));
             p.drawLine(QPointF(7, 13.5), QPointF(10.5, 2.5));
         }},
        {"mail-send",
         [](QPainter& p, const Inks& c) {
             Unit(p, c, QRectF(1.5, 9.5, 13, 5), c.blue);
             Arrow(p, QPointF(8, 1), QPointF(8, 8.5), c.blue);
         }},
        {"mail-send-receive",
         [](QPainter& p, const Inks& c) {
             Unit(p, c, QRectF(1.5, 6.5, 13, 3.5), c.blue);
             Unit(p, c, QRectF(1.5, 11, 13, 3.5), c.green);
             Arrow(p, QPointF(8, 0.5), QPointF(8, 5.5), c.blue);
         }},
        {"process-stop", [](QPainter& p, const Inks& c) { StopSign(p, c, QPointF(8, 8), 6.5); }},
        {"edit-clear-all",
         [](QPainter& p, const Inks& c) {
             StopSign(p, c, QPointF(6, 6), 4.5);
             StopSign(p, c, QPointF(10.5, 10.5), 4.5);
         }},
        {"edit-undo", [](QPainter& p, const Inks& c) { CurvedArrow(p, c, false); }},
        {"edit-redo", [](QPainter& p, const Inks& c) { CurvedArrow(p, c, true); }},
        {"edit-copy",
         [](QPainter& p, const Inks& c) {
             Document(p, c, QRectF(1.5, 1.5, 8, 10));
             // The second page overlaps the first and hides its lower right part, so it must come
             // after it.
             Document(p, c, QRectF(6.5, 4.5, 8, 10));
             TextLines(p, QRectF(8.5, 8, 4, 0), 3);
         }},
        {"edit-paste",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.boardEdge));
             p.setBrush(kBoard);
             p.drawRoundedRect(QRectF(2.5, 2.5, 11, 12.5), 1, 1);
             p.setBrush(kPaper);
             p.setPen(Line(c.ink));
             p.drawRect(QRectF(4.5, 5, 7, 8.5));
             TextLines(p, QRectF(6, 7.5, 4, 0), 3);
             // TextLines left its grey pen set, so the clip needs the ink again. It is drawn last
             // to lie over both the board and the paper.
             p.setPen(Line(c.ink));
             p.setBrush(QColor(0xc0, 0xc6, 0xce));
             p.drawRoundedRect(QRectF(5.5, 1, 5, 3), 1, 1);
         }},
        {"preferences-system",
         [](QPainter& p, const Inks& c) {
             QPainterPath gear;
             const QPointF centre(8, 8);
             constexpr int kCorners = 32; // eight teeth, four corners each
             for (int i = 0; i < kCorners; ++i) {
                 // Corners go in fours, two on the outer radius and two on the inner. Corners 0
                 // and 1 lie at -5.6 and +5.6 degrees on radius 7.2 and form a tooth; 2 and 3, at
                 // 16.9 and 28.1 degrees on 5.4, form the gap after it.
                 const qreal radius = (i % 4 < 2) ? 7.2 : 5.4;
                 const qreal angle = (i - 0.5) * 2 * M_PI / kCorners;
                 const QPointF point =
                     centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
                 if (i == 0)
                     gear.moveTo(point);
                 else
                     gear.lineTo(point);
             }
             gear.closeSubpath();
             QPainterPath hole;
             hole.addEllipse(centre, 2.2, 2.2);
             p.setPen(Line(c.ink));
             p.setBrush(c.metal);
             // The hole is cut out of the path rather than painted over, so the bar shows through
             // it.
             p.drawPath(gear.subtracted(hole));
         }},
        {"view-list-tree",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.metal));
             p.drawLine(QPointF(3.5, 4), QPointF(3.5, 12.5));
             p.drawLine(QPointF(3.5, 8.5), QPointF(7, 8.5));
             p.drawLine(QPointF(3.5, 12.5), QPointF(7, 12.5));
             // The boxes are filled after the connecting lines and cover their ends.
             p.fillRect(QRectF(1.5, 1.5, 4, 3), kFolder);
             p.fillRect(QRectF(7, 7, 8, 3), c.blue);
             p.fillRect(QRectF(7, 11, 8, 3), c.green);
         }},
        {"view-refresh",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.green, 2.0));
             p.setBrush(Qt::NoBrush);
             // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. This
             // one runs from 40 to 320 degrees and leaves an 80 degree gap on the right, with the
             // arrow head at its upper end.
             p.drawArc(QRectF(2.5, 2.5, 11, 11), 40 * 16, 280 * 16);
             Triangle(p, QPointF(15, 1.5), QPointF(15, 7.5), QPointF(9.5, 4.5), c.green);
         }},
        {"go-previous", [](QPainter& p, const Inks& c) { Arrow(p, QPointF(14, 8), QPointF(2, 8), c.blue, 2.6); }},
        {"go-next", [](QPainter& p, const Inks& c) { Arrow(p, QPointF(2, 8), QPointF(14, 8), c.blue, 2.6); }},
        {"help-contents",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.blue.darker(160)));
             p.setBrush(c.blue);
             p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1, 1);
             p.fillRect(QRectF(4, 12, 9, 1.5), kPaper);
             QuestionMark(p, QRectF(4.5, 3, 7, 8), kPaper);
         }},
        {"help-whatsthis",
         [](QPainter& p, const Inks& c) {
             QPainterPath cursor;
             cursor.moveTo(1.5, 1.5);
             cursor.lineTo(1.5, 12);
             cursor.lineTo(4, 9.5);
             cursor.lineTo(6, 13.5);
             cursor.lineTo(7.5, 12.8);
             cursor.lineTo(5.6, 9);
             cursor.lineTo(9, 9);
             cursor.closeSubpath();
             p.setPen(Line(c.ink));
             p.setBrush(kPaper);
             p.drawPath(cursor);
             QuestionMark(p, QRectF(9, 2, 6.5, 9), c.blue);
         }},
        {"help-faq",
         [](QPainter& p, const Inks& c) {
             Document(p, c, QRectF(2.5, 1.5, 11, 13));
             TextLines(p, QRectF(4.5, 5, 6, 0), 4);
             p.fillRect(QRectF(4.5, 2.5, 3, 1.5), c.green);
         }},
        {"help-about",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.blue.darker(150)));
             p.setBrush(c.blue);
             p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
             p.setPen(Qt::NoPen);
             p.setBrush(kPaper);
             p.drawEllipse(QPointF(8, 4.6), 1.2, 1.2);
             p.drawRoundedRect(QRectF(7, 6.8, 2, 6), 0.6, 0.6);
         }},
        {"window-new",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.ink));
             p.setBrush(kPaper);
             p.drawRect(QRectF(1.5, 2.5, 12, 10));
             p.fillRect(QRectF(2, 3, 11, 2.5), c.blue);
             p.setPen(Line(c.green, 2.0));
             p.drawLine(QPointF(12.5, 9), QPointF(12.5, 15));
             p.drawLine(QPointF(9.5, 12), QPointF(15.5, 12));
         }},
        {"application-exit",
         [](QPainter& p, const Inks& c) {
             p.setPen(Line(c.red, 2.0));
             p.setBrush(Qt::NoBrush);
             // Runs from 125 degrees through 290 to 55, so the gap of 70 degrees is centred at the
             // top, where the upright stroke passes through.
             p.drawArc(QRectF(2.5, 3, 11, 11), 125 * 16, 290 * 16);
             p.drawLine(QPointF(8, 1.5), QPointF(8, 8));
         }},
    };
    return drawings;
}

// Draws a command's picture when it is first asked for at a size in pixels, and keeps it: a
// window shows its tool bar at one size, so drawing every size up front at start-up mostly
// draws pictures nobody sees.
class CommandIconEngine final : public QIconEngine
{
public:
    // The drawing is not owned and must outlive the engine, as the entries of the static table do.
    explicit CommandIconEngine(const Drawing* drawing) : drawing_(drawing) {}

    // The copy shares the drawing but starts with an empty cache.
    QIconEngine* clone() const override { return new CommandIconEngine(drawing_); }
    QString key() const override { return QStringLiteral("lumo-command"); }
    bool isNull() override { return false; }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : kSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The largest square that fits, not limited to the sizes listed above: 40 x 24 gives 24 x
        // 24.
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        const QSize size = actualSize(rect.size(), mode, state);
        // Asks for device pixels: a side of 24 at ratio 2 is drawn at 48 pixels and shown in a
        // target of 24 logical units, so it is not blurred by enlarging.
        QPixmap drawn = pixmap(size * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        // Centres the square in the rectangle: in one of 40 x 24 the picture starts 8 units from
        // the left.
        const QRect target(rect.topLeft() + QPoint((rect.width() - size.width()) / 2,
                                                   (rect.height() - size.height()) / 2),
                           size);
        painter->drawPixmap(target, drawn);
    }

    // size in device pixels: QIcon asks for the pixels it shows and sets their ratio itself.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        const int side = actualSize(size, mode, state).width();
        if (side <= 0)
            return {};
        // Drawn for the palette of the moment, which may have changed since the last picture:
        // its bar sets the colours, and the style makes the disabled and selected looks from it.
        const QPalette palette = QApplication::palette();
        // The palette's cache key changes with the palette, so pictures in the old colours are not
        // served again. The state is left out because on and off look the same.
        const auto key = std::make_tuple(side, mode, palette.cacheKey());
        auto found = cache_.find(key);
        if (found != cache_.end())
            return found->second;
        QPixmap drawn = Draw(side, InksFor(palette.color(QPalette::Window)));
        if (mode == QIcon::Disabled || mode == QIcon::Selected) {
            // The style's own treatment, as pictures added to a plain icon get it.
            QStyleOption option;
            option.palette = palette;
            QPixmap styled = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
            // A style that gives no pixmap leaves the normal picture in use.
            if (!styled.isNull())
                drawn = styled;
        }
        return cache_.emplace(key, drawn).first->second;
    }

private:
    QPixmap Draw(int side, const Inks& inks) const
    {
        QPixmap pixmap(side, side);
        // A new pixmap has undefined contents, so it must be cleared before anything is drawn with
        // transparency.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // From here one unit is side / 16 pixels, 1.5 for a side of 24. kGrid is a real number, so
        // the division keeps the fraction.
        painter.scale(side / kGrid, side / kGrid);
        (*drawing_)(painter, inks);
        // Painting must have ended before the pixmap is handed on, as the painter still refers to
        // it.
        painter.end();
        return pixmap;
    }

    const Drawing* drawing_;
    std::map<std::tuple<int, QIcon::Mode, qint64>, QPixmap> cache_;
};

} // namespace

QIcon OwnCommandIcon(const QString& themeName)
{
    // Copies of a QIcon share their engine, so handing out the same icon again also reuses the
    // pixmaps it has already drawn.
    static std::map<QString, QIcon> made;
    auto found = made.find(themeName);
    if (found != made.end())
        return found->second;
    const auto drawing = Drawings().find(themeName);
    QIcon icon;
    if (drawing != Drawings().end())
        icon = QIcon(new CommandIconEngine(&drawing->second));
    // A name without a drawing is kept too, as a null icon, so the table is searched once per
    // name.
    made.emplace(themeName, icon);
    return icon;
}

QIcon CommandIcon(const QString& themeName)
{
    // The fallback is made even when the theme has the icon. That costs little, since the engine
    // draws nothing until a pixmap is asked for.
    return QIcon::fromTheme(themeName, OwnCommandIcon(themeName));
}

} // namespace lumo
