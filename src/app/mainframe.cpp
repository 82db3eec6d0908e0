#include "app/mainframe.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollBar>
#include <QToolBar>
#include <QTreeWidgetItemIterator>

#include "app/activitystatusbar.h"
#include "app/catalog/devicecatalog.h"
#include "app/catalogtreeview.h"
#include "app/commandtable.h"
#include "app/lumeditapp.h"
#include "app/lumeditformview.h"
#include "app/lumeditgridview.h"
#include "app/lumeditsplitterwnd.h"
#include "app/panesizes.h"
#include "app/wpsaver.h"
#include "controls/appimages.h"
#include "controls/commandprompt.h"
#include "controls/editkeys.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

constexpr char kFirstWindowSection[] = "Windows\\";
constexpr char kOtherWindowSection[] = "Windows_";
constexpr char kNavBarsSuffix[] = "NavBars";
constexpr char kToolBarsSuffix[] = "ToolBars\\";
constexpr char kBarStateValue[] = "State";
constexpr char kStatusBarValue[] = "StatusBar";

// The device key the next new main window shows first; taken and reset by that window.
std::atomic<std::uint32_t> nextWindowDevice{0};

// The width the shown items of a tree need, with its frame and vertical scroll bar.
int CatalogContentWidth(QTreeWidget& tree)
{
    constexpr int kTextPadding = 8;
    int widest = 0;
    for (QTreeWidgetItemIterator it(&tree, QTreeWidgetItemIterator::NotHidden); *it; ++it) {
        const QRect rect = tree.visualItemRect(*it);
        if (rect.isEmpty())
            continue;
        const QFontMetrics metrics((*it)->font(0));
        widest = std::max(widest, rect.left() + tree.horizontalScrollBar()->value() +
                                      tree.iconSize().width() + kTextPadding +
                                      metrics.horizontalAdvance((*it)->text(0)));
    }
    const QScrollBar* bar = tree.verticalScrollBar();
    return widest + 2 * tree.frameWidth() + (bar->isVisible() ? bar->width() : 0);
}

// The commands a desktop editing key names: besides the keys of the table they answer every
// binding the desktop gives that key, so that the key does the menu's command wherever the
// focused field has no use for it, in whichever binding the user presses it.
struct DesktopKeyCommand
{
    std::uint32_t command;
    QKeySequence::StandardKey key;
};
constexpr DesktopKeyCommand kDesktopKeyCommands[] = {
    {ID_EDIT_UNDO, QKeySequence::Undo},
    {ID_EDIT_REDO, QKeySequence::Redo},
};

QList<QKeySequence> TableKeys(const CommandEntry& entry)
{
    QList<QKeySequence> keys;
    for (const QString& key :
         QString::fromLatin1(entry.accelerators).split(QStringLiteral("; "), Qt::SkipEmptyParts))
        keys.append(QKeySequence(key, QKeySequence::PortableText));
    return keys;
}

// The table's keys of the command, then the desktop's bindings of its editing key that no
// other command of the table holds.
QList<QKeySequence> CommandKeys(const CommandEntry& entry)
{
    QList<QKeySequence> keys = TableKeys(entry);
    for (const DesktopKeyCommand& desktop : kDesktopKeyCommands) {
        if (desktop.command != entry.id)
            continue;
        for (const QKeySequence& binding : DesktopKeyBindings(desktop.key)) {
            const auto heldElsewhere = [&binding, &entry](const CommandEntry& other) {
                return other.id != entry.id && TableKeys(other).contains(binding);
            };
            if (!keys.contains(binding) && std::ranges::none_of(CommandTable(), heldElsewhere))
                keys.append(binding);
        }
    }
    return keys;
}

} // namespace

