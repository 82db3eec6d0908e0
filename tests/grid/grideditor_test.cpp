// The in-cell editors: which keys end the edit and where editing goes on, key verification,
// the focus round trip with the grid, the masked editor's mask rules, and the plain editor's
// growth over neighbouring cells.
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include "grid/grideditor.h"
#include "grid/gridkeys.h"
#include "grid/gridmaskededit.h"
#include "support/pasteroutes.h"
#include "support/standardkeys.h"

namespace lumo {
namespace {

// A grid stand-in: cell (5, 7) is edited; the focus moving to the grid ends the edit at once,
// as the editor's focus loss would.
class FakeHost : public CGridEditHost
{
public:
    explicit FakeHost(CGridEditBase* editor) : editor(editor) {}

    // The expected targets in the tests are counted from this fixed cell: Tab gives (6, 7),
    // Shift+Tab (4, 7), Enter (5, 8) and Up (5, 6).
    int EditCol() const override { return 5; }
    long EditRow() const override { return 7; }
    int EditCellTypeEx() const override { return typeEx; }
    bool EditCellReadOnly() const override { return readOnly; }
    QString EditCellMask() const override { return mask; }
    bool EditCellCanOverflow() const override { return true; }
    bool TextOverflow() const override { return true; }
    // The key is recorded before it is judged or changed, so the list shows what the editor
    // offered, not what it inserted. A changed key goes back through the pointer: typing a inserts
    // A. Tests that type a lower-case a must expect the capital.
    bool VerifyKey(unsigned* key) override
    {
        verified.push_back(*key);
        if (*key == rejectKey)
            return false;
        if (*key == 'a')
            *key = 'A';
        return true;
    }
    // The second check takes every key and only records it, which lets a test see which keys got
    // as far as this call.
    bool VerifyKeyOwner(unsigned* key) override
    {
        ownerVerified.push_back(*key);
        return true;
    }
    // Taken whole, the text comes back in capitals.
    EditPaste VerifyPaste(QString* text) override
    {
        // Recorded before the capitals are made, so the list holds the text as it was offered.
        pasted.push_back(*text);
        if (pasteAs == EditPaste::kWhole)
            *text = text->toUpper();
        return pasteAs;
    }
    // Each call is recorded, refused ones too. A return of 0 means that the text is refused and
    // the editor has to bring the user back to the cell.
    int EditCtrlFinished(const QString& text, bool cancel, bool continueFlag, int col,
                         long row) override
    {
        finished.push_back({text.toStdString(), cancel, continueFlag, col, row});
        return refuse ? 0 : 1;
    }
    void FocusGrid() override
    {
        ++focusGrid;
        // Passing the grid's own window tells the editor that the focus stays with the grid, so
        // killFocusEx is not counted. Ending with nullptr counts as leaving for somewhere else.
        editor->EndEdit(&grid);
    }
    QWidget* GridWindow() const override { return const_cast<QWidget*>(&grid); }
    void FocusCellArea() override { ++focusArea; }
    void KillFocusEx(QWidget*) override { ++killFocusEx; }
    int GotoCell(int col, long row) override
    {
        gotos.emplace_back(col, row);
        return 0;
    }
    // An editor without a parent gets an empty rectangle, as there is no holder to grow in.
    QRect HolderRect() const override
    {
        return editor->parentWidget() ? editor->parentWidget()->rect() : QRect();
    }
    // Integer division snaps the point to its cell's corner: (120, 45) gives 120 / 50 * 50 = 100
    // and 45 / 20 * 20 = 40. Negative points are turned away first, because division rounds
    // towards zero and would put x = -10 into column 0.
    bool CellRectAt(const QPoint& p, QRect* rect) override
    {
        // Columns of 50 and rows of 20 pixels.
        if (p.x() < 0 || p.y() < 0)
            return false;
        *rect = QRect(p.x() / 50 * 50, p.y() / 20 * 20, 50, 20);
        return true;
    }

    struct Finish
    {
        std::string text;
        bool cancel;
        bool cont;
        int col;
        long row;
        friend bool operator==(const Finish&, const Finish&) = default;
    };

