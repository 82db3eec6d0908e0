/*
 * Renders a label off screen and checks that its plain and changed flags choose the background,
 * both as reported by GetBackground and as a real pixel, and that clearing both flags brings the
 * first colour back.
 */
#include "controls/staticex.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include "controls/sharedcolors.h"

namespace lumo {
namespace {

QRgb CornerPixel(CStaticEx& label)
{
    return label.grab().toImage().pixel(1, 1);
}

TEST(StaticEx, PlainWinsOverChangedAndEachRedrawsTheBackground)
{
    CStaticEx label(QStringLiteral("10.0.0.1"));
    label.resize(80, 20);
    const QRgb standard = CornerPixel(label);
    COLORREF color = 0;
    EXPECT_FALSE(label.GetBackground(color));

    label.SetChanged(true);
    ASSERT_TRUE(label.GetBackground(color));
    EXPECT_EQ(color, kChangedColor);
    EXPECT_EQ(CornerPixel(label), qRgb(255, 255, 192));

    // Changed is still set here, so the button-face colour proves which flag wins.
    label.SetPlain(true);
    ASSERT_TRUE(label.GetBackground(color));
    EXPECT_EQ(color, SharedSystemColors().btnFace);

    label.SetPlain(false);
    label.SetChanged(false);
    EXPECT_EQ(CornerPixel(label), standard);
}

} // namespace
} // namespace lumo
