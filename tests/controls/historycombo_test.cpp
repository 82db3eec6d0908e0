// The history combo: its rules for entries, its stored history, and its tool bar.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QToolBar>

#include "controls/editkeys.h"
#include "controls/historycombo.h"
#include "platform/profile.h"
#include "support/pasteroutes.h"

namespace lumo {
namespace {

// Puts a history combo into a shown window and works it as a user would, by keys, clipboard, menu,
// drops and buttons, while reading the result from its entries, its edit text and a profile kept
// in memory. The field and the history have different rules: the field takes any path without
// control characters, while the history also refuses a bar, which separates its entries in the
// stored value. Entry 0 is the newest throughout. Widget tests share the fixture's visible window;
// the place arithmetic and the browse step are tested without it.
QStringList Entries(const CHistoryCombo& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i) {
        entries.append(combo.itemText(i));
    }
    return entries;
}

class HistoryComboTest : public ::testing::Test
{
protected:
    // Declared before the combo, which needs it as parent and is deleted with it.
    QWidget window;
    CHistoryCombo* combo =
        new CHistoryCombo(HTB_RIGHT_CENTRE, 0, CHistoryCombo::kToolbarResource, &window);
    MemoryProfile profile;

    void SetUp() override
    {
        window.resize(400, 200);
        combo->setGeometry(20, 50, 200, 24);
        window.show();
        // Lets pending show and layout events run, so that tests find the tool bar in place.
        QApplication::processEvents();
    }

    // Each text goes on top of the one before, so the list ends up reversed: Add({"b", "a"}) gives
    // "a", "b".
    void Add(std::initializer_list<const char*> texts)
    {
        for (const char* text : texts) {
            combo->AddHistoryItem(QString::fromLatin1(text));
        }
    }
};

TEST_F(HistoryComboTest, NewestEntryFirstWithoutDuplicatesInAnyCase)
{
    EXPECT_FALSE(combo->AddHistoryItem(QString()));
    combo->setEditText(QString());
    // Without an argument the edit text is the one to add.
    EXPECT_FALSE(combo->AddHistoryItem()) << "an empty edit text adds nothing";
    EXPECT_EQ(combo->count(), 0);

    EXPECT_TRUE(combo->AddHistoryItem(QStringLiteral("/fw/a.bib")));
    combo->setEditText(QStringLiteral("/fw/b.bib"));
    EXPECT_TRUE(combo->AddHistoryItem());
    EXPECT_EQ(Entries(*combo), (QStringList{"/fw/b.bib", "/fw/a.bib"}));
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->lineEdit()->selectedText(), QStringLiteral("/fw/b.bib"));

    // False means that no new entry was made, not that nothing changed: the known entry still
    // moves up and takes the new spelling.
    EXPECT_FALSE(combo->AddHistoryItem(QStringLiteral("/FW/A.bib")));
    EXPECT_EQ(Entries(*combo), (QStringList{"/FW/A.bib", "/fw/b.bib"}))
        << "the text as last entered moves to the top";
}

TEST_F(HistoryComboTest, TheOldestEntriesGoBeyondTheLimit)
{
    combo->SetMaxHistoryCount(8);
    Add({"1", "2", "3", "4", "5", "6", "7", "8"});
    EXPECT_EQ(combo->count(), 8);
    Add({"9"});
    EXPECT_EQ(Entries(*combo), (QStringList{"9", "8", "7", "6", "5", "4", "3", "2"}));
    // Lowering the limit cuts the list at once, from the old end, without waiting for the next
    // entry.
    combo->SetMaxHistoryCount(3);
    EXPECT_EQ(Entries(*combo), (QStringList{"9", "8", "7"}));
    EXPECT_EQ(CHistoryCombo(HTB_HIDDEN, 0).GetMaxHistoryCount(), 6);
}

