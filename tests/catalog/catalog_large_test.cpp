// Large catalogs: what the program writes it reads back, however many devices the user keeps.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/catalog/catalogformat.h"
#include "catalog/catalogmaker.h"
#include "catalog/catalogtestutil.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "support/scratchdirectory.h"

namespace lumo {
namespace {

using namespace testing_catalog;

constexpr int kDevices = 10000;
constexpr int kCollections = 25;
// The most devices a catalog written by the program must still read back with.
constexpr std::size_t kMostDevices = 100000;

const CatalogShape kLarge{kDevices, kCollections, ParseIPAddress(std::string_view("10.1.0.1"))};

TEST(LargeCatalog, TenThousandDevicesWithCollectionsReadBackEqual)
{
    test::ScratchDirectory scratch("catalog_large_test");
    ASSERT_FALSE(scratch.Path().empty());
    const std::string path = CatalogFilePath(scratch.String());
    std::string written;
    {
        CatalogFixture maker;
        CDeviceCatalog catalog;
        FillCatalog(catalog, maker.devices, kLarge);
        ASSERT_TRUE(catalog.Save(path, kStamp, maker.devices));
        written = maker.Format(catalog);
    }

    CatalogFixture fixture;
    CDeviceCatalog catalog;
    ASSERT_EQ(catalog.Load(path, fixture.devices, fixture.profile), CatalogLoadStatus::Read);
    EXPECT_EQ(fixture.devices.GetCount(), static_cast<std::size_t>(kDevices));
    const std::uint32_t last = kLarge.firstAddress + kDevices - 1;
    ASSERT_NE(fixture.devices.FindByKey(last), nullptr);
    EXPECT_EQ(fixture.devices.FindByKey(last)->GetDescription(),
              MadeDeviceDescription(kDevices - 1));
    EXPECT_TRUE(fixture.Format(catalog) == written) << "the document changed on its way back";

    // However many devices a user keeps, up to the most the program is made for, the file
    // stays below the bound: the bound only ever refuses files no catalog grows to.
    const std::size_t perDevice = written.size() / kDevices + 1;
    EXPECT_LT(perDevice * kMostDevices, catalogfile::kMaxFileSize)
        << perDevice << " bytes a device";
}

} // namespace
} // namespace lumo
