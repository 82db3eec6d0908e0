// The drawing utilities: the bit array's bounds, the one-rectangle painting, the header's
// face, the picture and the themed edit border.
#include <gtest/gtest.h>

#include <climits>

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>

#include "controls/bitarray.h"
#include "controls/dib.h"
#include "controls/headerctrlex.h"
#include "controls/memdc.h"
#include "controls/sharedcolors.h"
#include "controls/themededitborder.h"
#include "controls_fixture.h"

namespace lumo {
namespace {

// The limit is the size in bits, not the storage. Ten bits take two bytes, so bits 10 and 12 would
// fit into the second byte, yet setting them does nothing and reading them gives false.
TEST(BitArray, BitsStayInsideTheirStorage)
{
    CBitArray ten(10, {0, 9, 10, -1, 12});
    EXPECT_EQ(ten.GetSize(), 10);
    EXPECT_EQ(ten.GetByteCount(), 2u);
    EXPECT_TRUE(ten.GetBit(0));
    EXPECT_TRUE(ten.GetBit(9));
    EXPECT_FALSE(ten.GetBit(10));
    ten.SetBit(10, true);
    EXPECT_FALSE(ten.GetBit(10));
    ten.SetBit(-1, true);
    EXPECT_FALSE(ten.GetBit(-1));
    ten.SetBit(9, false);
    EXPECT_FALSE(ten.GetBit(9));

    // A size of zero or less gives an empty array that still accepts calls. INT_MIN is included
    // because negating it or subtracting from it overflows.
    for (const int size : {0, -1, -7, -8, INT_MIN}) {
        CBitArray none(size, {0, 1, -1});
        EXPECT_EQ(none.GetSize(), 0) << size;
        EXPECT_EQ(none.GetByteCount(), 0u) << size;
        none.SetBit(0, true);
        none.SetBit(-3, true);
        EXPECT_FALSE(none.GetBit(0)) << size;
        EXPECT_FALSE(none.GetBit(-3)) << size;
        EXPECT_FALSE(none.GetBit(INT_MIN)) << size;
    }
}

// SetSize clears the bits even when the size stays the same. Nine bits need a second byte, and bit
// 8 is the first one in it.
TEST(BitArray, SetSizeClearsEveryBitAndKeepsTheLayout)
{
    CBitArray bits(16, {3, 15});
    bits.SetSize(16);
    EXPECT_FALSE(bits.GetBit(3));
    EXPECT_FALSE(bits.GetBit(15));
    bits.SetSize(9);
    EXPECT_EQ(bits.GetByteCount(), 2u);
    bits.SetBit(8, true);
    EXPECT_TRUE(bits.GetBit(8));
    bits.SetSize(-4);
    EXPECT_EQ(bits.GetSize(), 0);
    EXPECT_FALSE(bits.GetBit(8));
    const int listed[] = {1, 2};
    // Here the arguments are the size, the length of the list and the list of bits to set.
    CBitArray fromList(3, 2, listed);
    EXPECT_TRUE(fromList.GetBit(1) && fromList.GetBit(2) && !fromList.GetBit(0));
    EXPECT_FALSE(CBitArray(3, 5, nullptr).GetBit(0)) << "no list";
}

// Drawing through the CMemDC uses the painter's own coordinates. Both fills start at (0, 0), but
// only the part inside 10..19 reaches the image: (12, 12) lies in the blue fill, (18, 18) only in
// the green one.
TEST(MemDC, ClearsItsRectangleKeepsDrawingInsideAndRestoresThePainter)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::red);
    const QRect area(10, 10, 10, 10);
    {
        // The block ends the CMemDC before the painter is examined, because the pen and the
        // clipping are to be as before once it is gone.
        CMemDC dc(painter, RGB(0, 0, 255), &area);
        EXPECT_TRUE(dc.IsMemory());
        dc->setPen(Qt::green);
        dc->fillRect(QRect(0, 0, 40, 40), Qt::green);
        dc->fillRect(QRect(0, 0, 15, 15), Qt::blue);
    }
    EXPECT_EQ(painter.pen().color(), QColor(Qt::red));
    EXPECT_FALSE(painter.hasClipping());
    painter.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << "outside the rectangle";
    EXPECT_EQ(image.pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(18, 18), QColor(Qt::green));
}

