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

} // namespace
} // namespace lumo
