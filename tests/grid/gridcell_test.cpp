/*
 * Checks CGridCell mostly on its own: what a cleared cell answers, how numbers turn into text and
 * back, how data types convert, and how one cell's properties are copied or merged into another.
 * Much of it rests on the property word, whose flags say which fields count, so several tests zero
 * that word first to see exactly what a setter adds. The number tests depend on the process-wide
 * default QLocale, which a scope object swaps and restores around the cells under test. The last
 * test combines these pieces by hand, layering column default, stored cell, owner change, format
 * object and style into a single cell.
 */
#include "grid/gridcell.h"

#include <climits>
#include <clocale>
#include <cmath>
#include <locale>
#include <stdexcept>

#include <QColor>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>

#include <gtest/gtest.h>

#include "grid/gridmem.h"

namespace lumo {
namespace {

// Sets the user's locale for one test and puts the previous one back.
class LocaleScope
{
public:
    // A default-constructed QLocale is a copy of the current default, so it has to be taken in the
    // initialiser, before the body replaces that default.
    explicit LocaleScope(const QLocale& locale) : m_saved(QLocale())
    {
        QLocale::setDefault(locale);
    }
    // Restoring in the destructor also covers a test that leaves early through a failed ASSERT, so
    // later tests don't inherit a foreign locale.
    ~LocaleScope() { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// These live at namespace scope because the case tables keep pointers to them, and gtest holds the
// parameters until the tests run.
const QLocale kEnglishUS(QLocale::English, QLocale::UnitedStates);
const QLocale kGerman(QLocale::German, QLocale::Germany);

TEST(GridCell, ClearedCellReadsItsDefaults)
{
    CGridCell cell;
    // The whole word is pinned, so a change to any default flag shows up here even if no getter
    // below notices it.
    EXPECT_EQ(cell.GetPropertyFlags(), 0x8008788u);
    EXPECT_TRUE(cell.GetText().isNull());
    EXPECT_EQ(cell.GetDataType(), 1);
    EXPECT_EQ(cell.GetAlignment(), 1);
    EXPECT_EQ(cell.GetBorder(), 0);
    EXPECT_EQ(cell.GetParam(), 0); // the stored param is -1
    EXPECT_EQ(cell.GetCellType(), 0);
    // A cell whose extended type was explicitly set to 0 reads the same, so this getter can't tell
    // unset from zero; that takes the property flag.
    EXPECT_EQ(cell.GetCellTypeEx(), 0);
    EXPECT_EQ(cell.GetThemeElement(), 16u);
    EXPECT_EQ(cell.GetUseThemes(), 1);
    EXPECT_EQ(cell.GetNumber(), 0.0);
    EXPECT_EQ(cell.GetFont(), nullptr);
    EXPECT_EQ(cell.GetFormat(), nullptr);
    // The copying getters return 1 when there is nothing to give and leave the caller's variable
    // alone. The preset text, and the 7 further down, would reveal a write.
    QString text = QStringLiteral("untouched");
    EXPECT_EQ(cell.GetTextCopy(&text), 1);
    EXPECT_EQ(text, QStringLiteral("untouched"));
    EXPECT_EQ(cell.GetLabelTextCopy(&text), 1);
    int value = 7;
    EXPECT_EQ(cell.GetNumberInt(&value), 1);
    EXPECT_EQ(value, 7);
    int origin = 0, colOffset = 0, rowOffset = 0;
    EXPECT_EQ(cell.GetJoinInfo(&origin, &colOffset, &rowOffset), 1);
    // The colours come from the system (the application palette).
    const QColor base = QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
    const COLORREF window =
        RGB(static_cast<std::uint8_t>(base.red()), static_cast<std::uint8_t>(base.green()),
            static_cast<std::uint8_t>(base.blue()));
    EXPECT_EQ(cell.GetBackColor(), window);
    EXPECT_EQ(GridSysWindow(), window);

    // Clearing resets the property word and the fields but keeps the themed-drawing flag.
    cell.SetText(QStringLiteral("x"));
    // Text, param, theme flag and extra memory are all moved off their defaults first, so the
    // checks after ClearAll can tell a reset from a value that never changed.
    cell.SetParam(5);
    cell.SetUseThemes(0);
    cell.SetExtraMem("abc", 3);
    cell.ClearAll();
    EXPECT_EQ(cell.GetPropertyFlags(), 0x8008788u);
    EXPECT_TRUE(cell.GetText().isNull());
    EXPECT_EQ(cell.GetParam(), 0);
    EXPECT_EQ(cell.GetUseThemes(), 0);
    EXPECT_EQ(cell.GetExtraMemSize(), 0u);
}

TEST(GridCell, TextSetAndClearedByEmptyText)
{
    CGridCell cell;
    // Without zeroing the default flags, the exact comparison after SetText couldn't show which
    // flags that call itself sets.
    cell.SetPropertyFlags(0);
    cell.SetText(QStringLiteral("abc"));
    EXPECT_EQ(cell.GetPropertyFlags(), GCP_VALUE | GCP_DATATYPE);
    EXPECT_EQ(cell.GetText(), QStringLiteral("abc"));
    EXPECT_EQ(cell.GetTextLength(), 3);
    // A null text empties the field, but the data type stays set and reads 1, so the cell remains
    // a text cell rather than an untyped one.
    cell.SetText(QString());
    EXPECT_TRUE(cell.GetText().isNull());
    EXPECT_EQ(cell.GetDataType(), 1);
    EXPECT_TRUE(cell.IsPropertySet(GCP_DATATYPE));

    // Setting a null bitmap leaves the property unset instead of storing a set but empty one,
    // which in a merge would override a lower layer's picture.
    cell.SetBitmap(nullptr);
    EXPECT_FALSE(cell.IsPropertySet(GCP_BITMAP));
    EXPECT_EQ(cell.GetBitmap(), nullptr);
    // A nonzero argument is stored as 1, so callers may compare the result with 1.
    cell.SetReadOnly(42);
    EXPECT_EQ(cell.GetReadOnly(), 1);
}

struct NumberTextCase
{
    // Becomes part of the gtest name, so it has to be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    const QLocale* locale;
    double number;
    int decimals; // -1: not set
    bool noLocale;
    const char* expected;
};

class GridCellNumberText : public ::testing::TestWithParam<NumberTextCase>
{
};

TEST_P(GridCellNumberText, FormatsForDisplay)
{
    const NumberTextCase& c = GetParam();
    LocaleScope scope(*c.locale);
    CGridCell cell;
    // The number is stored first and the formatting options after it, so GetText must build its
    // text from the settings in force at the time of the call. With US English, 1234567.125
    // becomes "1,234,567.125".
    cell.SetNumber(c.number);
    // A negative count leaves the decimals property unset, and 3.0 then shows without trailing
    // zeros. With 2 it shows as "3.00", or "3,00" in German.
    if (c.decimals >= 0)
        cell.SetDecimals(c.decimals);
    cell.SetNoLocaleFormat(c.noLocale ? 1 : 0);
    EXPECT_EQ(cell.GetText(), QString::fromUtf8(c.expected));
    // Whatever the locale shows, reading the shown text back gives the value again (to the
    // six decimals shown).
    double back = -1.0;
    // The same cell parses the text, so its no-locale setting still applies. That matters for
    // "1.125" under German, which would be 1125 if the point were taken as a group separator. The
    // tiny -1e-9 shows as "0" and reads back as 0, within the tolerance.
    cell.StringToNumber(cell.GetText(), &back);
    EXPECT_NEAR(back, c.number, 1e-6);
}

// Defined before the table that takes its address. The C locale uses a point for decimals and no
// grouping, so 1234.5 stays "1234.5".
const QLocale kC = QLocale::c();

INSTANTIATE_TEST_SUITE_P(
    Locales, GridCellNumberText,
    ::testing::Values(NumberTextCase{"C_half", &kC, 0.5, -1, false, "0.5"},
                      NumberTextCase{"C_large", &kC, 1234.5, -1, false, "1234.5"},
                      NumberTextCase{"US_half", &kEnglishUS, 0.5, -1, false, "0.5"},
                      NumberTextCase{"US_zero", &kEnglishUS, 0.0, -1, false, "0"},
                      NumberTextCase{"US_grouped", &kEnglishUS, 1234.5, -1, false, "1,234.5"},
                      NumberTextCase{"US_noLocale", &kEnglishUS, 1234.5, -1, true, "1234.5"},
                      NumberTextCase{"US_negative", &kEnglishUS, -0.25, -1, false, "-0.25"},
                      NumberTextCase{"US_places", &kEnglishUS, 3.0, 2, false, "3.00"},
                      NumberTextCase{"US_hundred", &kEnglishUS, 100.0, -1, false, "100"},
                      NumberTextCase{"US_million", &kEnglishUS, 1234567.125, -1, false,
                                     "1,234,567.125"},
                      NumberTextCase{"DE_grouped", &kGerman, 1234.5, -1, false, "1.234,5"},
                      NumberTextCase{"DE_half", &kGerman, 0.5, -1, false, "0,5"},
                      NumberTextCase{"DE_negative", &kGerman, -0.25, -1, false, "-0,25"},
                      NumberTextCase{"DE_places", &kGerman, 3.0, 2, false, "3,00"},
                      NumberTextCase{"DE_noLocale", &kGerman, 1.125, -1, true, "1.125"},
                      NumberTextCase{"DE_tinyNegative", &kGerman, -1e-9, -1, false, "0"}),
    [](const ::testing::TestParamInfo<NumberTextCase>& p) { return p.param.name; });

struct ParseCase
{
    const QLocale* locale;
    const char* text;
    double expected;
};

TEST(GridCell, TextToNumberUnderLocales)
{
    // Under German the digits around a point decide its meaning. "1.234.567" is made of proper
    // groups of three and gives 1234567, while "12.5" and "1.2345" can't be grouped that way, so
    // their point is a decimal one. Signs and units around the number, as in "$1,000.25" or "-12.5
    // dB", are skipped.
    const ParseCase cases[] = {
        {&kEnglishUS, "1,234.50", 1234.5},
        {&kEnglishUS, "no number", 0.0},
        {&kEnglishUS, "  -12.5 dB", -12.5},
        {&kEnglishUS, "$1,000.25", 1000.25},
        {&kC, "1234.5", 1234.5},
        {&kC, "2.5e3", 2500.0},
        {&kGerman, "1.234,5", 1234.5},
        {&kGerman, "12,5", 12.5},
        // Locale-free text under a locale whose group separator is the point keeps its value.
        {&kGerman, "12.5", 12.5},
        {&kGerman, "1234.5", 1234.5},
        {&kGerman, "1.2345", 1.2345},
        {&kGerman, "-0.25", -0.25},
        {&kGerman, "1.234.567", 1234567.0},
        {&kGerman, "12,50 €", 12.5},
    };
    for (const ParseCase& c : cases) {
        // Built anew for each case, so the previous locale is back before the next one is set.
        LocaleScope scope(*c.locale);
        CGridCell cell;
        double value = -99.0;
        // The call returns 0 even for "no number", where the value becomes 0.0. The return code
        // therefore doesn't tell a parsed zero from text without digits, and the -99 start shows
        // that the output was written.
        EXPECT_EQ(cell.StringToNumber(QString::fromUtf8(c.text), &value), 0);
        EXPECT_DOUBLE_EQ(value, c.expected) << c.text << " in " << c.locale->name().toStdString();
        // A text cell answers its number the same way.
        cell.SetText(QString::fromUtf8(c.text));
        EXPECT_DOUBLE_EQ(cell.GetNumber(), c.expected) << c.text;
    }
}

TEST(GridCell, ShownNumbersReadBackUnchangedUnderManyLocales)
{
    // These locales differ in group and decimal separators, and some also in the minus sign or the
    // digits, so parsing can't assume ASCII punctuation.
    const QLocale locales[] = {
        QLocale::c(),
        QLocale(QLocale::English, QLocale::UnitedStates),
        QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::French, QLocale::France),
        QLocale(QLocale::German, QLocale::Switzerland),
        QLocale(QLocale::Swedish, QLocale::Sweden),
        QLocale(QLocale::Arabic, QLocale::Egypt),
        QLocale(QLocale::Hindi, QLocale::India),
    };
    // None has more than three decimals, so the default display loses nothing and an exact
    // comparison is fair.
    const double values[] = {0.5, 12.5, 1234.5, -98765.125, 1e6, 3.0, -0.001};
    for (const QLocale& locale : locales) {
        LocaleScope scope(locale);
        for (double v : values) {
            CGridCell cell;
            cell.SetNumber(v);
            const QString shown = cell.GetText();
            // A second cell receives just the shown text, as after an edit, so its number has to
            // come from parsing and not from a value still held in the first cell.
            CGridCell edited;
            edited.SetText(shown);
            EXPECT_DOUBLE_EQ(edited.GetNumber(), v)
                << locale.name().toStdString() << " showed " << shown.toStdString();
        }
        // Locale-free text typed or stored elsewhere keeps its value too.
        CGridCell plain;
        double value = 0.0;
        plain.StringToNumber(QStringLiteral("12.5"), &value);
        EXPECT_DOUBLE_EQ(value, 12.5) << locale.name().toStdString();
    }
}

TEST(GridCell, NumberTextIgnoresTheCLibraryLocale)
{
    // Qt sets the C library's locale from the environment; a comma locale there must not
    // change stored or parsed number text.
    std::locale savedGlobal;
    // With a null name setlocale only reports the current setting. The result is copied into a
    // string because later setlocale calls may overwrite the buffer it points to.
    const std::string savedC = std::setlocale(LC_ALL, nullptr);
    bool switched = false;
    // The same locale is spelled differently from system to system; the first name accepted ends
    // the search.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            // The C++ library may reject a name that setlocale accepted, and then throws. The C
            // locale is switched by then, which is enough for the test, so the exception is
            // swallowed.
            try {
                std::locale::global(std::locale(name));
            } catch (const std::runtime_error&) {
            }
            switched = true;
            break;
        }
    }
    {
        // Qt's own locale is held at C, so a comma in the results could come from nowhere but the
        // C library.
        LocaleScope scope(QLocale::c());
        CGridCell cell;
        cell.SetNumber(12.5);
        EXPECT_EQ(cell.GetText(), QStringLiteral("12.5"));
        cell.SetDataType(GCDT_CURRENCY);
        // Currency shows two decimals with no count set, so 12.5 gains a zero.
        EXPECT_EQ(cell.GetText(), QStringLiteral("12.50"));
        CGridCell text;
        text.SetText(QStringLiteral("3.75"));
        EXPECT_DOUBLE_EQ(text.GetNumber(), 3.75);
    }
    // Setting a named global C++ locale also calls setlocale, so the saved C setting is put back
    // last to have the final word. The checks above use EXPECT, not ASSERT, so a failure there
    // still reaches these two lines.
    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, savedC.c_str());
    // GTEST_SKIP returns from the test, so it stands after both restores. The checks have run by
    // then, though without a comma locale.
    if (!switched)
        GTEST_SKIP() << "no German C library locale installed; checked under the C locale only";
}

