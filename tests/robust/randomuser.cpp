/*
 * Turns a seeded random generator into a stream of simulated user steps, driven by single-shot
 * timers in the program's own event loop. Step arms the next tick, picks a description and a
 * closure, reports the description to the watchdog, runs the closure and then checks the pending
 * changes. A closure may open a nested event loop, so Step can be re-entered while an earlier one
 * is still running; depth_ counts that nesting. Widgets can vanish between choice and use, so
 * closures that touch one hold it in a QPointer. Once the time is up, ChooseClosing replaces
 * Choose until no window is left and the application quits.
 */
#include "randomuser.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "app/lumeditapp.h"
#include "app/mainframe.h"
#include "comm/framelist.h"
#include "editing/commandids.h"
#include "fakefleet.h"
#include "pendingguard.h"
#include "watchdog.h"

namespace lumo::robust {
namespace {

// Bounds of the random pause before a step, both included.
constexpr int kMinStepMs = 2;
constexpr int kMaxStepMs = 40;
// With this many main windows visible, OnCommand no longer offers the command that opens another.
constexpr int kMaxFrames = 3;
// Input given to a modal window before the run closes it.
constexpr int kMaxModalBudget = 40;
// A popup gets this many steps of input; from the fifth step on, it is closed instead.
constexpr int kMaxPopupSteps = 4;
// Time allowed for closing, on top of the run time: with 60 seconds of input, the run fails once
// 240 seconds have passed and windows are still open.
constexpr int kClosingLimitS = 180;

// RandomInput draws evenly from this list and adds modifiers separately, so an entry listed twice
// would simply come up twice as often.
const Qt::Key kKeys[] = {
    Qt::Key_Tab,       Qt::Key_Backtab,  Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape,
    Qt::Key_Space,     Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,
    Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,   Qt::Key_Delete,
    Qt::Key_Backspace, Qt::Key_Insert,   Qt::Key_F2,     Qt::Key_F4,    Qt::Key_F5,
    Qt::Key_F6,        Qt::Key_F10,      Qt::Key_F12,    Qt::Key_A,     Qt::Key_C,
    Qt::Key_D,         Qt::Key_G,        Qt::Key_L,      Qt::Key_O,     Qt::Key_S,
    Qt::Key_T,         Qt::Key_U,        Qt::Key_V,      Qt::Key_Z,     Qt::Key_1,
    Qt::Key_0,         Qt::Key_Minus,    Qt::Key_Period, Qt::Key_Menu,  Qt::Key_F1,
};

// Ordinary entries beside ones that strain a parser: an address with five parts, printf
// directives, blanks only, an exponent, and -2147483649, which is one below the smallest 32-bit
// integer.
const char* const kTexts[] = {
    "1",
    "42",
    "-7",
    "999999",
    "127.0.0.1",
    "10.1.2.3",
    "1.2.3.4.5",
    "255.255.255.0",
    "abc",
    "Room 12",
    "x%sx%n",
    "\xc3\xa4\xc3\xb6\xc3\xbc",
    "0x1F",
    "  ",
    "1e9",
    "-2147483649",
    "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
};

// Names a widget for the step log as class, object name and button caption, for example
// QPushButton#ok "OK". It accepts null because a QPointer may have been cleared before it is
// described.
QString Describe(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("(gone)");
    QString text = QString::fromLatin1(widget->metaObject()->className());
    if (!widget->objectName().isEmpty())
        text += QLatin1Char('#') + widget->objectName();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        text += QStringLiteral(" \"") + button->text() + QLatin1Char('"');
    return text;
}

std::string Text(const QString& text)
{
    return text.toStdString();
}

// Picks out the widgets that are likely to react to input. RandomInput prefers them in 60 percent
// of its draws, so that clicks don't mostly land on labels and empty panels. Direct children of a
// scroll area count because the viewport, which receives the mouse input, is one of them.
bool IsInteractive(const QWidget* widget)
{
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) ||
           (widget->parentWidget() &&
            qobject_cast<const QAbstractScrollArea*>(widget->parentWidget())) ||
           QByteArray(widget->metaObject()->className()).startsWith("CGrid") ||
           widget->inherits("QTabBar") || widget->inherits("QSplitterHandle") ||
           widget->inherits("QToolButton") || widget->inherits("QMenuBar");
}

// Every visible widget of top that input can reach, top included.
std::vector<QWidget*> Targets(QWidget* top)
{
    std::vector<QWidget*> widgets;
    if (top->isVisible())
        widgets.push_back(top);
    // findChildren searches the whole tree and also returns child dialogs that are windows of
    // their own; the window() test keeps those out, so input stays inside top.
    for (QWidget* child : top->findChildren<QWidget*>()) {
        if (child->isVisible() && child->width() > 0 && child->height() > 0 &&
            child->window() == top)
            widgets.push_back(child);
    }
    return widgets;
}

// Files under directory with one of the suffixes, as absolute paths.
std::vector<QString> FilesUnder(const QString& directory, const QStringList& patterns)
{
    std::vector<QString> files;
    QDirIterator it(directory, patterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.push_back(it.next());
    // The directory iterator promises no order, so the list is sorted; otherwise the same seed
    // could pick different files on another machine.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

// Drops the URL and keeps only the count that Opened() reports.
void UrlSink::Open(const QUrl&)
{
    ++opened_;
}

// The setup is copied, but the other four are held by reference and must outlive this object.
// Seeding the generator here means that a given seed repeats the same sequence of draws.
RandomUser::RandomUser(const RunSetup& setup, CLumeditApp& app, FakeFleet& fleet,
                       PendingGuard& guard, Watchdog& watchdog)
    : setup_(setup), app_(app), fleet_(fleet), guard_(guard), watchdog_(watchdog),
      random_(setup.seed)
{
}

// The source of the random numbers drawn in this class, with both ends included. Low must not
// exceed high, so PickFrom needs a list that isn't empty: three items give Roll(0, 2), but none
// would give Roll(0, -1).
int RandomUser::Roll(int low, int high)
{
    return std::uniform_int_distribution<int>(low, high)(random_);
}

void RandomUser::Start()
{
    clock_.start();
    watchdog_.SetPhase("random input");
    // This first check runs before any input and gives the guard a state to compare the first step
    // with.
    std::string problem;
    if (!guard_.Check(true, &problem))
        Fail(problem);
    ScheduleNext();
}

void RandomUser::ScheduleNext()
{
    // A finished run arms no further tick, which ends the chain of steps.
    if (finished_)
        return;
    // Each timer fires once and Step arms the next, so steps are spaced from the start of the
    // previous one and cannot pile up behind a slow action.
    QTimer::singleShot(Roll(kMinStepMs, kMaxStepMs), this, [this] { Step(); });
}

// Collects the main windows from the program's frame list, leaving out sinks of other types.
// Random input wants only the visible ones; closing passes false so that a hidden main window is
// closed too.
std::vector<CMainFrame*> RandomUser::Frames(bool visibleOnly) const
{
    std::vector<CMainFrame*> frames;
    for (MessageSink* sink : app_.Frames().GetFrames()) {
        if (auto* frame = dynamic_cast<CMainFrame*>(sink);
            frame && (frame->isVisible() || !visibleOnly))
            frames.push_back(frame);
    }
    return frames;
}

void RandomUser::HookFrames()
{
    // Runs at the start of every step, so a window opened by an earlier step is hooked before this
    // step can use it. The hooked_ list prevents a second connection, which would count each
    // command twice.
    for (CMainFrame* frame : Frames()) {
        if (std::find(hooked_.begin(), hooked_.end(), frame) != hooked_.end())
            continue;
        hooked_.emplace_back(frame);
        // Every way a command is chosen (menu, tool bar, shortcut, this run) triggers its action.
        for (QAction* action : frame->actions()) {
            // The command id is read once, when the window is hooked, and kept in the closure. An
            // action added to the window later is not connected.
            const std::uint32_t id = action->data().toUInt();
            connect(action, &QAction::triggered, this, [this, id] {
                ++stats_.commands;
                if (PendingGuard::Abandons(id))
                    guard_.NoteAbandoning();
            });
        }
    }
    // Closed windows leave null pointers behind; removing them keeps the list as short as the
    // number of living windows.
    hooked_.erase(std::remove_if(hooked_.begin(), hooked_.end(),
                                 [](const QPointer<CMainFrame>& frame) { return frame.isNull(); }),
                  hooked_.end());
}

// Performs one step. It can be entered again from a modal loop that its own action started, in
// which case the inner steps finish before the outer one goes on to its check.
void RandomUser::Step()
{
    if (finished_)
        return;
    // Both numbers are kept in locals. Nested steps advance stats_.steps while the action runs,
    // and EndStep must be given the same depth that BeginStep got.
    const int depth = ++depth_;
    stats_.deepest = std::max(stats_.deepest, depth);
    const std::uint64_t step = ++stats_.steps;
    // The next tick is armed before the action runs. An action that opens a modal dialog doesn't
    // return until the dialog closes, and only this tick can drive the dialog from inside its
    // loop.
    ScheduleNext();
    HookFrames();
    // The phase changes only once and never goes back. A nested step can make the change too, so
    // the time limit also holds while a dialog is open.
    if (!closingPhase_ && clock_.elapsed() >= static_cast<qint64>(setup_.seconds) * 1000) {
        closingPhase_ = true;
        watchdog_.SetPhase("closing every window");
    }
    if (closingPhase_ &&
        clock_.elapsed() > (static_cast<qint64>(setup_.seconds) + kClosingLimitS) * 1000)
        Fail("the program's windows did not close within " + std::to_string(kClosingLimitS) + " s");
    // The choice is made before the action runs, so the watchdog already knows the description if
    // the action hangs. Some steps have nothing to do and return an empty action.
    auto [what, action] = closingPhase_ ? ChooseClosing() : Choose();
    watchdog_.BeginStep(step, depth, what);
    if (action)
        action();
    CheckPending();
    watchdog_.EndStep(depth);
    --depth_;
}

// Compares the flags after the action. A check counts as outermost only at depth 1 with no modal
// window or popup left; otherwise a command may still be under way, and the leave to abandon
// changes must not run out early.
void RandomUser::CheckPending()
{
    const bool outermost =
        depth_ == 1 && !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    std::string problem;
    if (!guard_.Check(outermost, &problem))
        Fail("a pending change was lost:\n" + problem);
}

void RandomUser::Fail(const std::string& problem)
{
    if (failed_)
        return;
    failed_ = true;
    problem_ = problem;
    watchdog_.PrintContext(("lumo_robust: FAILED: " + problem).c_str());
    // The state is what a person would look at next: stop at once, with the address sanitizer's
    // report of the stack instead of a tidy shut-down.
    std::fflush(stdout);
    // This call does not return, so code after a call to Fail runs only when failed_ was already
    // set.
    std::abort();
}

// Decides what a step does in the input phase. A change of device faults uses up the whole step;
// otherwise an open popup comes first, then a modal window, and only then the main windows,
// because the first two block input to whatever lies below them.
std::pair<std::string, RandomUser::Action> RandomUser::Choose()
{
    std::string faults = fleet_.ShuffleFaults(random_);
    if (!faults.empty()) {
        ++stats_.faultSwitches;
        return {"faulty device: " + faults, {}};
    }
    if (QWidget* popup = QApplication::activePopupWidget())
        return OnPopup(popup);
    if (QWidget* modal = QApplication::activeModalWidget())
        return OnModal(modal);

    std::vector<CMainFrame*> frames = Frames();
    // Random input can close the last main window. A new one is opened, so that the rest of the
    // run time is still used.
    if (frames.empty()) {
        ++stats_.windowsReopened;
        return {"new main window (none left)", [this] { app_.OnNewWindow(); }};
    }
    // Windows that are neither main windows nor modal (the About box): looked at, then closed.
    std::vector<QWidget*> others;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !top->inherits("lumo::CMainFrame") && !qobject_cast<QMenu*>(top) &&
            top->isWindow() && !(top->windowFlags() & Qt::ToolTip) &&
            (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog))
            others.push_back(top);
    }
    if (!others.empty() && Chance(30)) {
        QWidget* other = PickFrom(others);
        if (Chance(40))
            return {"close " + Text(Describe(other)), [window = QPointer<QWidget>(other)] {
                        if (window)
                            window->close();
                    }};
        return RandomInput(other);
    }

    CMainFrame* frame = PickFrom(frames);
    // Key input goes to the focused widget only if that widget lies in the chosen window, so the
    // window is brought to the front first.
    if (QApplication::activeWindow() != frame) {
        frame->raise();
        frame->activateWindow();
    }
    if (Chance(22))
        return OnCommand(frame);
    return RandomInput(frame);
}

std::pair<std::string, RandomUser::Action> RandomUser::OnCommand(CMainFrame* frame)
{
    // Brings the actions' enabled state up to date before it is read below, since disabled
    // commands are not offered.
    frame->UpdateCommandUI();
    std::vector<QAction*> actions;
    for (QAction* action : frame->actions()) {
        if (!action->isEnabled())
            continue;
        // Each time the list is built, an exit or close command gets into it with a chance of only
        // 8 percent, and even then it competes with every other enabled command.
        const std::uint32_t id = action->data().toUInt();
        // Closing a window or the program ends much of what the run can do: now and then.
        if ((id == ID_APP_EXIT || id == ID_WINDOW_CLOSE) && !Chance(8))
            continue;
        if (id == ID_FILE_NEW_FRAME && Frames().size() >= kMaxFrames)
            continue;
        actions.push_back(action);
    }
    if (actions.empty())
        return {"no command enabled", {}};
    QAction* action = PickFrom(actions);
    // The ampersand that marks the shortcut letter is removed, so "&Open" is logged as "Open".
    return {"command " + std::to_string(action->data().toUInt()) + " " +
                Text(action->text().remove(QLatin1Char('&'))),
            [action = QPointer<QAction>(action)] {
                // Triggering the action emits the signal that HookFrames connected, so the
                // counting and the note about abandoned changes happen there and not here.
                if (action)
                    action->trigger();
            }};
}

// Drives an open menu or drop-down list. For a menu with usable items, 70 percent of the steps
// click an item, 12 percent press Escape (40 percent of the remaining 30) and 18 percent give
// random input, until the step budget is used up.
std::pair<std::string, RandomUser::Action> RandomUser::OnPopup(QWidget* popup)
{
    auto visit = std::find_if(visits_.begin(), visits_.end(),
                              [popup](const Visit& seen) { return seen.widget == popup; });
    // A popup seen for the first time gets a fresh record. Records hold a QPointer, which becomes
    // null when the widget dies, so a new popup at the same address doesn't inherit the old count.
    if (visit == visits_.end()) {
        ++stats_.popups;
        visits_.push_back({popup, 0, kMaxPopupSteps});
        visit = visits_.end() - 1;
    }
    ++visit->steps;
    QPointer<QWidget> target(popup);
    if (visit->steps > visit->budget)
        return {"close popup " + Text(Describe(popup)), [target] {
                    if (target)
                        target->close();
                }};
    if (auto* menu = qobject_cast<QMenu*>(popup); menu && Chance(70)) {
        std::vector<QAction*> items;
        for (QAction* action : menu->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                items.push_back(action);
        }
        if (!items.empty()) {
            QAction* item = PickFrom(items);
            // A real click at the centre of the item takes the same path as a user's mouse,
            // including closing the menu, which triggering the action directly would skip.
            const QPoint where = menu->actionGeometry(item).center();
            return {"menu item " + Text(item->text().remove(QLatin1Char('&'))), [target, where] {
                        if (target)
                            QTest::mouseClick(target, Qt::LeftButton, {}, where);
                    }};
        }
    }
    if (Chance(40))
        return {"escape in popup " + Text(Describe(popup)), [target] {
                    if (target)
                        QTest::keyClick(target, Qt::Key_Escape);
                }};
    return RandomInput(popup);
}

// Drives the active modal window. Message boxes and file dialogs are answered by their own methods
// from the first step; other windows get random input until their budget is spent and are closed
// after that.
std::pair<std::string, RandomUser::Action> RandomUser::OnModal(QWidget* modal)
{
    // Records of destroyed windows and popups are dropped here, before the search, because erasing
    // would invalidate the iterator it returns.
    visits_.erase(std::remove_if(visits_.begin(), visits_.end(),
                                 [](const Visit& visit) { return visit.widget.isNull(); }),
                  visits_.end());
    auto visit = std::find_if(visits_.begin(), visits_.end(),
                              [modal](const Visit& seen) { return seen.widget == modal; });
    if (visit == visits_.end()) {
        ++stats_.modals;
        // The budget is drawn once for each window. A budget of 0 means that the first step
        // already tries to close it.
        visits_.push_back({modal, 0, Roll(0, kMaxModalBudget)});
        visit = visits_.end() - 1;
    }
    ++visit->steps;
    // Cleared on every step, so the mark is set only when CloseModal is reached below.
    watchdog_.SetClosing(false);
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        return OnMessageBox(box);
    if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        return OnFileDialog(dialog);
    // The excess over the budget is the number of the attempt: with a budget of 5, step 6 makes
    // attempt 1 and step 7 attempt 2.
    if (visit->steps > visit->budget)
        return CloseModal(modal, visit->steps - visit->budget);
    return RandomInput(modal);
}

std::pair<std::string, RandomUser::Action> RandomUser::OnMessageBox(QMessageBox* box)
{
    std::vector<QAbstractButton*> buttons = [box] {
        const QList<QAbstractButton*> list = box->buttons();
        return std::vector<QAbstractButton*>(list.begin(), list.end());
    }();
    QPointer<QMessageBox> target(box);
    // One answer in ten is Escape, which is also the fallback for a box without buttons.
    if (buttons.empty() || Chance(10))
        return {"escape in message box \"" + Text(box->text().left(60)) + "\"", [target] {
                    if (target)
                        QTest::keyClick(target, Qt::Key_Escape);
                }};
    QPointer<QAbstractButton> button(PickFrom(buttons));
    // Yes to a question is how the user abandons changes (Abort, Load, Open, Send File and
    // closing ask first); the program abandons them once the box has closed.
    const bool yes = button == box->button(QMessageBox::Yes);
    return {"message box \"" + Text(box->text().left(60)) + "\": " + Text(button->text()),
            [this, button, yes] {
                // Noted before the click, since the click can close the box and let the waiting
                // command go on at once.
                if (yes)
                    guard_.NoteAbandoning();
                if (button)
                    button->click();
            }};
}

std::pair<std::string, RandomUser::Action> RandomUser::OnFileDialog(QFileDialog* dialog)
{
    QPointer<QFileDialog> target(dialog);
    // Three in ten are cancelled; the others take a path that depends on whether the dialog saves
    // or opens.
    if (Chance(30))
        return {"cancel file dialog", [target] {
                    if (target)
                        target->reject();
                }};
    QString path;
    if (dialog->acceptMode() == QFileDialog::AcceptSave) {
        // Only five names are possible, so later saves often meet a file that an earlier one
        // wrote.
        path = QDir(dialog->directory()).filePath(QStringLiteral("robust%1.lmn").arg(Roll(0, 4)));
    } else {
        // The kind of file is recognised from the dialog's name filters: if they mention "bib" it
        // gets firmware files, otherwise setup files.
        const bool firmware = dialog->nameFilters().join(QLatin1Char(' ')).contains("bib");
        std::vector<QString> files =
            firmware ? FilesUnder(setup_.firmwareDirectory, {QStringLiteral("*.bib")})
                     : FilesUnder(setup_.setupDirectory, {QStringLiteral("*.lmn")});
        // A name that shouldn't exist is used now and then, and also whenever the directory holds
        // no matching file.
        if (files.empty() || Chance(10))
            path = QDir(dialog->directory()).filePath(QStringLiteral("missing.lmn"));
        else
            path = PickFrom(files);
    }
    ++stats_.filesChosen;
    return {"file dialog takes " + Text(path), [target, path] {
                if (!target)
                    return;
                // Typed as a user would: the dialog's own selection waits for its folder model.
                if (auto* edit = target->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(path);
                // QFileDialog declares accept as protected, while it is public in QDialog. Calling
                // through the base class still runs the file dialog's own override, because the
                // method is virtual.
                static_cast<QDialog*>(target.data())->accept();
            }};
}

// Closes a modal window whose budget is spent. The first attempt presses Escape as a user would;
// later ones call reject, or close for a window that isn't a dialog, in case the key went unused.
std::pair<std::string, RandomUser::Action> RandomUser::CloseModal(QWidget* modal, int attempt)
{
    QPointer<QWidget> target(modal);
    watchdog_.SetClosing(true);
    if (attempt == 1)
        return {"escape to close " + Text(Describe(modal)), [target] {
                    if (target)
                        QTest::keyClick(target, Qt::Key_Escape);
                }};
    return {"reject " + Text(Describe(modal)) + " (attempt " + std::to_string(attempt) + ")",
            [target] {
                if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                    dialog->reject();
                else if (target)
                    target->close();
            }};
}

// Picks a widget and a point inside top, then one kind of input. The widget and position are drawn
// for every kind, though keys and text may be redirected to the focused widget.
std::pair<std::string, RandomUser::Action> RandomUser::RandomInput(QWidget* top)
{
    std::vector<QWidget*> widgets = Targets(top);
    if (widgets.empty())
        return {"nothing to touch in " + Text(Describe(top)), {}};
    if (Chance(60)) {
        std::vector<QWidget*> interactive;
        std::copy_if(widgets.begin(), widgets.end(), std::back_inserter(interactive),
                     IsInteractive);
        if (!interactive.empty())
            widgets = interactive;
    }
    QWidget* widget = PickFrom(widgets);
    // The last valid coordinate is the size minus one. The lower bound of 0 keeps the range valid
    // for a widget without width or height.
    const QPoint point(Roll(0, std::max(0, widget->width() - 1)),
                       Roll(0, std::max(0, widget->height() - 1)));
    QPointer<QWidget> target(widget);
    const std::string where = Text(Describe(widget)) + " at " + std::to_string(point.x()) + "," +
                              std::to_string(point.y());
    Qt::KeyboardModifiers modifiers;
    // One roll decides both modifiers: 0 to 7 gives Shift, 8 to 15 Ctrl, and the remaining 84
    // percent none.
    const int modifierRoll = Roll(0, 99);
    if (modifierRoll < 8)
        modifiers = Qt::ShiftModifier;
    else if (modifierRoll < 16)
        modifiers = Qt::ControlModifier;

    // The limits below are cumulative: 34 percent clicks, 8 double clicks, 7 context menus, 8
    // drags, 4 wheel turns, 25 keys and 14 typed texts.
    const int kind = Roll(0, 99);
    if (kind < 34)
        return {"click " + where, [target, point, modifiers] {
                    // The press alone can destroy the widget, so the pointer is tested again
                    // before the release.
                    if (target)
                        QTest::mousePress(target, Qt::LeftButton, modifiers, point);
                    if (target)
                        QTest::mouseRelease(target, Qt::LeftButton, modifiers, point);
                }};
    if (kind < 42)
        return {"double click " + where, [target, point] {
                    if (target)
                        QTest::mousePress(target, Qt::LeftButton, {}, point);
                    if (target)
                        QTest::mouseRelease(target, Qt::LeftButton, {}, point);
                    // The second press arrives as a double click, as the window system
                    // delivers it; each event checks the widget is still there.
                    if (target) {
                        QMouseEvent event(QEvent::MouseButtonDblClick, point,
                                          target->mapToGlobal(point), Qt::LeftButton,
                                          Qt::LeftButton, Qt::NoModifier);
                        QApplication::sendEvent(target, &event);
                    }
                    if (target)
                        QTest::mouseRelease(target, Qt::LeftButton, {}, point);
                }};
    if (kind < 49)
        return {"context menu " + where, [target, point] {
                    if (!target)
                        return;
                    QContextMenuEvent event(QContextMenuEvent::Mouse, point,
                                            target->mapToGlobal(point));
                    QApplication::sendEvent(target, &event);
                }};
    if (kind < 57) {
        // The end point may lie up to 20 pixels outside the widget, so drags that leave it are
        // covered too.
        const QPoint to(Roll(-20, widget->width() + 20), Roll(-20, widget->height() + 20));
        return {"drag " + where + " to " + std::to_string(to.x()) + "," + std::to_string(to.y()),
                [target, point, to, modifiers] {
                    if (target)
                        QTest::mousePress(target, Qt::LeftButton, modifiers, point);
                    // The way is split into three moves: from (10,10) to (40,70) they go to
                    // (20,30), (30,50) and (40,70). The loop ends early if a move destroys the
                    // widget.
                    for (int part = 1; part <= 3 && target; ++part)
                        QTest::mouseMove(target, point + (to - point) * part / 3);
                    if (target)
                        QTest::mouseRelease(target, Qt::LeftButton, modifiers, to);
                }};
    }
    if (kind < 61) {
        // 120 is the angle that Qt reports for one notch of an ordinary mouse wheel; the sign
        // gives the direction.
        const int delta = Chance(50) ? 120 : -120;
        return {"wheel " + where, [target, point, delta] {
                    if (!target)
                        return;
                    QWheelEvent event(point, target->mapToGlobal(point), QPoint(), QPoint(0, delta),
                                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(target, &event);
                }};
    }
    // Keys and text go where the keyboard focus is, as a user's would.
    QWidget* focus = QApplication::focusWidget();
    // If the focus is in another window or nowhere, the widget picked above stays the target.
    if (focus && focus->window() == top)
        target = focus;
    if (kind < 86) {
        const Qt::Key key = kKeys[Roll(0, static_cast<int>(std::size(kKeys)) - 1)];
        Qt::KeyboardModifiers keyModifiers = modifiers;
        if (Chance(5))
            keyModifiers |= Qt::AltModifier;
        // Alt+F4 is Exit: the command picker chooses it, seldom.
        if (key == Qt::Key_F4)
            keyModifiers &= ~Qt::AltModifier;
        return {"key " + std::to_string(key) + " mods " + std::to_string(keyModifiers.toInt()) +
                    " to " + Text(Describe(target)),
                [target, key, keyModifiers] {
                    if (target)
                        QTest::keyClick(target, key, keyModifiers);
                }};
    }
    const QString text =
        QString::fromUtf8(kTexts[Roll(0, static_cast<int>(std::size(kTexts)) - 1)]);
    return {"type \"" + Text(text) + "\" to " + Text(Describe(target)), [target, text] {
                // Character by character with its text; non-ASCII characters have no key.
                for (const QChar character : text) {
                    if (!target)
                        return;
                    // Qt's key codes for ASCII letters equal the upper-case characters, so "a" is
                    // sent as key 0x41 while its text remains "a".
                    const int key = character.unicode() < 0x80 ? character.toUpper().unicode()
                                                               : int(Qt::Key_unknown);
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(character));
                    QApplication::sendEvent(target, &press);
                    // A single key press can close the window being typed into, so the pointer is
                    // tested between press and release as well as before each character.
                    if (!target)
                        return;
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(character));
                    QApplication::sendEvent(target, &release);
                }
            }};
}

// Chooses the next step towards an empty screen, from the top down: popup, modal window, other
// windows, then main windows. One thing is closed in each step, and the order is worked out afresh
// because closing a window may bring up a question.
std::pair<std::string, RandomUser::Action> RandomUser::ChooseClosing()
{
    if (QWidget* popup = QApplication::activePopupWidget()) {
        QPointer<QWidget> target(popup);
        return {"closing: close popup", [target] {
                    if (target)
                        target->close();
                }};
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        QPointer<QWidget> target(modal);
        watchdog_.SetClosing(true);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            // Closing abandons what is pending, as the user chose.
            QAbstractButton* yes = box->button(QMessageBox::Yes);
            // Without a Yes button the first button is taken. Such a box didn't ask about
            // abandoning changes, so it is taken as a sign that the close was stopped, and
            // closeStopped_ is set for the next try.
            QPointer<QAbstractButton> button(yes ? yes : box->buttons().value(0));
            if (!yes)
                closeStopped_ = true;
            return {"closing: message box \"" + Text(box->text().left(60)) + "\"",
                    [this, button, target] {
                        guard_.NoteAbandoning();
                        if (button)
                            button->click();
                        else if (target)
                            target->close();
                    }};
        }
        return {"closing: reject " + Text(Describe(modal)), [target] {
                    if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                        dialog->reject();
                    else if (target)
                        target->close();
                }};
    }
    // No modal window is open at this point, so the mark set for one is taken back.
    watchdog_.SetClosing(false);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !top->inherits("lumo::CMainFrame") && top->isWindow()) {
            QPointer<QWidget> target(top);
            return {"closing: close " + Text(Describe(top)), [target] {
                        if (target)
                            target->close();
                    }};
        }
    }
    std::vector<CMainFrame*> frames = Frames(false);
    if (!frames.empty()) {
        QPointer<CMainFrame> frame(frames.back());
        // Reads the flag and clears it in one go, so one stopped close leads to one Escape.
        const bool revert = std::exchange(closeStopped_, false);
        return {revert ? "closing: escape in the focused field, close main window"
                       : "closing: close main window",
                [this, frame, revert] {
                    // Noted before the close, because the program may drop pending changes while
                    // the window is closing.
                    guard_.NoteAbandoning();
                    if (!frame)
                        return;
                    if (QWidget* field = frame->focusWidget(); revert && field)
                        QTest::keyClick(field, Qt::Key_Escape);
                    // Tested again because the Escape above may have led to the window being
                    // destroyed.
                    if (frame)
                        frame->close();
                }};
    }
    // Quitting has to wait for the outermost step and an empty frame list; in a nested step, outer
    // actions are still on the stack and must return first.
    if (depth_ > 1 || app_.Frames().GetFrameCount() > 0)
        return {"closing: waiting for the windows to go", {}};
    // Step has already armed one more tick by now; when it fires, it sees this flag and returns
    // without doing anything.
    finished_ = true;
    return {"closing: done", [] { QApplication::quit(); }};
}

} // namespace lumo::robust