CMainFrame::CMainFrame(Profile& profile, CFrameList& frames, CLUMDeviceList& devices,
                       CLumSettings& settings, QWidget* parent)
    : QMainWindow(parent), profile_(profile), frames_(frames), devices_(devices),
      settings_(settings), sink_(std::make_unique<QtMessageSink>(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(ProgramIcon());
    UpdateTitle();
    frames_.RegisterFrame(this);
    OnCreate();
    OnCreateClient();
    formView_->OnInitialUpdate();
    UpdateCommandUI();
}

CMainFrame::~CMainFrame()
{
    // Qt destroys the children after this body: nothing may post to this window, and the
    // session thread must be joined, before any member they could reach is gone.
    frames_.UnregisterFrame(this);
    StopViews();
}

void CMainFrame::StopViews()
{
    if (formView_)
        formView_->StopSession();
    if (treeView_)
        treeView_->SetMainFrame(nullptr);
    if (gridView_)
        gridView_->SetFrame(nullptr);
    if (statusBar_)
        statusBar_->SetOwner(nullptr);
}

bool CMainFrame::OnCreate()
{
    toolBar_ = new QToolBar(LoadQString(IDS_TOOLBAR_STANDARD), this);
    toolBar_->setObjectName(QStringLiteral("StandardToolBar"));
    addToolBar(Qt::TopToolBarArea, toolBar_);

    statusBar_ = new CActivityStatusBar(this);
    statusBar_->SetOwner(this);
    statusBar_->setMinimumHeight(kStatusBarMinHeight);
    setStatusBar(statusBar_);

    CreateActions();
    CreateMenus();
    CreateToolBar();
    LoadBarState();
    return true;
}

bool CMainFrame::OnCreateClient()
{
    outer_ = new CLumeditSplitterWnd(Qt::Horizontal, this);
    outer_->setObjectName(QStringLiteral("OuterSplitter"));
    inner_ = new CLumeditSplitterWnd(Qt::Vertical);
    inner_->setObjectName(QStringLiteral("InnerSplitter"));

    formView_ = new CLumeditFormView(profile_, devices_, settings_);
    gridView_ = new CLumeditGridView;
    treeView_ = new CLumeditTreeView(profile_, devices_, settings_);
    inner_->addWidget(formView_);
    inner_->addWidget(gridView_);
    inner_->setStretchFactor(0, 0);
    inner_->setStretchFactor(1, 1);
    outer_->addWidget(treeView_);
    outer_->addWidget(inner_);
    outer_->setStretchFactor(0, 0);
    outer_->setStretchFactor(1, 1);
    // The catalog column may be empty (hidden, or a stored width of 0); a drag stops short of it.
    treeView_->setMinimumWidth(CLumeditSplitterWnd::kDragLimit);
    outer_->setCollapsible(0, true);
    setCentralWidget(outer_);

    formView_->SetFrame(this, sink_.get(), &frames_);
    gridView_->SetFrame(this);
    treeView_->SetMainFrame(this);

    outer_->SetTogglesCatalog(true);
    outer_->SetCommandSink([this](std::uint32_t commandId) { PostCommand(commandId); });
    inner_->SetResizable(true);

    catalogPaneVisible_ = profile_.GetInt(GetProfileSection(kNavBarsSuffix), "Visible", 1) != 0;
    ApplyNavBar();
    LoadCatalog();
    gridView_->Rebuild();
    ShowFirstDevice();
    return true;
}

void CMainFrame::ShowFirstDevice()
{
    std::uint32_t device = nextWindowDevice.exchange(0);
    if (GetFrameIndex() == 0)
        device = static_cast<std::uint32_t>(
            profile_.GetInt(kSettingsDevicesSection, kLastDeviceValue, 0));
    if (device != 0)
        PostMessage(UWM_SHOW_DEVICE, device, 0);
}

void CMainFrame::CreateActions()
{
    for (const CommandEntry& entry : CommandTable()) {
        auto* action = new QAction(entry.textId ? LoadQString(entry.textId) : QString(), this);
        action->setData(entry.id);
        if (entry.icon)
            action->setIcon(CommandIcon(QString::fromLatin1(entry.icon)));
        action->setCheckable(entry.checkable);
        const CommandPrompt prompt = LoadCommandPrompt(entry.id);
        action->setStatusTip(prompt.statusTip);
        if (!prompt.toolTip.isEmpty())
            action->setToolTip(prompt.toolTip);
        action->setShortcuts(CommandKeys(entry));
        const std::uint32_t id = entry.id;
        connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
        // Commands without a menu still answer their accelerators.
        addAction(action);
        actions_[id] = action;
    }
}

void CMainFrame::CreateMenus()
{
    // A menu title's Alt+letter that is also a command's accelerator (Paste Special's Alt+V
    // under "&View") would make Qt refuse both as ambiguous, so the key did nothing. The command
    // keeps the key its menu item shows; such a menu is still reached with Alt and the arrows.
    QList<QKeySequence> accelerators;
    for (const auto& [id, action] : actions_)
        accelerators += action->shortcuts();
    for (const MenuEntry& entry : MainMenus()) {
        QString title = LoadQString(entry.titleId);
        if (accelerators.contains(QKeySequence::mnemonic(title)))
            title = StripMnemonics(title);
        QMenu* menu = menuBar()->addMenu(title);
        for (std::uint32_t id : entry.items) {
            if (id == kSeparator)
                menu->addSeparator();
            else
                menu->addAction(actions_.at(id));
        }
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandUI);
        menus_[entry.titleId] = menu;
    }
}

