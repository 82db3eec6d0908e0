/*
 * Decides at start whether this copy runs or gives way to one already running, and later raises
 * the main window when another start asks for it. InitInstance has to come first: it creates the
 * instance object and sets the exit status that is read after a false return. The main window is
 * looked up in the frame list at each use, never kept.
 */
#include "app/multitopapp.h"

#include <QWidget>

#include "app/runningcopynotice.h"
#include "app/singleinstance.h"
#include "comm/framelist.h"

namespace lumo {

CMultiTopApp::CMultiTopApp(CFrameList& frames, QObject* parent) : QObject(parent), frames_(frames)
{
}

CMultiTopApp::~CMultiTopApp() = default;

bool CMultiTopApp::InitInstance(const QString& runtimeDirectory)
{
    instance_ = std::make_unique<CSingleInstance>(runtimeDirectory);
    // Once the last window has closed, the copy is on its way out: a later start waits for
    // its end instead of handing over to it.
    instance_->SetAnswerCondition([this] { return GetMainWindow() != nullptr; });
    connect(instance_.get(), &CSingleInstance::ActivationRequested, this,
            &CMultiTopApp::ActivateMainWindow);
    CSingleInstance::Outcome outcome = CSingleInstance::Outcome::Undecided;
    {
        // The notice lives only in this block, so it is gone before the outcome is handled and
        // ReportRunningCopyHung is called.
        const CRunningCopyNotice notice(*instance_);
        outcome = instance_->Claim();
    }
    switch (outcome) {
    case CSingleInstance::Outcome::Alone:
        return true;
    case CSingleInstance::Outcome::HandedOver:
        instanceExitCode_ = 0;
        return false;
    case CSingleInstance::Outcome::GaveUp:
        ReportRunningCopyHung(*instance_);
        break;
    case CSingleInstance::Outcome::Cancelled:
    case CSingleInstance::Outcome::Undecided:
        break;
    }
    instanceExitCode_ = kExitNotStarted;
    return false;
}

QWidget* CMultiTopApp::GetMainWindow() const
{
    return dynamic_cast<QWidget*>(frames_.GetMainFrame());
}

std::size_t CMultiTopApp::GetFrameCount() const
{
    return frames_.GetFrameCount();
}

void CMultiTopApp::ActivateMainWindow()
{
    QWidget* window = GetMainWindow();
    if (!window)
        return;
    // Only the minimised bit is cleared, so a maximised window comes back maximised.
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace lumo
