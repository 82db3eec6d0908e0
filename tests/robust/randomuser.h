#pragma once
// Plays a careless user on the whole program from a seed: clicks, double clicks, context menus,
// drags, wheel turns, keys and typed text on the main windows and on whatever dialog or menu
// they open, menu and tool-bar commands, and answers to message boxes and file dialogs. Each
// step is one timer tick; a step that opens a modal window keeps the ticks coming inside its
// loop, so later steps drive that window and, after a budget of input, close it. After every
// step the pending-change rule is checked. When the time is up the run closes every window.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QFileDialog;
class QMenu;
class QMessageBox;
class QWidget;

namespace lumo {
class CLumeditApp;
class CMainFrame;
} // namespace lumo

namespace lumo::robust {

class FakeFleet;
class PendingGuard;
class Watchdog;

// Takes the URLs the program asks the desktop to open (help pages, release notes), so the run
// never starts a browser.
class UrlSink : public QObject
{
    Q_OBJECT

public:
    int Opened() const { return opened_; }

public slots:
    void Open(const QUrl& url);

private:
    int opened_ = 0;
};

struct RunSetup
{
    std::uint32_t seed = 1;
    int seconds = 60;
    QString setupDirectory;
    QString firmwareDirectory;
};

struct RunStats
{
    std::uint64_t steps = 0;
    std::uint64_t commands = 0;
    std::uint64_t modals = 0;
    std::uint64_t popups = 0;
    std::uint64_t filesChosen = 0;
    std::uint64_t faultSwitches = 0;
    std::uint64_t windowsReopened = 0;
    int deepest = 0;
};

class RandomUser : public QObject
{
public:
    RandomUser(const RunSetup& setup, CLumeditApp& app, FakeFleet& fleet, PendingGuard& guard,
               Watchdog& watchdog);

    // Schedules the first step; the application's event loop ends when the run has closed
    // every window (or failed).
    void Start();
    bool Failed() const { return failed_; }
    const std::string& Problem() const { return problem_; }
    const RunStats& Stats() const { return stats_; }

private:
    using Action = std::function<void()>;

    void Step();
    void ScheduleNext();
    // Chooses what the step does: its description and the doing.
    std::pair<std::string, Action> Choose();
    std::pair<std::string, Action> ChooseClosing();
    std::pair<std::string, Action> OnPopup(QWidget* popup);
    std::pair<std::string, Action> OnModal(QWidget* modal);
    std::pair<std::string, Action> OnMessageBox(QMessageBox* box);
    std::pair<std::string, Action> OnFileDialog(QFileDialog* dialog);
    std::pair<std::string, Action> OnCommand(CMainFrame* frame);
    std::pair<std::string, Action> RandomInput(QWidget* top);
    std::pair<std::string, Action> CloseModal(QWidget* modal, int attempt);
    void CheckPending();
    void HookFrames();
    std::vector<CMainFrame*> Frames(bool visibleOnly = true) const;
    void Fail(const std::string& problem);

    int Roll(int low, int high);
    bool Chance(int percent) { return Roll(0, 99) < percent; }
    template <typename T> T& PickFrom(std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(Roll(0, static_cast<int>(items.size()) - 1))];
    }

    RunSetup setup_;
    CLumeditApp& app_;
    FakeFleet& fleet_;
    PendingGuard& guard_;
    Watchdog& watchdog_;
    std::mt19937 random_;
    QElapsedTimer clock_;
    int depth_ = 0;
    bool closingPhase_ = false;
    // A close that a field stopped (its typing is not valid) is followed, as a user would, by
    // Escape in that field, which takes the typing back, before the next try.
    bool closeStopped_ = false;
    bool finished_ = false;
    bool failed_ = false;
    std::string problem_;
    RunStats stats_;
    // Every modal window and popup seen, with the steps spent on it and its budget.
    struct Visit
    {
        QPointer<QWidget> widget;
        int steps = 0;
        int budget = 0;
    };
    std::vector<Visit> visits_;
    std::vector<QPointer<CMainFrame>> hooked_;
};

} // namespace lumo::robust
