#include "res/stringtable.h"

#include "res/stringids.h"

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(StringTable, EveryIdentifierIsDefinedOnce)
{
    EXPECT_TRUE(DuplicateStringIds().empty());
}

TEST(StringTable, KnownAndUnknownIdentifiers)
{
    EXPECT_EQ(IDS_INTERNAL, 2005u);
    EXPECT_EQ(LoadStr(IDS_INTERNAL), "<internal>");
    EXPECT_TRUE(HasStr(2005));
    EXPECT_EQ(LoadStr(0xFFFFFFF0u), "");
    EXPECT_FALSE(HasStr(0xFFFFFFF0u));
}

TEST(StringTable, FillInReplacesTheFirstMarkerOnly)
{
    EXPECT_EQ(FillIn(LoadStr(IDS_FAILED), "%s", "no route"), "Failed: no route");
    EXPECT_EQ(FillIn("%u of %u", "%u", "3"), "3 of %u");
    // A translation that drops the marker keeps its own text rather than losing it.
    EXPECT_EQ(FillIn("Failed", "%s", "no route"), "Failed");
    EXPECT_EQ(FillIn("", "%s", "x"), "");
}

} // namespace
} // namespace lumo
