// Devices joining the catalog (discovery or by address) and moving between type groups.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/cataloglabels.h"
#include "catalog/catalogtestutil.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevice_identity.h"
#include "model/storedlogin.h"

namespace lumo {
namespace {

using namespace testing_catalog;

// The record a device would answer with. Channel count and capabilities are fixed because the
// tests vary only address, type and name; the type is narrowed to eight bits, so it must not
// exceed 255.
DeviceIdentity Identity(const char* address, unsigned type, const char* name)
{
    DeviceIdentity record;
    record.responderAddress = ParseIPAddress(std::string_view(address));
    record.deviceType = static_cast<std::uint8_t>(type);
    record.name = name;
    record.channelCount = 8;
    record.capabilities = HAS_GPIO;
    return record;
}

class CatalogAdd : public testing::Test
{
protected:
    // Without the default tree there is no branch to put a device under, and AddDevice refuses.
    CatalogAdd() { catalog_.BuildDefaultTree(); }

    // Two results come back: the return value tells whether this catalog took the device in, and
    // added whether a new device was made in the shared list. The nodes go to nodes_, which the
    // next successful call overwrites.
    bool Add(CDeviceCatalog& catalog, const DeviceIdentity& record, bool& added,
             bool useDescriptions = false)
    {
        return catalog.AddDevice(record, useDescriptions, added, fixture_.devices, fixture_.profile,
                                 nodes_);
    }