void CMainFrame::CreateToolBar()
{
    for (std::uint32_t id : ToolBarEntries()) {
        if (id == kSeparator)
            toolBar_->addSeparator();
        else
            toolBar_->addAction(actions_.at(id));
    }
}

void CMainFrame::LoadBarState()
{
    const std::string section = GetProfileSection(kToolBarsSuffix);
    std::vector<std::uint8_t> state;
    if (profile_.GetBinary(section, kBarStateValue, state))
        restoreState(QByteArray(reinterpret_cast<const char*>(state.data()),
                                static_cast<qsizetype>(state.size())));
    // A floating tool bar takes the geometry the state holds, whatever it is. One far larger
    // than a screen costs the window system a backing store of that size (seconds and
    // gigabytes at start-up), one beside every screen cannot be reached: it is fitted to the
    // screens before anything is drawn.
    if (toolBar_->isFloating())
        toolBar_->setGeometry(KeepOnScreen(toolBar_->geometry()));
    statusBar_->setVisible(profile_.GetInt(section, kStatusBarValue, 1) != 0);
}

void CMainFrame::SaveBarState()
{
    const std::string section = GetProfileSection(kToolBarsSuffix);
    const QByteArray state = saveState();
    profile_.WriteBinary(section, kBarStateValue,
                         std::span(reinterpret_cast<const std::uint8_t*>(state.constData()),
                                   static_cast<std::size_t>(state.size())));
    profile_.WriteInt(section, kStatusBarValue, statusBar_->isVisible() ? 1 : 0);
}