    // Not owned. FocusGrid and HolderRect use it, so it has to point to a live editor whenever
    // they are called.
    CGridEditBase* editor;
    QWidget grid;
    int typeEx = 0;
    bool readOnly = false;
    bool refuse = false;
    QString mask;
    // No character has this value, so nothing is refused until a test sets another key.
    unsigned rejectKey = 0xFFFFFFFF;
    std::vector<unsigned> verified;
    std::vector<unsigned> ownerVerified;
    EditPaste pasteAs = EditPaste::kTyped;
    std::vector<QString> pasted;
    std::vector<Finish> finished;
    std::vector<std::pair<int, long>> gotos;
    int focusGrid = 0;
    int focusArea = 0;
    int killFocusEx = 0;
};

// The event goes straight to the widget and is handled before the call returns, so results can be
// checked on the next line. It does not pass the window's shortcuts; tests about those use the
// helpers in the test namespace instead.
void Press(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
           const QString& text = QString())
{
    QKeyEvent ev(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &ev);
}

void Type(QWidget* w, const QString& chars)
{
    // Only letters get a real key code, b for instance Key_A + 1; other characters rely on the
    // text alone. The sum fits A to Z only, so letters beyond ASCII would get a wrong code.
    // Capitals are sent without a Shift modifier, the case being in the text.
    for (QChar c : chars)
        Press(w, c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : Qt::Key_unknown,
              Qt::NoModifier, QString(c));
}

// What a case expects of an edit: col and row are compared only when it ends without a cancel.
// Cases that go on editing or cancel leave them at 0, 0.
struct KeyCase
{
    const char* name;
    const char* text;
    int cursor; // caret, no selection; -1: whole text selected
    int key;
    Qt::KeyboardModifiers mods;
    int typeEx;
    bool ends;
    bool cancel;
    int col;
    long row;
};

TEST(GridEditor, NavigationKeysEndTheEditTowardsTheirCell)
{
    // The arrow cases are not symmetric. With the whole text selected the caret stands at 0, yet
    // Left stays in the editor because a selection is there to collapse, while Right ends the edit
    // as if the caret were at the end.
    const KeyCase cases[] = {
        {"Tab", "ab", 1, Qt::Key_Tab, Qt::NoModifier, 0, true, false, 6, 7},
        {"Shift+Tab", "ab", 1, Qt::Key_Backtab, Qt::ShiftModifier, 0, true, false, 4, 7},
        {"Shift+Tab as Tab with Shift", "ab", 1, Qt::Key_Tab, Qt::ShiftModifier, 0, true, false, 4,
         7},
        {"Enter", "ab", 1, Qt::Key_Return, Qt::NoModifier, 0, true, false, 5, 8},
        {"keypad Enter", "ab", 1, Qt::Key_Enter, Qt::KeypadModifier, 0, true, false, 5, 8},
        {"Ctrl+Enter in a word-wrap cell keeps editing", "ab", 1, Qt::Key_Return,
         Qt::ControlModifier, 2, false, false, 0, 0},
        {"Ctrl+Enter elsewhere is Enter", "ab", 1, Qt::Key_Return, Qt::ControlModifier, 1, true,
         false, 5, 8},
        {"Escape cancels", "ab", 1, Qt::Key_Escape, Qt::NoModifier, 0, true, true, 0, 0},
        {"Left at the start", "ab", 0, Qt::Key_Left, Qt::NoModifier, 0, true, false, 4, 7},
        {"Left inside the text", "ab", 1, Qt::Key_Left, Qt::NoModifier, 0, false, false, 0, 0},
        {"Left with the text selected", "ab", -1, Qt::Key_Left, Qt::NoModifier, 0, false, false, 0,
         0},
        {"Right at the end", "ab", 2, Qt::Key_Right, Qt::NoModifier, 0, true, false, 6, 7},
        {"Right inside the text", "ab", 1, Qt::Key_Right, Qt::NoModifier, 0, false, false, 0, 0},
        {"Right with the whole text selected", "ab", -1, Qt::Key_Right, Qt::NoModifier, 0, true,
         false, 6, 7},
        {"Right in an empty editor", "", 0, Qt::Key_Right, Qt::NoModifier, 0, true, false, 6, 7},
        {"Up", "ab", 1, Qt::Key_Up, Qt::NoModifier, 0, true, false, 5, 6},
        {"Down", "ab", 1, Qt::Key_Down, Qt::NoModifier, 0, true, false, 5, 8},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGridEditor editor;
        FakeHost host(&editor);
        host.typeEx = c.typeEx;
        editor.SetHost(&host);
        // The text goes in before BeginEdit, which selects all of it. A cursor of -1 keeps that
        // selection; setting a position of 0 or more drops it.
        editor.setText(QString::fromUtf8(c.text));
        editor.BeginEdit();
        if (c.cursor >= 0)
            editor.setCursorPosition(c.cursor);
        Press(&editor, c.key, c.mods);
        if (!c.ends) {
            EXPECT_TRUE(host.finished.empty());
            continue;
        }
        ASSERT_EQ(host.finished.size(), 1u);
        const FakeHost::Finish& f = host.finished[0];
        EXPECT_EQ(f.text, c.text);
        EXPECT_EQ(f.cancel, c.cancel);
        // A navigation key that stores the text also asks for the edit to go on in the target
        // cell; a cancel asks for neither.
        EXPECT_EQ(f.cont, !c.cancel);
        if (!c.cancel) {
            EXPECT_EQ(f.col, c.col);
            EXPECT_EQ(f.row, c.row);
        }
        // The focus went back to the cell area once and never left the grid, so the call for a
        // focus lost elsewhere must not come.
        EXPECT_EQ(host.focusArea, 1);
        EXPECT_EQ(host.killFocusEx, 0);
    }
}

TEST(GridEditor, ShiftTabReadsItsOwnKeyState)
{
    // A Shift held at an earlier mouse message or in the keyboard state does not turn Tab
    // backwards; only the key event's own modifiers count.
    ScopedGridKeyboard keys(Qt::ShiftModifier);
    CGridEditor editor;
    FakeHost host(&editor);
    editor.SetHost(&host);
    editor.BeginEdit();
    Press(&editor, Qt::Key_Tab);
    ASSERT_EQ(host.finished.size(), 1u);
    // The column is 5 + 1. Had the held Shift been read, Tab would have gone back to column 4.
    EXPECT_EQ(host.finished[0].col, 6);
}

TEST(GridEditor, TheFocusComingBackWithItsWindowGoesOnWithTheEdit)
{
    // Another window, a popup menu or the menu bar in front, then back: the typing stays as it
    // was, the caret where it was, so the next key adds to it. Any other way in begins the edit
    // anew.
    struct FocusCase
    {
        Qt::FocusReason reason;
        bool resumes;
    };
    const FocusCase cases[] = {{Qt::ActiveWindowFocusReason, true},
                               {Qt::PopupFocusReason, true},
                               {Qt::MenuBarFocusReason, true},
                               {Qt::OtherFocusReason, false},
                               {Qt::MouseFocusReason, false}};
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(c.reason);
        CGridEditor editor;
        FakeHost host(&editor);
        editor.SetHost(&host);
        editor.BeginEdit();
        Type(&editor, QStringLiteral("Side"));
        // Both events carry the same reason, as when the focus leaves for a menu and returns from
        // it. They are sent by hand, so no real second window is needed.
        QFocusEvent out(QEvent::FocusOut, c.reason);
        QApplication::sendEvent(&editor, &out);
        QFocusEvent in(QEvent::FocusIn, c.reason);
        QApplication::sendEvent(&editor, &in);
        // A selection is the sign of a new beginning, since BeginEdit selects the whole text. An
        // edit that goes on has its caret and no selection.
        EXPECT_EQ(editor.hasSelectedText(), !c.resumes);
        if (c.resumes) {
            EXPECT_TRUE(host.finished.empty());
            // If the text were selected, this typing would replace it and leave only the second
            // word. Neither word has a lower-case a, which the host would turn into a capital.
            Type(&editor, QStringLiteral(" Left"));
            EXPECT_EQ(editor.text(), QStringLiteral("Side Left"));
        }
    }
}

TEST(GridEditor, CharactersAreVerifiedAndMayBeChanged)
{
    CGridEditor editor;
    FakeHost host(&editor);
    editor.SetHost(&host);
    // Of the three keys b is taken as it is, x is dropped and a comes back as A, which leaves bA.
    host.rejectKey = 'x';
    editor.BeginEdit();
    Type(&editor, QStringLiteral("bxa"));
    EXPECT_EQ(editor.text(), QStringLiteral("bA"));
    EXPECT_EQ(host.verified, (std::vector<unsigned>{'b', 'x', 'a'}));
    // Backspace arrives as the character 8 and is verified like any other.
    Press(&editor, Qt::Key_Backspace, Qt::NoModifier, QStringLiteral("\b"));
    EXPECT_EQ(host.verified.back(), 8u);
    EXPECT_EQ(editor.text(), QStringLiteral("b"));
    // Delete is offered as 127; a refusal keeps the text.
    editor.setCursorPosition(0);
    host.rejectKey = 127;
    Press(&editor, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    EXPECT_EQ(host.verified.back(), 127u);
    EXPECT_EQ(editor.text(), QStringLiteral("b"));
    // The refused key is now 0, which no longer matches 127, so the same Delete goes through and
    // removes the b in front of the caret.
    host.rejectKey = 0;
    Press(&editor, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    EXPECT_EQ(editor.text(), QString());
}

TEST(GridEditor, FocusGainSelectsAllAndFollowsReadOnly)
{
    CGridEditor editor;
    FakeHost host(&editor);
    editor.SetHost(&host);
    editor.setText(QStringLiteral("hello"));
    // Set before BeginEdit, because the editor takes the cell's read-only state over when the edit
    // starts and drops it again when the edit ends.
    host.readOnly = true;
    editor.BeginEdit();
    EXPECT_EQ(editor.selectedText(), QStringLiteral("hello"));
    // The whole text is selected with the caret at the front, not at the end as selectAll would
    // leave it.
    EXPECT_EQ(editor.cursorPosition(), 0);
    EXPECT_TRUE(editor.isReadOnly());
    editor.EndEdit(nullptr);
    EXPECT_FALSE(editor.isReadOnly());
    EXPECT_EQ(host.killFocusEx, 1); // the focus went elsewhere than the grid
    ASSERT_EQ(host.finished.size(), 1u);
    // No navigation key asked for another cell, so the edit does not go on anywhere.
    EXPECT_FALSE(host.finished[0].cont);
}

TEST(GridEditor, RefusedTextKeepsTheUserInTheCell)
{
    CGridEditor editor;
    FakeHost host(&editor);
    editor.SetHost(&host);
    // The text is offered once and refused. The editor then asks for its own cell (5, 7) and not
    // for (5, 8), where Enter would have gone.
    host.refuse = true;
    editor.BeginEdit();
    Press(&editor, Qt::Key_Return);
    ASSERT_EQ(host.finished.size(), 1u);
    EXPECT_EQ(host.gotos, (std::vector<std::pair<int, long>>{{5, 7}}));
}

// A window whose shortcuts are the desktop's editing keys, as a main window's Copy and Paste
// are, with an editor in it that has the focus.
class EditorInAWindow
{
public:
    // Members are built in the order of their declaration: the window, the editor as its child,
    // then the host that is given the editor. Moving the host above the editor would hand it a
    // pointer not yet set.
    EditorInAWindow() : host(editor)
    {
        editor->SetHost(&host);
        for (const test::StandardEditKey& standard : test::kStandardEditKeys) {
            auto* action = new QAction(&window);
            action->setShortcuts(standard.key);
            // The key is captured by value, as the loop variable is gone by the time the action
            // runs.
            QObject::connect(action, &QAction::triggered, [this, key = standard.key] {
                ++shortcutsRun;
                lastShortcut = key;
            });
            window.addAction(action);
        }
        window.resize(300, 100);
        // The order counts: window shortcuts act only in the active window, and an editor in a
        // window that is not active would not be reported as the focus widget.
        window.show();
        QApplication::setActiveWindow(&window);
        editor->setGeometry(10, 10, 200, 24);
        editor->show();
        editor->setFocus();
    }

    // Starts an edit over text with the caret at its end.
    void Edit(const QString& text)
    {
        // setText clears the line edit's undo history, so an edit started here has no step of its
        // own until something is typed. BeginEdit then selects everything, and end(false) drops
        // the selection so that typing adds to the text.
        editor->setText(text);
        editor->BeginEdit();
        editor->end(false);
    }

    QWidget window;
    CGridEditor* editor = new CGridEditor(&window);
    FakeHost host;
    // Counts the keys that reached the window instead of the editor. Zero after a key press means
    // that the editor kept the key for itself.
    int shortcutsRun = 0;
    QKeySequence::StandardKey lastShortcut = QKeySequence::UnknownKey;
};

TEST(GridEditor, TheDesktopsEditingKeysActOnTheEditorBeforeTheWindowsShortcuts)
{
    struct Case
    {
        QKeySequence::StandardKey key;
        std::function<void(CGridEditor&)> prepare;
        QString text;      // the editor's text afterwards
        QString clipboard; // the desktop clipboard afterwards
    };
    const Case cases[] = {
        {QKeySequence::SelectAll, [](CGridEditor&) {}, "10.0.0.1", "before"},
        {QKeySequence::Copy, [](CGridEditor& e) { e.setSelection(0, 4); }, "10.0.0.1", "10.0"},
        {QKeySequence::Cut, [](CGridEditor& e) { e.setSelection(4, 4); }, "10.0", ".0.1"},
        {QKeySequence::Paste, [](CGridEditor&) {}, "10.0.0.1before", "before"},
        {QKeySequence::Undo, [](CGridEditor& e) { Type(&e, QStringLiteral("5")); }, "10.0.0.1",
         "before"},
        {QKeySequence::Redo,
         [](CGridEditor& e) {
             Type(&e, QStringLiteral("5"));
             e.undo();
         },
         "10.0.0.15", "before"},
    };
    // The read-only pass uses the same cases and works out below which of their results still
    // hold.
    for (const bool readOnly : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "key " << static_cast<int>(c.key) << (readOnly ? " read-only" : ""));
            EditorInAWindow view;
            ASSERT_EQ(QApplication::focusWidget(), view.editor);
            view.host.readOnly = readOnly;
            // The clipboard outlives the view of each case, so it is set anew; otherwise the text
            // copied by one case would be taken for the result of the next.
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            view.Edit(QStringLiteral("10.0.0.1"));
            c.prepare(*view.editor);
            test::PressStandardKey(c.key);
            // A read-only cell has no typing of its own to undo or redo: those keys are the
            // window's.
            const bool undoOrRedo = c.key == QKeySequence::Undo || c.key == QKeySequence::Redo;
            EXPECT_EQ(view.shortcutsRun, readOnly && undoOrRedo ? 1 : 0)
                << "the window's command ran";
            // A read-only cell's text can be selected and copied, not changed.
            const bool changes = c.key != QKeySequence::SelectAll && c.key != QKeySequence::Copy;
            // Cut, Paste, Undo and Redo leave a read-only text and the clipboard as they were.
            // Select All and Copy give the same results in both passes.
            EXPECT_EQ(view.editor->text(),
                      readOnly && changes ? QStringLiteral("10.0.0.1") : c.text);
            EXPECT_EQ(QGuiApplication::clipboard()->text(),
                      readOnly && changes ? QStringLiteral("before") : c.clipboard);
            if (c.key == QKeySequence::SelectAll) {
                EXPECT_EQ(view.editor->selectedText(), view.editor->text());
            }
            EXPECT_TRUE(view.host.finished.empty()) << "the edit goes on";
        }
    }
}

// Undo and redo in every binding the desktop gives them: with typing of the editor's own to
// undo or redo they act on it and the edit goes on; with none they are the window's command
// (Changes > Undo and Redo in a main window).
TEST(GridEditor, UndoAndRedoWithNoStepOfTheEditorsOwnAreTheWindows)
{
    for (const QKeySequence::StandardKey key : {QKeySequence::Undo, QKeySequence::Redo}) {
        const bool redo = key == QKeySequence::Redo;
        // A desktop may give one command several key bindings, and each one has to act alike. A
        // command without a binding simply runs no checks.
        for (const QKeySequence& binding : QKeySequence::keyBindings(key)) {
            for (const bool ownStep : {true, false}) {
                SCOPED_TRACE(binding.toString().toStdString() +
                             (ownStep ? ", a step of its own" : ", none of its own"));
                EditorInAWindow view;
                view.Edit(QStringLiteral("10.0.0.1"));
                // For undo the step is the typed 5 itself. For redo it is typed and taken back
                // first, so that there is something to bring back.
                if (ownStep) {
                    Type(view.editor, QStringLiteral("5"));
                    if (redo)
                        view.editor->undo();
                }
                const QString before = view.editor->text();

                test::PressKeyCombinationAt(view.editor, binding[0]);
                if (ownStep) {
                    EXPECT_EQ(view.shortcutsRun, 0) << "the window's command ran";
                    EXPECT_EQ(view.editor->text(),
                              redo ? QStringLiteral("10.0.0.15") : QStringLiteral("10.0.0.1"));
                } else {
                    EXPECT_EQ(view.shortcutsRun, 1) << "the window's command did not run";
                    // The count alone would not show an Undo key that set off the window's Redo,
                    // so the command is compared too.
                    EXPECT_EQ(view.lastShortcut, key);
                    EXPECT_EQ(view.editor->text(), before);
                }
                EXPECT_TRUE(view.host.finished.empty()) << "the edit goes on";
            }
        }
    }
}

// The menu bar taking the keyboard (Alt) keeps the edit open; the focus going on from there to
// another control of the window ends it, towards that control, as leaving the editor for it
// would; coming back to the editor goes on with the typing.
TEST(GridEditor, TheEditEndsWhenTheFocusGoesOnFromTheMenuBarToAnotherControl)
{
    for (const bool goesOn : {true, false}) {
        SCOPED_TRACE(goesOn ? "on to another control" : "back to the editor");
        EditorInAWindow view;
        auto* bar = new QMenuBar(&view.window);
        bar->addMenu(QStringLiteral("&File"));
        auto* other = new QLineEdit(&view.window);
        other->setGeometry(10, 50, 100, 24);
        // Children made after their window was shown stay hidden until they are shown themselves,
        // and a hidden widget cannot take the focus.
        bar->show();
        other->show();
        view.Edit(QStringLiteral("Side"));
        Type(view.editor, QStringLiteral(" Left"));
        ASSERT_EQ(QApplication::focusWidget(), view.editor);

        bar->setFocus(Qt::MenuBarFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), bar);
        EXPECT_TRUE(view.host.finished.empty()) << "the menu bar is no leave";
        if (goesOn) {
            // The focus moves from the menu bar to the other control here. The editor had lost it
            // earlier and gets no focus event of its own from this step, yet its edit has to end
            // now with the text typed so far.
            other->setFocus(Qt::MouseFocusReason);
            ASSERT_EQ(view.host.finished.size(), 1u);
            EXPECT_EQ(view.host.finished[0].text, "Side Left");
            EXPECT_EQ(view.host.killFocusEx, 1) << "the focus went elsewhere than the grid";
            continue;
        }
        // Coming back must not select the text: the exclamation mark is added behind the typing
        // instead of replacing it.
        view.editor->setFocus(Qt::MenuBarFocusReason);
        Type(view.editor, QStringLiteral("!"));
        EXPECT_EQ(view.editor->text(), QStringLiteral("Side Left!"));
        other->setFocus(Qt::MouseFocusReason);
        // Having been through the menu bar must not leave a second end behind: one leave, one
        // finished call.
        ASSERT_EQ(view.host.finished.size(), 1u) << "one end of the edit";
        EXPECT_EQ(view.host.finished[0].text, "Side Left!");
    }
}