TEST_F(HistoryComboTest, DeletingSelectsTheNextEntryAndSaysSo)
{
    // The list is now "a", "b", "c", so index 1 is "b".
    Add({"c", "b", "a"});
    std::vector<int> changed;
    QObject::connect(combo, &CHistoryCombo::historySelectionChanged,
                     [&](int index) { changed.push_back(index); });
    combo->setCurrentIndex(1);
    // -1 stands for the selected entry. With "b" gone, "c" slides into index 1 and is selected
    // there, so the index stays the same while the entry behind it changes.
    EXPECT_TRUE(combo->DeleteHistoryItem(-1));
    EXPECT_EQ(Entries(*combo), (QStringList{"a", "c"}));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(changed, std::vector<int>{1});

    EXPECT_TRUE(combo->DeleteHistoryItem(1));
    EXPECT_EQ(combo->currentIndex(), 0) << "the last entry gone, the one before is selected";
    EXPECT_EQ(changed.size(), 1U) << "without notice";

    // An index past the end is refused and leaves the list as it was.
    EXPECT_FALSE(combo->DeleteHistoryItem(5));
    combo->setEditText(QStringLiteral("typed"));
    EXPECT_FALSE(combo->DeleteHistoryItem(-1)) << "typed text selects no entry";
    EXPECT_EQ(combo->count(), 1);
}

TEST_F(HistoryComboTest, HistoryIsOneBarJoinedValue)
{
    Add({"b", "a"});
    // The last argument says whether the edit text is added to the history before it is written.
    // Here it is not.
    EXPECT_TRUE(combo->SaveContents(profile, "Type 1", false));
    EXPECT_EQ(profile.GetString("HistoryCombo", "Type 1", ""), "a|b");
    combo->setEditText(QStringLiteral("c"));
    EXPECT_TRUE(combo->SaveContents(profile, "Type 1", true));
    EXPECT_EQ(profile.GetString("HistoryCombo", "Type 1", ""), "c|a|b");
    // Without a name there is no key to store under, so both saving and restoring report failure.
    EXPECT_FALSE(combo->SaveContents(profile, "", false));

    CHistoryCombo other(HTB_HIDDEN, 0);
    EXPECT_TRUE(other.RestoreContents(profile, "Type 1", true));
    EXPECT_EQ(Entries(other), (QStringList{"c", "a", "b"}));
    EXPECT_EQ(other.currentText(), QStringLiteral("c"));
    // A name with nothing stored still counts as success, and the three entries restored before
    // are replaced by none.
    EXPECT_TRUE(other.RestoreContents(profile, "Type 2", false));
    EXPECT_EQ(other.count(), 0) << "one history per name";
    EXPECT_FALSE(other.RestoreContents(profile, "", false));
}

TEST_F(HistoryComboTest, StoredHistoriesAreReadCarefully)
{
    // Empty parts between and after bars are skipped and do not become blank entries.
    profile.WriteString("HistoryCombo", "Odd", "a||b|");
    EXPECT_TRUE(combo->RestoreContents(profile, "Odd", false));
    EXPECT_EQ(Entries(*combo), (QStringList{"a", "b"}));
    // With false as last argument no entry is selected after reading.
    EXPECT_EQ(combo->currentIndex(), -1);

    // Ten stored entries exceed the limit. The newest stand first in the value, so the cut keeps
    // the front part, beginning with "1".
    profile.WriteString("HistoryCombo", "Long", "1|2|3|4|5|6|7|8|9|10");
    combo->RestoreContents(profile, "Long", false);
    EXPECT_EQ(combo->count(), CHistoryCombo::kDefaultMaxHistoryCount);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("1"));

    combo->clear();
    EXPECT_TRUE(combo->SaveContents(profile, "Long", false));
    EXPECT_FALSE(profile.HasValue("HistoryCombo", "Long")) << "an empty history deletes";
    // Deleting a value that was never there is a success too.
    EXPECT_TRUE(combo->SaveContents(profile, "Never stored", false));
    combo->RestoreContents(profile, "Long", true);
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(HistoryComboTest, ButtonsFollowWhatTheComboAllows)
{
    QAction* add = combo->GetButton(CHistoryCombo::ID_HISTORY_ADD);
    QAction* remove = combo->GetButton(CHistoryCombo::ID_HISTORY_DELETE);
    QAction* browse = combo->GetButton(CHistoryCombo::ID_HISTORY_BROWSE);
    ASSERT_TRUE(add && remove && browse);
    // A button that is not shown has no action, so callers have to expect a null pointer here.
    EXPECT_EQ(combo->GetButton(CHistoryCombo::ID_HISTORY_RESERVED_1), nullptr);
    EXPECT_EQ(add->toolTip(), QStringLiteral("Add"));
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Delete (Delete)"));
    EXPECT_EQ(browse->toolTip(), QStringLiteral("Browse"));

    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(browse->isEnabled());
    // Goes through the line edit to take the path of typing: the change of text is what enables
    // Add.
    combo->lineEdit()->setText(QStringLiteral("x"));
    EXPECT_TRUE(add->isEnabled());
    // trigger() does nothing on a disabled action, so this works only because Add has just been
    // enabled.
    add->trigger();
    EXPECT_EQ(Entries(*combo), QStringList{"x"});
    EXPECT_TRUE(remove->isEnabled());
    remove->trigger();
    EXPECT_EQ(combo->count(), 0);

    combo->setEnabled(false);
    EXPECT_FALSE(browse->isEnabled());
    EXPECT_FALSE(combo->GetToolbar()->isEnabled());
    combo->setEnabled(true);

    combo->ShowButton(3, true);
    combo->ShowButton(4, true);
    // Button choices made with ShowButton appear once the bar is refreshed. Actions are looked up
    // again afterwards instead of using the pointers from before.
    combo->RefreshToolbar();
    EXPECT_FALSE(combo->GetButton(CHistoryCombo::ID_HISTORY_RESERVED_1)->isEnabled());
    EXPECT_FALSE(combo->GetButton(CHistoryCombo::ID_HISTORY_RESERVED_2)->isEnabled());
}

