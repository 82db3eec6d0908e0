// Telling whether the catalog file lacks anything of a catalog whose save failed: the file is
// read as a window opening it now would show it, and nothing on the disk or in the program's
// device list changes for asking.
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>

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
class CatalogFileShowsTest : public testing::Test
{
protected:
    CatalogFileShowsTest() { StartAgain(); }

    // The file and the window as at start-up.
    void StartAgain()
    {
        WriteFile(kShape, kStamp);
        window_.devices.DeleteAll();
        catalog_ = std::make_unique<CDeviceCatalog>();
        EXPECT_EQ(catalog_->Load(path_, window_.devices, window_.profile),
                  CatalogLoadStatus::Read);
    }

    void WriteFile(const CatalogShape& shape, const SetupFileStamp& stamp) const
    {
        std::ofstream(path_, std::ios::binary | std::ios::trunc) << MakeCatalogText(shape, stamp);
    }

    CLUMDevice* Device(int i)
    {
        return window_.devices.FindByKey(kFirstAddress + static_cast<std::uint32_t>(i));
    }

    // Whether the file shows the window's catalog as it is now.
    bool Shows(bool read = true)
    {
        return CatalogFileShows(path_, read, window_.Format(*catalog_), kStamp, window_.devices);
    }

    test::ScratchDirectory folder_{"catalog-shows"};
    std::string path_ = CatalogFilePath(folder_.String());
    CatalogFixture window_;
    std::unique_ptr<CDeviceCatalog> catalog_;
};

// What the file holds counts, whoever wrote it last; what a window takes from the program's
// devices rather than from the file (whether a device answers now) does not.
TEST_F(CatalogFileShowsTest, TheFileAsItStandsIsComparedNotAsItWasRead)
{
    struct Case
    {
        const char* name;
        std::function<void()> change;
        bool shows;
    };
    const Case cases[] = {
        {"nothing changed", [] {}, true},
        {"written again by another build",
         [this] { WriteFile(kShape, kOtherBuild); }, true},
        {"the devices answer now",
         [this] {
             for (int i = 0; i < kDevices; ++i)
                 Device(i)->MarkSeen(1);
             CLUMONode::Search(
                 catalog_.get(), [](CLUMONode& node) { return node.RefreshImage(), false; }, 0);
         },
         true},
        {"the file removed", [this] { fs::remove(path_); }, false},
        {"replaced by one device fewer",
         [this] {
             WriteFile({kDevices - 1, kShape.collections, kFirstAddress}, kStamp);
         },
         false},
        {"damaged",
         [this] {
             std::ofstream(path_, std::ios::trunc) << "<CATALOG><NODE>cut short";
         },
         false},
        {"a device added to the catalog",
         [this] {
             DeviceIdentity record;
             record.responderAddress = kFirstAddress + kDevices;
             record.name = "Booth";
             bool added = false;
             CDeviceCatalog::AddedDevice nodes;
             ASSERT_TRUE(catalog_->AddDevice(record, false, added, window_.devices,
                                              window_.profile, nodes));
         },
         false},
        {"a device removed from the catalog and the program",
         [this] {
             while (CLUMONode* node = catalog_->FindByKey(kFirstAddress))
                 node->Unlink().reset();
             window_.devices.Remove(kFirstAddress);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change();
        const std::set<std::string> before = Entries(folder_.Path());
        const std::size_t devices = window_.devices.GetCount();

        EXPECT_EQ(Shows(), c.shows);
        EXPECT_EQ(Entries(folder_.Path()), before) << "nothing set aside or written";
        EXPECT_EQ(window_.devices.GetCount(), devices) << "the file's devices are made apart";

        StartAgain();
    }
}

// A file the program leaves unread, or finds none or a damaged one, is shown as the default
// tree: only a catalog that is no more than that lacks nothing there.
TEST_F(CatalogFileShowsTest, AFileNotReadShowsTheDefaultTree)
{
    EXPECT_FALSE(Shows(false)) << "the devices are not in a file the program leaves unread";

    CDeviceCatalog empty;
    empty.BuildDefaultTree();
    const std::string defaultTree = window_.Format(empty);
    EXPECT_TRUE(CatalogFileShows(path_, false, defaultTree, kStamp, window_.devices));
    EXPECT_FALSE(CatalogFileShows(path_, true, defaultTree, kStamp, window_.devices));
    std::ofstream(path_, std::ios::trunc) << "<CATALOG><NODE>cut short";
    EXPECT_TRUE(CatalogFileShows(path_, true, defaultTree, kStamp, window_.devices));
    fs::remove(path_);
    EXPECT_TRUE(CatalogFileShows(path_, true, defaultTree, kStamp, window_.devices));
}

} // namespace
} // namespace lumo