// A drop into an editor goes past the owner's checks of what is typed or pasted (a digit
// dropped after an address makes another address): neither editor takes one.
TEST(GridEditor, TheEditorsTakeNoDrops)
{
    EditorInAWindow view;
    auto* masked = new CGridMaskedEditor(&view.window);
    FakeHost maskHost(masked);
    masked->SetHost(&maskHost);
    masked->setGeometry(10, 40, 200, 24);
    // Both editors share a base class, so the same checks run on each. The masked one has a host
    // of its own with an empty mask, which leaves the address as it is.
    CGridEditBase* const editors[] = {view.editor, masked};
    for (CGridEditBase* editor : editors) {
        SCOPED_TRACE(editor->metaObject()->className());
        editor->show();
        editor->setText(QStringLiteral("10.0.0.1"));
        editor->BeginEdit();
        EXPECT_FALSE(editor->acceptDrops());
        // Sent to the editor all the same, the drag and the drop are refused.
        QMimeData dropped;
        dropped.setText(QStringLiteral("5"));
        // Two pixels from the right edge, behind the end of the text: a 5 taken here would turn
        // the address into 10.0.0.15.
        const QPoint end(editor->width() - 2, editor->height() / 2);
        QDragEnterEvent enter(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &enter);
        EXPECT_FALSE(enter.isAccepted());
        QDragMoveEvent move(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &move);
        EXPECT_FALSE(move.isAccepted());
        QDropEvent drop(end, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(editor, &drop);
        EXPECT_FALSE(drop.isAccepted());
        EXPECT_EQ(editor->text(), QStringLiteral("10.0.0.1"));
        // Neither host was asked about a paste, so the refusal comes before any check by the
        // owner.
        EXPECT_EQ(view.host.pasted.size() + maskHost.pasted.size(), 0u);
    }
}

TEST(GridEditor, APasteIsCheckedAsTheSameTextTypedWouldBe)
{
    EditorInAWindow view;
    view.host.rejectKey = 'x';
    view.Edit(QStringLiteral("0"));
    // Behind the 0 already there, 1 goes in, a becomes A, 2 goes in, x is refused and 3 goes in.
    // The line break ends the paste, so 4 and 5 are not even offered for checking.
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2x3\n45"));
    test::PressStandardKey(QKeySequence::Paste);
    EXPECT_EQ(view.editor->text(), QStringLiteral("01A23")) << "to the line break, checked";
    EXPECT_EQ(view.host.verified, (std::vector<unsigned>{'1', 'a', '2', 'x', '3'}));
    test::PressStandardKey(QKeySequence::Undo);
    EXPECT_EQ(view.editor->text(), QStringLiteral("0")) << "one paste, one undo";

    // Cut removes text as Delete does: the same check refuses it.
    view.host.rejectKey = 127;
    view.editor->selectAll();
    test::PressStandardKey(QKeySequence::Cut);
    EXPECT_EQ(view.editor->text(), QStringLiteral("0"));
    // The check comes before the copy, so a refused cut leaves the clipboard alone as well as the
    // text.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1a2x3\n45"));

    auto* masked = new CGridMaskedEditor(&view.window);
    FakeHost maskHost(masked);
    masked->SetHost(&maskHost);
    // Set before BeginEdit, which reads the mask from the host. This host refuses no key itself,
    // so the b in the paste is turned away by the mask alone. The closing parenthesis is missing
    // from the result because no further character has called for it.
    maskHost.mask = QStringLiteral("(000)");
    masked->show();
    masked->setFocus();
    masked->BeginEdit();
    QGuiApplication::clipboard()->setText(QStringLiteral("7b89"));
    test::PressStandardKey(QKeySequence::Paste);
    EXPECT_EQ(masked->text(), QStringLiteral("(789")) << "the mask places its literal, refuses b";
}

TEST(GridEditor, EveryRouteOfAPasteGoesAsTheOwnerSays)
{
    struct Case
    {
        const char* name;
        EditPaste as;
        const char* text; // the editor's text afterwards
        int beeps;
    };
    // Typed text passes the key check, which drops x and stops at the line break. Text taken whole
    // skips that check: it replaces the 0 and keeps both the x and the line break, in the capitals
    // made by VerifyPaste. A refused paste leaves the 0 and beeps once.
    const Case cases[] = {
        {"typed", EditPaste::kTyped, "01A23", 0},
        {"taken whole", EditPaste::kWhole, "1A2X3\n45", 0},
        {"refused", EditPaste::kRefused, "0", 1},
    };
    test::PasteRoutes pastes;
    for (const auto& [route, paste] : pastes.Routes()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(route + ": " + c.name);
            EditorInAWindow view;
            view.host.rejectKey = 'x';
            view.host.pasteAs = c.as;
            view.Edit(QStringLiteral("0"));
            // The counter is shared by all routes and cases, so it is cleared right before the
            // paste it is to count for.
            pastes.beeps = 0;

            paste(view.editor, QStringLiteral("1a2x3\n45"));
            // By whichever route it comes, the owner sees the paste once, unchanged and with its
            // line break, before anything is inserted.
            EXPECT_EQ(view.host.pasted, (std::vector<QString>{QStringLiteral("1a2x3\n45")}));
            EXPECT_EQ(view.editor->text().toStdString(), c.text);
            EXPECT_EQ(pastes.beeps, c.beeps);
            EXPECT_EQ(view.shortcutsRun, 0);
            EXPECT_TRUE(view.host.finished.empty()) << "the edit goes on";
            if (c.as == EditPaste::kRefused) {
                EXPECT_EQ(view.editor->cursorPosition(), 1) << "the caret stays";
                // Nothing was inserted, so there is no step to undo.
                continue;
            }
            view.editor->undo();
            EXPECT_EQ(view.editor->text(), QStringLiteral("0")) << "one paste, one undo";
        }
        // A read-only cell takes no paste, as it takes no typing, and says nothing.
        EditorInAWindow view;
        view.host.readOnly = true;
        view.Edit(QStringLiteral("0"));
        pastes.beeps = 0;
        paste(view.editor, QStringLiteral("1"));
        EXPECT_EQ(view.editor->text(), QStringLiteral("0"));
        // The owner is not asked at all: the read-only state is looked at before VerifyPaste.
        EXPECT_TRUE(view.host.pasted.empty());
        EXPECT_EQ(pastes.beeps, 0);
    }
}

