#pragma once
// The application side of the main windows: one running copy per user, and operations on every
// open main window through the frame list.
#include <cstddef>
#include <memory>

#include <QObject>
#include <QString>

namespace lumo {

class CFrameList;
class CSingleInstance;

class CMultiTopApp : public QObject
{
    Q_OBJECT

public:
    explicit CMultiTopApp(CFrameList& frames, QObject* parent = nullptr);
    ~CMultiTopApp() override;

    // The status of a start that did not run: the running copy came to the front (0); or it
    // neither answered nor ended, and the user was told or stopped the wait (kExitNotStarted).
    static constexpr int kExitNotStarted = 1;

    // The single-instance check: true when this copy runs. False when another copy runs: it
    // came to the front, or it neither answered nor ended while this start waited for it.
    // runtimeDirectory: where the lock and server live; empty for the user's own.
    bool InitInstance(const QString& runtimeDirectory = {});
    // After a false InitInstance: the program's exit status.
    int GetInstanceExitCode() const { return instanceExitCode_; }

    CFrameList& Frames() const { return frames_; }
    // The main frame as a window, or null.
    QWidget* GetMainWindow() const;
    std::size_t GetFrameCount() const;
    // Brings the main window to the front, restoring it when minimised.
    void ActivateMainWindow();

private:
    CFrameList& frames_;
    std::unique_ptr<CSingleInstance> instance_;
    int instanceExitCode_ = 0;
};

} // namespace lumo
