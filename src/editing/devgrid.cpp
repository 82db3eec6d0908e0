/*
 * Shows the send entries of a caller-owned vector as check-box rows and supplies the pictures for
 * their send states. SetItems has to come before set-up: OnSetup lets the base class build the
 * rows through RowCount, RowDevice and GetChecked, then registers the pictures and keeps their
 * indices. Check states are not stored here but read and written directly in each entry's
 * has-content flag, so the owner of the entries sees a change at once.
 */
#include "editing/devgrid.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "controls/noticetarget.h"
#include "editing/clipboard.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Bitmap resources of the send states and of the busy animation's first frame.
constexpr int kSentResource = 149;
constexpr int kFailedResource = 148;
constexpr int kStartResource = 158;
constexpr int kNotSentResource = 159;
constexpr int kFirstBusyResource = 150;

// Side of a picture in logical units; the fixed coordinates in DrawPicture assume a 16 by 16
// square.
constexpr int kPictureSide = 16;

enum Picture
{
    kPictureSent,
    kPictureFailed,
    kPictureStart,
    kPictureNotSent,
    // Must stay last: busy frame i is drawn as kPictureFirstBusy + i, so the frames run on past
    // the end of the enumeration and reach the default case of DrawPicture.
    kPictureFirstBusy,
};

// The program draws the state pictures itself: a tick, a cross, an arrow, an exclamation mark
// and a ring of dots with one lit dot going round.
void DrawPicture(QPainter& p, int picture)
{
    p.setRenderHint(QPainter::Antialiasing);
    const QPen thick(Qt::black, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (picture) {
    case kPictureSent: {
        QPen pen = thick;
        pen.setColor(QColor(0, 140, 40));
        p.setPen(pen);
        p.drawPolyline(QPolygonF({{3.0, 8.5}, {6.5, 12.0}, {13.0, 4.0}}));
        break;
    }
    case kPictureFailed: {
        QPen pen = thick;
        pen.setColor(QColor(200, 30, 30));
        p.setPen(pen);
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    }
    case kPictureStart: {
        QPainterPath arrow;
        arrow.addPolygon(QPolygonF({{4.0, 3.0}, {13.0, 8.0}, {4.0, 13.0}}));
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(40, 90, 200));
        break;
    }
    case kPictureNotSent: {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 150, 0));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 4, 2, 5.5));
        p.drawRect(QRectF(7, 10.5, 2, 2));
        break;
    }
    default: {
        const int lit = picture - kPictureFirstBusy;
        p.setPen(Qt::NoPen);
        for (int i = 0; i < CDevGrid::kBusyFrameCount; ++i) {
            // Dots go clockwise from the top: i = 0 gives the centre (8, 3), and i = 2 gives a
            // quarter turn and the centre (13, 8). Only the dot whose number equals the frame is
            // lit.
            const double angle = 2 * std::numbers::pi * i / CDevGrid::kBusyFrameCount;
            const QPointF centre(8 + 5 * std::sin(angle), 8 - 5 * std::cos(angle));
            p.setBrush(i == lit ? QColor(40, 90, 200) : QColor(190, 200, 215));
            p.drawEllipse(centre, 1.8, 1.8);
        }
        break;
    }
    }
}

} // namespace

CDevGrid::CDevGrid(QWidget* parent) : CDevGridBase(parent) {}

CDevGrid::~CDevGrid() = default;

bool CDevGrid::GetChecked(long row) const
{
    if (m_entries == nullptr || !IsRow(row))
        return false;
    // A slot in the vector may hold no entry; such a row reads as unchecked, and SetChecked
    // ignores it.
    const CClipBoard* entry = (*m_entries)[static_cast<std::size_t>(row)].get();
    return entry != nullptr && entry->HasContent();
}

void CDevGrid::SetChecked(long row, bool checked)
{
    if (m_entries == nullptr || !IsRow(row))
        return;
    if (CClipBoard* entry = (*m_entries)[static_cast<std::size_t>(row)].get())
        entry->SetHasContent(checked);
}

int CDevGrid::GetBusyBitmap(int frame) const
{
    if (frame < 0 || frame >= kBusyFrameCount)
        return -1;
    return m_busyFrames[static_cast<std::size_t>(frame)];
}

std::size_t CDevGrid::RowCount() const
{
    return m_entries != nullptr ? m_entries->size() : 0;
}

const CLUMDevice* CDevGrid::RowDevice(std::size_t row) const
{
    if (m_entries == nullptr || row >= m_entries->size() || !(*m_entries)[row])
        return nullptr;
    // Points into the entry itself, so it is valid only while the caller keeps that entry. A null
    // result still gets a row, with an empty name and the unknown-type picture.
    return &(*m_entries)[row]->GetDevice();
}

std::uint32_t CDevGrid::HeadingId() const
{
    return IDS_CHANGED_DEVICES;
}

void CDevGrid::OnSetup()
{
    // The base class fills the rows first. Without entries the picture indices all stay at -1.
    CDevGridBase::OnSetup();
    if (!HasRows())
        return;
    m_sentBitmap = AddStateBitmap(kSentResource, kPictureSent);
    m_failedBitmap = AddStateBitmap(kFailedResource, kPictureFailed);
    m_startBitmap = AddStateBitmap(kStartResource, kPictureStart);
    m_notSentBitmap = AddStateBitmap(kNotSentResource, kPictureNotSent);
    for (int i = 0; i < kBusyFrameCount; ++i) {
        m_busyFrames[static_cast<std::size_t>(i)] =
            AddStateBitmap(kFirstBusyResource + i, kPictureFirstBusy + i);
    }
}

int CDevGrid::AddStateBitmap(int resourceId, int picture)
{
    const int index = AddBitmap(resourceId);
    QPixmap* bitmap = GetBitmap(index);
    // A picture is drawn only where the bitmap list holds a null pixmap for the resource; one that
    // is already there is kept.
    if (bitmap != nullptr && bitmap->isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels: at a ratio of 2 the pixmap is 32 by 32, while painting still
        // uses the 16 by 16 coordinates because the ratio is set on it before the painter starts.
        QPixmap drawn(QSize(kPictureSide, kPictureSide) * ratio);
        drawn.setDevicePixelRatio(ratio);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        DrawPicture(painter, picture);
        // The painter has to let go of the pixmap before it is copied into the grid's list.
        painter.end();
        *bitmap = drawn;
    }
    return index;
}

void CDevGrid::OnRowChange(long oldRow, long newRow)
{
    PostNotice(this, UWM_GRID_CHECK_CHANGED, static_cast<WPARAM>(oldRow),
               static_cast<LPARAM>(newRow));
}

} // namespace lumo
