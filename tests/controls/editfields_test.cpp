// The edit field cycle (focus, typing, Escape, Enter, leaving), the skip flag, the IPv4 field's
// character filter, pastes, validity and F3, and that a refresh never makes an edit.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDropEvent>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QToolTip>
#include <QVBoxLayout>

#include "controls/controlid.h"
#include "controls/editex.h"
#include "controls/editnc.h"
#include "controls/ipedit.h"
#include "controls/pasterule.h"
#include "controls/skipnextfieldcheck.h"
#include "controls_fixture.h"
#include "model/ipaddress.h"
#include "support/pasteroutes.h"
#include "support/standardkeys.h"

namespace lumo {
namespace {

using test::DeliverPosted;
using test::Key;
using test::NoticeRecorder;
using test::PostedMessage;
using test::PressStandardKey;
using test::ShowActive;
using test::Type;

// Error notices carry this number as their wParam, which tells the page which field they are
// about.
constexpr int kFieldId = 1031;

// A page with two fields; it counts the commits (the page's own kill-focus handler).
template <class Field> class EditPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The skip flag is shared state outside the fixture, so a test that stopped early could
        // otherwise leave it set for the next one.
        SetSkipNextFieldCheck(false);
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(field);
        layout->addWidget(next);
        SetControlId(field, kFieldId);
        // The text is set before the field gets the focus, so that it is the saved text Escape
        // goes back to.
        field->setText(QStringLiteral("10.0.0.1"));
        QObject::connect(field, &CEditEx::killFocus, [this] { ++commits; });
        ShowActive(page);
        field->setFocus(Qt::TabFocusReason);
        DeliverPosted();
        page.notices.clear();
    }

    // Delivers what is still posted, then returns the messages recorded since the last call and
    // forgets them. Tests also call it just to drop the notices of their preparations.
    std::vector<std::uint32_t> Notices()
    {
        DeliverPosted();
        std::vector<std::uint32_t> out;
        for (const PostedMessage& m : page.notices)
            out.push_back(m.message);
        page.notices.clear();
        return out;
    }

    // The page must be declared before the fields, because their initializers pass it as the
    // parent. As their parent it also deletes them.
    NoticeRecorder<QDialog> page;
    Field* field = new Field(&page);
    CEditEx* next = new CEditEx(&page);
    int commits = 0;
};

using EditCycle = EditPage<CEditEx>;
using IPField = EditPage<CIPEdit>;

// One round through the states of an edit. The first typed character opens the edit and posts one
// update, and Escape, Enter or leaving the field closes it. Typing after that opens a new edit
// with its own update.
TEST_F(EditCycle, TypeEscapeTypeEnterTab)
{
    ASSERT_EQ(field->GetSavedText(), QStringLiteral("10.0.0.1"));
    Type(field, QStringLiteral("23"));
    EXPECT_TRUE(field->GetStateB());
    EXPECT_EQ(Notices(), (std::vector<std::uint32_t>{UWM_EDIT_UPDATE})) << "once per edit";

    Key(field, Qt::Key_Escape);
    EXPECT_EQ(field->text(), QStringLiteral("10.0.0.1"));
    EXPECT_FALSE(field->GetStateB());
    EXPECT_EQ(Notices(), (std::vector<std::uint32_t>{UWM_EDIT_CHANGED}));
    EXPECT_TRUE(page.isVisible()) << "Escape in an edit only reverts it";

    Type(field, QStringLiteral("9"));
    Key(field, Qt::Key_Return);
    EXPECT_FALSE(field->GetStateB());
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Notices(), (std::vector<std::uint32_t>{UWM_EDIT_UPDATE, UWM_EDIT_KILLFOCUS}));
    Key(field, Qt::Key_Return);
    EXPECT_EQ(commits, 1) << "Enter without typing commits nothing";
    EXPECT_TRUE(page.isVisible()) << "and presses no default button";

    // The 8 follows the 9 committed above, which shows that Enter kept the text. On Tab the
    // commit's notice comes before the one for the focus change, so the page hears of the new
    // value first.
    Type(field, QStringLiteral("8"));
    Key(field, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(field->text(), QStringLiteral("10.0.0.198"));
    EXPECT_EQ(Notices(),
              (std::vector<std::uint32_t>{UWM_EDIT_UPDATE, UWM_EDIT_KILLFOCUS, UWM_CONTROL_FOCUS}));
}

