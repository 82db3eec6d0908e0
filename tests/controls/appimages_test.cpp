/*
 * Draws the program's image lists, icons and splash screen and checks them by their pixels: sizes,
 * blank gaps, pictures that repeat, and contrast against the bar. PaintedPixels tells a drawn
 * picture from an empty one, and ApartFromBar measures how well a picture stands out from its
 * background. The command names form one shared list, which both the duplicate check and the
 * palette check walk through. The last test changes the application palette between two drawings,
 * so the order of its steps matters.
 */
#include "controls/appimages.h"

#include <set>

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "controls/statecolor.h"
#include "support/lightness.h"
#include "support/shots.h"

namespace lumo {
namespace {

// Counts the pixels that are not fully transparent. The conversion gives every image an alpha
// channel in a known format, and a null pixmap counts as 0.
int PaintedPixels(const QPixmap& pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    }
    return count;
}

TEST(AppImages, ListsHaveTheirSizesAndTheLoginOverlays)
{
    for (const CImageList* list : {&DeviceImageList(), &ListImageList()}) {
        EXPECT_EQ(list->GetImageCount(), kImageCount);
        EXPECT_EQ(list->GetOverlayImage(kOverlayNotLoggedIn), 27);
        EXPECT_EQ(list->GetOverlayImage(kOverlayLoggedIn), 28);
    }
    EXPECT_EQ(DeviceImageList().ImageSize(), QSize(16, 16));
    EXPECT_EQ(ListImageList().ImageSize(), QSize(16, 18));
    EXPECT_EQ(LightImageList().ImageSize(), QSize(13, 13));
    EXPECT_EQ(LightImageList().GetImageCount(), 3);

    // Drawn at the pixel ratio asked for, not scaled up afterwards.
    const QPixmap sharp = ListImageList().Pixmap(kImageFirstDeviceType, kNoOverlay, 2.0);
    EXPECT_EQ(sharp.size(), QSize(32, 36));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(16, 18));
    // Valid indexes end at kImageCount - 1. An index outside the list gives a null pixmap, unlike
    // an unused index inside it, which gives a blank picture.
    EXPECT_TRUE(DeviceImageList().Pixmap(kImageCount).isNull());
    EXPECT_TRUE(DeviceImageList().Pixmap(-1).isNull());
}

TEST(AppImages, EveryIndexInUseHasItsOwnPictureAndTheGapsStayEmpty)
{
    // Indexes without a picture. They must stay blank, so a picture added at one of them has to be
    // taken out of this set.
    const std::set<int> unused{5, 6, 13, 14, 21, 22};
    std::set<QByteArray> seen;
    for (int i = 0; i < kImageCount; ++i) {
        const QPixmap pixmap = DeviceImageList().Pixmap(i);
        if (unused.count(i)) {
            EXPECT_EQ(PaintedPixels(pixmap), 0) << i;
            continue;
        }
        EXPECT_GT(PaintedPixels(pixmap), 0) << i;
        const QImage image = pixmap.toImage();
        // QByteArray copies the pixels, so the set stays valid after the image is gone.
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                               static_cast<qsizetype>(image.sizeInBytes()));
        // The insert fails when the same bytes are already there, which means that two indexes
        // show the same picture.
        EXPECT_TRUE(seen.insert(bytes).second) << "image " << i << " repeats another";
    }
}

TEST(AppImages, OverlayIsDrawnOverTheImage)
{
    const QImage plain = DeviceImageList().Pixmap(0).toImage();
    const QImage notLoggedIn = DeviceImageList().Pixmap(0, kOverlayNotLoggedIn).toImage();
    const QImage loggedIn = DeviceImageList().Pixmap(0, kOverlayLoggedIn).toImage();
    EXPECT_NE(plain, notLoggedIn);
    EXPECT_NE(notLoggedIn, loggedIn);
    // The top right corner is untouched by the badge.
    EXPECT_EQ(plain.pixel(14, 4), loggedIn.pixel(14, 4));
}

TEST(AppImages, ProgramIconAndSplash)
{
    const QIcon icon = ProgramIcon();
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(icon.pixmap(48, 48).size(), QSize(48, 48));
    const QPixmap splash = SplashPixmap(QStringLiteral("Version 1"), 2.0);
    EXPECT_EQ(splash.deviceIndependentSize(), QSizeF(SplashSize()));
    // Width and height of a pixmap are in real pixels, as is the count, so the comparison holds at
    // ratio 2 as well. The splash must leave no pixel fully transparent.
    EXPECT_EQ(PaintedPixels(splash), splash.width() * splash.height());
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

// Built on the first call and shared from then on. A command that is missing here is not checked
// by either test that uses the list.
const QStringList& CommandNames()
{
    static const QStringList names{
        "document-open",    "document-import", "document-send",      "document-save",
        "network-connect",  "network-disconnect", "mail-send",       "mail-send-receive",
        "process-stop",     "edit-clear-all",  "edit-undo",          "edit-redo",
        "edit-copy",        "edit-paste",      "preferences-system", "view-list-tree",
        "view-refresh",     "go-previous",     "go-next",            "help-contents",
        "help-whatsthis",   "help-faq",        "help-about",         "window-new",
        "application-exit"};
    return names;
}

TEST(AppImages, EveryCommandTheProgramDrawsHasItsOwnPicture)
{
    std::set<QByteArray> seen;
    for (const QString& name : CommandNames()) {
        const QIcon icon = OwnCommandIcon(name);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        const QPixmap pixmap = icon.pixmap(QSize(16, 16));
        // More than a few stray pixels have to be painted for the picture to count as drawn.
        EXPECT_GT(PaintedPixels(pixmap), 20) << name.toStdString();
        const QImage image = pixmap.toImage();
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                           image.sizeInBytes()))
                        .second)
            << name.toStdString();
        EXPECT_FALSE(CommandIcon(name).isNull()) << "the theme's, or else the program's";
    }
    // An unknown name gives a null icon, so a misspelt command is noticed in the checks above.
    EXPECT_TRUE(OwnCommandIcon("no-such-command").isNull());
}

