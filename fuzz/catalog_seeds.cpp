// Catalog files as the program writes them: the default tree, and catalogs in use with devices
// of every type under "All Devices", their groups and nested collections, labelled both ways
// the UseDescriptions setting writes them; one catalog from before the fifth device type.
#include <cstdint>
#include <memory>
#include <string>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/devicecatalog.h"
#include "fuzzseeds.h"
#include "model/lumdevice.h"
#include "model/lumdevice_identity.h"
#include "model/lumdevicelist.h"
#include "platform/profile.h"

namespace {

using namespace lumo;

constexpr SetupFileStamp kStamp{"seed", "Jan 01 2000"};

// Devices of every type (and an unknown one) with and without descriptions, some present,
// one with an unsent change; the first three also stand in a collection and a nested one.
std::string CatalogInUse(bool useDescriptions)
{
    CLUMDeviceList devices;
    MemoryProfile profile;
    CDeviceCatalog catalog;
    catalog.BuildDefaultTree();
    CLUMONode* collections = catalog.FindByKey(kCollectionsKey);
    collections->SetVisible(true);
    auto studio = std::make_unique<CLUMONode>();
    studio->SetName("Studio <floor> & \"gallery\"");
    studio->SetDescription("Everything on the floor");
    studio->SetKey(MakeFilterKey(kBranchCollections, 0));
    studio->SetImage(kNodeImageCollections);
    CLUMONode* floor = collections->AddChild(std::move(studio));
    auto upstairs = std::make_unique<CLUMONode>();
    upstairs->SetName("Upstairs");
    upstairs->SetKey(MakeFilterKey(kBranchCollections, 0));
    upstairs->SetImage(kNodeImageCollections);
    upstairs->SetExpanded(false);
    CLUMONode* nested = floor->AddChild(std::move(upstairs));

    for (unsigned i = 0; i < 7; ++i) {
        DeviceIdentity record;
        record.responderAddress = 0x0A000005u + i;
        record.deviceType = static_cast<std::uint8_t>(i < 6 ? i : 9);
        record.name = i % 2 ? "" : "Rack " + std::to_string(i) + " \xC3\xBC\xE2\x82\xAC";
        record.capabilities = (i * 5) & 0x1F;
        bool added = false;
        CDeviceCatalog::AddedDevice nodes;
        catalog.AddDevice(record, useDescriptions, added, devices, profile, nodes);
        for (CLUMONode* branch : {nodes.allDevices, nodes.byDeviceType, nodes.group})
            branch->SetVisible(true);
        CLUMDevice* device = nodes.underAll->GetDevice();
        if (i % 3 == 0)
            device->MarkSeen(device->GetLastPolled());
        if (i == 2)
            device->SetDescription("edited", true);
        nodes.underAll->RefreshImage();
        if (i < 3) {
            for (CLUMONode* collection : {floor, nested}) {
                auto member = std::make_unique<CLUMONode>();
                member->SetName(nodes.underAll->GetName());
                member->SetDescription(nodes.underAll->GetDescription());
                member->SetKey(record.responderAddress);
                member->SetDevice(device);
                collection->AddChild(std::move(member));
            }
        }
    }
    return catalog.Format(kStamp, devices);
}

} // namespace

void WriteSeeds()
{
    using namespace lumo;
    CLUMDeviceList devices;
    {
        CDeviceCatalog catalog;
        catalog.BuildDefaultTree();
        fuzzseeds::Seed("default", catalog.Format(kStamp, devices));
    }
    fuzzseeds::Seed("in_use_addresses", CatalogInUse(false));
    fuzzseeds::Seed("in_use_descriptions", CatalogInUse(true));
    {
        // Written before the fifth device type had its group.
        CDeviceCatalog catalog;
        catalog.BuildDefaultTree();
        catalog.FindTypeGroup(4)->Unlink().reset();
        fuzzseeds::Seed("before_fifth_type", catalog.Format(kStamp, devices));
    }
}
