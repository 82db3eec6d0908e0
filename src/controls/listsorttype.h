#pragma once
// Column sort types of the list controls. The sign of a sort type gives the direction (negative
// reverses it); values outside 1 to 8 compare every pair as equal.
#include <cstdint>

#include <QString>

namespace lumo {

enum SortType : int
{
    SORT_INTEGER = 1,
    SORT_NONE = 2,
    SORT_REAL = 3,
    SORT_TEXT = 4,
    SORT_TEXT_NOCASE = 5,
    SORT_TEXT_EMPTY_LAST = 6,
    SORT_DATE_TIME = 7,
    SORT_ITEM_DATA = 8,
};

inline constexpr int kDefaultSortType = SORT_TEXT_EMPTY_LAST;

// -1, 0 or 1.
template <typename T> constexpr int CompareThreeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The rule of sort type |type| (1 to 7) for two texts, already in the given direction (+1 or
// -1): empty texts of SORT_TEXT_EMPTY_LAST stay last in both directions. SORT_ITEM_DATA and
// unknown types give 0 (texts carry no item data). unparsed, when given, is set when a date
// and time could not be read from one of the texts.
int CompareTextsBySortType(int type, const QString& a, const QString& b, int direction,
                           bool* unparsed = nullptr);

// Item data compared as unsigned 32-bit numbers, in the given direction.
inline int CompareItemData(std::uint32_t a, std::uint32_t b, int direction)
{
    return CompareThreeWay(a, b) * direction;
}

// A date and time read from text the way a user of this machine writes it; false when the
// text holds none.
bool ParseListDateTime(const QString& text, double& msecsSinceEpoch);

} // namespace lumo
