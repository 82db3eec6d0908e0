// Text reads on the fixed colours of the value states whatever the desktop's palette: the
// contrast measure itself, and every family of value controls drawn in each state under the
// palette the program starts with and under a dark one (light text).
#include <functional>
#include <string>

#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

#include "controls/checkbox.h"
#include "controls/combo.h"
#include "controls/comboex.h"
#include "controls/editex.h"
#include "controls/radiobutton.h"
#include "controls/sharedcolors.h"
#include "controls/staticex.h"
#include "controls/textcontrast.h"
#include "controls_fixture.h"
#include "support/readability.h"

namespace lumo {
namespace {

using test::ApplicationPalette;
using test::MeasuredTextContrast;
using test::NoticeHost;
using test::ShowActive;

// The ratio is (lighter + 0.05) / (darker + 0.05), taken over relative luminance. Black and white
// give 1.05 / 0.05 = 21 in either order, which the first two rows check, and a colour against
// itself gives 1. Pure red has luminance 0.2126, so against white it is 1.05 / 0.2626, about 4.0.
TEST(TextContrast, RatiosFollowTheWcagFormula)
{
    struct Case
    {
        COLORREF first, second;
        double ratio;
    };
    const Case cases[] = {
        {kBlack, kWhite, 21.0},
        {kWhite, kBlack, 21.0},
        {RGB(119, 119, 119), kWhite, 4.48},
        {kChangedColor, kChangedColor, 1.0},
        {RGB(255, 0, 0), kWhite, 4.0},
        {RGB(0, 0, 255), kBlack, 2.44},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.01)
            << std::hex << c.first << " on " << c.second;
}

// A preferred colour that already reads comes back unchanged; otherwise black or white takes its
// place. White on RGB(42, 130, 218) reaches only about 3.96 while black reaches about 5.30, so the
// last row expects black.
TEST(TextContrast, ATextColourThatDoesNotReadGivesWayToBlackOrWhite)
{
    struct Case
    {
        const char* what;
        COLORREF preferred, background, shown;
    };
    const Case cases[] = {
        {"dark text on the changed colour", RGB(20, 20, 20), kChangedColor, RGB(20, 20, 20)},
        {"light text on the changed colour", RGB(230, 230, 230), kChangedColor, kBlack},
        {"light text on the inconsistent colour", kWhite, kInconsistentColor, kBlack},
        {"black on dark grey", kBlack, RGB(53, 53, 53), kWhite},
        {"white on a middle blue", kWhite, RGB(42, 130, 218), kBlack},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReadableTextColor(c.preferred, c.background), c.shown) << c.what;
        EXPECT_GE(ContrastRatio(ReadableTextColor(c.preferred, c.background), c.background),
                  kMinTextContrast)
            << c.what;
    }
}

// A value control holding a text, the part of it where that text stands, and its states.
struct Subject
{
    const char* kind;
    std::function<QWidget*(QWidget*)> make;
    // The second flag ends in a different setter by family: SetStateB for buttons and combos,
    // SetStateC for the edit, SetPlain for the static.
    std::function<void(QWidget*, bool changed, bool readOnly)> set;
    std::function<QRect(QWidget*)> textArea;
};

// Cuts 3 pixels off each side so that a frame at the edge stays out of the measured area: 200 by
// 24 becomes 194 by 18.
QRect Inset(const QRect& r)
{
    constexpr int kInset = 3;
    return r.adjusted(kInset, kInset, -kInset, -kInset);
}

// The caller names the style's contents element because the text stands beside the indicator, at a
// place the style decides. The casts hold as long as set and textArea get a widget built by the
// make of the same subject.
template <class Button> Subject ButtonSubject(const char* kind, QStyle::SubElement contents)
{
    return {kind, [](QWidget* p) { return new Button(QStringLiteral("Pending"), p); },
            [](QWidget* w, bool a, bool b) {
                static_cast<Button*>(w)->SetStateA(a);
                static_cast<Button*>(w)->SetStateB(b);
            },
            [contents](QWidget* w) {
                QStyleOptionButton option;
                option.initFrom(w);
                option.text = static_cast<Button*>(w)->text();
                return w->style()->subElementRect(contents, &option, w);
            }};
}

template <class Combo> Subject ComboSubject(const char* kind)
{
    return {kind,
            [](QWidget* p) {
                auto* combo = new Combo(p);
                // textArea goes through lineEdit(), which is null unless the combo is editable.
                combo->setEditable(true);
                // The first item put into an empty combo becomes the current one, so its text
                // shows in the line edit.
                combo->addItem(QStringLiteral("Pending"));
                return combo;
            },
            [](QWidget* w, bool a, bool b) {
                static_cast<Combo*>(w)->SetStateA(a);
                static_cast<Combo*>(w)->SetStateB(b);
            },
            [](QWidget* w) { return Inset(static_cast<Combo*>(w)->lineEdit()->geometry()); }};
}

Subject EditSubject()
{
    return {"edit",
            [](QWidget* p) {
                auto* edit = new CEditEx(p);
                edit->setText(QStringLiteral("Pending"));
                return edit;
            },
            [](QWidget* w, bool a, bool c) {
                static_cast<CEditEx*>(w)->SetStateA(a);
                static_cast<CEditEx*>(w)->SetStateC(c);
            },
            [](QWidget* w) { return Inset(w->rect()); }};
}

// The second flag drives SetPlain here, so the rows named read-only and both show the static as
// plain. Its whole rectangle counts as text area, without an inset.
Subject StaticSubject()
{
    return {"static", [](QWidget* p) { return new CStaticEx(QStringLiteral("Pending"), p); },
            [](QWidget* w, bool changed, bool plain) {
                static_cast<CStaticEx*>(w)->SetChanged(changed);
                static_cast<CStaticEx*>(w)->SetPlain(plain);
            },
            [](QWidget* w) { return w->rect(); }};
}

class StateTextReadability : public ::testing::TestWithParam<test::DesktopPalette>
{
protected:
    // A fixture member is built before the test body and destroyed after it, so the palette object
    // exists before the first control is made and outlives the last.
    ApplicationPalette palette{GetParam().make()};
};

TEST_P(StateTextReadability, EveryFamilyInEveryState)
{
    const Subject subjects[] = {
        ButtonSubject<CCheckBox>("check box", QStyle::SE_CheckBoxContents),
        ButtonSubject<CRadioButton>("radio button", QStyle::SE_RadioButtonContents),
        ComboSubject<CCombo>("combo"),
        ComboSubject<CComboEx>("combo ex"),
        EditSubject(),
        StaticSubject(),
    };
    struct State
    {
        const char* name;
        bool changed, readOnly;
    };
    const State states[] = {
        {"plain", false, false},
        {"changed", true, false},
        {"read-only", false, true},
        {"both", true, true},
    };
    for (const Subject& s : subjects) {
        for (const State& state : states) {
            SCOPED_TRACE(std::string(s.kind) + ", " + state.name);
            // A fresh host for each pair keeps one state from carrying over into the next, and
            // deletes its child control when it goes.
            NoticeHost host;
            QWidget* control = s.make(&host);
            control->setGeometry(10, 10, 200, control->sizeHint().height());
            ShowActive(host);
            // The state is set on a control already on screen, and what that posts is delivered
            // before the picture is taken.
            s.set(control, state.changed, state.readOnly);
            test::DeliverPosted();
            EXPECT_GE(MeasuredTextContrast(control->grab().toImage(), s.textArea(control)),
                      kMinTextContrast);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, StateTextReadability,
                         ::testing::ValuesIn(test::kDesktopPalettes), test::DesktopPaletteName);

} // namespace
} // namespace lumo