TEST(GridEditor, CommittingTheTypingEndsTheEditUnlessTheOwnerRefuses)
{
    for (const bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "refused" : "taken");
        EditorInAWindow view;
        view.host.refuse = refuse;
        // Text set this way passes no key check, so its a stays small; only the c is typed.
        view.Edit(QStringLiteral("ab"));
        Type(view.editor, QStringLiteral("c"));
        // The result tells whether the host took the text, so a caller can stop when it was
        // refused.
        EXPECT_EQ(view.editor->CommitTyping(), !refuse);
        ASSERT_FALSE(view.host.finished.empty());
        // The edit is neither cancelled nor asked to go on, and the target stays 0, 0. Only the
        // first entry is compared.
        EXPECT_EQ(view.host.finished[0], (FakeHost::Finish{"abc", false, false, 0, 0}));
        EXPECT_EQ(view.host.gotos.size(), refuse ? 1u : 0u) << "a refused text stays in its cell";
    }
    CGridEditor idle;
    FakeHost host(&idle);
    idle.SetHost(&host);
    EXPECT_TRUE(idle.CommitTyping()) << "no edit under way: nothing to commit";
    EXPECT_TRUE(host.finished.empty());
}

TEST(GridEditor, PlainEditorGrowsByWholeColumnsThenRows)
{
    QWidget area;
    // With the host's cells of 50 by 20 this area holds four columns and five rows. The editor
    // starts one pixel short of its cell on both sides, and a grown editor keeps to the same rule.
    area.resize(200, 100);
    CGridEditor editor(&area);
    FakeHost host(&editor);
    editor.SetHost(&host);
    editor.setGeometry(0, 0, 49, 19);
    editor.show();
    editor.BeginEdit();
    // Taken after BeginEdit, so that only the growth caused by the new text is compared.
    const QRect start = editor.geometry();
    editor.setText(QStringLiteral("a long text"));
    QRect grown = editor.geometry();
    EXPECT_GT(grown.width(), start.width());
    EXPECT_EQ((grown.left() + grown.width() + 1) % 50, 0); // ends one pixel before a column edge
    EXPECT_LT(grown.left() + grown.width(), 200);
    EXPECT_EQ(grown.height(), start.height());
    // Two hundred letters fit no single line of 200 pixels, so the editor first takes the full
    // width and then adds rows, without going below 99.
    editor.setText(QString(200, u'w'));
    const QRect taller = editor.geometry();
    EXPECT_GT(taller.height(), start.height());
    EXPECT_EQ(taller.left() + taller.width(), 200);
    EXPECT_LE(taller.top() + taller.height(), 99);
    // It never shrinks during one edit.
    editor.setText(QStringLiteral("a"));
    EXPECT_EQ(editor.geometry(), taller);
    // Without auto-size it stays put.
    EXPECT_TRUE(editor.SetAutoSize(false));
    // The editor kept its grown size, so it is put back to one cell first. The new BeginEdit then
    // starts from that rectangle.
    editor.setGeometry(0, 0, 49, 19);
    editor.BeginEdit();
    editor.setText(QString(100, u'w'));
    EXPECT_EQ(editor.geometry(), QRect(0, 0, 49, 19));
}

