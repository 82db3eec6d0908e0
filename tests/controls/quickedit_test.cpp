// In-place editing of quick list cells: what starts an edit, what ends it, and what the owner
// hears.
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVBoxLayout>

#include "controls/quickedit.h"
#include "quicklist_fixture.h"

namespace lumo {
namespace {

using test::TableOwner;

// Sets up a window holding the list and a second field that can take the focus away. The members
// are destroyed in reverse order, so the owner goes before the window and the list inside it;
// closing down must therefore not need the owner.
class QuickEditTest : public ::testing::Test
{
protected:
    QWidget window;
    TableOwner owner;
    // Raw pointers are enough here: adding both widgets to the window's layout makes them children
    // of the window, which deletes them.
    CQuickList* list = new CQuickList(&owner);
    QLineEdit* elsewhere = new QLineEdit;

    void SetUp() override
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(list);
        layout->addWidget(elsewhere);
        window.resize(500, 400);
        test::AddColumns(*list, 3, 90);
        // AddColumns has put its filler at index 3. Inserting here pushes the filler to 4, so
        // columns 0 to 3 match the four texts the owner has for a row.
        list->InsertColumn(3, QStringLiteral("Right"), LVCFMT_RIGHT, 90);
        owner.Fill(50, 4);
        // Column 2 stays read-only, for the test of refused edits.
        owner.decorate = [](QuickListCellInfo& cell) { cell.editable = cell.column != 2; };
        list->SetItemCount(50);
        test::ShowAndFocus(window, *list);
        // The focus cell becomes row 3, column 1, whose text is "r3 c1". Tests that send keys to
        // the list rely on this position.
        list->SelectOnly(3);
        list->SetFocusColumn(1);
    }

    // Delivers the press synchronously, so its effects can be checked as soon as this returns.
    // Effects that are posted still need processEvents.
    void Key(QWidget* target, int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
    }

    // Sends the four events Qt delivers for a real double click: press, release, double click,
    // release. The first press matters as well, because it moves the selection and the focus as a
    // single click does.
    void DoubleClick(QPoint pos)
    {
        QWidget* viewport = list->viewport();
        const QPointF global = viewport->mapToGlobal(pos);
        QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, pos, global, Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QApplication::sendEvent(viewport, &release);
        QApplication::sendEvent(viewport, &dbl);
        QApplication::sendEvent(viewport, &release);
    }

    // The rectangle is in viewport coordinates, the ones DoubleClick expects, and is worked out
    // anew for each call, so it follows scrolling and column widths.
    QRect Cell(int row, int column) const
    {
        return list->visualRect(list->model()->index(row, column));
    }
};

// Pairs a key with the setter that allows it to open an editor, so one loop can run the three ways
// through the same steps.
struct TriggerCase
{
    const char* name;
    void (CQuickList::*flag)(bool);
    int key;
    const char* text;
    const char* expectedText; // nullptr: no editor
};

// Each flag is tried off before it is turned on, while the flags of the earlier cases stay on.
// This shows that F2 doesn't open an editor merely because Enter may, and that typing needs its
// own flag too.
TEST_F(QuickEditTest, KeysStartEditingTheFocusCellWhenTheirFlagIsOn)
{
    const TriggerCase cases[] = {
        {"Enter", &CQuickList::SetEditOnEnter, Qt::Key_Return, "\r", "r3 c1"},
        {"F2", &CQuickList::SetEditOnF2, Qt::Key_F2, "", "r3 c1"},
        {"typing", &CQuickList::SetEditOnTyping, Qt::Key_X, "x", "x"},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool on : {false, true}) {
            // Through std::invoke: GCC's vptr check of "(list->*c.flag)" reads an unset
            // register for a non-virtual member and reports a fault that is not there.
            std::invoke(c.flag, list, on);
            Key(list, c.key, QString::fromLatin1(c.text));
            if (!on) {
                EXPECT_EQ(list->GetEditor(), nullptr);
                continue;
            }
            CQuickEdit* editor = list->GetEditor();
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(editor->text(), QString::fromLatin1(c.expectedText));
            EXPECT_EQ(editor->GetRow(), 3);
            EXPECT_EQ(editor->GetColumn(), 1);
            EXPECT_EQ(editor->objectName(), QStringLiteral("ctl1001"));
            // The typed character replaces the cell's text. If it were left selected, the next
            // character would overwrite it, so "xy" would end up as "y".
            if (c.key == Qt::Key_X) {
                EXPECT_FALSE(editor->hasSelectedText()) << "typed text keeps the caret at its end";
                EXPECT_EQ(editor->cursorPosition(), 1);
                // Typed over the cell's text: the field's one step back is the cell's text.
                ASSERT_TRUE(editor->isUndoAvailable());
                editor->undo();
                EXPECT_EQ(editor->text(), QStringLiteral("r3 c1"));
                EXPECT_FALSE(editor->isUndoAvailable());
            } else {
                // Enter and F2 open with the whole text selected, so that typing replaces it at
                // once.
                EXPECT_EQ(editor->selectedText(), editor->text());
                EXPECT_FALSE(editor->isUndoAvailable()) << "opening typed nothing";
            }
            // The editor has to be gone before the next pass, or GetEditor would still return it
            // while the next flag is being tested off.
            list->StopEditHelper(false);
            QApplication::processEvents();
        }
    }
    // Three for six key presses: with its flag off a key doesn't even ask the owner.
    EXPECT_EQ(owner.beginEdits.size(), 3U);
}

