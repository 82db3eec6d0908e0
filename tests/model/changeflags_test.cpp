/*
 * Pins down when a setter stores a value and when it marks a pending edit, and how separate change
 * flags act as one group. The setter tests pass a bare field and its 32-bit flag to the setter and
 * check the result, the field and the flag together. The group tests build small records whose
 * constructors register their own flag members and children with CChangeFlags. SetAll and
 * IsAnyChanged then work through those registrations, so copied records must keep registrations
 * that point into themselves.
 */
#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "model/changeflags.h"
#include "model/setters.h"

namespace lumo {
namespace {

// One call: the field and flag before it, the arguments, and what must be left afterwards. A mark
// of true is an edit, false a refresh.
struct SetterCase
{
    const char* name;
    int stored;
    std::uint32_t flag;
    int value;
    bool mark;
    bool result;
    int storedAfter;
    std::uint32_t flagAfter;
};

TEST(SetterRuleTest, ConfigurationSetterFollowsTheRefreshRule)
{
    const SetterCase cases[] = {
        {"refresh stores a new value", 1, 0, 2, false, true, 2, 0},
        {"refresh of an equal value", 1, 0, 1, false, false, 1, 0},
        {"refresh never overwrites a pending edit", 1, 1, 2, false, false, 1, 1},
        {"edit stores and marks", 1, 0, 2, true, true, 2, 1},
        {"edit over a pending edit", 1, 1, 2, true, true, 2, 1},
        {"edit of an equal value leaves the flag clear", 1, 0, 1, true, false, 1, 0},
        {"edit of an equal value keeps a set flag", 1, 1, 1, true, false, 1, 1},
    };
    // The result tells whether the field was stored. With 1 stored and 2 coming in, a refresh
    // stores while the flag is 0 but is turned away while it is 1; an edit stores in both cases.
    // An equal value returns false and leaves the flag as it was, set or clear.
    for (const SetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        int field = c.stored;
        std::uint32_t flag = c.flag;
        EXPECT_EQ(SetConfigField(field, flag, c.value, c.mark), c.result);
        EXPECT_EQ(field, c.storedAfter);
        EXPECT_EQ(flag, c.flagAfter);
    }
}

TEST(SetterRuleTest, TextsCompareExactly)
{
    std::string text = "Studio";
    std::uint32_t flag = 0;
    EXPECT_FALSE(SetConfigField(text, flag, std::string("Studio"), true));
    EXPECT_TRUE(SetConfigField(text, flag, std::string("studio"), true));
    EXPECT_EQ(text, "studio");
    EXPECT_EQ(flag, 1u);
}

TEST(SetterRuleTest, StatusSetterStoresWhenDifferent)
{
    std::uint16_t value = 7;
    EXPECT_FALSE(SetStatusField(value, 7));
    EXPECT_TRUE(SetStatusField(value, 8));
    EXPECT_EQ(value, 8);
}

TEST(SetterRuleTest, IndexedAccessorsRefuseIndexPastBound)
{
    std::array<std::uint32_t, 2> ports{10, 20};
    std::array<std::uint32_t, 2> flags{0, 0};
    // Index 2 equals the array size, so it is the first one refused, and neither the value nor the
    // flag array may change.
    EXPECT_FALSE(SetIndexedConfigField(ports, flags, 2, 99u, true));
    EXPECT_EQ(ports, (std::array<std::uint32_t, 2>{10, 20}));
    EXPECT_EQ(flags, (std::array<std::uint32_t, 2>{0, 0}));
    EXPECT_TRUE(SetIndexedConfigField(ports, flags, 1, 99u, true));
    EXPECT_EQ(ports[1], 99u);
    EXPECT_TRUE(IsIndexedFlagSet(flags, 1));
    EXPECT_FALSE(IsIndexedFlagSet(flags, 2));
    SetIndexedFlag(flags, 5, true); // ignored
    SetIndexedFlag(flags, 1, false);
    EXPECT_FALSE(IsIndexedFlagSet(flags, 1));
    EXPECT_EQ(GetIndexed(ports, 1), 99u);
    // A read past the bound gives zero, which a caller can't tell from a stored zero.
    EXPECT_EQ(GetIndexed(ports, 2), 0u);

    std::uint8_t counters[2] = {1, 2};
    EXPECT_FALSE(SetIndexedStatusField(counters, 2, 5));
    EXPECT_TRUE(SetIndexedStatusField(counters, 0, 5));
    EXPECT_EQ(counters[0], 5);
}

// A record with its own flags and child records, as a device holds channels and users.
struct Leaf : CChangeFlags
{
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    Leaf()
    {
        // The group holds addresses inside this very object. Registrations copied from another
        // Leaf would lead to that other object's flags.
        AddFlag(&a);
        AddFlag(&b);
    }
};

struct Parent : CChangeFlags
{
    std::uint32_t own = 0;
    std::array<Leaf, 3> leaves;
    Parent()
    {
        AddFlag(&own);
        for (Leaf& leaf : leaves)
            AddChild(&leaf);
    }
};

TEST(ChangeFlagsTest, SetAllAndIsAnyChangedReachChildren)
{
    Parent p;
    EXPECT_FALSE(p.IsAnyChanged());
    // The last flag of the last child, so a walk that stops early would miss it.
    p.leaves[2].b = 1;
    EXPECT_TRUE(p.IsAnyChanged());
    EXPECT_FALSE(p.leaves[0].IsAnyChanged());

    p.SetAll(1);
    EXPECT_EQ(p.own, 1u);
    for (const Leaf& leaf : p.leaves)
        EXPECT_TRUE(leaf.a == 1 && leaf.b == 1);

    p.SetAll(0);
    EXPECT_FALSE(p.IsAnyChanged());
    EXPECT_EQ(p.leaves[1].a, 0u);
}

TEST(ChangeFlagsTest, CopiesKeepTheirOwnRegistrations)
{
    Parent source;
    Parent copy(source);
    Parent target;
    target = source;
    // Both copies were made while the flags were 0. If either shared the source's registrations,
    // it would now report a change.
    source.SetAll(1);
    EXPECT_FALSE(copy.IsAnyChanged());
    EXPECT_FALSE(target.IsAnyChanged());
    target.leaves[0].a = 1;
    EXPECT_TRUE(target.IsAnyChanged());
    target.SetAll(0);
    EXPECT_EQ(source.leaves[0].a, 1u);
}

} // namespace
} // namespace lumo