// A row of the mask table: start is the text before the edit begins, typed goes in key by key, and
// result is the whole text afterwards, with the literals the mask has placed.
struct MaskCase
{
    const char* name;
    const char* mask;
    const char* start;
    const char* typed;
    const char* result;
};

TEST(GridMaskedEditor, TypingFollowsTheMask)
{
    // A literal goes in only when a further character arrives. For the fourth case, 555 gives
    // (555; the next 1 finds two literals, places the closing parenthesis and takes the position
    // of the space itself. In 0--0 the x takes the second dash's position in the same way.
    // Capitals from a typed small a, as in AB, are the host's doing and not the mask's.
    const MaskCase cases[] = {
        {"parenthesis placed before the digit", "(999) 999-9999", "", "5", "(5"},
        {"letter dropped after the literal", "(999) 999-9999", "", "x", "("},
        {"literals inserted along the way", "(999)999-9999", "", "5551234567", "(555)123-4567"},
        {"two literals: the first placed, the typed digit takes the second", "(999) 999", "",
         "5551", "(555)1"},
        {"escaped mask letter is a literal", "\\A00", "", "12", "A12"},
        {"escaped letter refuses letters", "\\A00", "", "b1", "A1"},
        {"two literals in a row: the second position takes anything", "0--0", "", "1x2", "1-x2"},
        {"digit or space", "99", "", " 4", " 4"},
        {"sign", "#", "", "-", "-"},
        {"letters only", "LL", "", "a1B", "AB"},
        {"letter or space", "??", "", "7 q", " q"},
        {"letter or digit", "AA", "", " 9", "9"},
        {"printable", "&C", "", "%~", "%~"},
        {"nothing past the positions", "00", "", "123", "12"},
        {"no mask takes everything", "", "", "a1-", "A1-"},
    };
    // Each case has a fresh editor, and the host's mask is set before BeginEdit, which lays it on.
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.name);
        CGridMaskedEditor editor;
        FakeHost host(&editor);
        host.mask = QString::fromUtf8(c.mask);
        editor.SetHost(&host);
        editor.setText(QString::fromUtf8(c.start));
        editor.BeginEdit();
        Type(&editor, QString::fromUtf8(c.typed));
        EXPECT_EQ(editor.text().toStdString(), c.result);
    }
}