// The killFocus signal is emitted on leaving even when nothing was typed, but the
// UWM_EDIT_KILLFOCUS notice is posted only when typing is committed.
TEST_F(EditCycle, LeavingWithoutTypingStillLetsThePageReadTheField)
{
    Key(field, Qt::Key_Tab);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Notices(), (std::vector<std::uint32_t>{UWM_CONTROL_FOCUS}));
}

// With no typing to take back, the field lets Escape through to the dialog, which rejects itself.
TEST_F(EditCycle, EscapeWithoutTypingCancelsTheDialog)
{
    Key(field, Qt::Key_Escape);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.result(), QDialog::Rejected);
}

// The flag works once: the leave that finds it set clears it and commits nothing, and the edit
// stays open until the next leave.
TEST_F(EditCycle, TheSkipFlagSwallowsOneLeaveAndIsCleared)
{
    Type(field, QStringLiteral("5"));
    SetSkipNextFieldCheck(true);
    next->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(SkipNextFieldCheck());
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(field->GetStateB()) << "the typing is still pending";
    field->setFocus();
    EXPECT_EQ(field->GetSavedText(), QStringLiteral("10.0.0.1")) << "kept while typing is pending";
    next->setFocus();
    EXPECT_EQ(commits, 1);
}

// A menu, the menu bar or another window taking the focus leaves nothing: the typing stays,
// uncommitted; the focus going on from there to another control of the window is the leave.
TEST_F(EditCycle, AMenuTheMenuBarOrAnotherWindowIsNoLeave)
{
    auto* bar = new QMenuBar(&page);
    bar->addMenu(QStringLiteral("&File"));
    bar->show();
    // This window has no parent, so making it active takes the activation from the page
    // altogether.
    QWidget other;
    other.resize(100, 50);
    struct Way
    {
        const char* name;
        std::function<void()> away;
        std::function<void()> back;
    };
    // Each way pairs the loss of focus with its own way back, since the menu bar is told by the
    // focus reason and the other window by the change of activation.
    const Way ways[] = {
        {"the menu bar", [bar] { bar->setFocus(Qt::MenuBarFocusReason); },
         [this] { field->setFocus(Qt::MenuBarFocusReason); }},
        {"another window",
         [&other] {
             other.show();
             QApplication::setActiveWindow(&other);
         },
         [this, &other] {
             other.hide();
             QApplication::setActiveWindow(&page);
         }},
    };
    // Both ways run once with the focus returning to the field and once with it going on
    // elsewhere. The text is not reset, so each of the four passes adds another 9 to what was
    // committed before.
    for (const bool comesBack : {true, false}) {
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(way.name) + (comesBack ? ", then back" : ", then on"));
            ShowActive(page);
            field->setFocus(Qt::MouseFocusReason);
            // Puts the cursor at the end without selecting, so that the 9 is added and does not
            // replace a selection.
            field->end(false);
            Type(field, QStringLiteral("9"));
            commits = 0;
            Notices();

            way.away();
            ASSERT_NE(QApplication::focusWidget(), field);
            EXPECT_EQ(commits, 0);
            EXPECT_TRUE(field->IsBeingTyped());
            // Only the commit notice is counted, because changes of focus and activation may post
            // others.
            const auto count = [](const std::vector<std::uint32_t>& notices, std::uint32_t m) {
                return std::count(notices.begin(), notices.end(), m);
            };
            EXPECT_EQ(count(Notices(), UWM_EDIT_KILLFOCUS), 0);
            if (comesBack) {
                // Coming back must continue the same edit: no commit, and the typing still
                // pending.
                way.back();
                EXPECT_EQ(QApplication::focusWidget(), field);
                EXPECT_EQ(commits, 0);
                EXPECT_TRUE(field->IsBeingTyped());
            } else if (QApplication::activeWindow() != &page) {
                // Back in the window, the user clicks another control.
                other.hide();
                QApplication::setActiveWindow(&page);
            }
            // In the passes that do not come back, the field no longer has the focus at this
            // point. The leave must still be noticed when the focus reaches another control of the
            // page.
            next->setFocus(Qt::MouseFocusReason);
            EXPECT_EQ(commits, 1) << "left once";
            EXPECT_FALSE(field->IsBeingTyped());
            EXPECT_EQ(count(Notices(), UWM_EDIT_KILLFOCUS), 1);
        }
    }
}