TEST_F(QuickEditTest, DoubleClickEditsTheCellButNotOnItsCheckBox)
{
    // Turned off explicitly, so the first double click tests the flag and not the list's default.
    list->SetEditOnDoubleClick(false);
    DoubleClick(Cell(5, 0).center());
    EXPECT_EQ(list->GetEditor(), nullptr);
    list->SetEditOnDoubleClick(true);
    DoubleClick(Cell(5, 0).center());
    ASSERT_NE(list->GetEditor(), nullptr);
    EXPECT_EQ(list->GetEditor()->GetRow(), 5);
    // SetUp selected row 3, so this also shows that the double click dropped the earlier
    // selection.
    EXPECT_EQ(list->GetSelectedRows(), std::vector<int>{5}) << "only the edited row is selected";
    EXPECT_EQ(list->GetFocusItem(), 5);
    EXPECT_EQ(list->GetFocusColumn(), 0);
    list->StopEditHelper(true);

    owner.decorate = [](QuickListCellInfo& cell) {
        cell.editable = true;
        cell.hasCheckBox = true;
    };
    // Three pixels from the left edge at mid-height is inside the check box. A double click there
    // belongs to the box and must not open an editor over it.
    DoubleClick(Cell(6, 1).topLeft() + QPoint(3, Cell(6, 1).height() / 2));
    EXPECT_EQ(list->GetEditor(), nullptr);
    // The column is 90 pixels wide, so this point lies about 65 pixels from its left edge, well
    // clear of the box.
    DoubleClick(Cell(6, 1).center() + QPoint(20, 0));
    EXPECT_NE(list->GetEditor(), nullptr);
}

// Both keys are sent to the editor, not the list. The owner is told in either case, and the
// optional text tells it whether there is something to store.
TEST_F(QuickEditTest, EnterCommitsAndEscapeCancels)
{
    CQuickEdit* editor = list->EditSubItem(4, 0);
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("new name"));
    Key(editor, Qt::Key_Return);
    EXPECT_EQ(list->GetEditor(), nullptr);
    ASSERT_EQ(owner.endEdits.size(), 1U);
    EXPECT_EQ(owner.endEdits[0].row, 4);
    EXPECT_EQ(owner.endEdits[0].column, 0);
    EXPECT_EQ(owner.endEdits[0].text, QStringLiteral("new name"));
    EXPECT_EQ(list->GetEndingKey(), static_cast<unsigned>(QE_ENDED_BY_ENTER));
    // The focus must return to the list, or the next arrow key would go nowhere useful.
    EXPECT_TRUE(list->hasFocus());

    editor = list->EditSubItem(4, 3);
    ASSERT_NE(editor, nullptr);
    // The editor takes its alignment from the column, which was inserted with LVCFMT_RIGHT.
    EXPECT_TRUE(editor->alignment().testFlag(Qt::AlignRight));
    editor->setText(QStringLiteral("dropped"));
    Key(editor, Qt::Key_Escape);
    ASSERT_EQ(owner.endEdits.size(), 2U);
    // A missing text means the edit was dropped. An empty one would mean that the user cleared the
    // cell, so the two must not be mixed up.
    EXPECT_FALSE(owner.endEdits[1].text.has_value());
    EXPECT_EQ(list->GetEndingKey(), static_cast<unsigned>(QE_ENDED_BY_ESCAPE));
    QApplication::processEvents();
}