TEST_F(HistoryComboTest, TheDownloadDialogsBrowseOnlyBar)
{
    combo->ShowButton(CHistoryCombo::kButtonAdd, false);
    combo->ShowButton(CHistoryCombo::kButtonDelete, false);
    combo->RefreshToolbar();
    ASSERT_EQ(combo->GetToolbar()->actions().size(), 1);
    // Each action carries its command id as data, which tells which of the buttons is left.
    EXPECT_EQ(combo->GetToolbar()->actions()[0]->data().toUInt(), CHistoryCombo::ID_HISTORY_BROWSE);
    EXPECT_TRUE(combo->GetToolbar()->isVisible());
    const QRect bar = combo->GetToolbar()->geometry();
    const int border = combo->GetToolbar()->layout()->contentsMargins().right();
    // QRect::right() is the last pixel inside, 219 for a combo at 20 with width 200, so the edge
    // is 220. The bar starts its own border earlier, to bring the buttons up against the combo.
    EXPECT_EQ(bar.left(), combo->geometry().right() + 1 - border) << "right of the combo";
    EXPECT_EQ(bar.center().y(), combo->geometry().center().y());

    // The combo now ends at 40 + 200 = 240, and the bar must have moved along without a call to
    // PositionToolbar.
    combo->move(40, 100);
    QApplication::processEvents();
    EXPECT_EQ(combo->GetToolbar()->geometry().left(), combo->geometry().right() + 1 - border)
        << "the bar follows the combo";

    combo->PositionToolbar(HTB_HIDDEN, 0);
    EXPECT_FALSE(combo->GetToolbar()->isVisible());
    combo->ShowButton(CHistoryCombo::kButtonBrowse, false);
    combo->RefreshToolbar();
    // Asking for a visible place is not enough to show a bar that has no buttons.
    combo->PositionToolbar(HTB_BELOW_LEFT, 0);
    EXPECT_FALSE(combo->GetToolbar()->isVisible()) << "no buttons, no bar";
}