// Text set by the program neither opens an edit nor posts a notice, so leaving the field
// afterwards posts only the notice of the focus change.
TEST_F(EditCycle, ARefreshMakesNoEdit)
{
    field->setText(QStringLiteral("from the device"));
    next->setText(QStringLiteral("also"));
    EXPECT_FALSE(field->GetStateB());
    EXPECT_FALSE(next->GetStateB());
    EXPECT_TRUE(Notices().empty());
    next->setFocus();
    EXPECT_TRUE(Notices() == (std::vector<std::uint32_t>{UWM_CONTROL_FOCUS}));
}

// Typing belongs to whom the owner source named when it began. Once the source names another,
// every road that ends the typing takes it back instead of committing it: the text from before
// it, no commit, and no error about invalid text that is not kept. Typing begun for the owner
// named now commits as ever.
TEST_F(IPField, TypingForAnotherOwnerIsTakenBackNeverCommitted)
{
    std::uint64_t owner = 1;
    field->SetOwnerSource([&owner] { return owner; });
    int takenBack = 0;
    QObject::connect(field, &CEditEx::typingTakenBack, [&takenBack] { ++takenBack; });
    struct Road
    {
        const char* name;
        std::function<void()> end;
    };
    // Each of these ends the edit and would commit it if the owner were the same. CommitTyping
    // returns true here although nothing is committed.
    const Road roads[] = {
        {"leaving the field", [this] { Key(field, Qt::Key_Tab); }},
        {"Enter", [this] { Key(field, Qt::Key_Return); }},
        {"a command's commit", [this] { EXPECT_TRUE(field->CommitTyping()); }},
    };
    // The 9 gives the valid address 10.0.0.19. The dot gives "10.0.0.1.", which would be reported
    // as an error if the validity were checked before the owner.
    for (const QString& typed : {QStringLiteral("9"), QStringLiteral(".")}) {
        for (const Road& road : roads) {
            SCOPED_TRACE(::testing::Message() << road.name << ", \"" << typed.toStdString() << '"');
            field->setFocus(Qt::MouseFocusReason);
            field->end(false);
            Type(field, typed);
            Notices();
            commits = 0;
            takenBack = 0;
            // The owner changes after the typing began and before it ends, so the field has to
            // compare the owner it noted at the start with the one named now.
            ++owner;
            road.end();
            EXPECT_EQ(commits, 0);
            EXPECT_EQ(takenBack, 1);
            EXPECT_FALSE(field->IsBeingTyped());
            EXPECT_EQ(field->text(), QStringLiteral("10.0.0.1"));
            const std::vector<std::uint32_t> notices = Notices();
            EXPECT_EQ(std::count(notices.begin(), notices.end(), UWM_CONTROL_ERROR), 0);
            EXPECT_EQ(std::count(notices.begin(), notices.end(), UWM_EDIT_KILLFOCUS), 0);
        }
    }
    // The control case: the owner does not change between typing and leaving, so the same 9 is
    // committed.
    field->setFocus(Qt::MouseFocusReason);
    field->end(false);
    Type(field, QStringLiteral("9"));
    commits = 0;
    Key(field, Qt::Key_Tab);
    EXPECT_EQ(commits, 1) << "typing for the owner named now commits";
    EXPECT_EQ(field->text(), QStringLiteral("10.0.0.19"));
}

