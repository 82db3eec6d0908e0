// The edit field cycle (focus, typing, Escape, Enter, leaving), the skip flag, the IPv4 field's
// character filter, validity and F3, and that a refresh never makes an edit.
#include <gtest/gtest.h>

#include <QDialog>
#include <QHelpEvent>
#include <QMainWindow>
#include <QToolTip>
#include <QVBoxLayout>

#include "controls/controlid.h"
#include "controls/editex.h"
#include "controls/editnc.h"
#include "controls/ipedit.h"
#include "controls/skipnextfieldcheck.h"
#include "controls_fixture.h"

namespace lumo {
namespace {

using test::DeliverPosted;
using test::Key;
using test::NoticeRecorder;
using test::PostedMessage;
using test::ShowActive;
using test::Type;

constexpr int kFieldId = 1031;

// A page with two fields; it counts the commits (the page's own kill-focus handler).
template <class Field> class EditPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSkipNextFieldCheck(false);
        auto* layout = new QVBoxLayout(&page);
        layout->addWidget(field);
        layout->addWidget(next);
        SetControlId(field, kFieldId);
        field->setText(QStringLiteral("10.0.0.1"));
        QObject::connect(field, &CEditEx::killFocus, [this] { ++commits; });
        ShowActive(page);
        field->setFocus(Qt::TabFocusReason);
        DeliverPosted();
        page.notices.clear();
    }

    std::vector<std::uint32_t> Notices()
    {
        DeliverPosted();
        std::vector<std::uint32_t> out;
        for (const PostedMessage& m : page.notices)
            out.push_back(m.message);
        page.notices.clear();
        return out;
    }

    NoticeRecorder<QDialog> page;
    Field* field = new Field(&page);
    CEditEx* next = new CEditEx(&page);
    int commits = 0;
};

using EditCycle = EditPage<CEditEx>;
using IPField = EditPage<CIPEdit>;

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

    Type(field, QStringLiteral("8"));
    Key(field, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus());
    EXPECT_EQ(commits, 2);
    EXPECT_EQ(field->text(), QStringLiteral("10.0.0.198"));
    EXPECT_EQ(Notices(),
              (std::vector<std::uint32_t>{UWM_EDIT_UPDATE, UWM_EDIT_KILLFOCUS, UWM_CONTROL_FOCUS}));
}

TEST_F(EditCycle, LeavingWithoutTypingStillLetsThePageReadTheField)
{
    Key(field, Qt::Key_Tab);
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(Notices(), (std::vector<std::uint32_t>{UWM_CONTROL_FOCUS}));
}

TEST_F(EditCycle, EscapeWithoutTypingCancelsTheDialog)
{
    Key(field, Qt::Key_Escape);
    EXPECT_FALSE(page.isVisible());
    EXPECT_EQ(page.result(), QDialog::Rejected);
}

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

TEST_F(IPField, AnInvalidAddressIsReportedAndThePageDoesNotCommit)
{
    Type(field, QStringLiteral("00"));
    ASSERT_EQ(field->text(), QStringLiteral("10.0.0.100"));
    Type(field, QStringLiteral("0"));
    Key(field, Qt::Key_Tab);
    EXPECT_TRUE(next->hasFocus()) << "the focus moves on";
    EXPECT_EQ(commits, 0);
    EXPECT_TRUE(field->GetStateB());
    DeliverPosted();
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
    for (const Case& c : cases) {
        field->setText(QStringLiteral("10.0.0.1"));
        field->setCursorPosition(field->text().size());
        Key(field, c.key, c.mods, QString::fromLatin1(c.text));
        EXPECT_EQ(field->text(), QString::fromLatin1(c.after)) << "key " << c.key;
    }
    field->setText(QString());
    field->insert(QStringLiteral("1.2.x"));
    EXPECT_EQ(field->text(), QString()) << "text from elsewhere is checked too";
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
    field->resize(field->fontMetrics().horizontalAdvance(text) / 2, field->sizeHint().height());
    page.show();
    // The character at the left end of the field's text as it is painted.
    const auto firstShown = [field] {
        field->grab();
        return field->cursorPositionAt(QPoint(field->fontMetrics().averageCharWidth(),
                                              field->height() / 2));
    };
    const auto askTip = [field] {
        const QPoint at = field->rect().center();
        QHelpEvent tip(QEvent::ToolTip, at, field->mapToGlobal(at));
        QApplication::sendEvent(field, &tip);
        return tip.isAccepted();
    };

    field->setText(text);
    field->setReadOnly(true);
    EXPECT_EQ(firstShown(), 0) << "made read-only after its text";
    field->setText(text + QStringLiteral(" 2"));
    EXPECT_EQ(firstShown(), 0) << "a new text";
    field->setText(field->text());
    EXPECT_EQ(firstShown(), 0) << "the same text again";

    EXPECT_TRUE(field->IsTextCut());
    EXPECT_TRUE(askTip());
    EXPECT_EQ(QToolTip::text(), field->text());
    QToolTip::hideText();

    field->resize(2 * field->fontMetrics().horizontalAdvance(field->text()), field->height());
    EXPECT_FALSE(field->IsTextCut());
    EXPECT_FALSE(askTip()) << "nothing is cut, so there is no tip";
}

} // namespace
} // namespace lumo
