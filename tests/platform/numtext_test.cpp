/*
 * Checks conversion between numbers and text in three groups. The lenient readers take the longest
 * numeric start of a text, give 0 when there is none and have no way to report failure. The strict
 * parsers accept a text only as a whole and leave their output alone when they refuse it. The
 * formatters are checked at the limits of their types. One test switches the process-wide numeric
 * locale and puts it back before its remaining checks.
 */
#include "platform/numtext.h"

#include <clocale>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace lumo {
namespace {

struct IntCase
{
    const char* text;
    long long expected;
};

TEST(NumText, TextToIntBehavesLikeTheCRuntimeAndSaturates)
{
    // Leading white space is skipped, then one sign may follow if it touches the digits, and
    // reading stops at the first non-digit. So "- 5" and "+-5" give 0, and "0x10" gives 0 because
    // reading ends at the x.
    const IntCase cases[] = {
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"   ", 0},
        {"abc", 0},
        {"12abc", 12},
        {"  \t\n42", 42},
        {"+17", 17},
        {"-17", -17},
        {"--5", 0},
        {"+-5", 0},
        {"- 5", 0},
        {"007", 7},
        {"1 2", 1},
        {"3.9", 3},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"-2147483648", -2147483648LL},
        {"-2147483649", -2147483648LL},
        {"99999999999999999999999999", 2147483647},
        {"-99999999999999999999999999", -2147483648LL},
        {"0x10", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInt(c.text), c.expected);
    }
}

TEST(NumText, TextToInt64SaturatesAtItsOwnLimits)
{
    constexpr auto max = std::numeric_limits<long long>::max();
    constexpr auto min = std::numeric_limits<long long>::min();
    // Each limit is tried with the last value that fits and the first that does not; both must
    // give the limit.
    EXPECT_EQ(TextToInt64("9223372036854775807"), max);
    EXPECT_EQ(TextToInt64("9223372036854775808"), max);
    EXPECT_EQ(TextToInt64("-9223372036854775808"), min);
    EXPECT_EQ(TextToInt64("-9223372036854775809"), min);
    EXPECT_EQ(TextToInt64(" -12x"), -12);
}

TEST(NumText, TextToIntReadsOnlyTheGivenView)
{
    const char text[] = "123456";
    // The digits go on in the buffer, so a reader that ran to the terminating zero would give
    // 123456.
    EXPECT_EQ(TextToInt(std::string_view(text, 3)), 123);
}

TEST(NumText, TextToDouble)
{
    struct Case
    {
        const char* text;
        double expected;
    } const cases[] = {
        {"", 0.0},    {"x", 0.0},        {"  2.5", 2.5}, {"-2.5e2", -250.0},
        {"+.5", 0.5}, {"1.25abc", 1.25}, {"1e", 1.0},    {"1e-400", 0.0},
        {"+-1", 0.0}, {"-0.0", -0.0},    {"12,5", 12.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToDouble(c.text), c.expected);
    }
    // Overflow becomes a signed infinity here, where the integer readers stop at their largest
    // value.
    EXPECT_EQ(TextToDouble("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(TextToDouble("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(NumText, FormattingIgnoresTheLocale)
{
    // A comma locale must not leak into files and the wire.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string behind the returned pointer.
    const std::string saved = previous != nullptr ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FormatDouble(1.5, 2), "1.50");
    EXPECT_EQ(TextToDouble("1.5"), 1.5);
    std::setlocale(LC_NUMERIC, saved.c_str());

    EXPECT_EQ(FormatInt(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(FormatUInt(18446744073709551615ULL), "18446744073709551615");
    EXPECT_EQ(FormatDouble(2.0 / 3.0, 3), "0.667");
    EXPECT_EQ(FormatDouble(-0.5, 0), "-0");
    // 301 digits before the point, the point and one decimal make 303.
    EXPECT_EQ(FormatDouble(1e300, 1).size(), 303u);
    // A negative precision counts as not given, as in printf, which means six decimals.
    EXPECT_EQ(FormatDouble(3.0, -1), "3.000000");
}

TEST(NumText, StrictParsersTakeTheWholeTextOnly)
{
    long long i = 99;
    EXPECT_TRUE(ParseInt("-42", i));
    EXPECT_EQ(i, -42);
    for (const char* bad : {"", " 1", "1 ", "1a", "+1", "-", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        // Set again for each text, so the last check shows that this very call left the output
        // alone.
        i = 99;
        EXPECT_FALSE(ParseInt(bad, i));
        EXPECT_EQ(i, 99);
    }
    unsigned long long u = 7;
    EXPECT_TRUE(ParseUInt("18446744073709551615", u));
    EXPECT_EQ(u, 18446744073709551615ULL);
    EXPECT_FALSE(ParseUInt("-1", u));
    EXPECT_FALSE(ParseUInt("18446744073709551616", u));
    double d = 1.0;
    EXPECT_TRUE(ParseDouble("0.25", d));
    EXPECT_EQ(d, 0.25);
    for (const char* bad : {"", "0.25 ", "inf", "nan", "1e999", "1,5"}) {
        SCOPED_TRACE(bad);
        d = 1.0;
        EXPECT_FALSE(ParseDouble(bad, d));
        EXPECT_EQ(d, 1.0);
    }
}

} // namespace
} // namespace lumo
