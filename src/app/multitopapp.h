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

    // The single-instance check: false when another copy runs (it was asked to come to the
    // front). runtimeDirectory: where the lock and server live; empty for the user's own.
    bool InitInstance(const QString& runtimeDirectory = {});

    CFrameList& Frames() const { return frames_; }
    // The main frame as a window, or null.
    QWidget* GetMainWindow() const;
    std::size_t GetFrameCount() const;
    // Close requests to every frame, the main frame last.
    void CloseAllFrames();
    // Brings the main window to the front, restoring it when minimised.
    void ActivateMainWindow();

private:
    CFrameList& frames_;
    std::unique_ptr<CSingleInstance> instance_;
};

} // namespace lumo
