// The sort types shared by both lists, and the merge sort that orders rows by them.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "controls/listctrlsort.h"
#include "controls/listsorttype.h"
#include "controls/liststablesort.h"

namespace lumo {
namespace {

// Both results are written out because the second can't always be derived by negating the first:
// the rule that puts empty texts last gives the same sign in either direction.
struct RuleCase
{
    const char* name;
    int type;
    const char* first;
    const char* second;
    int ascending;  // result in ascending direction
    int descending; // result in descending direction
};

// Integers are read from their leading digits, so "12abc" gives 12 and equals "12". Reals count as
// equal while they differ by less than 1: 1.2 and 1.7 are 0.5 apart and give 0, 1.2 and 2.3 are
// 1.1 apart and give -1. The extreme values are there because subtracting -2147483648 from
// 2147483647 leaves the 32-bit range and could turn the sign around. Where no order can be told,
// the result is 0, which lets a caller fall back on something else.
const RuleCase kRuleCases[] = {
    {"integers", SORT_INTEGER, "9", "10", -1, 1},
    {"integer of empty text is 0", SORT_INTEGER, "", "9", -1, 1},
    {"integer leading digits", SORT_INTEGER, "12abc", "12", 0, 0},
    {"integer sign and blanks", SORT_INTEGER, "  -5", "3", -1, 1},
    {"integers far apart do not overflow", SORT_INTEGER, "2147483647", "-2147483648", 1, -1},
    {"integers beyond 32 bits", SORT_INTEGER, "99999999999", "1", 1, -1},
    {"saturated integers", SORT_INTEGER, "-99999999999999999999", "99999999999999999999", -1, 1},
    {"none", SORT_NONE, "a", "b", 0, 0},
    {"reals less than 1 apart are equal", SORT_REAL, "1.2", "1.7", 0, 0},
    {"reals", SORT_REAL, "1.2", "2.3", -1, 1},
    {"huge reals do not overflow", SORT_REAL, "-1e300", "1e300", -1, 1},
    {"infinite reals", SORT_REAL, "inf", "inf", 0, 0},
    {"not a number", SORT_REAL, "nan", "5", 0, 0},
    {"text with case", SORT_TEXT, "B", "a", -1, 1},
    {"text equal", SORT_TEXT, "abc", "abc", 0, 0},
    {"text ignoring case", SORT_TEXT_NOCASE, "B", "a", 1, -1},
    {"text ignoring case equal", SORT_TEXT_NOCASE, "ABC", "abc", 0, 0},
    {"empty last: empty first text", SORT_TEXT_EMPTY_LAST, "", "a", 1, 1},
    {"empty last: empty second text", SORT_TEXT_EMPTY_LAST, "a", "", -1, -1},
    {"empty last: both empty", SORT_TEXT_EMPTY_LAST, "", "", 0, 0},
    {"empty last: texts", SORT_TEXT_EMPTY_LAST, "a", "b", -1, 1},
    {"dates", SORT_DATE_TIME, "2021-03-04", "2020-12-31", 1, -1},
    {"date and time", SORT_DATE_TIME, "2021-03-04T10:00:00", "2021-03-04T09:59:59", 1, -1},
    {"unreadable date is equal", SORT_DATE_TIME, "no date", "2020-01-01", 0, 0},
    {"item data has no text rule", SORT_ITEM_DATA, "a", "b", 0, 0},
    {"unknown type", 9, "a", "b", 0, 0},
    {"zero type", 0, "a", "b", 0, 0},
};

TEST(ListSortTypeTest, RulesInBothDirections)
{
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompareTextsBySortType(c.type, QString::fromUtf8(c.first),
                                         QString::fromUtf8(c.second), 1),
                  c.ascending);
        EXPECT_EQ(CompareTextsBySortType(c.type, QString::fromUtf8(c.first),
                                         QString::fromUtf8(c.second), -1),
                  c.descending);
    }
}