// The edit field takes a path as the folder fields do, by every way a text comes: the paste
// keys (at the combo, which has the focus for its field), the middle button, the field's menu,
// a drop and an input method. A control character never comes in; the beep says why.
TEST_F(HistoryComboTest, TheFieldTakesAPathAndNoControlCharacterHoweverItComes)
{
    struct Case
    {
        const char* name;
        QString text;
        const char* taken; // the field's text afterwards; nullptr: refused
    };
    // One line end at the very end is dropped and the rest taken; a line end between two paths
    // refuses the whole text. Nothing is taken in part, and the bar passes because only the
    // history objects to it.
    const Case cases[] = {
        {"a path with its line end", QStringLiteral("/fw/a.bib\n"), "/fw/a.bib"},
        {"a bar, which a path may hold", QStringLiteral("/fw/a|b.bib"), "/fw/a|b.bib"},
        {"two lines", QStringLiteral("/fw/a.bib\n/fw/b.bib"), nullptr},
        {"a NUL", QStringLiteral("/fw/a") + QChar(u'\0') + QStringLiteral(".bib"), nullptr},
        {"a tab", QStringLiteral("/fw/a\t.bib"), nullptr},
        {"an escape", QStringLiteral("\x1b[0m/fw/a.bib"), nullptr},
    };
    QLineEdit* field = combo->lineEdit();
    window.activateWindow();
    combo->setFocus();
    test::PasteRoutes pastes;
    std::vector<std::pair<std::string, std::function<void(const QString&)>>> ways;
    for (const auto& [route, paste] : pastes.Routes()) {
        // The keys go where the focus is; the middle button to the field under it.
        QWidget* target = route == "middle button" ? static_cast<QWidget*>(field) : combo;
        // target and paste are captured by copy, because the stored function is called after this
        // loop has finished.
        ways.emplace_back(route, [target, paste](const QString& text) { paste(target, text); });
    }
    ways.emplace_back("the field's menu", [field](const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        const QPoint at = field->rect().center();
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        // Qt writes an item's shortcut after a tab in its text, so Paste is found by its key and
        // not by a caption that depends on the language.
        const QString paste = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
        for (QAction* action : menu->actions()) {
            if (action->text().endsWith(QLatin1Char('\t') + paste))
                action->trigger();
        }
        menu->close();
    });
    ways.emplace_back("a drop", [field](const QString& text) {
        QMimeData dropped;
        dropped.setText(text);
        const QPoint at = field->rect().center();
        // The enter event has to come first: Qt hands a drop to the widget that accepted the drag.
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(field, &drop);
    });
    for (const auto& [way, bring] : ways) {
        for (const Case& c : cases) {
            SCOPED_TRACE(way + ": " + c.name);
            // Cleared for each case, so that an empty field afterwards means the text was refused
            // and not left over from the case before.
            combo->setEditText(QString());
            pastes.beeps = 0;
            bring(c.text);
            EXPECT_EQ(combo->currentText().toStdString(), c.taken ? c.taken : "");
            // A refused drop is refused while it is dragged: nothing is dropped to beep at.
            EXPECT_EQ(pastes.beeps, c.taken || way == "a drop" ? 0 : 1);
        }
    }

    // Typed: the keys that carry a control character type none, and an input method's text
    // that holds one is refused.
    combo->setEditText(QString());
    pastes.beeps = 0;
    for (const auto& [key, text] :
         {std::pair{Qt::Key_J, QStringLiteral("\n")}, std::pair{Qt::Key_I, QStringLiteral("\t")},
          std::pair{Qt::Key_At, QString(QChar(u'\0'))}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
        QApplication::sendEvent(combo, &press);
    }
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("/fw/a") + QChar(u'\0'));
    QApplication::sendEvent(combo, &composed);
    EXPECT_EQ(combo->currentText(), QString());
    // The count runs over the three keys and the refused composed text together, so they may beep
    // once in all.
    EXPECT_EQ(pastes.beeps, 1);
    composed.setCommitString(QStringLiteral("/fw/a.bib"));
    QApplication::sendEvent(combo, &composed);
    EXPECT_EQ(combo->currentText(), QStringLiteral("/fw/a.bib"));
}

// The history is stored joined with "|": a text with a bar, or with a control character, is
// never put in it, however it came into the field, and a stored one is not read back.
TEST_F(HistoryComboTest, ATextTheStoredHistoryCannotKeepNeverReachesIt)
{
    Add({"/fw/b.bib", "/fw/a.bib"});
    // With the bar stored, "/fw/a|b.bib" would come back as two entries, "/fw/a" and "b.bib".
    const QString refused[] = {QStringLiteral("/fw/a|b.bib"), QStringLiteral("/fw/a\n.bib"),
                               QStringLiteral("/fw/a") + QChar(u'\0')};
    for (const QString& text : refused) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(combo->AddHistoryItem(text));
        combo->setEditText(text);
        EXPECT_FALSE(combo->AddHistoryItem());
        EXPECT_EQ(combo->currentText(), text) << "the field keeps it";
        // Asked to add the edit text, the save skips it but still writes the entries it has and
        // reports success.
        EXPECT_TRUE(combo->SaveContents(profile, "Type 0", true));
        EXPECT_EQ(Entries(*combo), (QStringList{"/fw/a.bib", "/fw/b.bib"}));
        EXPECT_EQ(profile.GetString("HistoryCombo", "Type 0", ""), "/fw/a.bib|/fw/b.bib");
    }

    // Three parts, of which the second holds an escape and the third a line feed. Each part is
    // judged alone, so the first one is still read.
    profile.WriteString("HistoryCombo", "Type 1", "/fw/c.bib|/fw/\x1b[0m.bib|/fw/d\n.bib");
    EXPECT_TRUE(combo->RestoreContents(profile, "Type 1", false));
    EXPECT_EQ(Entries(*combo), QStringList{"/fw/c.bib"});
}

