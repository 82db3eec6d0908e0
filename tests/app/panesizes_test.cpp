// The splitter sizes a main window makes of its stored catalog width and form height: whatever
// int a damaged settings file holds, the sizes fit the room there is, so the splitter's sums
// cannot overflow.
#include <climits>

#include <gtest/gtest.h>

#include "app/panesizes.h"

namespace lumo {
namespace {

constexpr int kDefaultHeight = 240;

TEST(PaneSizes, AStoredWidthIsBoundedByTheWindow)
{
    struct Case
    {
        int stored;
        int available;
        int catalog;
    };
    const Case cases[] = {
        {200, 1000, 200},      {0, 1000, 0},  {1000, 1000, 1000}, {1001, 1000, 1000},
        {INT_MAX, 1000, 1000}, {-5, 1000, 0}, {INT_MIN, 1000, 0}, {200, 0, 1},
    };
    for (const Case& c : cases) {
        const PaneSizes sizes = CatalogColumnSizes(c.stored, c.available);
        EXPECT_EQ(sizes.first, c.catalog) << c.stored << " in " << c.available;
    }
}

TEST(PaneSizes, AStoredHeightLeavesTheRestToTheGrid)
{
    struct Case
    {
        int stored;
        int available;
        int form;
        int grid;
    };
    const Case cases[] = {
        {300, 800, 300, 500},
        {800, 800, 800, 0},
        {801, 800, kDefaultHeight, 560},
        {INT_MAX, 800, kDefaultHeight, 560},
        {0, 800, 0, 800},
        {-5, 800, 0, 800},
        {INT_MIN, 800, 0, 800},
        {300, 100, kDefaultHeight, 0},
        {INT_MIN, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const PaneSizes sizes = FormRowSizes(c.stored, c.available, kDefaultHeight);
        EXPECT_EQ(sizes.first, c.form) << c.stored << " in " << c.available;
        EXPECT_EQ(sizes.second, c.grid) << c.stored << " in " << c.available;
    }
}

} // namespace
} // namespace lumo
