// The catalog node tree: links and ownership, the two search orders, keys and sorting.
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/devicecatalog.h"
#include "app/catalog/lumonode.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"

namespace lumo {
namespace {

// The caller owns the returned node, which has no parent yet. AddChild takes that ownership and
// hands back a plain pointer to the added node, so the tests can chain calls to build deeper
// levels.
std::unique_ptr<CLUMONode> MakeNode(const std::string& name, std::uint32_t key = 0)
{
    auto node = std::make_unique<CLUMONode>();
    node->SetName(name);
    node->SetKey(key);
    return node;
}

// Follows the next-sibling links only, so a broken backward link goes unnoticed here;
// ExpectConsistentLinks covers that side. Names are joined by single spaces, and a parent without
// children gives an empty string.
std::string ChildNames(const CLUMONode& parent)
{
    std::string names;
    for (const CLUMONode* child = parent.GetFirstChild(); child; child = child->GetNextSibling())
        names += (names.empty() ? "" : " ") + child->GetName();
    return names;
}

// Links in both directions agree with the order of the children.
void ExpectConsistentLinks(const CLUMONode& parent)
{
    const CLUMONode* previous = nullptr;
    for (const CLUMONode* child = parent.GetFirstChild(); child; child = child->GetNextSibling()) {
        EXPECT_EQ(child->GetParent(), &parent);
        EXPECT_EQ(child->GetPrevSibling(), previous);
        previous = child;
    }
    // After the loop this is the last child reached, or null for a childless parent, so the check
    // holds for an empty list too.
    EXPECT_EQ(parent.GetLastChild(), previous);
}

//   root
//   ├─ a ─ a1, a2 ─ (a2: a2x)
//   ├─ b ─ b1
//   └─ c
struct SearchTree
{
    // Its name stays empty: Visit prints an unnamed node as "root", and the first-match test finds
    // the root by its empty name.
    CLUMONode root;
    SearchTree()
    {
        CLUMONode* a = root.AddChild(MakeNode("a"));
        a->AddChild(MakeNode("a1"));
        // The second AddChild is called on a2, which the first one returned, so a2x lands one
        // level below a2 and not beside it.
        a->AddChild(MakeNode("a2"))->AddChild(MakeNode("a2x"));
        root.AddChild(MakeNode("b"))->AddChild(MakeNode("b1"));
        root.AddChild(MakeNode("c"));
    }