TEST(GridMaskedEditor, MaskPositionsAndRelaying)
{
    CGridMaskedEditor editor;
    FakeHost host(&editor);
    editor.SetHost(&host);
    editor.SetMask(QStringLiteral("\\A00"));
    // The mask is kept as two strings of equal length, read position by position. Character 8
    // marks in the first a place held by a literal, and in the second a place open to input. The
    // backslash takes no position: it only makes the A a literal.
    EXPECT_EQ(editor.MaskChars(), QStringLiteral("\b00"));
    EXPECT_EQ(editor.Literals(), QStringLiteral("A\b\b"));
    EXPECT_EQ(editor.maxLength(), 4);

    // A text longer than the mask is cut to its positions when the edit starts.
    editor.EndEdit(nullptr);
    host.mask = QStringLiteral("(999) 999");
    editor.setText(QStringLiteral("5551234567"));
    editor.BeginEdit();
    // Nine positions hold six digits, so 4567 is cut off. Laying a text over the mask places both
    // literals before the 1, unlike typing, where the digit takes the place of the second.
    EXPECT_EQ(editor.text(), QStringLiteral("(555) 123"));
    // A text that already fits stays as it is.
    editor.BeginEdit();
    EXPECT_EQ(editor.text(), QStringLiteral("(555) 123"));
    // Characters the mask rejects are dropped while laying over.
    EXPECT_EQ(editor.ApplyMask(QStringLiteral("x1y2")), QStringLiteral("(12"));
    // An empty text stays empty; no literal is placed ahead of the first character.
    EXPECT_EQ(editor.ApplyMask(QString()), QString());

    // The limit goes away with the edit.
    editor.EndEdit(nullptr);
    // This is the limit a QLineEdit has by default.
    EXPECT_EQ(editor.maxLength(), 32767);

    // An empty mask switches masking off.
    editor.SetMask(QString());
    EXPECT_FALSE(editor.UsesMask());
}