TEST_F(IPField, AnInvalidAddressIsReportedAndThePageDoesNotCommit)
{
    Type(field, QStringLiteral("00"));
    ASSERT_EQ(field->text(), QStringLiteral("10.0.0.100"));
    Type(field, QStringLiteral("0"));
    Key(field, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus()) << "the focus moves on";
    EXPECT_EQ(commits, 0);
    // The refused text stays in the field as pending typing, so the user can come back and correct
    // it or press Escape.
    EXPECT_TRUE(field->GetStateB());
    DeliverPosted();
    // This is the recorder's own Notices, which filters by message and forgets nothing, unlike the
    // fixture's method of the same name.
    const auto errors = page.Notices(UWM_CONTROL_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].wParam, static_cast<WPARAM>(kFieldId));
    EXPECT_EQ(errors[0].lParam, -1);
}

TEST_F(IPField, ValidityFollowsTheModelsParser)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"0.0.0.0", true},
        {"192.168.1.254", true},
        {"1.2.3", false},
        {"1.2.3.256", false},
        {"255.255.255.255", false},
        {"0x7f.0.0.1", false},
        {"1.2.3.4.", false},
        {"1..2.3", false},
    };
    for (const Case& c : cases) {
        // setText goes round the filter for typed characters, so texts that could not be typed,
        // such as 0x7f.0.0.1, can be tested as well.
        field->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(field->IsValid(), c.valid) << '"' << c.text << '"';
    }
}

TEST_F(IPField, OnlyDigitsDotsAndEditingKeysGetThrough)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
        const char* after;
    };
    // Each key is pressed with the cursor after 10.0.0.1. The 5 is therefore added at the end,
    // Backspace removes the last 1, and Delete finds nothing to remove. Ctrl+V comes twice, with
    // and without the control character as its text.
    const Case cases[] = {
        {Qt::Key_5, Qt::NoModifier, "5", "10.0.0.15"},
        {Qt::Key_Period, Qt::NoModifier, ".", "10.0.0.1."},
        {Qt::Key_A, Qt::NoModifier, "a", "10.0.0.1"},
        {Qt::Key_Minus, Qt::NoModifier, "-", "10.0.0.1"},
        {Qt::Key_Space, Qt::NoModifier, " ", "10.0.0.1"},
        {Qt::Key_V, Qt::ControlModifier, "\x16", "10.0.0.1"},
        {Qt::Key_V, Qt::ControlModifier, "", "10.0.0.1"},
        {Qt::Key_Insert, Qt::ShiftModifier, "", "10.0.0.1"},
        {Qt::Key_A, Qt::ControlModifier, "", "10.0.0.1"},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", "10.0.0."},
        {Qt::Key_Left, Qt::NoModifier, "", "10.0.0.1"},
        {Qt::Key_Delete, Qt::NoModifier, "", "10.0.0.1"},
    };
    // The paste keys take a whole address only (IPFieldPaste): here the clipboard holds none.
    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    for (const Case& c : cases) {
        field->setText(QStringLiteral("10.0.0.1"));
        field->setCursorPosition(field->text().size());
        Key(field, c.key, c.mods, QString::fromLatin1(c.text));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.after)) << "key " << c.key;
    }
    field->setText(QString());
    // The insertion is refused as a whole. The field does not keep the acceptable part "1.2.".
    field->insert(QStringLiteral("1.2.x"));
    EXPECT_EQ(field->text(), QString()) << "text from elsewhere is checked too";
}

// A paste of every kind, counting the beeps it gives.
class IPFieldPaste : public EditPage<CIPEdit>
{
protected:
    void MiddleClick() { test::MiddleClick(field); }