    // Declared before the catalog so that it is destroyed after it: the catalog's nodes point at
    // devices held in this list.
    CatalogFixture fixture_;
    CDeviceCatalog catalog_;
    CDeviceCatalog::AddedDevice nodes_;
};

TEST_F(CatalogAdd, NewDeviceIsMadeOnceAndStandsUnderAllDevicesAndItsGroup)
{
    bool added = false;
    ASSERT_TRUE(Add(catalog_, Identity("10.0.0.5", 2, "Stage"), added));
    EXPECT_TRUE(added);
    ASSERT_EQ(fixture_.devices.GetCount(), 1u);
    CLUMDevice* device = fixture_.devices.GetAt(0);
    EXPECT_EQ(device->GetType(), 2);
    EXPECT_EQ(device->GetChannelCount(), 8);
    EXPECT_EQ(device->GetDescription(), "Stage");
    EXPECT_EQ(device->GetLogin()->GetUser(), kBuiltInLoginUser);

    EXPECT_EQ(nodes_.allDevices, catalog_.FindByKey(kAllDevicesKey));
    EXPECT_EQ(nodes_.group, catalog_.FindByKey(TypeGroupKey(2)));
    // Both nodes must lead to the one device object, not to a copy for each branch, and the
    // address serves as the key of both.
    for (CLUMONode* node : {nodes_.underAll, nodes_.underGroup}) {
        EXPECT_EQ(node->GetDevice(), device);
        EXPECT_EQ(node->GetKey(), ParseIPAddress(std::string_view("10.0.0.5")));
        EXPECT_EQ(node->GetName(), "10.0.0.5");
        EXPECT_EQ(node->GetDescription(), "Stage");
        EXPECT_EQ(node->GetImage(), device->GetImageIndex());
        EXPECT_TRUE(node->IsVisible());
    }
    EXPECT_EQ(nodes_.underAll->GetParent(), nodes_.allDevices);
    EXPECT_EQ(nodes_.underGroup->GetParent(), nodes_.group);

    // The same device told to a second window's catalog: nodes, but no second device.
    CDeviceCatalog second;
    second.BuildDefaultTree();
    ASSERT_TRUE(Add(second, Identity("10.0.0.5", 2, "Stage"), added));
    EXPECT_EQ(fixture_.devices.GetCount(), 1u);
    // nodes_ now holds the nodes of the second catalog, but the key is the device's address and so
    // the same in both.
    EXPECT_EQ(second.FindByKey(nodes_.underAll->GetKey())->GetDevice(), device);
}

TEST_F(CatalogAdd, KnownDeviceOrMissingBranchAddsNothing)
{
    bool added = false;
    ASSERT_TRUE(Add(catalog_, Identity("10.0.0.5", 2, "Stage"), added));
    // A fresh flag, because the first call has already set the other one to true.
    bool again = false;
    EXPECT_FALSE(Add(catalog_, Identity("10.0.0.5", 2, "Stage"), again));
    EXPECT_FALSE(again);
    EXPECT_EQ(CountNodes(*catalog_.FindByKey(kAllDevicesKey)), 1);

    // No default tree is built here. The refusal has to come before a device is made, or the list
    // would hold one that no catalog shows.
    CDeviceCatalog empty;
    bool fresh = false;
    EXPECT_FALSE(Add(empty, Identity("10.0.0.6", 1, ""), fresh));
    EXPECT_FALSE(fresh);
    EXPECT_EQ(fixture_.devices.GetCount(), 1u);
}

TEST_F(CatalogAdd, UnknownTypeGoesToTheUnknownGroupAndLabelsFollowTheSetting)
{
    bool added = false;
    // Type 9 has no group of its own. With descriptions shown and none given, the address in
    // brackets takes the place of the name.
    ASSERT_TRUE(Add(catalog_, Identity("10.0.0.9", 9, ""), added, true));
    EXPECT_EQ(nodes_.group->GetKey(), kUnknownTypeGroupKey);
    EXPECT_EQ(nodes_.underAll->GetName(), "[10.0.0.9]");
    EXPECT_EQ(nodes_.underAll->GetDescription(), "");
    EXPECT_EQ(fixture_.devices.GetAt(0)->GetType(), kUnknownDeviceType);
}

// The setting swaps the two parts of the label. With an empty description there is nothing to swap
// in, so the address stays as the name, and the brackets tell it from a description that reads
// like an address.
TEST(CatalogLabels, FollowUseDescriptions)
{
    const std::uint32_t address = ParseIPAddress(std::string_view("192.168.1.20"));
    EXPECT_EQ(MakeDeviceLabel(address, "Desk", false), (CatalogLabel{"192.168.1.20", "Desk"}));
    EXPECT_EQ(MakeDeviceLabel(address, "", false), (CatalogLabel{"192.168.1.20", ""}));
    EXPECT_EQ(MakeDeviceLabel(address, "Desk", true), (CatalogLabel{"Desk", "192.168.1.20"}));
    EXPECT_EQ(MakeDeviceLabel(address, "", true), (CatalogLabel{"[192.168.1.20]", ""}));
}

TEST_F(CatalogAdd, MoveHidesTheGroupItLeavesEmptyAndShowsTheTarget)
{
    bool added = false;
    ASSERT_TRUE(Add(catalog_, Identity("10.0.0.5", 2, "a"), added));
    // Kept aside because the next Add overwrites nodes_.
    CLUMONode* moving = nodes_.underGroup;
    CLUMONode* finches = nodes_.group;
    // Shown by hand, so that the later check for a hidden group proves a change made by the move.
    finches->SetVisible(true);
    added = false;
    ASSERT_TRUE(Add(catalog_, Identity("10.0.0.6", 2, "b"), added));
    CLUMONode* herons = catalog_.FindTypeGroup(3);

    ASSERT_TRUE(catalog_.MoveNode(moving, herons));
    EXPECT_EQ(moving->GetParent(), herons);
    EXPECT_TRUE(herons->IsVisible());
    EXPECT_TRUE(finches->IsVisible()); // still holds 10.0.0.6

    ASSERT_TRUE(catalog_.MoveNode(nodes_.underGroup, herons));
    EXPECT_FALSE(finches->IsVisible());
    EXPECT_TRUE(catalog_.FindByKey(kByDeviceTypeKey)->HasChildren());
    EXPECT_EQ(herons->GetLastChild(), nodes_.underGroup);

    // Handles that are not (or no longer) in the catalog, or a move into its own subtree.
    CLUMONode stranger;
    EXPECT_FALSE(catalog_.MoveNode(&stranger, herons));
    EXPECT_FALSE(catalog_.MoveNode(moving, &stranger));
    // The moved node is already a child of this group, so allowing the move would close a loop in
    // the tree.
    EXPECT_FALSE(catalog_.MoveNode(herons, moving));
    EXPECT_FALSE(catalog_.MoveNode(nullptr, herons));
}

} // namespace
} // namespace lumo