TEST(GridCell, IntegerConversionTruncatesAndClamps)
{
    // Fractions are cut towards zero: -2.7 gives -2, not -3. Casting a NaN or an out-of-range
    // double straight to int is undefined in C++, so NaN is mapped to 0 and the rest is clamped;
    // 2147483647.9 ends at INT_MAX.
    const struct
    {
        double number;
        int expected;
    } cases[] = {{-2.7, -2},
                 {2.7, 2},
                 {1e20, INT_MAX},
                 {-1e20, INT_MIN},
                 {NAN, 0},
                 {INFINITY, INT_MAX},
                 {-INFINITY, INT_MIN},
                 {2147483647.9, INT_MAX}};
    for (const auto& c : cases) {
        CGridCell cell;
        cell.SetNumber(c.number);
        int value = 12345;
        EXPECT_EQ(cell.GetNumberInt(&value), 0);
        EXPECT_EQ(value, c.expected) << c.number;
        EXPECT_EQ(ClampToInt(c.number), c.expected);
    }
    EXPECT_EQ(ClampToLong(NAN), 0);
    // Uses LONG_MAX and not a fixed number because the width of long differs between platforms.
    EXPECT_EQ(ClampToLong(1e300), LONG_MAX);
}

TEST(GridCell, DataTypeConversions)
{
    // Fixes the comma as the group separator; otherwise "1,234.5" could be read differently on
    // another machine.
    LocaleScope scope(kEnglishUS);
    CGridCell cell;
    cell.SetText(QStringLiteral("1,234.5"));
    cell.SetDataType(GCDT_NUMBER);
    EXPECT_EQ(cell.GetDataType(), GCDT_NUMBER);
    EXPECT_EQ(cell.GetTextLength(), 0); // the text is only a display cache now
    EXPECT_DOUBLE_EQ(cell.GetNumber(), 1234.5);

    // Going from number to currency changes the display and not the value. The currency text has
    // no group separator, even under US English.
    cell.SetDataType(GCDT_CURRENCY);
    EXPECT_EQ(cell.GetText(), QStringLiteral("1234.50"));
    EXPECT_DOUBLE_EQ(cell.GetNumber(), 1234.5);

    CGridCell date;
    date.SetText(QStringLiteral("2000-01-01T12:00:00"));
    date.SetDataType(GCDT_TIME);
    // Dates are stored as days, with the time as a fraction: 2000-01-01 is day 36526 counted from
    // 1899-12-30, and noon adds 0.5.
    EXPECT_DOUBLE_EQ(date.GetNumber(), 36526.5);
    EXPECT_EQ(date.GetText(), QStringLiteral("2000-01-01T12:00:00"));

    // A number turned back into text keeps its value instead of an empty text.
    CGridCell number;
    number.SetNumber(-12.5);
    number.SetDataType(GCDT_TEXT);
    EXPECT_EQ(number.GetText(), QStringLiteral("-12.5"));
    EXPECT_DOUBLE_EQ(number.GetNumber(), -12.5);

    // The same type again changes nothing.
    CGridCell same;
    // "12abc" would come back as "12" if setting the same type took the text through a number.
    same.SetText(QStringLiteral("12abc"));
    same.SetDataType(GCDT_TEXT);
    EXPECT_EQ(same.GetText(), QStringLiteral("12abc"));
}

