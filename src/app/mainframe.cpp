#include "app/mainframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMenuBar>
#include <QToolBar>

#include "app/activitystatusbar.h"
#include "app/appcommands.h"
#include "app/wpsaver.h"
#include "controls/appimages.h"
#include "controls/loadqstring.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

constexpr char kFirstWindowSection[] = "Windows\\";
constexpr char kOtherWindowSection[] = "Windows_";
constexpr char kPlacementSuffix[] = "MainWnd";

} // namespace

CMainFrame::CMainFrame(Profile& profile, CFrameList& frames, QWidget* parent)
    : QMainWindow(parent), profile_(profile), frames_(frames),
      sink_(std::make_unique<QtMessageSink>(this)), statusBar_(new CActivityStatusBar(this)),
      toolBar_(new QToolBar(LoadQString(IDS_TOOLBAR_STANDARD), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LoadQString(IDS_LUMOEDIT));
    setWindowIcon(ProgramIcon());
    frames_.RegisterFrame(this);

    toolBar_->setObjectName(QStringLiteral("StandardToolBar"));
    addToolBar(toolBar_);
    statusBar_->SetOwner(this);
    setStatusBar(statusBar_);
    setCentralWidget(new QWidget);
    CreateMenus();
}

CMainFrame::~CMainFrame()
{
    // No worker may post to a window that is going away.
    frames_.UnregisterFrame(this);
}

void CMainFrame::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(LoadQString(IDS_MENU_FILE));
    AddCommand(file, ID_APP_EXIT, IDS_MENU_EXIT, "application-exit");
    QMenu* window = menuBar()->addMenu(LoadQString(IDS_MENU_WINDOW));
    toolBar_->addAction(AddCommand(window, ID_FILE_NEW_FRAME, IDS_MENU_NEW_WINDOW, "window-new"));
    QMenu* help = menuBar()->addMenu(LoadQString(IDS_MENU_HELP));
    toolBar_->addAction(AddCommand(help, ID_APP_ABOUT, IDS_MENU_ABOUT, "help-about"));
}

QAction* CMainFrame::AddCommand(QMenu* menu, std::uint32_t commandId, std::uint32_t textId,
                                const char* themeIcon)
{
    auto* action = new QAction(LoadQString(textId), this);
    action->setData(commandId);
    if (themeIcon)
        action->setIcon(CommandIcon(QString::fromLatin1(themeIcon)));
    // A command's prompt: the status bar text, a line break, the tool tip.
    const QString prompt = LoadQString(commandId);
    const qsizetype lineBreak = prompt.indexOf(u'\n');
    action->setStatusTip(prompt.left(lineBreak));
    if (lineBreak >= 0)
        action->setToolTip(prompt.mid(lineBreak + 1));
    connect(action, &QAction::triggered, this, [this, commandId] { OnCommand(commandId); });
    menu->addAction(action);
    actions_[commandId] = action;
    return action;
}

QAction* CMainFrame::GetAction(std::uint32_t commandId) const
{
    auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
}

void CMainFrame::OnCommand(std::uint32_t commandId)
{
    emit AppCommand(commandId);
}

std::uint32_t CMainFrame::GetFrameIndex() const
{
    return frames_.GetFrameIndex(this);
}

std::string CMainFrame::GetProfileSection(std::string_view suffix) const
{
    const std::uint32_t index = GetFrameIndex();
    std::string section = index == 0 ? std::string(kFirstWindowSection)
                                     : kOtherWindowSection + std::to_string(index) + '\\';
    section += suffix;
    return section;
}

bool CMainFrame::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return sink_->PostMessage(message, wParam, lParam);
}

LPARAM CMainFrame::SendMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    return OnMessage(message, wParam, lParam);
}

void CMainFrame::EnableFrame(bool enable)
{
    setEnabled(enable);
}

void CMainFrame::PostCloseRequest()
{
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void CMainFrame::PostToFrame(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    PostMessage(message, wParam, lParam);
}

void CMainFrame::PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    frames_.PostToAllFrames(message, wParam, lParam);
}

void CMainFrame::PostCommand(std::uint32_t commandId)
{
    QMetaObject::invokeMethod(
        this, [this, commandId] { OnCommand(commandId); }, Qt::QueuedConnection);
}

LPARAM CMainFrame::OnMessage(std::uint32_t message, WPARAM wParam, LPARAM /*lParam*/)
{
    switch (message) {
    case UWM_TRANSFER_ACTIVITY:
        statusBar_->OnTransferActivity(wParam);
        break;
    case UWM_DEVICE_REFRESH:
        statusBar_->InvalidateDevicePane();
        break;
    default:
        break;
    }
    return 0;
}

bool CMainFrame::event(QEvent* event)
{
    if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            OnMessage(message, wParam, lParam);
        }))
        return true;
    return QMainWindow::event(event);
}

void CMainFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        frames_.SetMainFrame(this);
    QMainWindow::changeEvent(event);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    frames_.ReplaceMainFrame(this);
    CWPSaver(this, profile_, GetProfileSection(kPlacementSuffix)).Save();
    QMainWindow::closeEvent(event);
}

} // namespace lumo