QAction* CMainFrame::GetAction(std::uint32_t commandId) const
{
    auto it = actions_.find(commandId);
    return it == actions_.end() ? nullptr : it->second;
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

void CMainFrame::SetNewWindowDevice(std::uint32_t key)
{
    nextWindowDevice = key;
}

// --- The catalog pane ---------------------------------------------------------------------

int CMainFrame::ReadNavHeight() const
{
    const int height =
        profile_.GetInt(GetProfileSection(kNavBarsSuffix), "Height", kDefaultNavHeight);
    return height > 0 && height < kDefaultNavHeight ? kDefaultNavHeight : height;
}

int CMainFrame::ReadNavWidth() const
{
    return std::max(profile_.GetInt(GetProfileSection(kNavBarsSuffix), "Width", kDefaultNavWidth),
                    0);
}

void CMainFrame::SaveNavHeight(int height)
{
    if (height > 0)
        profile_.WriteInt(GetProfileSection(kNavBarsSuffix), "Height",
                          std::max(height, kDefaultNavHeight));
}

void CMainFrame::SaveNavWidth(int width)
{
    if (width > 0)
        profile_.WriteInt(GetProfileSection(kNavBarsSuffix), "Width", width);
}

void CMainFrame::ApplyNavBar()
{
    const int total = std::max(outer_->width(), 1);
    if (catalogPaneVisible_) {
        outer_->SetResizable(true);
        const PaneSizes columns = CatalogColumnSizes(ReadNavWidth(), total);
        outer_->setSizes({columns.first, columns.second});
    } else {
        // Before the window is first shown the splitter has no width of its own to keep.
        if (paneSizesApplied_)
            SaveNavWidth(outer_->sizes().value(0));
        outer_->SetResizable(false);
        outer_->setSizes({0, total});
    }
    profile_.WriteInt(GetProfileSection(kNavBarsSuffix), "Visible", catalogPaneVisible_ ? 1 : 0);
}

void CMainFrame::OnViewDeviceCatalog()
{
    catalogPaneVisible_ = !catalogPaneVisible_;
    ApplyNavBar();
}

void CMainFrame::OnFitCatalog()
{
    const int needed = CatalogContentWidth(*treeView_);
    const int width = catalogPaneVisible_ ? outer_->sizes().value(0) : 0;
    if (width > needed) {
        catalogPaneVisible_ = !catalogPaneVisible_;
    } else {
        SaveNavWidth(needed + 1);
        catalogPaneVisible_ = true;
    }
    ApplyNavBar();
}

void CMainFrame::ApplyPaneSizes()
{
    const PaneSizes rows = FormRowSizes(ReadNavHeight(), inner_->height(), kDefaultNavHeight);
    inner_->setSizes({rows.first, rows.second});
    ApplyNavBar();
}

std::string CMainFrame::GetCatalogPath() const
{
    return CatalogFilePath(settings_.GetDeviceCatalogDirectory());
}

bool CMainFrame::SaveCatalog(FileSaveFailure* error)
{
    return !treeView_ || treeView_->SaveCatalog(GetCatalogPath(), error);
}

void CMainFrame::LoadCatalog()
{
    if (treeView_)
        treeView_->LoadCatalog(GetCatalogPath());
}

void CMainFrame::ReportCatalogProblem(const QString& text)
{
    ReportFileProblem(text);
}

void CMainFrame::ReportFileProblem(const QString& text)
{
    OpenWarning(text);
}

void CMainFrame::OpenWarning(const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Warning, LoadQString(IDS_LUMOEDIT), text,
                                QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (isVisible())
        box->open();
    else
        waitingProblems_.emplace_back(box);
}

// --- Closing ---------------------------------------------------------------------------------

bool CMainFrame::AskToAbandonPendingChanges()
{
    if (!HasPendingChanges())
        return true;
    // Close requests while the question is open are answered by it.
    ++modalDepth_;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, LoadQString(IDS_LUMOEDIT), LoadQString(IDS_CHANGES_PENDING_ABORT_ALL),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    --modalDepth_;
    closePending_ = false;
    return answer == QMessageBox::Yes;
}

bool CMainFrame::OnClose()
{
    // Whichever way the close came (the window system, the window's own Close, Exit, the end
    // of the session), what the fields show, in sight or not, is taken as a command takes it:
    // it is then asked about with the other pending changes, or stays pending for the windows
    // that remain. A field that refuses its text keeps the window open and says why.
    if (!CommitTyping())
        return false;
    // The session's end asked already, before the desktop closes the windows.
    const CLumeditApp* app = CLumeditApp::Instance();
    const bool answered = app && app->IsEndingAgreedSession();
    if (frames_.GetFrameCount() < 2 && !answered && !AskToAbandonPendingChanges())
        return false;
    closing_ = true;
    CWPSaver(this, profile_, GetProfileSection(kPlacementSuffix)).Save();
    if (paneSizesApplied_) {
        SaveNavHeight(inner_->sizes().value(0));
        SaveNavWidth(outer_->sizes().value(0));
    }
    SaveBarState();
    SaveCatalogOnClose();

    frames_.ReplaceMainFrame(this);
    // Logged out (the device is given about a second to answer) and the thread joined while
    // the window still stands; then the window leaves the list of main windows.
    formView_->StopSession();
    frames_.UnregisterFrame(this);
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (modalDepth_ > 0) {
        // A dialog of this window is open: its loop must not take the window away under it.
        closePending_ = true;
        event->ignore();
        return;
    }
    if (!closed_ && !OnClose()) {
        event->ignore();
        return;
    }
    closed_ = true;
    QMainWindow::closeEvent(event);
}

void CMainFrame::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!paneSizesApplied_) {
        paneSizesApplied_ = true;
        ApplyPaneSizes();
    }
    // Opened once the window has its place and size from this show.
    for (const QPointer<QWidget>& problem : std::exchange(waitingProblems_, {})) {
        if (auto* box = qobject_cast<QMessageBox*>(problem.data()))
            QMetaObject::invokeMethod(box, &QDialog::open, Qt::QueuedConnection);
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        frames_.SetMainFrame(this);
        ScheduleCommandUpdate();
    }
    QMainWindow::changeEvent(event);
}

} // namespace lumo
