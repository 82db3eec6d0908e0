// Devices joining, changing type and leaving the catalog while two main windows show it.
#include <QCoreApplication>

#include "app/catalogtreeview_testutil.h"
#include "model/lumdevice.h"
#include "platform/autolock.h"

namespace lumo {
namespace {

using namespace testing_tree;

class TreeViewDevices : public TreeViewTest
{
protected:
    // Tells both windows, as the main window does: the first one makes the device.
    void AddToBoth(const DeviceIdentity& record)
    {
        bool added = false;
        first_->AddDevice(record, added);
        second_->AddDevice(record, added);
    }

    // The tree of one device: under "All Devices" and under its type's group.
    static std::string OneDevice(const std::string& address, const std::string& typeName)
    {
        return "All Devices\n  " + address + "\nBy Device Type\n  " + typeName + "\n    " +
               address + "\n";
    }

    void ExpectBothShow(const std::string& outline) const
    {
        EXPECT_EQ(Outline(*first_), outline) << "the first window";
        EXPECT_EQ(Outline(*second_), outline) << "the second window";
    }

    RecordingFrame frame1_;
    RecordingFrame frame2_;
    std::unique_ptr<CLumeditTreeView> first_ = MakeView(&frame1_);
    std::unique_ptr<CLumeditTreeView> second_ = MakeView(&frame2_);
};

TEST_F(TreeViewDevices, FreshCatalogShowsNothingUntilTheFirstDeviceArrives)
{
    EXPECT_EQ(first_->topLevelItemCount(), 0);
    AddToBoth(Identity("10.0.0.5", 2, "Stage"));
    ASSERT_EQ(devices_.GetCount(), 1u);
    ExpectBothShow(OneDevice("10.0.0.5", "LUMO-Finch"));
    for (const char* branch : {"All Devices", "By Device Type", "LUMO-Finch"})
        EXPECT_TRUE(ItemOf(*first_, branch)->isExpanded()) << branch;

    // A second device of the same type joins the shown group directly.
    AddToBoth(Identity("10.0.0.3", 2, ""));
    EXPECT_EQ(Outline(*second_), "All Devices\n"
                                 "  10.0.0.5\n"
                                 "  10.0.0.3\n"
                                 "By Device Type\n"
                                 "  LUMO-Finch\n"
                                 "    10.0.0.5\n"
                                 "    10.0.0.3\n");
    EXPECT_EQ(devices_.GetCount(), 2u);

    // A device the list knows already is not added again by a window told first.
    bool added = false;
    first_->AddDevice(Identity("10.0.0.3", 2, ""), added);
    EXPECT_FALSE(added);
    EXPECT_EQ(first_->GetAllDevicesNode()->GetLastChild()->GetKey(), Ip("10.0.0.3"));
    EXPECT_EQ(first_->GetAllDevicesNode()->GetLastChild()->GetPrevSibling()->GetKey(),
              Ip("10.0.0.5"));
}

TEST_F(TreeViewDevices, TypeChangeMovesTheDeviceAndHidesTheGroupLeftEmpty)
{
    AddToBoth(Identity("10.0.0.5", 2, "Stage"));
    {
        CAutoLock hold(devices_.GetLock());
        devices_.FindByKey(Ip("10.0.0.5"))->SetType(3);
    }
    first_->OnDeviceRefresh(Ip("10.0.0.5"));
    second_->OnDeviceRefresh(0);
    QCoreApplication::processEvents(); // the moves are queued
    ExpectBothShow(OneDevice("10.0.0.5", "LUMO-Heron"));
    EXPECT_FALSE(first_->GetCatalog()->FindTypeGroup(2)->IsVisible());
    EXPECT_TRUE(first_->GetCatalog()->FindTypeGroup(3)->IsVisible());
}

TEST_F(TreeViewDevices, QueuedMoveOfARemovedNodeDoesNothing)
{
    AddToBoth(Identity("10.0.0.5", 2, "Stage"));
    {
        CAutoLock hold(devices_.GetLock());
        devices_.FindByKey(Ip("10.0.0.5"))->SetType(0);
    }
    first_->OnDeviceRefresh(0);
    first_->RemoveDevice(Ip("10.0.0.5")); // before the queued move runs
    QCoreApplication::processEvents();
    EXPECT_EQ(Outline(*first_), "");
}

TEST_F(TreeViewDevices, RemovingDevicesHidesEmptyBranchesAndClearsTheCurrentMark)
{
    AddToBoth(Identity("10.0.0.5", 2, "Stage"));
    AddToBoth(Identity("10.0.0.6", 1, "Desk"));
    // The first window shows 10.0.0.5.
    first_->SelectKey(Ip("10.0.0.5"));
    ASSERT_NE(first_->GetCurrentDeviceItem(), nullptr);
    frame1_.navigated.clear();

    for (CLumeditTreeView* view : {first_.get(), second_.get()})
        EXPECT_TRUE(view->RemoveDevice(Ip("10.0.0.5")));
    const std::string expected = OneDevice("10.0.0.6", "LUMO Keypanel");
    ExpectBothShow(expected);
    EXPECT_EQ(first_->GetCurrentDeviceItem(), nullptr);
    EXPECT_EQ(first_->currentItem(), nullptr);
    // Losing the selected item selects no other device behind the user's back.
    EXPECT_TRUE(frame1_.navigated.empty());
    EXPECT_FALSE(first_->GetCatalog()->FindTypeGroup(2)->IsVisible());

    // A rebuild afterwards finds no stale current item.
    first_->Rebuild();
    EXPECT_EQ(Outline(*first_), expected);

    for (CLumeditTreeView* view : {first_.get(), second_.get()})
        view->RemoveDevice(Ip("10.0.0.6"));
    EXPECT_EQ(first_->topLevelItemCount(), 0);
    EXPECT_FALSE(first_->GetAllDevicesNode()->IsVisible());
    EXPECT_FALSE(first_->GetCatalog()->FindByKey(kByDeviceTypeKey)->IsVisible());
}

TEST_F(TreeViewDevices, RemovingAnUnshownNodeDeletesNoItem)
{
    AddToBoth(Identity("10.0.0.5", 2, "Stage"));
    settings_.SetShowByDeviceType(false);
    first_->Rebuild();
    ASSERT_EQ(Outline(*first_), "All Devices\n  10.0.0.5\n");
    EXPECT_TRUE(first_->RemoveDevice(Ip("10.0.0.5")));
    EXPECT_EQ(first_->GetCatalog()->FindByKey(Ip("10.0.0.5")), nullptr);
    EXPECT_EQ(first_->topLevelItemCount(), 0);
}

TEST_F(TreeViewDevices, AddedDevicesReachTheFileWithTheirLabels)
{
    settings_.SetUseDescriptions(true);
    AddToBoth(Identity("10.0.0.5", 2, "Stage"));
    ASSERT_TRUE(first_->SaveCatalog(path_));
    RecordingFrame frame;
    auto third = MakeView(&frame);
    EXPECT_EQ(Outline(*third), Outline(*first_));
    EXPECT_EQ(ItemOf(*third, "Stage")->toolTip(0), "10.0.0.5");
    EXPECT_EQ(devices_.GetCount(), 1u);
}

} // namespace
} // namespace lumo