    // The ways to paste into the field.
    std::vector<std::pair<std::string, std::function<void(const QString&)>>> Routes()
    {
        std::vector<std::pair<std::string, std::function<void(const QString&)>>> routes;
        // Wraps each shared way of pasting so that it needs only the text. The wrapper keeps a
        // copy of the function, since the loop's own ends with each pass.
        for (const auto& [name, paste] : pastes.Routes())
            routes.emplace_back(name, [this, paste](const QString& text) { paste(field, text); });
        return routes;
    }

    // What the field holds is an address, or what typing could have given.
    static bool AddressOrTyped(const QString& text)
    {
        // Fifteen characters are the longest address: four parts of three digits and three dots.
        // Digits and dots up to that length pass even when they form no address, as half-typed
        // text does.
        return ParseIPAddress(std::string_view(text.toStdString())) != kInvalidIPAddress ||
               QRegularExpression(QStringLiteral("^[0-9.]{0,15}$")).match(text).hasMatch();
    }

    test::PasteRoutes pastes;
    // The reference is bound to the counter inside pastes, so pastes has to be declared first.
    int& beeps = pastes.beeps;
};

// Runs each text through each way of pasting. A text that is an address once the blanks around it
// are gone replaces the whole field. Any other leaves text, selection and state alone and beeps
// once.
TEST_F(IPFieldPaste, APasteTakesOneWholeAddressOrNothingByEveryRoute)
{
    struct Case
    {
        const char* name;
        const char* pasted;
        const char* taken; // the field's text after the paste; nullptr: refused
    };
    // "0.954" consists only of characters that could be typed, yet it is refused: a paste must be
    // an address by itself, and is not judged by what it would make of the field's text.
    const Case cases[] = {
        {"an address", "192.168.1.20", "192.168.1.20"},
        {"an address with blanks around it", " \t10.0.0.254\r\n", "10.0.0.254"},
        {"part of an address", "0.954", nullptr},
        {"an address too many", "127.0.0.210.954", nullptr},
        {"text", "abc", nullptr},
        {"an address inside text", "gateway 10.0.0.1", nullptr},
        {"an address with a blank inside", "10.0.0 .1", nullptr},
        {"the parser's failure value", "255.255.255.255", nullptr},
        {"an empty clipboard", "", nullptr},
        {"nothing but blanks", " \n", nullptr},
    };
    const QString before = QStringLiteral("10.0.0.1");
    const auto routes = Routes();
    ASSERT_GE(routes.size(), 2u) << "a paste key and the middle button";
    for (const auto& [route, paste] : routes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(route + ": " + c.name);
            field->setText(before);
            // Selects "0." inside 10.0.0.1. A paste that replaced only the selection would give a
            // different text, so this shows that an accepted address takes the place of
            // everything.
            field->setSelection(3, 2);
            Notices();
            beeps = 0;

            paste(QString::fromUtf8(c.pasted));
            EXPECT_TRUE(AddressOrTyped(field->text())) << field->text().toStdString();
            if (c.taken == nullptr) {
                EXPECT_EQ(field->text(), before);
                EXPECT_EQ(field->selectionStart(), 3) << "the selection stays";
                EXPECT_EQ(field->selectedText(), QStringLiteral("0."));
                EXPECT_FALSE(field->GetStateB());
                EXPECT_TRUE(Notices().empty());
                EXPECT_EQ(beeps, 1);
                continue;
            }
            EXPECT_EQ(field->text(), QString::fromLatin1(c.taken));
            EXPECT_TRUE(field->GetStateB()) << "as typed";
            EXPECT_EQ(Notices(), (std::vector<std::uint32_t>{UWM_EDIT_UPDATE}));
            EXPECT_EQ(beeps, 0);

            // Undo restores the text but need not end the edit, so Escape follows to close it
            // before the next case starts.
            PressStandardKey(QKeySequence::Undo);
            EXPECT_EQ(field->text(), before) << "undo takes the paste back";
            Key(field, Qt::Key_Escape);
            EXPECT_FALSE(field->GetStateB());
        }
    }
    EXPECT_EQ(commits, 0) << "a paste is typing, committed when the field is left";
}