TEST(GridMaskedEditor, RejectedCharacterStillDeletesTheSelection)
{
    CGridMaskedEditor editor;
    FakeHost host(&editor);
    host.mask = QStringLiteral("000");
    editor.SetHost(&host);
    editor.setText(QStringLiteral("123"));
    editor.BeginEdit();
    // BeginEdit has selected 123. The selection is deleted before the mask looks at z, so the
    // digits are gone although nothing replaces them.
    Type(&editor, QStringLiteral("z"));
    EXPECT_EQ(editor.text(), QString());
    // The owner is asked twice per accepted character: once before and once after the mask.
    Type(&editor, QStringLiteral("4"));
    EXPECT_EQ(editor.text(), QStringLiteral("4"));
    // The z is not in this list: the mask refused it between the two checks, so the second one was
    // never made for it.
    EXPECT_EQ(host.ownerVerified, (std::vector<unsigned>{'4'}));
    EXPECT_EQ(host.verified.back(), unsigned('4'));
}

TEST(GridMaskedEditor, CharacterClassesOfTheCLocale)
{
    EXPECT_TRUE(CGridMaskedEditor::MaskAccepts(u'0', '7'));
    EXPECT_FALSE(CGridMaskedEditor::MaskAccepts(u'0', ' '));
    EXPECT_FALSE(CGridMaskedEditor::MaskAccepts(u'L', 0xE9)); // e acute: no letter here
    EXPECT_FALSE(CGridMaskedEditor::MaskAccepts(u'&', 0xA0));
    EXPECT_FALSE(CGridMaskedEditor::MaskAccepts(u'C', 0x263A));
    // Character 8 stands for a literal's position and takes anything, even what no input class
    // accepts. This is what lets a typed character take the second of two literals.
    EXPECT_TRUE(CGridMaskedEditor::MaskAccepts(QChar(8), 0x263A));
}

} // namespace
} // namespace lumo

// ---- the control's side ----

#include "grid/gridcell.h"
#include "grid/gridcelltype.h"
#include "grid/gridctrl.h"
#include "grid/gridinfo.h"
#include "gridsized_fixture.h"

namespace lumo {
namespace {

// With an editor flag of 0 its cells refuse to be edited: StartEdit returns 1 before any editor is
// shown.
class NoEditType : public CGridCellType
{
public:
    NoEditType() { m_editorFlag = 0; }
};

class EditGrid : public CGridCtrl
{
public:
    // Both editors are members and also children of the grid. Members are destroyed before the
    // base class, and a QObject leaves its parent when it is destroyed, so the grid does not
    // delete them a second time.
    EditGrid() : editor(this), masked(this) {}

    bool OnEditStart(int col, long row, QWidget** ed) override
    {
        log.push_back("start " + std::to_string(col) + "," + std::to_string(row));
        if (!allowStart)
            return false;
        // The control's editors are replaced by the ones under test.
        *ed = qobject_cast<CGridMaskedEditor*>(*ed) ? static_cast<QWidget*>(&masked)
                                                    : static_cast<QWidget*>(&editor);
        return true;
    }
    bool OnEditFinish(int col, long row, QWidget*, const QString& text, bool cancelled) override
    {
        log.push_back("finish " + std::to_string(col) + "," + std::to_string(row) + " " +
                      text.toStdString() + (cancelled ? " cancelled" : ""));
        return allowFinish;
    }
    // The proposed cell comes in through the two pointers. It is only logged here and left as it
    // is, so editing goes on where the control meant it to.
    bool OnEditContinue(int col, long row, int* newCol, long* newRow) override
    {
        log.push_back("continue " + std::to_string(col) + "," + std::to_string(row) + " -> " +
                      std::to_string(*newCol) + "," + std::to_string(*newRow));
        return allowContinue;
    }

    CGridEditor editor;
    CGridMaskedEditor masked;
    std::vector<std::string> log;
    bool allowStart = true;
    bool allowFinish = true;
    bool allowContinue = true;
};

class GridEdit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four columns and six rows. The grid has to be shown, since a child of a hidden window
        // never counts as visible and the isVisible checks would fail.
        CreateSizedGrid(grid, 400, 300, 4, 6);
        grid.show();
        grid.QuickSetText(1, 1, QStringLiteral("old"));
    }
    EditGrid grid;
};

TEST_F(GridEdit, EnterStoresTheTextAndGoesOnBelow)
{
    // StartEdit returns 0 when the edit has begun and 1 when it has not. The last argument is the
    // key that started it; 0 means none, and the editor opens with the cell's text.
    ASSERT_EQ(grid.StartEdit(1, 1, 0), 0);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_TRUE(grid.editor.isVisible());
    EXPECT_EQ(grid.editor.text(), QStringLiteral("old"));
    EXPECT_EQ(grid.StartEdit(2, 2, 0), 1) << "one edit at a time";
    grid.editor.setText(QStringLiteral("new"));
    Press(&grid.editor, Qt::Key_Return);
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("new"));
    // The order is fixed: the text is finished and stored, then the next cell is agreed on, then
    // its edit starts. The refused start on (2, 2) is not in the log, so the owner was not asked
    // about it.
    EXPECT_EQ(grid.log, (std::vector<std::string>{"start 1,1", "finish 1,1 new",
                                                  "continue 1,1 -> 1,2", "start 1,2"}));
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.GetCurrentRow(), 2);
}

TEST_F(GridEdit, ForwardFromTheLastColumnWrapsToColumnZero)
{
    ASSERT_EQ(grid.StartEdit(3, 2, 0), 0);
    // Column 3 is the last of four, so Tab asks for column 4. The edit goes on in column 0 of the
    // same row, not of the next one.
    Press(&grid.editor, Qt::Key_Tab);
    EXPECT_EQ(grid.log.back(), "start 0,2");
    EXPECT_EQ(grid.GetCurrentCol(), 0);
}

TEST_F(GridEdit, EscapeStoresNothingAndEnds)
{
    ASSERT_EQ(grid.StartEdit(1, 1, 0), 0);
    grid.editor.setText(QStringLiteral("typed"));
    Press(&grid.editor, Qt::Key_Escape);
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("old"));
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(grid.editor.isVisible());
    // A cancelled edit still moves on when the editor asks for it.
    ASSERT_EQ(grid.StartEdit(1, 1, 0), 0);
    // Called directly with both flags set, as Escape itself never asks to go on. The x is thrown
    // away, and the edit still starts again in (2, 1).
    EXPECT_EQ(grid.EditCtrlFinished(QStringLiteral("x"), true, true, 2, 1), 1);
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("old"));
    EXPECT_EQ(grid.log.back(), "start 2,1");
}