TEST(GridCell, CopyFormsFollowTheSourceWord)
{
    CGridCell dest;
    dest.SetText(QStringLiteral("kept"));
    dest.SetParam(3);
    dest.SetUseThemes(0);

    CGridCell back;
    back.SetPropertyFlags(0);
    back.SetBackColor(RGB(1, 2, 3));
    back.SetParam(99);                    // field holds a value ...
    // Replacing the word doesn't wipe the fields, so the 99 is still inside the cell. The merge
    // must go by the flags and ignore it, which is why dest keeps its param of 3.
    back.SetPropertyFlags(GCP_BACKCOLOR); // ... but only the background is set
    dest.AddInfoFrom(&back);
    EXPECT_EQ(dest.GetBackColor(), RGB(1, 2, 3));
    EXPECT_EQ(dest.GetText(), QStringLiteral("kept"));
    EXPECT_EQ(dest.GetParam(), 3);
    EXPECT_EQ(dest.GetUseThemes(), 1); // the flag always follows the source

    CGridCell replaced;
    replaced.SetText(QStringLiteral("gone"));
    // Unlike the merge above, this form replaces the target's whole property word, so a property
    // missing from the source is lost in the target too.
    back.CopyInfoTo(&replaced);
    EXPECT_EQ(replaced.GetPropertyFlags(), GCP_BACKCOLOR);
    EXPECT_TRUE(replaced.GetText().isNull());

    // Extra memory is copied, not shared.
    CGridCell withBlock;
    withBlock.SetExtraMem("\x01\x02\x03", 3);
    CGridCell copy;
    copy.CopyInfoFrom(&withBlock);
    // ASSERT and not EXPECT, because byte 2 is read below and a shorter block would be overrun.
    ASSERT_EQ(copy.GetExtraMemSize(), 3u);
    EXPECT_NE(copy.GetExtraMem(), withBlock.GetExtraMem());
    EXPECT_EQ(copy.GetExtraMem()[2], 3);
    copy.ClearExtraMem();
    EXPECT_FALSE(copy.IsPropertySet(GCP_EXTRAMEM));
    EXPECT_EQ(withBlock.GetExtraMemSize(), 3u);
}