TEST_F(IPFieldPaste, ThePasteIsOneUndoStepAfterTheTypingBeforeItAndIsCommittedAsTyping)
{
    field->end(false);
    Type(field, QStringLiteral("5"));
    ASSERT_EQ(field->text(), QStringLiteral("10.0.0.15"));
    QGuiApplication::clipboard()->setText(QStringLiteral("172.16.0.9"));
    PressStandardKey(QKeySequence::Paste);
    ASSERT_EQ(field->text(), QStringLiteral("172.16.0.9"));

    field->undo();
    EXPECT_EQ(field->text(), QStringLiteral("10.0.0.15")) << "the typing before stays";
    field->redo();
    EXPECT_EQ(field->text(), QStringLiteral("172.16.0.9"));
    Key(field, Qt::Key_Tab);
    EXPECT_EQ(commits, 1);
    // Typing, paste, undo and redo together posted a single update, because they all belong to one
    // edit.
    EXPECT_EQ(Notices(),
              (std::vector<std::uint32_t>{UWM_EDIT_UPDATE, UWM_EDIT_KILLFOCUS, UWM_CONTROL_FOCUS}));
}

TEST_F(IPFieldPaste, AnAddressLongerThanTheFieldTakesIsRefusedWhole)
{
    // The present text has exactly eight characters and still fits. QLineEdit by itself would cut
    // a longer insertion to the room left, and a cut address could pass for another one.
    field->setMaxLength(8);
    QGuiApplication::clipboard()->setText(QStringLiteral("192.168.1.20"));
    PressStandardKey(QKeySequence::Paste);
    EXPECT_EQ(field->text(), QStringLiteral("10.0.0.1")) << "not its first eight characters";
    EXPECT_EQ(beeps, 1);
    // An address of eight characters is taken although the field is full, because the paste
    // replaces the old text and the length is not added to it.
    QGuiApplication::clipboard()->setText(QStringLiteral("10.0.0.2"));
    PressStandardKey(QKeySequence::Paste);
    EXPECT_EQ(field->text(), QStringLiteral("10.0.0.2"));
}

TEST_F(IPFieldPaste, NothingElseBringsText)
{
    const QString before = field->text();
    QGuiApplication::clipboard()->setText(QStringLiteral("10.1.1.1"));
    // The clipboard and the selection both hold a valid address, so a refusal below cannot come
    // from the text.
    pastes.selection = QStringLiteral("10.1.1.1");

    field->setReadOnly(true);
    PressStandardKey(QKeySequence::Paste);
    MiddleClick();
    EXPECT_EQ(field->text(), before) << "a read-only field takes no paste, as no typing";
    EXPECT_EQ(beeps, 0);
    field->setReadOnly(false);

    const QPoint at = field->rect().center();
    // A QLineEdit normally answers this event with its standard menu, whose Paste item would be
    // one more way in.
    QContextMenuEvent menu(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &menu);
    DeliverPosted();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu with a Paste item";
    EXPECT_FALSE(field->acceptDrops());
    EXPECT_EQ(field->text(), before);

    // Where the desktop has no selection, the middle button pastes nothing and says nothing.
    SetPasteSource({});
    CIPEdit plain;
    plain.setText(before);
    // Where the platform does have a selection, the field would read the desktop's real one, and
    // the result would depend on what happens to be selected there.
    if (!QGuiApplication::clipboard()->supportsSelection()) {
        const QPointF middle = QRectF(plain.rect()).center();
        QMouseEvent release(QEvent::MouseButtonRelease, middle, plain.mapToGlobal(middle),
                            Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&plain, &release);
        EXPECT_EQ(plain.text(), before);
        EXPECT_EQ(beeps, 0);
    }
}