// Leaving the cell commits, or asks the owner where the list is told so. A window's command
// first commits the typing of the editor that has the focus, which is the same leave.
TEST_F(QuickEditTest, FocusLossCommitsOrAsksTheOwner)
{
    struct Leave
    {
        const char* name;
        // Whether the editor ended, when the leave says so.
        std::function<std::optional<bool>(CQuickEdit*)> leave;
    };
    const Leave leaves[] = {
        {"focus elsewhere",
         [this](CQuickEdit*) -> std::optional<bool> {
             elsewhere->setFocus();
             QApplication::processEvents();
             // Moving the focus gives no answer about the edit, so this way returns nothing, and
             // the checks on the result have to accept that.
             return std::nullopt;
         }},
        {"typing committed",
         [](CQuickEdit* e) -> std::optional<bool> { return e->CommitTyping(); }},
    };
    for (const Leave& leave : leaves) {
        SCOPED_TRACE(leave.name);
        // Both ways share the fixture's owner, so its records are cleared or the counts would
        // include those of the pass before.
        owner.endEdits.clear();
        owner.focusLostCount = 0;
        list->SetEndEditOnFocusLoss(true);
        CQuickEdit* editor = list->EditSubItem(2, 1);
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->hasFocus());
        editor->setText(QStringLiteral("kept"));
        // Asks for "not false" rather than "true", so that it passes for a leave with no answer as
        // well as for one reporting that the editor ended.
        EXPECT_NE(leave.leave(editor), std::optional<bool>(false));
        EXPECT_EQ(list->GetEditor(), nullptr);
        ASSERT_EQ(owner.endEdits.size(), 1U);
        EXPECT_EQ(owner.endEdits[0].text, QStringLiteral("kept"));
        EXPECT_EQ(list->GetEndingKey(), static_cast<unsigned>(QE_ENDED_BY_FOCUS_LOSS));

        list->SetEndEditOnFocusLoss(false);
        editor = list->EditSubItem(2, 1);
        ASSERT_NE(editor, nullptr);
        // The counterpart of the check above: no answer passes, a claim that the editor ended
        // doesn't.
        EXPECT_NE(leave.leave(editor), std::optional<bool>(true));
        EXPECT_EQ(owner.focusLostCount, 1);
        EXPECT_EQ(list->GetEditor(), editor) << "the editor stays open";
        EXPECT_EQ(owner.endEdits.size(), 1U);
        // The owner was asked but did nothing, so the editor is still open and must be closed
        // here. That adds the second end record.
        list->StopEditHelper(true);
        EXPECT_EQ(owner.endEdits.size(), 2U);
        QApplication::processEvents();
    }
}

// A space is also a character that could start typing. With typing allowed and the cell editable,
// the check box has to win, and the owner hears of a click instead of an edit.
TEST_F(QuickEditTest, SpaceOnACheckBoxClicksItInstead)
{
    owner.decorate = [](QuickListCellInfo& cell) {
        cell.editable = true;
        cell.hasCheckBox = cell.column == 1;
    };
    list->SetEditOnTyping(true);
    Key(list, Qt::Key_Space, QStringLiteral(" "));
    EXPECT_EQ(list->GetEditor(), nullptr);
    EXPECT_TRUE(owner.beginEdits.empty());
    ASSERT_EQ(owner.clicks.size(), 1U);
    EXPECT_EQ(owner.clicks[0].row, 3);
    EXPECT_EQ(owner.clicks[0].column, 1);
    EXPECT_TRUE(owner.clicks[0].onCheckBox);
}