// The tool bar's buttons are Tab stops right after the combo, wherever the bar was made.
TEST_F(HistoryComboTest, TheButtonsFollowTheComboInTheTabOrder)
{
    // Made after the combo, this field would by order of creation come before buttons that are
    // made later still.
    auto* after = new QLineEdit(&window);
    after->setGeometry(20, 120, 100, 24);
    after->show();
    // Made again after the field that follows the combo.
    combo->RefreshToolbar();
    QApplication::processEvents();
    // Looks the widget up when called, after the refresh, so expected holds the buttons of the bar
    // as it now stands.
    const auto button = [this](std::uint32_t command) {
        return combo->GetToolbar()->widgetForAction(combo->GetButton(command));
    };
    const std::vector<QWidget*> expected{combo, button(CHistoryCombo::ID_HISTORY_ADD),
                                         button(CHistoryCombo::ID_HISTORY_DELETE),
                                         button(CHistoryCombo::ID_HISTORY_BROWSE), after};
    // Tab passes over disabled widgets, so both buttons must be enabled for every stop to be
    // reached.
    combo->lineEdit()->setText(QStringLiteral("x")); // Add is enabled
    combo->AddHistoryItem();                         // and Delete
    window.activateWindow();
    combo->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached{QApplication::focusWidget()};
    for (std::size_t step = 1; step < expected.size(); ++step) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // Sent to whichever widget has the focus by then, since each Tab moves it on.
        QApplication::sendEvent(QApplication::focusWidget(), &tab);
        reached.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(reached, expected);
    // Starts at the last field and walks back: at step 4 Shift+Tab must reach Browse, at step 1
    // the combo.
    for (std::size_t step = expected.size() - 1; step > 0; --step) {
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::sendEvent(QApplication::focusWidget(), &back);
        EXPECT_EQ(QApplication::focusWidget(), expected[step - 1]) << step;
    }
}

// On a desktop that binds Alt+Backspace and Alt+Shift+Backspace to nothing (X), the field's own
// code takes both for Backspace; in the file field they are undo and redo, as in every field,
// and never erase the selected path.
TEST_F(HistoryComboTest, TheAltBackspaceKeysUndoAndRedoTheTypingOnEveryDesktop)
{
    // The bindings hold as long as this object lives. Neither list contains an Alt+Backspace key,
    // so undo and redo by those keys cannot come from the desktop's table.
    const ScopedDesktopKeyBindings xDesktop(
        {{QKeySequence::Undo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_F14)}},
         {QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}}});
    window.activateWindow();
    combo->setFocus(Qt::TabFocusReason);
    QLineEdit* field = combo->lineEdit();
    const auto press = [this](QKeyCombination key) {
        QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
        QApplication::sendEvent(combo, &event);
    };
    // Typed letter by letter because QLineEdit::setText clears the undo history, which would leave
    // nothing to undo.
    for (const QChar typed : QStringLiteral("a.bib")) {
        QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(typed));
        QApplication::sendEvent(combo, &event);
    }
    ASSERT_EQ(field->text(), QStringLiteral("a.bib"));
    // With everything selected, a key taken for Backspace would wipe the whole path.
    field->selectAll();

    press(kAltRedoKey); // nothing to redo yet
    EXPECT_EQ(field->text(), QStringLiteral("a.bib"));
    press(kAltUndoKey);
    EXPECT_NE(field->text(), QStringLiteral("a.bib"));
    // How many letters one undo step covers is up to the field, so the loop asks whether more is
    // left instead of counting.
    while (field->isUndoAvailable())
        press(kAltUndoKey);
    EXPECT_EQ(field->text(), QString());
    while (field->isRedoAvailable())
        press(kAltRedoKey);
    // An erased selection would leave an empty field as well; getting the path back by redo is
    // what proves that the keys undid the typing.
    EXPECT_EQ(field->text(), QStringLiteral("a.bib"));
}