// The action a drag's source is told of, as Qt answers it: none unless the target took it.
Qt::DropAction ToldToTheSource(const QDropEvent& event)
{
    // An ignored event may still hold the action that was proposed, so dropAction alone does not
    // tell whether the text was taken.
    return event.isAccepted() ? event.dropAction() : Qt::IgnoreAction;
}

// A text dropped into a path field goes by the rule of a paste: one folder, trimmed, at the
// place of the drop. A text a field refuses is refused while it is dragged over the field, so
// that the source is told before the drop that nothing will be taken: a text editor proposes a
// move and deletes what it is told was moved. Nothing is dropped then, and nothing beeps.
TEST(PathField, ADropGoesByThePasteRuleAndARefusedTextIsRefusedWhileDragged)
{
    struct Case
    {
        const char* name;
        // Builds the field anew for each case in a window of its own, so length limits, read-only
        // state and undo steps do not carry over.
        std::function<QLineEdit*(QWidget& window)> make;
        QString dropped;
        const char* taken; // the field's text afterwards; nullptr: refused
    };
    const auto pathField = [](QWidget& window) {
        auto* field = new QLineEdit(&window);
        // With "/data/" in the field, 14 characters are left. The 16 letters of one case would
        // make 22, and must be refused instead of cut.
        field->setMaxLength(20);
        UsePathPasteRule(field);
        return field;
    };
    const auto readOnlyPathField = [&pathField](QWidget& window) {
        QLineEdit* field = pathField(window);
        field->setReadOnly(true);
        return field;
    };
    // An address field takes no drop at all, not even of a whole address, although the same text
    // could be pasted.
    const auto addressField = [](QWidget& window) { return new CIPEdit(&window); };
    const Case cases[] = {
        {"a name with its line end", pathField, QStringLiteral("setups\n"), "/data/setups"},
        {"two lines", pathField, QStringLiteral("setups\nfirmware"), nullptr},
        {"a NUL", pathField, QStringLiteral("set") + QChar(u'\0') + QStringLiteral("ups"), nullptr},
        {"an escape", pathField, QStringLiteral("\x1b[0m"), nullptr},
        {"a tab", pathField, QStringLiteral("set\tups"), nullptr},
        {"more than the field holds", pathField, QString(16, QChar('a')), nullptr},
        {"a read-only field", readOnlyPathField, QStringLiteral("setups"), nullptr},
        {"an address into an address field", addressField, QStringLiteral("10.0.0.2"), nullptr},
    };
    test::PasteRoutes pastes;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        QLineEdit* field = c.make(window);
        field->resize(300, 24);
        field->setText(QStringLiteral("/data/"));
        // The whole text is selected, but the drop lands behind it. The result /data/setups shows
        // that the text goes to the place of the drop and does not replace the selection.
        field->selectAll();
        window.show();
        pastes.beeps = 0;
        QMimeData dropped;
        dropped.setText(c.dropped);
        // Dragged and dropped after the text, with Shift: the source asks for a move.
        const QPoint end(field->width() - 2, field->height() / 2);
        const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
        const Qt::DropAction told = c.taken ? Qt::MoveAction : Qt::IgnoreAction;
        QDragEnterEvent enter(end, actions, &dropped, Qt::LeftButton, Qt::ShiftModifier);
        // Confirms that Shift makes Qt propose a move. With a copy proposed, the answers below
        // would say nothing about the source deleting its text.
        ASSERT_EQ(enter.proposedAction(), Qt::MoveAction);
        QApplication::sendEvent(field, &enter);
        EXPECT_EQ(ToldToTheSource(enter), told);
        QDragMoveEvent move(end, actions, &dropped, Qt::LeftButton, Qt::ShiftModifier);
        QApplication::sendEvent(field, &move);
        EXPECT_EQ(ToldToTheSource(move), told);
        QDropEvent drop(end, actions, &dropped, Qt::LeftButton, Qt::ShiftModifier);
        // The drop is sent even after a refused drag, so the field has to refuse it by itself and
        // does not depend on the earlier answers.
        QApplication::sendEvent(field, &drop);

        EXPECT_EQ(field->text().toStdString(), c.taken ? c.taken : "/data/");
        EXPECT_EQ(ToldToTheSource(drop), told);
        EXPECT_EQ(pastes.beeps, 0);
        if (c.taken) {
            field->undo();
            EXPECT_EQ(field->text(), QStringLiteral("/data/")) << "one drop, one undo";
        }
    }
}

