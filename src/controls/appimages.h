#pragma once
// The program's own pictures: the device image list (16 x 16) shared by the catalog tree, the
// status bar and the device lists, the list image list (the same pictures 16 x 18), the
// activity lights (13 x 13), the program icon and the splash picture. Everything is drawn in
// code at the device pixel ratio it is shown at, so it stays crisp on any screen.
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <tuple>

#include <QIcon>
#include <QPixmap>
#include <QPoint>
#include <QSize>

class QPainter;

namespace lumo {

// Indices into the device and list image lists.
inline constexpr int kImageFirstDeviceType = 0; // types 0 to 4 at 0 to 4
inline constexpr int kImageUnknownDevice = 7;
inline constexpr int kImageAbsentOffset = 8; // a device's picture while it is absent
inline constexpr int kImageNoDevice = kImageUnknownDevice + kImageAbsentOffset; // 15
inline constexpr int kImageFirstTypeGroup = 16; // groups of types 0 to 4 at 16 to 20
inline constexpr int kImageUnknownTypeGroup = 23;
inline constexpr int kImageAllDevices = 24;
inline constexpr int kImageByDeviceType = 25;
inline constexpr int kImageCollections = 26;
inline constexpr int kImageNotLoggedIn = 27; // registered as overlay 1
inline constexpr int kImageLoggedIn = 28;    // registered as overlay 2
inline constexpr int kImageCount = 29;

// Overlay numbers as the tree and the status bar pass them.
inline constexpr int kNoOverlay = 0;
inline constexpr int kOverlayNotLoggedIn = 1;
inline constexpr int kOverlayLoggedIn = 2;

// Lights of the status bar.
inline constexpr int kLightDark = 0;
inline constexpr int kLightLit = 1;     // sent, good reply
inline constexpr int kLightFailure = 2; // send failed, bad reply
inline constexpr int kLightCount = 3;

// A list of equally sized pictures, each drawn on first use at the pixel ratio asked for; an
// overlay (1 or 2) is the picture registered for it drawn over the image.
class CImageList
{
public:
    using DrawImage = std::function<void(QPainter& painter, int index)>;

    CImageList(QSize imageSize, int count, DrawImage draw);

    QSize ImageSize() const { return size_; }
    int GetImageCount() const { return count_; }
    // overlay 1 or 2 shows image; -1 removes it.
    void SetOverlayImage(int image, int overlay);
    int GetOverlayImage(int overlay) const;

    // An index outside the list gives a null pixmap.
    QPixmap Pixmap(int index, int overlay = kNoOverlay, qreal devicePixelRatio = 1.0) const;
    QIcon Icon(int index, int overlay = kNoOverlay) const;
    // Draws at topLeft (logical pixels) at the painter's pixel ratio; nothing for a bad index.
    void Draw(QPainter& painter, int index, QPoint topLeft, int overlay = kNoOverlay) const;

private:
    QPixmap Render(int index, int overlay, qreal devicePixelRatio) const;

    QSize size_;
    int count_;
    DrawImage draw_;
    std::map<int, int> overlays_;
    mutable std::map<std::tuple<int, int, qreal>, QPixmap> cache_;
};

// The shared lists, made on first use (after the QApplication exists).
const CImageList& DeviceImageList();
const CImageList& ListImageList();
const CImageList& LightImageList();

QIcon ProgramIcon();
// A menu or tool-bar icon from the desktop's icon theme by its freedesktop name, else the
// program's own picture of that name; a null icon when neither exists. The program draws:
// document-open, document-import, document-send, document-save, network-connect,
// network-disconnect, mail-send, mail-send-receive, process-stop, edit-clear-all, edit-undo,
// edit-redo, edit-copy, edit-paste, preferences-system, view-list-tree, view-refresh,
// go-previous, go-next, help-contents, help-whatsthis, help-faq, help-about, window-new,
// application-exit.
QIcon CommandIcon(const QString& themeName);
// The program's own picture of a command, without looking at the theme.
QIcon OwnCommandIcon(const QString& themeName);
// The splash picture at the given pixel ratio with footer (version and copyright) at its foot;
// its logical size is SplashSize().
QPixmap SplashPixmap(const QString& footer, qreal devicePixelRatio = 1.0);
QSize SplashSize();

} // namespace lumo