TEST(HistoryToolbarPlaceTest, TwelvePlacesAroundTheCombo)
{
    // QRect::right() and bottom() give 299 and 69 for this combo, one less than the edges the
    // places are reckoned from.
    const QRect combo(100, 50, 200, 20); // right edge 300, bottom edge 70
    const QSize bar(40, 24);
    const QMargins borders(1, 2, 3, 4);
    struct Case
    {
        int position;
        QPoint counted;   // borders counted (flag 0)
        QPoint uncounted; // flag nonzero
    };
    // Above left, uncounted: x is 100 less the left border 1, y is 50 - 24 = 26; counting adds the
    // top border 2 and gives 28. Right centre: x is 300, or 297 with the right border 3 counted,
    // and y is 50 + (20 - 24) / 2 = 48. Borders along the combo's edge are taken off in both
    // columns, those towards the combo only when counted.
    const Case cases[] = {
        {HTB_ABOVE_LEFT, {99, 28}, {99, 26}},     {HTB_ABOVE_CENTRE, {180, 28}, {180, 26}},
        {HTB_ABOVE_RIGHT, {263, 28}, {263, 26}},  {HTB_BELOW_LEFT, {99, 66}, {99, 70}},
        {HTB_BELOW_CENTRE, {180, 66}, {180, 70}}, {HTB_BELOW_RIGHT, {263, 66}, {263, 70}},
        {HTB_LEFT_TOP, {61, 48}, {60, 48}},       {HTB_LEFT_CENTRE, {61, 48}, {60, 48}},
        {HTB_LEFT_BOTTOM, {61, 50}, {60, 50}},    {HTB_RIGHT_TOP, {297, 48}, {300, 48}},
        {HTB_RIGHT_CENTRE, {297, 48}, {300, 48}}, {HTB_RIGHT_BOTTOM, {297, 50}, {300, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        // The last argument has the opposite sense of the flag: true goes with flag 0.
        EXPECT_EQ(PlaceHistoryToolbar(c.position, bar, borders, combo, true), c.counted);
        EXPECT_EQ(PlaceHistoryToolbar(c.position, bar, borders, combo, false), c.uncounted);
    }
}

// Answers the question for a file from a member instead of opening a dialog, which would block the
// test. An empty answer stands for a cancelled dialog.
class BrowsingCombo : public CHistoryCombo
{
public:
    using CHistoryCombo::CHistoryCombo;
    QString answer;
    bool AskForFile(QString& path) override
    {
        path = answer;
        return !answer.isEmpty();
    }
};

TEST(HistoryComboBrowseTest, AChosenFileBecomesTheEditText)
{
    BrowsingCombo combo(HTB_HIDDEN, 0);
    QStringList edited;
    QObject::connect(&combo, &CHistoryCombo::historyEditChanged,
                     [&](const QString& text) { edited.append(text); });
    // A cancelled choice reports false and sends no edit notice.
    EXPECT_FALSE(combo.BrowseForFile());
    EXPECT_TRUE(edited.isEmpty());
    combo.answer = QStringLiteral("/images/fw-2.bib");
    EXPECT_TRUE(combo.BrowseForFile());
    EXPECT_EQ(combo.currentText(), combo.answer);
    // Exactly one notice, carrying the chosen path, though the text was set by the program and not
    // typed.
    EXPECT_EQ(edited, QStringList{combo.answer});

    // The defaults are checked before SetFileDialogParams replaces them; the new values are then
    // fetched by a fresh call.
    const HistoryFileDialogParams& start = combo.GetFileDialogParams();
    EXPECT_TRUE(start.openDialog);
    EXPECT_EQ(start.fileName, QStringLiteral("*.*"));
    EXPECT_EQ(start.flags, 6U);
    EXPECT_EQ(start.filter, QStringLiteral("All Files (*.*)| *.* ||"));
    EXPECT_FALSE(start.initialDirectory.isEmpty());
    combo.SetFileDialogParams(false, QStringLiteral("bib"), QString(), 2,
                              QStringLiteral("Images|*.bib||"), nullptr, QStringLiteral("/tmp"));
    EXPECT_FALSE(combo.GetFileDialogParams().openDialog);
    EXPECT_EQ(combo.GetFileDialogParams().filter, QStringLiteral("Images|*.bib||"));
}

} // namespace
} // namespace lumo
