#pragma once
// The splash picture shown while the program starts: it closes when its time is up (but not
// before the main window exists, unless asked), on a key or mouse button press given to the
// splash itself, or when the program asks. "nologo" on the command line keeps it away.
#include <cstdint>
#include <functional>

#include <QSplashScreen>
#include <QTimer>

#include <QStringList>

namespace lumo {

class CSplash final : public QSplashScreen
{
    Q_OBJECT

public:
    // Flags.
    static constexpr std::uint16_t kCloseOnInput = 1;
    static constexpr std::uint16_t kIgnoreCommandLine = 2;
    static constexpr std::uint16_t kCloseWithoutMainWindow = 4;
    static constexpr int kNoTimer = -1;
    static constexpr int kStartupDurationMs = 5000;
    static constexpr int kMainWindowPollMs = 100;

    using MainWindowQuery = std::function<QWidget*()>;

    // Shows a splash unless the command line (arguments after the program's name) says not to;
    // null then. The splash deletes itself when it closes.
    static CSplash* Start(int durationMs, std::uint16_t flags, const QStringList& arguments,
                          MainWindowQuery mainWindow);

    // Asks the splash to close (it goes at the next turn of the event loop).
    void Hide();

protected:
    bool event(QEvent* event) override;

private:
    CSplash(const QPixmap& picture, int durationMs, std::uint16_t flags,
            MainWindowQuery mainWindow);
    void OnTimer();

    std::uint16_t flags_;
    MainWindowQuery mainWindow_;
    QTimer timer_;
};

// What the splash shows at its foot: version, build date and copyright.
QString SplashFooter();

} // namespace lumo