TEST(IPFieldF3, PostsAValidAddressToTheMainWindow)
{
    NoticeRecorder<QMainWindow> main;
    auto* field = new CIPEdit;
    main.setCentralWidget(field);
    ShowActive(main);
    field->setFocus();
    field->setText(QStringLiteral("192.168.1.20"));
    Key(field, Qt::Key_F3);
    // Read as octal, 010 would be 8 and the number would start with 08. Read as decimal it is 10,
    // which gives 0A.
    field->setText(QStringLiteral("010.0.0.8"));
    Key(field, Qt::Key_F3);
    field->setText(QStringLiteral("abc"));
    Key(field, Qt::Key_F3);
    DeliverPosted();
    const auto shown = main.Notices(UWM_SHOW_DEVICE);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].wParam, WPARAM{0xC0A80114u});
    EXPECT_EQ(shown[0].lParam, 0);
    EXPECT_EQ(shown[1].wParam, WPARAM{0x0A000008u}) << "leading zeros are decimal, never octal";
}

// A read-only field too narrow for its text shows the start of it however the text came (set
// before the field was made read-only, replaced, set again unchanged) and the whole text as a
// tip; wide enough, it shows no tip.
TEST(ReadOnlyField, ShowsTheStartOfACutTextAndTheWholeTextAsATip)
{
    const QString text = QStringLiteral("LUMO-Finch - Remote Mode");
    QWidget page;
    auto* field = new CEditNC(&page);
    // Half the width of the text makes sure that it is cut, whatever font the test runs with.
    field->resize(field->fontMetrics().horizontalAdvance(text) / 2, field->sizeHint().height());
    page.show();
    // The character at the left end of the field's text as it is painted.
    const auto firstShown = [field] {
        // QLineEdit works out how far its text is scrolled when it paints, so the field is painted
        // into a picture before the position is asked for.
        field->grab();
        return field->cursorPositionAt(
            QPoint(field->fontMetrics().averageCharWidth(), field->height() / 2));
    };
    const auto askTip = [field] {
        const QPoint at = field->rect().center();
        QHelpEvent tip(QEvent::ToolTip, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &tip);
        // The event counts as accepted when the field has shown a tip, which makes this the answer
        // to whether there was one.
        return tip.isAccepted();
    };

    field->setText(text);
    field->setReadOnly(true);
    EXPECT_EQ(firstShown(), 0) << "made read-only after its text";
    field->setText(text + QStringLiteral(" 2"));
    EXPECT_EQ(firstShown(), 0) << "a new text";
    // Setting the same text could be passed over as no change while still moving the cursor to the
    // end, so it is tried separately.
    field->setText(field->text());
    EXPECT_EQ(firstShown(), 0) << "the same text again";

    EXPECT_TRUE(field->IsTextCut());
    EXPECT_TRUE(askTip());
    EXPECT_EQ(QToolTip::text(), field->text());
    // Takes the tip away so that it does not stay on the screen into the next part.
    QToolTip::hideText();

    // Twice the width of the text leaves room for the frame and the margins, so nothing is cut.
    field->resize(2 * field->fontMetrics().horizontalAdvance(field->text()), field->height());
    EXPECT_FALSE(field->IsTextCut());
    EXPECT_FALSE(askTip()) << "nothing is cut, so there is no tip";
}

} // namespace
} // namespace lumo