TEST_F(GridEdit, RefusedFinishKeepsTheEditorOpen)
{
    grid.allowFinish = false;
    ASSERT_EQ(grid.StartEdit(1, 1, 0), 0);
    grid.editor.setText(QStringLiteral("bad"));
    // The return of 0 tells the editor that its text was not taken. The cell keeps its old text,
    // and the requested move to (1, 2) does not happen.
    EXPECT_EQ(grid.EditCtrlFinished(QStringLiteral("bad"), false, true, 1, 2), 0);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("old"));
    Press(&grid.editor, Qt::Key_Return);
    EXPECT_TRUE(grid.IsEditing());
    EXPECT_EQ(grid.GetCurrentRow(), 1) << "back on the edited cell";
}

TEST_F(GridEdit, CellsThatCannotBeEditedShowNoEditor)
{
    CGridCell cell;
    // The cell is read into a local object, changed there and written back; without SetCell the
    // grid would know nothing of the change.
    grid.GetCell(2, 2, &cell);
    cell.SetReadOnly(1);
    grid.SetCell(2, 2, &cell);
    EXPECT_EQ(grid.StartEdit(2, 2, 0), 1);
    NoEditType type;
    const int index = grid.AddCellType(&type);
    grid.QuickSetCellType(3, 3, index);
    EXPECT_EQ(grid.StartEdit(3, 3, 0), 1);
    // The first two cells are refused for what they are. This one could be edited, and only the
    // owner's answer in OnEditStart stops it.
    grid.allowStart = false;
    EXPECT_EQ(grid.StartEdit(0, 0, 0), 1);
    EXPECT_FALSE(grid.IsEditing());
    EXPECT_FALSE(grid.editor.isVisible());
    EXPECT_EQ(grid.StartEdit(-1, -1, 0), 1) << "the corner cell";
}

TEST_F(GridEdit, NumberCellStaysANumber)
{
    grid.QuickSetNumber(0, 3, 7);
    ASSERT_EQ(grid.StartEdit(0, 3, 0), 0);
    // The text replaces the 7, and the cell's data type must survive that: storing it as plain
    // text would turn the number cell into a text cell.
    EXPECT_EQ(grid.EditCtrlFinished(QStringLiteral("12.5"), false, false, 0, 0), 1);
    CGridCell cell;
    grid.GetCell(0, 3, &cell);
    EXPECT_EQ(cell.GetDataType(), GCDT_NUMBER);
    EXPECT_EQ(cell.GetText(), QStringLiteral("12.5"));
}

TEST_F(GridEdit, TypedKeyStartsTheEditWithIt)
{
    // This form takes only the key and no cell. The key becomes the editor's text as if it had
    // been typed there.
    ASSERT_EQ(grid.StartEdit('7'), 0);
    EXPECT_EQ(grid.editor.text(), QStringLiteral("7"));
}

TEST_F(GridEdit, MaskedCellsGetTheMaskedEditor)
{
    CGridCell cell;
    grid.GetCell(2, 4, &cell);
    // The mask alone makes the control propose its masked editor, which OnEditStart then swaps for
    // the one under test.
    cell.SetMask(QStringLiteral("(999)"));
    grid.SetCell(2, 4, &cell);
    ASSERT_EQ(grid.StartEdit(2, 4, 0), 0);
    EXPECT_TRUE(grid.masked.isVisible());
    EXPECT_TRUE(grid.masked.UsesMask());
    Type(&grid.masked, QStringLiteral("12"));
    EXPECT_EQ(grid.masked.text(), QStringLiteral("(12"));
}

} // namespace
} // namespace lumo

namespace lumo {
namespace {

TEST(GridEditDefault, TheControlsOwnEditorsEditAndFinish)
{
    CGridCtrl grid;
    CreateSizedGrid(grid, 400, 300, 3, 3);
    grid.show();
    ASSERT_EQ(grid.StartEdit(1, 1, 'x'), 0);
    auto* editor = qobject_cast<CGridEditBase*>(grid.GetEditCtrl());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("x"));
    Press(editor, Qt::Key_Down);
    EXPECT_EQ(grid.QuickGetText(1, 1), QStringLiteral("x"));
    EXPECT_EQ(grid.GetCurrentRow(), 2);
    EXPECT_TRUE(grid.IsEditing()) << "editing went on below";
    // Fetched again instead of using the earlier pointer, because the edit has moved on to the
    // next cell and the control decides which editor serves it.
    Press(grid.GetEditCtrl(), Qt::Key_Escape);
    EXPECT_FALSE(grid.IsEditing());
}

TEST(GridEditDefault, OnePlainAndOneMaskedEditorServeEveryEdit)
{
    CGridCtrl grid;
    CreateSizedGrid(grid, 400, 300, 3, 3);
    grid.show();
    CGridCell cell;
    grid.GetCell(2, 2, &cell);
    cell.SetMask(QStringLiteral("99"));
    grid.SetCell(2, 2, &cell);

    QWidget* plain = nullptr;
    // The second round has to find the editors made in the first. Each edit is closed with Escape,
    // as the grid allows only one at a time.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(grid.StartEdit(0, 0, 0), 0);
        if (!plain)
            plain = grid.GetEditCtrl();
        EXPECT_EQ(grid.GetEditCtrl(), plain);
        EXPECT_EQ(plain->objectName(), QStringLiteral("ctl123"));
        Press(plain, Qt::Key_Escape);
        ASSERT_EQ(grid.StartEdit(2, 2, 0), 0);
        auto* masked = qobject_cast<CGridMaskedEditor*>(grid.GetEditCtrl());
        ASSERT_NE(masked, nullptr);
        EXPECT_EQ(masked->objectName(), QStringLiteral("ctl124"));
        EXPECT_TRUE(masked->UsesMask());
        Press(masked, Qt::Key_Escape);
    }
    // findChildren searches the whole tree below the grid, so a spare editor left behind by any of
    // the four edits would be counted.
    EXPECT_EQ(grid.findChildren<QLineEdit*>(QStringLiteral("ctl123")).size(), 1);
    EXPECT_EQ(grid.findChildren<QLineEdit*>(QStringLiteral("ctl124")).size(), 1);
}

} // namespace
} // namespace lumo