TEST(HeaderCtrlEx, TheRoomBesideTheSectionsShowsTheButtonFace)
{
    QStandardItemModel model(1, 1);
    QTableView view;
    auto* header = new CHeaderCtrlEx(Qt::Horizontal, &view);
    view.setHorizontalHeader(header);
    view.setModel(&model);
    view.resize(400, 200);
    // The one section takes 50 pixels of a header about 400 wide, so a point 5 pixels from the
    // right edge lies well beside it.
    header->resizeSection(0, 50);
    test::ShowActive(view);
    const QImage image = header->grab().toImage();
    const QColor beside = image.pixelColor(header->width() - 5, header->height() / 2);
    EXPECT_EQ(beside, ToQColor(SharedSystemColors().btnFace));
}

TEST(Dib, DrawsWholeOrStretchedAndReadsItsColourTable)
{
    CDib dib;
    EXPECT_FALSE(dib.LoadResource(QStringLiteral(":/no/such/picture.png")));
    EXPECT_TRUE(dib.IsNull());
    // The picture is red except for its lower right pixel, which makes the place and the scale of
    // each drawing visible.
    QImage indexed(2, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(255, 0, 0), qRgb(0, 0, 255)});
    indexed.fill(0);
    indexed.setPixel(1, 1, 1);
    ASSERT_TRUE(dib.Attach(indexed));
    QRgb table[4] = {};
    // The result is the number of entries written: the smaller of the room given and the length of
    // the table, so 2 for room for four and 1 for room for one.
    EXPECT_EQ(dib.GetColorTable(table, 4), 2);
    EXPECT_EQ(table[1], qRgb(0, 0, 255));
    EXPECT_EQ(dib.GetColorTable(table, 1), 1);

    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    // Without a rectangle the picture goes to the origin at its own size and covers pixels 0 and
    // 1. The second drawing doubles it into 4..7, where blue fills 6..7, and (2, 2) between them
    // stays white.
    EXPECT_TRUE(dib.Draw(painter));
    const QRect stretched(4, 4, 4, 4);
    EXPECT_TRUE(dib.Draw(painter, &stretched));
    painter.end();
    EXPECT_EQ(target.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(7, 7), qRgb(0, 0, 255)) << "the blue quarter, stretched";
    dib.Free();
    EXPECT_TRUE(dib.IsNull());
}

// Attach replaces an existing frame, here a plain box, by the style's sunken panel. A control with
// no frame can be attached too, but keeps its look and reports that it is not themed.
TEST(ThemedEditBorder, FramedControlsGetTheStyleFramePlainOnesStayPlain)
{
    QWidget window;
    auto* rich = new QTextEdit(&window);
    rich->setFrameStyle(QFrame::Box | QFrame::Plain);
    rich->setReadOnly(true);
    auto* plain = new QTextEdit(&window);
    plain->setFrameShape(QFrame::NoFrame);
    auto* line = new QLineEdit(&window);
    EXPECT_FALSE(CThemedEditBorder::Attach(nullptr));
    ASSERT_TRUE(CThemedEditBorder::Attach(rich));
    EXPECT_FALSE(CThemedEditBorder::Attach(rich)) << "once per control";
    ASSERT_TRUE(CThemedEditBorder::Attach(plain));
    ASSERT_TRUE(CThemedEditBorder::Attach(line));

    EXPECT_TRUE(CThemedEditBorder::Of(rich)->IsThemed());
    EXPECT_EQ(rich->frameShape(), QFrame::StyledPanel);
    EXPECT_EQ(rich->frameShadow(), QFrame::Sunken);
    EXPECT_FALSE(CThemedEditBorder::Of(plain)->IsThemed());
    EXPECT_EQ(plain->frameShape(), QFrame::NoFrame);
    EXPECT_TRUE(CThemedEditBorder::Of(line)->IsThemed());

    // The new control may get the address of the deleted one, so anything remembered about the old
    // control by its address would make this Attach fail.
    delete rich;
    auto* again = new QTextEdit(&window);
    EXPECT_TRUE(CThemedEditBorder::Attach(again)) << "a new control after one went away";
}

} // namespace
} // namespace lumo