// The texts are written with the system locale, so the test holds whatever short date format the
// machine uses. Both dates would swap places if day and month were read the wrong way or compared
// as text.
TEST(ListSortTypeTest, DatesInTheUsersFormatAndUnreadableOnes)
{
    const QLocale locale = QLocale::system();
    const QString earlier = locale.toString(QDate(2020, 1, 31), QLocale::ShortFormat);
    const QString later = locale.toString(QDate(2020, 2, 1), QLocale::ShortFormat);
    EXPECT_EQ(CompareTextsBySortType(SORT_DATE_TIME, earlier, later, 1), -1);
    bool unparsed = false;
    EXPECT_EQ(CompareTextsBySortType(SORT_DATE_TIME, earlier, later, 1, &unparsed), -1);
    EXPECT_FALSE(unparsed);
    // An unreadable date and two equal dates both give 0; the flag is what tells them apart.
    EXPECT_EQ(CompareTextsBySortType(SORT_DATE_TIME, earlier, QString(), 1, &unparsed), 0);
    EXPECT_TRUE(unparsed);
}

TEST(ListSortTypeTest, ItemDataComparesUnsigned)
{
    // As a signed 32-bit number 0x80000000 is negative and would come before 1; read as unsigned
    // it is the larger one.
    EXPECT_EQ(CompareItemData(0x80000000U, 1U, 1), 1);
    EXPECT_EQ(CompareItemData(0x80000000U, 1U, -1), -1);
    EXPECT_EQ(CompareItemData(7U, 7U, 1), 0);
    // The sort class applies the same rule and the sign of the type as the direction.
    const CListCtrlSortClass::CSortItem big{0xFFFFFFFFU, QString()};
    const CListCtrlSortClass::CSortItem small{2U, QString()};
    EXPECT_EQ(CListCtrlSortClass::Compare(big, small, SORT_ITEM_DATA), 1);
    EXPECT_EQ(CListCtrlSortClass::Compare(big, small, -SORT_ITEM_DATA), -1);
    const CListCtrlSortClass::CSortItem a{0, QStringLiteral("a")};
    const CListCtrlSortClass::CSortItem b{0, QStringLiteral("B")};
    // By code point "a" (97) follows "B" (66), so SORT_TEXT would give 1 and the negative type
    // turns it into -1. Without case "a" comes before "b", which is -1 again, this time in the
    // ascending direction.
    EXPECT_EQ(CListCtrlSortClass::Compare(a, b, -SORT_TEXT), -1);
    EXPECT_EQ(CListCtrlSortClass::Compare(a, b, SORT_TEXT_NOCASE), -1);
    EXPECT_EQ(CListCtrlSortClass::Compare(a, b, 42), 0);
}

TEST(ListStableSortTest, KeepsEqualRowsInOrder)
{
    std::vector<std::uint32_t> rows{0, 1, 2, 3, 4, 5, 6};
    // Indexed by row number. Key 0 belongs to rows 3 and 6, key 1 to rows 1 and 4, key 2 to rows
    // 0, 2 and 5; within a key the rows must stay in their starting order.
    const int keys[] = {2, 1, 2, 0, 1, 2, 0};
    StableSortRows(
        rows, [&](std::uint32_t a, std::uint32_t b) { return CompareThreeWay(keys[a], keys[b]); });
    EXPECT_EQ(rows, (std::vector<std::uint32_t>{3, 6, 1, 4, 0, 2, 5}));
}

TEST(ListStableSortTest, SurvivesAnInconsistentComparison)
{
    // Every row claims to come before every other; the sort must still give a permutation.
    for (const std::size_t count : {0U, 1U, 2U, 17U, 1000U}) {
        std::vector<std::uint32_t> rows(count);
        for (std::size_t i = 0; i < count; ++i) {
            rows[i] = static_cast<std::uint32_t>(i);
        }
        // With std::sort such a comparison would be undefined behaviour, as it breaks the strict
        // weak ordering that function demands. Row comparisons can depend on what an owner
        // answers, so the merge sort has to end and stay within its rows whatever it is told.
        StableSortRows(rows, [](std::uint32_t, std::uint32_t) { return -1; });
        std::vector<std::uint32_t> sorted = rows;
        // Sorting a copy turns a permutation back into 0, 1, 2 and so on, so a lost or doubled row
        // shows up as a mismatch at some index.
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < count; ++i) {
            ASSERT_EQ(sorted[i], i);
        }
    }
}

} // namespace
} // namespace lumo