// Read-only cells, missing rows or columns and narrow columns are turned down before the owner is
// asked. The last attempt does reach it, which is why one begin record is expected after five
// refusals. As no edit began, no end is reported.
TEST_F(QuickEditTest, EditingIsRefusedWhereItCannotHappen)
{
    EXPECT_EQ(list->EditSubItem(3, 2), nullptr) << "not editable";
    EXPECT_EQ(list->EditSubItem(99, 1), nullptr) << "no such row";
    EXPECT_EQ(list->EditSubItem(3, 9), nullptr) << "no such column";
    // One pixel under the limit, to pin down the boundary itself.
    list->setColumnWidth(1, CQuickList::kMinEditWidth - 1);
    EXPECT_EQ(list->EditSubItem(3, 1), nullptr) << "too narrow";
    list->setColumnWidth(1, 90);
    owner.refuseBeginEdit = true;
    EXPECT_EQ(list->EditSubItem(3, 1), nullptr);
    EXPECT_EQ(owner.beginEdits.size(), 1U);
    EXPECT_TRUE(owner.endEdits.empty());
}

TEST_F(QuickEditTest, TheCellShapesItsEditor)
{
    // The cell record holds just a pointer to the font, so the font must outlive the request.
    // Being static also lets the lambda use it without a capture.
    static const QFont editorFont(QStringLiteral("Monospace"), 15);
    owner.decorate = [](QuickListCellInfo& cell) {
        cell.editable = true;
        cell.password = cell.column == 1;
        cell.maxTextLength = 15;
        cell.editorFont = &editorFont;
    };
    CQuickEdit* editor = list->EditSubItem(1, 1);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->echoMode(), QLineEdit::Password);
    EXPECT_EQ(editor->maxLength(), 15);
    EXPECT_EQ(editor->font().pointSize(), 15);
    const QRect cell = Cell(1, 1);
    // The editor reaches one pixel above the cell and two below it, which makes it three pixels
    // taller. A cell covering rows 20 to 39 gets an editor covering 19 to 41.
    EXPECT_EQ(editor->geometry().top(), cell.top() - 1);
    EXPECT_EQ(editor->geometry().bottom(), cell.bottom() + 2);

    // Opening another editor ends the first one, committing.
    ASSERT_NE(list->EditSubItem(2, 0), nullptr);
    // One list has one editor at a time, so the first edit must be finished, with its text, before
    // the second starts.
    ASSERT_EQ(owner.endEdits.size(), 1U);
    EXPECT_EQ(owner.endEdits[0].row, 1);
    EXPECT_TRUE(owner.endEdits[0].text.has_value());
}

TEST_F(QuickEditTest, TheOwnerMayChangeTheTextBeforeEditing)
{
    struct Owner : TableOwner
    {
        bool OnBeginLabelEdit(CQuickList& list, QuickListLabelEdit& edit) override
        {
            // The base records the request as the list sent it, before the text is changed.
            // Returning false afterwards lets the edit go ahead.
            TableOwner::OnBeginLabelEdit(list, edit);
            edit.text = QStringLiteral("10.0.0.1");
            return false;
        }
    } changing;
    changing.Fill(5, 4);
    // This owner starts without a decoration of its own, and its cells need the fixture's to be
    // editable.
    changing.decorate = owner.decorate;
    list->SetOwner(&changing);
    CQuickEdit* editor = list->EditSubItem(1, 0);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("10.0.0.1"));
    list->StopEditHelper(false);
    // The local owner dies at the end of this test while the list lives on in the fixture, so the
    // list must not keep pointing to it.
    list->SetOwner(&owner);
}

// An editor stands over a cell, and scrolling would leave it over another one. The list therefore
// ends the edit and keeps the text, reporting it as a loss of focus.
TEST_F(QuickEditTest, ScrollingTheListEndsTheEdit)
{
    CQuickEdit* editor = list->EditSubItem(0, 0);
    ASSERT_NE(editor, nullptr);
    // Fifty rows don't fit into the window, so the bar has room for a step.
    list->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(list->GetEditor(), nullptr);
    ASSERT_EQ(owner.endEdits.size(), 1U);
    EXPECT_TRUE(owner.endEdits[0].text.has_value());
    EXPECT_EQ(list->GetEndingKey(), static_cast<unsigned>(QE_ENDED_BY_FOCUS_LOSS));
}

TEST_F(QuickEditTest, ClosingTheWindowDropsARunningEditWithoutTellingTheOwner)
{
    // The fixture's owner dies before the window: nothing may reach it while the window goes.
    ASSERT_NE(list->EditSubItem(1, 0), nullptr);
    window.close();
    QApplication::processEvents();
    EXPECT_EQ(list->GetEditor(), nullptr);
    EXPECT_TRUE(owner.endEdits.empty());
}

} // namespace
} // namespace lumo
