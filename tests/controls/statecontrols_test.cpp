// Colour states of the button and combo families and the edit field, their precedence and
// redrawing, the focus notice, the wheel over a combo, and item data lookup.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QAbstractItemView>
#include <QGroupBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

#include "controls/buttonex.h"
#include "controls/checkbox.h"
#include "controls/combo.h"
#include "controls/comboex.h"
#include "controls/editex.h"
#include "controls/radiobutton.h"
#include "controls/sharedcolors.h"
#include "controls_fixture.h"

// The window system's entry for a wheel turn (exported by the toolkit for its own tests):
// a turn that the widget under the pointer ignores goes on to its parents, as on a desktop.
class QWindowSystemInterface
{
public:
    static bool handleWheelEvent(QWindow* window, const QPointF& local, const QPointF& global,
                                 QPoint pixelDelta, QPoint angleDelta, Qt::KeyboardModifiers mods,
                                 Qt::ScrollPhase phase, Qt::MouseEventSource source);
};

namespace lumo {
namespace {

using test::DeliverPosted;
using test::NoticeHost;
using test::ShowActive;

// Wide enough that the short texts of the subjects end before their probe points: x = 217 for the
// buttons, 110 for the combos and 216 for the edit, which is empty.
constexpr int kWidth = 220;

// A control in a host window, with its states set through one function.
struct Subject
{
    const char* kind;
    std::function<QWidget*(QWidget*)> make;
    std::function<void(QWidget*, bool changed, bool readOnly)> set;
    // Where its background shows, inside the control.
    std::function<QPoint(QWidget*)> probe;
};

template <class Button> Subject ButtonSubject(const char* kind)
{
    return {kind, [](QWidget* p) { return new Button(QStringLiteral("On"), p); },
            [](QWidget* w, bool a, bool b) {
                static_cast<Button*>(w)->SetStateA(a);
                static_cast<Button*>(w)->SetStateB(b);
            },
            [](QWidget* w) { return QPoint(w->width() - 3, w->height() / 2); }};
}

template <class Combo> Subject ComboSubject(const char* kind)
{
    return {kind,
            [](QWidget* p) {
                auto* combo = new Combo(p);
                combo->setEditable(true);
                combo->addItem(QStringLiteral("x"));
                return combo;
            },
            [](QWidget* w, bool a, bool b) {
                static_cast<Combo*>(w)->SetStateA(a);
                static_cast<Combo*>(w)->SetStateB(b);
            },
            [](QWidget* w) { return QPoint(w->width() / 2, w->height() / 2); }};
}

Subject EditSubject()
{
    return {"edit", [](QWidget* p) { return new CEditEx(p); },
            [](QWidget* w, bool a, bool c) {
                static_cast<CEditEx*>(w)->SetStateA(a);
                static_cast<CEditEx*>(w)->SetStateC(c);
            },
            [](QWidget* w) { return QPoint(w->width() - 4, w->height() / 2); }};
}

COLORREF PixelAt(QWidget* w, QPoint at)
{
    // grab() gives a picture in device pixels, so the widget position is scaled first: at a ratio
    // of 2, (217, 12) is read at (434, 24).
    const QColor c = w->grab().toImage().pixelColor(at * w->devicePixelRatioF());
    return RGB(static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()));
}

class StateColours : public ::testing::Test
{
protected:
    // Builds a new host and control for each call, so no colour is left from an earlier state. The
    // state is set after showing, and posted work is delivered before the pixel is read.
    COLORREF Paint(const Subject& s, bool changed, bool readOnly)
    {
        NoticeHost host;
        QWidget* control = s.make(&host);
        control->setGeometry(10, 10, kWidth, control->sizeHint().height());
        ShowActive(host);
        s.set(control, changed, readOnly);
        DeliverPosted();
        return PixelAt(control, s.probe(control));
    }
};

TEST_F(StateColours, EachFamilyHasItsOwnPrecedence)
{
    const COLORREF face = ReadOnlyColor();
    const COLORREF window = SharedSystemColors().window;
    const COLORREF dialog = SharedSystemColors().btnFace;
    struct Case
    {
        Subject subject;
        COLORREF plain, changed, readOnly, both;
    };
    // With both flags set the families part: the check box and radio button keep the changed
    // colour, the combos and the edit show the read-only one. The plain colour differs too, the
    // dialog face for the buttons and the window colour for the others.
    const Case cases[] = {
        {ButtonSubject<CCheckBox>("check box"), dialog, kChangedColor, face, kChangedColor},
        {ButtonSubject<CRadioButton>("radio button"), dialog, kChangedColor, face, kChangedColor},
        {ComboSubject<CCombo>("combo"), window, kChangedColor, face, face},
        {ComboSubject<CComboEx>("combo ex"), window, kChangedColor, face, face},
        {EditSubject(), window, kChangedColor, face, face},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject.kind);
        EXPECT_EQ(Paint(c.subject, false, false), c.plain);
        EXPECT_EQ(Paint(c.subject, true, false), c.changed);
        EXPECT_EQ(Paint(c.subject, false, true), c.readOnly);
        EXPECT_EQ(Paint(c.subject, true, true), c.both);
    }
}

