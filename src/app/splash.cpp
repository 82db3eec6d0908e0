/*
 * Creates, times and closes the splash picture. Start decides whether there is one at all and
 * hands out an object that owns itself; afterwards the timer, input or Hide leads to close, which
 * deletes it. The caller's query for the main window serves twice: the timer holds the splash open
 * until the query finds a window, and the splash's destruction brings that window to the front.
 */
#include "app/splash.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>

#include "app/commandlineinfoex.h"
#include "app/versioninfo.h"
#include "controls/appimages.h"
#include "controls/loadqstring.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Any key counts, modifiers included, but of the mouse only the three main buttons: wheel turns,
// movement and side buttons leave the splash open.
bool IsClosingInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const Qt::MouseButton button = static_cast<const QMouseEvent*>(event)->button();
        return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
    }
    default:
        return false;
    }
}

} // namespace

QString SplashFooter()
{
    return LoadQString(IDS_VERSION_LABEL) + GetProductVersion() + QStringLiteral("    ") +
           LoadQString(IDS_BUILD_DATE_LABEL) + GetBuildDate() + u'\n' + GetLegalCopyright();
}

// Null also when no picture can be made, so callers must check the result even with
// kIgnoreCommandLine. They must not delete the splash, and a pointer they keep dangles once it has
// closed.
CSplash* CSplash::Start(int durationMs, std::uint16_t flags, const QStringList& arguments,
                        MainWindowQuery mainWindow)
{
    if (!(flags & kIgnoreCommandLine)) {
        CCommandLineInfoEx commandLine;
        commandLine.Parse(arguments);
        if (!commandLine.ShowSplash() ||
            commandLine.HasOption(QString::fromUtf16(CCommandLineInfoEx::kNoLogo)))
            return nullptr;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    const QPixmap picture = SplashPixmap(SplashFooter(), ratio);
    if (picture.isNull())
        return nullptr;
    return new CSplash(picture, durationMs, flags, std::move(mainWindow));
}

CSplash::CSplash(const QPixmap& picture, int durationMs, std::uint16_t flags,
                 MainWindowQuery mainWindow)
    : QSplashScreen(picture, Qt::WindowStaysOnTopHint), flags_(flags),
      mainWindow_(std::move(mainWindow))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::ArrowCursor);
    connect(&timer_, &QTimer::timeout, this, &CSplash::OnTimer);
    // The lambda holds its own copy of the query, because destroyed is emitted from QObject's
    // destructor, when the member mainWindow_ no longer exists.
    connect(this, &QObject::destroyed, this, [mainWindow = mainWindow_] {
        if (QWidget* window = mainWindow ? mainWindow() : nullptr) {
            window->raise();
            window->activateWindow();
        }
    });
    show();
    raise();
    // Paints at once; during startup the event loop may not turn for some time.
    repaint();
    if (durationMs != kNoTimer) {
        timer_.setSingleShot(true);
        timer_.start(durationMs);
    }
}

// Queued so that the close does not happen inside the event handler that asked for it. If the
// splash is gone by then, Qt drops the call.
void CSplash::Hide()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The timer stays single-shot and is started anew for each look. With 5000 ms and a main window
// that appears at 5230, looks follow about every 100 ms and the splash closes near 5300. An empty
// query counts as no window.
void CSplash::OnTimer()
{
    if (!(flags_ & kCloseWithoutMainWindow) && !(mainWindow_ && mainWindow_())) {
        timer_.start(kMainWindowPollMs);
        return;
    }
    close();
}

bool CSplash::event(QEvent* event)
{
    // Only input meant for the splash closes it: a click or key the user gives the main window
    // meanwhile is the user's work and reaches that window.
    if ((flags_ & kCloseOnInput) && IsClosingInput(event)) {
        Hide();
        return true;
    }
    return QSplashScreen::event(event);
}

} // namespace lumo