// The grid fetches a cell in five layers: column default, stored cell, owner, format object,
// style cell; each later layer wins for the properties it sets.
class LabelFormat : public CGridCellFormat
{
public:
    // Runs on the merged cell, so GetText sees the value from the layers below. It writes the
    // label and leaves the text alone, which keeps the cell's value intact for editing or parsing.
    void ApplyFormat(CGridCell* cell) override
    {
        cell->SetLabelText(QStringLiteral("formatted ") + cell->GetText());
        cell->SetAlignment(GA_RIGHT | GA_VCENTER);
    }
};

// Rebuilds the fetch order by hand, giving most properties a value in more than one layer so that
// the winner is visible: the param goes from 1 to 2 and the text colour from 20,20,20 to 30,30,30.
TEST(GridCell, FiveLayerMerge)
{
    CGridCell columnDefault;
    columnDefault.SetBackColor(RGB(10, 10, 10));
    columnDefault.SetTextColor(RGB(20, 20, 20));
    columnDefault.SetAlignment(GA_CENTER);
    columnDefault.SetParam(1);

    LabelFormat format;
    CGridCell style;
    // A fresh cell carries default flags. Left in place, they would make the style override
    // alignment and other properties with mere defaults when it is merged last.
    style.SetPropertyFlags(0);
    style.SetBackColor(RGB(255, 255, 192));

    CGridMem store;
    CGridCell stored;
    // Cleared for the same reason: the stored cell must not cover the column default's colours
    // with its own defaults.
    stored.SetPropertyFlags(0);
    stored.SetText(QStringLiteral("value"));
    stored.SetParam(2);
    // Format and style are handed over as pointers. Both objects are locals declared before the
    // store, so they outlive it.
    stored.SetFormat(&format);
    stored.SetCellStyle(&style);
    store.SetCell(0, 0, &stored);

    CGridCell cell;
    cell.SetPropertyFlags(0);
    cell.AddInfoFrom(&columnDefault);
    ASSERT_EQ(store.GetCell(0, 0, &cell), 0);
    cell.SetTextColor(RGB(30, 30, 30)); // the owner's adjustment
    // Has to run after the stored cell is merged, since that layer brings in the format and style
    // pointers and the text the format builds on.
    if (CGridCellFormat* f = cell.GetFormat())
        f->ApplyFormat(&cell);
    if (CGridCell* s = cell.GetCellStyle())
        cell.AddInfoFrom(s);

    EXPECT_EQ(cell.GetText(), QStringLiteral("value"));
    EXPECT_EQ(cell.GetParam(), 2);
    EXPECT_EQ(cell.GetTextColor(), RGB(30, 30, 30));
    EXPECT_EQ(cell.GetLabelText(), QStringLiteral("formatted value"));
    EXPECT_EQ(cell.GetAlignment(), GA_RIGHT | GA_VCENTER);
    // A COLORREF keeps red in the low byte, so RGB(255, 255, 192) has its blue, 0xC0, in the third
    // byte: 0x00C0FFFF.
    EXPECT_EQ(cell.GetBackColor(), 0x00C0FFFFu);
    EXPECT_EQ(cell.GetCellStyle(), &style);
}

} // namespace
} // namespace lumo