// Both states go on and off again, and the picture must then equal that of an untouched QCheckBox
// of the same text and size, pixel for pixel. A leftover palette or fill would show up as a
// difference.
TEST(StateButtons, ACheckBoxWhoseStatesWentBackPaintsLikeAPlainOne)
{
    QWidget host;
    auto* plain = new QCheckBox(QStringLiteral("Enabled"), &host);
    auto* ours = new CCheckBox(QStringLiteral("Enabled"), &host);
    plain->setGeometry(0, 0, kWidth, 24);
    ours->setGeometry(0, 30, kWidth, 24);
    ShowActive(host);
    ours->SetStateA(true);
    ours->SetStateB(true);
    ours->SetStateA(false);
    ours->SetStateB(false);
    EXPECT_EQ(ours->grab().toImage(), plain->grab().toImage());
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False lets the event go on to the widget, which still paints itself.
        return false;
    }
};

// The first change gives a baseline above zero, which proves that the counters see paints; the
// second call with the same value must raise only the button's count. The edit field is held to
// the same rule as the combo.
TEST(StateControls, SettingTheSameStateAgainRedrawsAButtonButNotACombo)
{
    QWidget host;
    auto* button = new CCheckBox(QStringLiteral("On"), &host);
    auto* combo = new CCombo(&host);
    auto* edit = new CEditEx(&host);
    combo->move(0, 40);
    edit->move(0, 80);
    ShowActive(host);
    PaintCounter buttonPaints(button), comboPaints(combo), editPaints(edit);
    button->SetStateA(true);
    combo->SetStateA(true);
    edit->SetStateA(true);
    DeliverPosted();
    const int buttonFirst = buttonPaints.paints;
    const int comboFirst = comboPaints.paints;
    const int editFirst = editPaints.paints;
    EXPECT_GT(buttonFirst, 0);
    EXPECT_GT(comboFirst, 0);
    EXPECT_GT(editFirst, 0);
    button->SetStateA(true);
    combo->SetStateA(true);
    edit->SetStateA(true);
    DeliverPosted();
    EXPECT_GT(buttonPaints.paints, buttonFirst);
    EXPECT_EQ(comboPaints.paints, comboFirst);
    EXPECT_EQ(editPaints.paints, editFirst);
}

TEST(StateControls, FocusNoticeReachesThePageThroughContainers)
{
    NoticeHost page;
    auto* layout = new QVBoxLayout(&page);
    auto* group = new QGroupBox(QStringLiteral("Settings"), &page);
    layout->addWidget(group);
    auto* inner = new QVBoxLayout(group);
    auto* check = new CCheckBox(QStringLiteral("On"), group);
    auto* combo = new CCombo(group);
    auto* edit = new CEditEx(group);
    inner->addWidget(check);
    inner->addWidget(combo);
    inner->addWidget(edit);
    auto* elsewhere = new QLineEdit(&page);
    layout->addWidget(elsewhere);
    ShowActive(page);
    for (QWidget* control : {static_cast<QWidget*>(check), static_cast<QWidget*>(combo),
                             static_cast<QWidget*>(edit)}) {
        // Focus starts elsewhere each time so that the setFocus on the control is a real change,
        // and the list is then cleared of whatever this move left in it.
        elsewhere->setFocus();
        DeliverPosted();
        page.notices.clear();
        control->setFocus(Qt::TabFocusReason);
        DeliverPosted();
        // The exact count would catch a notice sent twice on its way up through the group box. It
        // is an ASSERT because the lines below read front(), which needs an entry.
        ASSERT_EQ(page.Notices(UWM_CONTROL_FOCUS).size(), 1u);
        EXPECT_EQ(NoticedControl(&page, page.notices.front().wParam), control);
        EXPECT_EQ(page.notices.front().lParam, 0);
    }
    // The parameter is taken while the check box lives and looked up after its deletion, when the
    // lookup has to give null and not a dangling pointer.
    const WPARAM gone = NoticeParam(check);
    delete check;
    EXPECT_EQ(NoticedControl(&page, gone), nullptr) << "a notice that outlived its control";
}