    // The predicate records names as a side effect and matches nothing, so the string lists the
    // nodes in the order the search reached them.
    std::string Visit(unsigned flags)
    {
        std::string order;
        CLUMONode::Search(
            &root,
            [&](CLUMONode& node) {
                order +=
                    (order.empty() ? "" : " ") + (node.GetName().empty() ? "root" : node.GetName());
                return false;
            },
            flags);
        return order;
    }
};

TEST(CatalogNode, NewNodeIsVisibleAndExpandedWithEverythingElseEmpty)
{
    const CLUMONode node;
    EXPECT_TRUE(node.IsVisible());
    EXPECT_TRUE(node.IsExpanded());
    EXPECT_EQ(node.GetKey(), 0u);
    EXPECT_EQ(node.GetImage(), 0u);
    EXPECT_EQ(node.GetCapabilities(), 0u);
    EXPECT_EQ(node.GetDevice(), nullptr);
    EXPECT_EQ(node.GetTreeItem(), nullptr);
    EXPECT_EQ(node.GetParent(), nullptr);
    EXPECT_FALSE(node.HasChildren());
}

TEST(CatalogNode, UnlinkJoinsTheNeighboursAndKeepsTheSubtree)
{
    struct Case
    {
        const char* unlink;
        const char* remaining;
    };
    // The first, middle and last child each leave different links to mend: the parent's first
    // child, the two neighbours, or the parent's last child.
    for (const Case& c : {Case{"x", "y z"}, Case{"y", "x z"}, Case{"z", "x y"}}) {
        SCOPED_TRACE(c.unlink);
        CLUMONode root;
        for (const char* name : {"x", "y", "z"})
            root.AddChild(MakeNode(name))->AddChild(MakeNode(std::string(name) + "1"));
        // The children are named "x1", "y1" and "z1", so a whole-name comparison can match only
        // the direct child.
        CLUMONode* target = CLUMONode::Search(
            &root, [&](CLUMONode& node) { return node.GetName() == c.unlink; },
            CLUMONode::kFirstMatch);
        // Ownership passes to the test, which keeps the node behind target alive for the checks
        // below.
        std::unique_ptr<CLUMONode> taken = target->Unlink();
        ASSERT_EQ(taken.get(), target);
        EXPECT_EQ(ChildNames(root), c.remaining);
        ExpectConsistentLinks(root);
        EXPECT_EQ(taken->GetParent(), nullptr);
        EXPECT_EQ(taken->GetNextSibling(), nullptr);
        EXPECT_EQ(taken->GetPrevSibling(), nullptr);
        EXPECT_EQ(ChildNames(*taken), std::string(c.unlink) + "1");

        // Appending it again puts it last, with working links.
        root.AddChild(std::move(taken));
        // With "y" taken from "x y z", "x z" remains, and appending gives "x z y".
        EXPECT_EQ(ChildNames(root), std::string(c.remaining) + " " + c.unlink);
        ExpectConsistentLinks(root);
    }
    // A node without a parent has no owner to take it from, so null comes back. An owning pointer
    // here would delete an object that lives on the stack.
    CLUMONode lone;
    EXPECT_EQ(lone.Unlink(), nullptr);
}

TEST(CatalogNode, SearchWalksDepthFirstOrBySiblingRuns)
{
    SearchTree tree;
    // A node comes before its children, and its whole subtree before its next sibling.
    EXPECT_EQ(tree.Visit(CLUMONode::kDepthFirst), "root a a1 a2 a2x b b1 c");
    EXPECT_EQ(tree.Visit(CLUMONode::kDepthFirst | CLUMONode::kSkipStart), "a a1 a2 a2x b b1 c");
    // Each run is one parent's children; runs start in the order their parents were reached.
    EXPECT_EQ(tree.Visit(0), "root a b c a1 a2 b1 a2x");
    EXPECT_EQ(tree.Visit(CLUMONode::kSkipStart), "a b c a1 a2 b1 a2x");
}

TEST(CatalogNode, SearchStopsAtTheFirstMatchAndNeverReturnsASkippedStart)
{
    SearchTree tree;
    const auto startsWithA = [](CLUMONode& node) { return node.GetName().starts_with("a"); };
    const auto isRoot = [](CLUMONode& node) { return node.GetName().empty(); };
    EXPECT_EQ(CLUMONode::Search(&tree.root, startsWithA, CLUMONode::kFirstMatch)->GetName(), "a");
    CLUMONode* a = tree.root.GetFirstChild();
    // The start node "a" satisfies the predicate itself, so getting "a1" shows that the skipped
    // start is passed over while its children are still searched.
    EXPECT_EQ(CLUMONode::Search(a, startsWithA, CLUMONode::kFirstMatch | CLUMONode::kSkipStart)
                  ->GetName(),
              "a1");
    EXPECT_EQ(
        CLUMONode::Search(&tree.root, isRoot,
                          CLUMONode::kFirstMatch | CLUMONode::kSkipStart | CLUMONode::kDepthFirst),
        nullptr);
    // Without the first-match flag every node is visited and nothing is returned.
    EXPECT_EQ(CLUMONode::Search(&tree.root, startsWithA, CLUMONode::kDepthFirst), nullptr);
}

TEST(CatalogNode, DescriptionLosesTrailingWhiteSpaceOnly)
{
    CLUMONode node;
    // The space inside the text and the two in front survive; a text of white space alone, as
    // below, becomes empty.
    node.SetDescription("  Studio A \t\r\n ");
    EXPECT_EQ(node.GetDescription(), "  Studio A");
    node.SetDescription(" \t ");
    EXPECT_EQ(node.GetDescription(), "");
}

TEST(CatalogNode, DestroyingALongChainNeitherRecursesPerNodeNorTouchesDevices)
{
    // Declared outside the inner block so that the device list outlives the catalog and can be
    // examined after the nodes are gone.
    CLUMDeviceList devices;
    auto device = std::make_unique<CLUMDevice>();
    // Taken before the move, which leaves the unique_ptr empty.
    CLUMDevice* shared = device.get();
    devices.Add(std::move(device));
    {
        CDeviceCatalog catalog;
        CLUMONode* parent = &catalog;
        // A long sibling run and a deep chain: both would overflow the stack if each node's
        // destruction recursed into the next.
        for (int i = 0; i < 200000; ++i)
            catalog.AddChild(MakeNode("n"))->SetDevice(shared);
        // Each pass continues from the node just added, so the chain grows one level deeper every
        // time.
        for (int i = 0; i < 100000; ++i)
            parent = parent->AddChild(MakeNode("d"));
    }
    // All 200000 siblings pointed at this one device, so the nodes must not delete it: the list is
    // its owner.
    EXPECT_EQ(devices.GetCount(), 1u);
    EXPECT_EQ(devices.GetAt(0), shared);
}

TEST(CatalogKeys, FilterAndDeviceKeysAreToldApartByTheHighByte)
{
    EXPECT_EQ(kAllDevicesKey, 0x00FE0000u);
    EXPECT_EQ(kByDeviceTypeKey, 0x00FE0001u);
    EXPECT_EQ(kCollectionsKey, 0x00FE0002u);
    EXPECT_EQ(TypeGroupKey(0), 0x00000001u);
    EXPECT_EQ(TypeGroupKey(4), 0x00040001u);
    EXPECT_EQ(TypeGroupKey(5), kUnknownTypeGroupKey);
    EXPECT_EQ(TypeGroupKey(255), 0x00FF0001u);
    EXPECT_FALSE(IsDeviceKey(0x00FFFFFF));
    EXPECT_TRUE(IsDeviceKey(ParseIPAddress(std::string_view("1.0.0.0"))));
    EXPECT_TRUE(IsTypeGroupKey(TypeGroupKey(3)));
    // This key ends in 0001 just as the type group keys do, so the low half alone cannot tell them
    // apart.
    EXPECT_FALSE(IsTypeGroupKey(kByDeviceTypeKey));
}

struct SortCase
{
    const char* title;
    bool useDescriptions;
    std::vector<std::pair<const char*, const char*>> children; // name, dotted key
    const char* sorted;
};

class CatalogSort : public testing::TestWithParam<SortCase>
{
};

TEST_P(CatalogSort, OrdersTheDirectChildren)
{
    const SortCase& c = GetParam();
    CLUMONode parent;
    for (const auto& [name, key] : c.children) {
        CLUMONode* child = parent.AddChild(MakeNode(name, ParseIPAddress(std::string_view(key))));
        // Either kind of sort would swap this pair, since "a" precedes "z" and key 0 precedes key
        // 1, so a sort that went below the direct children would show.
        child->AddChild(MakeNode("z", 1));
        child->AddChild(MakeNode("a", 0));
    }
    parent.SortChildren(c.useDescriptions);
    EXPECT_EQ(ChildNames(parent), c.sorted);
    ExpectConsistentLinks(parent);
    // Grandchildren keep their order.
    for (const CLUMONode* child = parent.GetFirstChild(); child; child = child->GetNextSibling())
        EXPECT_EQ(ChildNames(*child), "z a");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogSort,
    testing::Values(
        SortCase{"one child", true, {{"only", "10.0.0.1"}}, "only"},
        SortCase{"addresses numerically",
                 false,
                 {{"10.0.0.10", "10.0.0.10"}, {"10.0.0.2", "10.0.0.2"}, {"9.1.1.1", "9.1.1.1"}},
                 "9.1.1.1 10.0.0.2 10.0.0.10"},
        SortCase{"filter nodes by key",
                 false,
                 {{"Collections", "0.254.0.2"},
                  {"All Devices", "0.254.0.0"},
                  {"By Device Type", "0.254.0.1"}},
                 "All Devices By Device Type Collections"},
        SortCase{"bracketed pair by address",
                 true,
                 {{"[10.0.0.10]", "10.0.0.10"}, {"[10.0.0.2]", "10.0.0.2"}},
                 "[10.0.0.2] [10.0.0.10]"},
        SortCase{"bracket between cases",
                 true,
                 {{"studio", "10.0.0.1"}, {"[10.0.0.3]", "10.0.0.3"}, {"Studio", "10.0.0.2"}},
                 "Studio [10.0.0.3] studio"},
        SortCase{"names case-sensitively",
                 true,
                 {{"b", "10.0.0.1"}, {"B", "10.0.0.2"}, {"a", "10.0.0.3"}, {"A", "10.0.0.4"}},
                 "A B a b"},
        SortCase{"equal names keep their order",
                 true,
                 {{"x", "10.0.0.9"}, {"x", "10.0.0.1"}, {"w", "10.0.0.5"}},
                 "w x x"},
        // U+FF21 is one UTF-16 unit above the surrogates that carry U+1F600.
        SortCase{"UTF-16 code units",
                 true,
                 {{"\xEF\xBC\xA1", "10.0.0.1"}, {"\xF0\x9F\x98\x80", "10.0.0.2"}},
                 "\xF0\x9F\x98\x80 \xEF\xBC\xA1"}),
    [](const testing::TestParamInfo<SortCase>& param) {
        // GoogleTest accepts only letters, digits and underscores here, so "UTF-16 code units"
        // becomes "UTF_16_code_units". Titles must still differ after this replacement. The cast
        // keeps isalnum from receiving a negative value.
        std::string name = param.param.title;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(CatalogSort, EqualKeysKeepTheirOrderWithDescriptionsOff)
{
    // The two nodes with key 5 were added against their alphabetical order, so falling back on
    // names for equal keys would give "zero first second".
    CLUMONode parent;
    parent.AddChild(MakeNode("second", 5));
    parent.AddChild(MakeNode("first", 5));
    parent.AddChild(MakeNode("zero", 1));
    parent.SortChildren(false);
    EXPECT_EQ(ChildNames(parent), "zero second first");
}

} // namespace
} // namespace lumo