constexpr int kBarPictureSize = 24;

// How much of a picture drawn on a bar of that colour stands 3:1 apart from the bar: the share
// of its outline (its opaque pixels next to a clear one) and the share of all its opaque
// pixels. An outlined light shape shows by its outline on a light bar, by itself on a dark one.
struct StandingApart
{
    double outline;
    double body;
};

// Lays the picture over the bar's colour first and measures contrast on the result, because a
// partly transparent pixel is seen mixed with the bar.
StandingApart ApartFromBar(const QPixmap& picture, const QColor& bar)
{
    // Alpha runs from 0 to 255. Softer pixels, such as smoothed edges, belong to neither share and
    // count as clear when a neighbour looks at them.
    constexpr int kOpaque = 192;
    const QImage drawn = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    QImage onBar(drawn.size(), QImage::Format_RGB32);
    onBar.fill(bar);
    // The temporary painter is destroyed at the end of the statement, so painting is finished
    // before the pixels are read.
    QPainter(&onBar).drawImage(0, 0, drawn);
    const auto opaque = [&drawn](int x, int y) {
        // Points outside the image count as clear, so a shape that touches the image's edge has
        // its outline there. The bounds test comes first because pixel() must not be asked for
        // such a point.
        return drawn.rect().contains(x, y) && qAlpha(drawn.pixel(x, y)) >= kOpaque;
    };
    int outline = 0, outlineApart = 0, body = 0, bodyApart = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            if (!opaque(x, y))
                continue;
            const bool apart = ContrastRatio(test::PixelColor(onBar, {x, y}), ToColorRef(bar)) >=
                               kMinStateContrast;
            ++body;
            bodyApart += apart;
            // Only the four direct neighbours count. A pixel that touches a clear one just at a
            // corner is body, not outline.
            if (!opaque(x - 1, y) || !opaque(x + 1, y) || !opaque(x, y - 1) || !opaque(x, y + 1)) {
                ++outline;
                outlineApart += apart;
            }
        }
    }
    // A picture without opaque pixels gives 0 for both shares instead of dividing by zero, and so
    // fails the test below.
    return {outline ? double(outlineApart) / outline : 0.0, body ? double(bodyApart) / body : 0.0};
}

// Base classes are constructed from left to right, so DesktopPaletteFirst is set up before the
// gtest base and before the test body reads the palette.
class CommandPicturesOnPalettes : public test::DesktopPaletteFirst,
                                  public ::testing::TestWithParam<test::DesktopPalette>
{
};

// Every picture shows on the bar of each palette: at least half of its outline, or of the
// picture itself, stands 3:1 apart from the bar.
TEST_P(CommandPicturesOnPalettes, EveryPictureShowsOnTheBar)
{
    const QColor bar = QApplication::palette().color(QPalette::Window);
    const QSize size(kBarPictureSize, kBarPictureSize);
    // One column per command and two rows: the normal look above, the disabled one below.
    QPixmap sheet(size.width() * CommandNames().size(), 2 * size.height());
    sheet.fill(bar);
    QPainter painter(&sheet);
    int at = 0;
    for (const QString& name : CommandNames()) {
        const QIcon icon = OwnCommandIcon(name);
        const StandingApart apart = ApartFromBar(icon.pixmap(size), bar);
        // Either share is enough. A light shape with a dark outline on a light bar might reach 0.9
        // for its outline and 0.2 for its body, and passes. Only the normal look is measured; the
        // disabled one is just drawn on the sheet.
        EXPECT_GE(std::max(apart.outline, apart.body), 0.5)
            << name.toStdString() << ": outline " << apart.outline << ", body " << apart.body;
        painter.drawPixmap(at, 0, icon.pixmap(size));
        painter.drawPixmap(at, size.height(), icon.pixmap(size, QIcon::Disabled));
        at += size.width();
    }
    // The painter must let go of the sheet before it is saved.
    painter.end();
    test::SaveShot(sheet, QStringLiteral("command-pictures-%1").arg(GetParam().name));
}

INSTANTIATE_TEST_SUITE_P(Palettes, CommandPicturesOnPalettes,
                         ::testing::ValuesIn(test::kStatePalettes), test::DesktopPaletteName);

// A picture drawn once under one palette is drawn anew under another, in each of its looks: the
// same as a picture never drawn before.
TEST(AppImages, ACommandPictureFollowsAChangeOfPalette)
{
    const QSize size(kBarPictureSize, kBarPictureSize);
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Selected}) {
        for (const QString& name : {QStringLiteral("mail-send"), QStringLiteral("edit-undo")}) {
            SCOPED_TRACE(name.toStdString() + " in mode " + std::to_string(mode));
            // The result is dropped on purpose: this drawing gives the icon a chance to keep a
            // picture made under the first palette.
            OwnCommandIcon(name).pixmap(size, mode);
            // The palette has to change between the two drawings. Set any earlier, both would use
            // the same colours and a kept picture would go unnoticed.
            const test::ApplicationPalette dark(test::DarkerPalette());
            QIcon fresh = OwnCommandIcon(name);
            fresh.detach(); // an engine of its own, that has drawn nothing yet
            // A picture kept from the first palette would differ here from the one the fresh
            // engine draws under the dark palette.
            EXPECT_EQ(OwnCommandIcon(name).pixmap(size, mode).toImage(),
                      fresh.pixmap(size, mode).toImage());
        }
    }
}

} // namespace
} // namespace lumo
