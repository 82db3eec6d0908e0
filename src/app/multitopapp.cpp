#include "app/multitopapp.h"

#include <QCoreApplication>
#include <QWidget>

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
    if (!instance_->Claim())
        return false;
    connect(instance_.get(), &CSingleInstance::ActivationRequested, this,
            &CMultiTopApp::ActivateMainWindow);
    return true;
}

QWidget* CMultiTopApp::GetMainWindow() const
{
    return dynamic_cast<QWidget*>(frames_.GetMainFrame());
}

std::size_t CMultiTopApp::GetFrameCount() const
{
    return frames_.GetFrameCount();
}

void CMultiTopApp::CloseAllFrames()
{
    frames_.CloseAllFrames([] { QCoreApplication::processEvents(); });
}

void CMultiTopApp::ActivateMainWindow()
{
    QWidget* window = GetMainWindow();
    if (!window)
        return;
    if (window->isMinimized())
        window->setWindowState((window->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace lumo
