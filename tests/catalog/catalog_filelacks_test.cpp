// Telling whether the catalog file lacks what a catalog whose save failed holds: a device the
// catalog holds that the file does not name, or one removed from the catalog that the file
// still names, compared by address with the file as it stands; nothing on the disk or in the
// program's device list changes for asking.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "app/catalog/cataloglabels.h"
#include "catalog/catalogmaker.h"
#include "catalog/catalogtestutil.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevice_identity.h"
#include "support/scratchdirectory.h"

namespace lumo {
namespace {

using namespace testing_catalog;
namespace fs = std::filesystem;

constexpr int kDevices = 3;
const std::uint32_t kFirstAddress = ParseIPAddress(std::string_view("10.2.0.1"));
const CatalogShape kShape{kDevices, 2, kFirstAddress};
constexpr SetupFileStamp kOtherBuild{"0.9.1", "Mar 03 2003"};

std::set<std::string> Entries(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A catalog file of three devices, and a window's catalog read from it as at start-up, its
// devices made in the program's list.
class CatalogFileLacksTest : public testing::Test
{
protected:
    CatalogFileLacksTest() { StartAgain(); }

    // The file and the window as at start-up.
    void StartAgain()
    {
        WriteFile(kShape, kStamp);
        window_.devices.DeleteAll();
        catalog_ = std::make_unique<CDeviceCatalog>();
        EXPECT_EQ(catalog_->Load(path_, window_.devices, window_.profile), CatalogLoadStatus::Read);
    }

    void WriteFile(const CatalogShape& shape, const SetupFileStamp& stamp) const
    {
        WriteText(MakeCatalogText(shape, stamp));
    }

    void WriteText(const std::string& text) const
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << text;
    }

    static std::uint32_t Address(int i) { return kFirstAddress + static_cast<std::uint32_t>(i); }

    CLUMDevice* Device(int i) { return window_.devices.FindByKey(Address(i)); }

    // As the window adds a device found on the network.
    void AddDevice(int i)
    {
        DeviceIdentity record;
        record.responderAddress = Address(i);
        record.name = "Booth";
        bool added = false;
        CDeviceCatalog::AddedDevice nodes;
        ASSERT_TRUE(
            catalog_->AddDevice(record, false, added, window_.devices, window_.profile, nodes));
    }

    // As the window and the program remove a device.
    void RemoveDevice(int i)
    {
        catalog_->NoteDeviceRemoved(Address(i));
        while (CLUMONode* node = catalog_->FindByKey(Address(i)))
            node->Unlink().reset();
        window_.devices.Remove(Address(i));
    }

    bool Lacks(bool read = true) { return catalog_->FileLacksDevices(path_, read); }

    test::ScratchDirectory folder_{"catalog-lacks"};
    std::string path_ = CatalogFilePath(folder_.String());
    CatalogFixture window_;
    std::unique_ptr<CDeviceCatalog> catalog_;
};

// What the file holds counts, whoever wrote it last, but only as far as the devices go: how the
// window shows them (labels it learnt from the devices, a branch collapsed) and what the file
// holds beyond the window's devices do not.
TEST_F(CatalogFileLacksTest, OnlyDevicesAddedOrRemovedCount)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool lacks;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, false},
        {"written again by another build", [this] { WriteFile(kShape, kOtherBuild); }, false},
        {"the devices answer now",
         [this] {
             for (int i = 0; i < kDevices; ++i)
                 Device(i)->MarkSeen(1);
             CLUMONode::Search(
                 catalog_.get(), [](CLUMONode& node) { return node.RefreshImage(), false; }, 0);
         },
         false},
        {"a device told its description at login",
         [this] {
             Device(0)->SetDescription("Told at login", false);
             const CatalogLabel label = MakeDeviceLabel(Address(0), "Told at login", false);
             CLUMONode::Search(
                 catalog_.get(),
                 [&label](CLUMONode& node) {
                     if (node.GetKey() == Address(0)) {
                         node.SetName(label.name);
                         node.SetDescription(label.description);
                     }
                     return false;
                 },
                 0);
         },
         false},
        {"a branch collapsed", [this] { catalog_->GetAllDevicesNode()->SetExpanded(false); },
         false},
        {"another program added a device to the file",
         [this] {
             WriteFile({kDevices + 1, kShape.collections, kFirstAddress}, kStamp);
         },
         false},
        {"another program renamed a node",
         [this] {
             std::string text = MakeCatalogText(kShape, kStamp);
             const std::string from = MadeDeviceDescription(1);
             for (auto at = text.find(from); at != std::string::npos; at = text.find(from))
                 text.replace(at, from.size(), "Renamed");
             WriteText(text);
         },
         false},
        {"the file removed", [this] { fs::remove(path_); }, true},
        {"replaced by one device fewer",
         [this] {
             WriteFile({kDevices - 1, kShape.collections, kFirstAddress}, kStamp);
         },
         true},
        {"damaged", [this] { std::ofstream(path_, std::ios::trunc) << "<CATALOG><NODE>cut short"; },
         true},
        {"a device added to the catalog", [this] { AddDevice(kDevices); }, true},
        {"a device removed, which the file still names", [this] { RemoveDevice(0); }, true},
        {"a device removed, and the file written without it by another window",
         [this] {
             RemoveDevice(0);
             WriteFile({kDevices - 1, kShape.collections, Address(1)}, kStamp);
         },
         false},
        {"a device removed and added again",
         [this] {
             RemoveDevice(0);
             AddDevice(0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const std::set<std::string> before = Entries(folder_.Path());
        const std::size_t devices = window_.devices.GetCount();

        EXPECT_EQ(Lacks(), c.lacks);
        EXPECT_EQ(Entries(folder_.Path()), before) << "nothing set aside or written";
        EXPECT_EQ(window_.devices.GetCount(), devices) << "no device made for asking";

        StartAgain();
    }
}

// A removal counts until the catalog is saved: what another program puts back into the file
// afterwards is no change of this window's.
TEST_F(CatalogFileLacksTest, ASavedRemovalNoLongerCounts)
{
    RemoveDevice(0);
    EXPECT_TRUE(Lacks());
    ASSERT_TRUE(catalog_->Save(path_, kStamp, window_.devices));
    EXPECT_FALSE(Lacks());
    WriteFile(kShape, kOtherBuild);
    EXPECT_FALSE(Lacks());
}

// A file the program leaves unread, or finds none or a damaged one, holds no device: only a
// catalog without devices, that removed none the file names, lacks nothing there.
TEST_F(CatalogFileLacksTest, AFileNotReadHoldsNoDevice)
{
    EXPECT_TRUE(Lacks(false)) << "the devices are not in a file the program leaves unread";

    CDeviceCatalog empty;
    empty.BuildDefaultTree();
    EXPECT_FALSE(empty.FileLacksDevices(path_, false));
    EXPECT_FALSE(empty.FileLacksDevices(path_, true)) << "a file holding more lacks nothing";
    empty.NoteDeviceRemoved(Address(0));
    EXPECT_TRUE(empty.FileLacksDevices(path_, true)) << "it still names the removed device";
    EXPECT_FALSE(empty.FileLacksDevices(path_, false));
    std::ofstream(path_, std::ios::trunc) << "<CATALOG><NODE>cut short";
    EXPECT_FALSE(empty.FileLacksDevices(path_, true));
    EXPECT_TRUE(Lacks());
    fs::remove(path_);
    EXPECT_FALSE(empty.FileLacksDevices(path_, true));
    EXPECT_TRUE(Lacks());
}

} // namespace
} // namespace lumo
