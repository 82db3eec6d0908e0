#include "controls/appimages.h"

#include <set>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace lumo {
namespace {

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
    EXPECT_TRUE(DeviceImageList().Pixmap(kImageCount).isNull());
    EXPECT_TRUE(DeviceImageList().Pixmap(-1).isNull());
}

TEST(AppImages, EveryIndexInUseHasItsOwnPictureAndTheGapsStayEmpty)
{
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
        const QByteArray bytes(reinterpret_cast<const char*>(image.constBits()),
                               static_cast<qsizetype>(image.sizeInBytes()));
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
    EXPECT_EQ(PaintedPixels(splash), splash.width() * splash.height());
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

TEST(AppImages, EveryCommandTheProgramDrawsHasItsOwnPicture)
{
    const QStringList names{"document-open",   "document-import",   "document-send",
                            "document-save",   "network-connect",   "network-disconnect",
                            "mail-send",       "mail-send-receive", "process-stop",
                            "edit-clear-all",  "edit-undo",         "edit-redo",
                            "edit-copy",       "edit-paste",        "preferences-system",
                            "view-list-tree",  "view-refresh",      "go-previous",
                            "go-next",         "help-contents",     "help-whatsthis",
                            "help-faq",        "help-about",        "window-new",
                            "application-exit"};
    std::set<QByteArray> seen;
    for (const QString& name : names) {
        const QIcon icon = OwnCommandIcon(name);
        ASSERT_FALSE(icon.isNull()) << name.toStdString();
        const QPixmap pixmap = icon.pixmap(QSize(16, 16));
        EXPECT_GT(PaintedPixels(pixmap), 20) << name.toStdString();
        const QImage image = pixmap.toImage();
        EXPECT_TRUE(seen.insert(QByteArray(reinterpret_cast<const char*>(image.constBits()),
                                           image.sizeInBytes()))
                        .second)
            << name.toStdString();
        EXPECT_FALSE(CommandIcon(name).isNull()) << "the theme's, or else the program's";
    }
    EXPECT_TRUE(OwnCommandIcon("no-such-command").isNull());
}

} // namespace
} // namespace lumo