// pos is in the coordinates of over. The turn enters at the top-level window, so the toolkit
// itself picks the widget and the parents that get it. Show the window first, since windowHandle()
// is null until the native window exists. A delta of -120 is one notch down.
void WindowWheel(QWidget* over, const QPoint& pos, int delta)
{
    QWidget* window = over->window();
    const QPoint inWindow = over->mapTo(window, pos);
    QWindowSystemInterface::handleWheelEvent(
        window->windowHandle(), inWindow, window->mapToGlobal(inWindow), QPoint(), QPoint(0, delta),
        Qt::NoModifier, Qt::NoScrollPhase, Qt::MouseEventNotSynthesized);
    DeliverPosted();
}

class ComboWheel : public ::testing::Test
{
protected:
    void SetUp() override
    {
        area.resize(300, 200);
        // Made without a parent; setWidget below hands it to the scroll area, which then owns it
        // together with both combos. A page 2000 high in an area 200 high leaves room to scroll.
        auto* page = new QWidget;
        page->resize(260, 2000);
        combo = new CCombo(page);
        combo->move(10, 20);
        for (int i = 0; i < 100; ++i)
            combo->addItem(QString::number(i));
        // Half way down the list, a turn in either direction could change the value, so neither
        // end can hide an effect.
        combo->setCurrentIndex(50);
        plain = new QComboBox(page);
        plain->move(10, 60);
        plain->addItems({QStringLiteral("a"), QStringLiteral("b")});
        area.setWidget(page);
        ShowActive(area);
    }

    QScrollArea area;
    CCombo* combo = nullptr;
    QComboBox* plain = nullptr;
};

TEST_F(ComboWheel, OverAClosedComboThePageScrollsAndTheValueStays)
{
    QScrollBar* pageBar = area.verticalScrollBar();
    ASSERT_EQ(pageBar->value(), 0);
    plain->setFocus();
    EXPECT_FALSE(test::Wheel(combo, {5, 5}, -120)) << "the combo leaves the turn to its page";
    // The same turn now goes through the window, so that after the combo ignores it the page can
    // receive it and scroll.
    WindowWheel(combo, {5, 5}, -120);
    EXPECT_GT(pageBar->value(), 0);
    EXPECT_EQ(combo->currentIndex(), 50);
    EXPECT_TRUE(plain->hasFocus()) << "a passing wheel takes no focus";

    // As a counterpart, a QComboBox takes the same turn and steps from index 0 to 1, which shows
    // that one notch is enough to change a value.
    EXPECT_TRUE(test::Wheel(plain, {5, 5}, -120));
    EXPECT_EQ(plain->currentIndex(), 1) << "what a plain combo does";
}

TEST_F(ComboWheel, OverAnOpenListTheListScrolls)
{
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(list->isVisible());
    // The list may open already scrolled to show item 50, so the later position is compared with
    // this one and not with 0.
    const int before = list->verticalScrollBar()->value();
    test::Wheel(list->viewport(), {5, 5}, -120);
    EXPECT_NE(list->verticalScrollBar()->value(), before);
    EXPECT_EQ(area.verticalScrollBar()->value(), 0);
    EXPECT_EQ(combo->currentIndex(), 50);
    combo->hidePopup();
}

// FindItemData gives the lowest index whose data equals the number, or -1. 0xFFFFFFFF is among the
// data to show that a stored value with all bits set is found at its index 1 and not taken for the
// -1 of a failed search.
TEST(ComboItemData, FindsTheFirstMatchOrNone)
{
    CComboEx combo;
    EXPECT_EQ(combo.FindItemData(0), -1) << "empty";
    EXPECT_EQ(combo.AddStringWithData(QStringLiteral("a"), 7), 0);
    EXPECT_EQ(combo.AddStringWithData(QStringLiteral("b"), 0xFFFFFFFFu), 1);
    EXPECT_EQ(combo.AddStringWithData(QStringLiteral("c"), 7), 2);
    // Lands at index 3, so the search for 0 that gave -1 on the empty combo finds this item now.
    combo.addItem(QStringLiteral("no data"));
    EXPECT_EQ(combo.FindItemData(7), 0) << "the lower of two equal";
    EXPECT_EQ(combo.FindItemData(0xFFFFFFFFu), 1);
    EXPECT_EQ(combo.FindItemData(0), 3) << "an item without data holds 0";
    EXPECT_EQ(combo.FindItemData(8), -1);
    EXPECT_EQ(combo.itemText(2), QStringLiteral("c"));
}

} // namespace
} // namespace lumo
