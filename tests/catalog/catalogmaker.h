#pragma once
// A catalog as a user's grows: every device under "All Devices" and its type group, as adding
// it puts it there, and in one of a number of collections; every branch that holds a device
// shown and open. Used by the tests and the benchmarks of large catalogs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/cataloglabels.h"
#include "app/catalog/devicecatalog.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/lumdevice_identity.h"
#include "model/lumdevicelist.h"

namespace lumo::testing_catalog {

struct CatalogShape
{
    int devices = 0;
    int collections = 0; // 0: none
    // The devices' keys count up from here. The catalog names them only; whoever starts a
    // program on it keeps the program from polling them.
    std::uint32_t firstAddress = 0;
    // Off: each device only under "All Devices", as in a flat catalog of one node a device.
    bool typeGroups = true;
};

inline std::string MadeDeviceDescription(int i)
{
    return "Device " + std::to_string(i);
}

// Fills an empty catalog; the devices are made in devices. The nodes are those adding each
// device makes, put straight where adding puts them, so that a large catalog is quickly made.
inline void FillCatalog(CDeviceCatalog& catalog, CLUMDeviceList& devices, const CatalogShape& shape)
{
    catalog.BuildDefaultTree();
    CLUMONode* all = catalog.FindByKey(kAllDevicesKey);
    CLUMONode* byType = catalog.FindByKey(kByDeviceTypeKey);
    CLUMONode* collections = catalog.FindByKey(kCollectionsKey);
    std::vector<CLUMONode*> typeGroups;
    for (unsigned type = 0; type < kDeviceTypeCount; ++type)
        typeGroups.push_back(catalog.FindTypeGroup(type));
    std::vector<CLUMONode*> groups;
    for (int c = 0; c < shape.collections; ++c) {
        auto group = std::make_unique<CLUMONode>();
        group->SetName("Collection " + std::to_string(c));
        group->SetKey(MakeFilterKey(kBranchCollections, 0));
        group->SetImage(kNodeImageCollections);
        groups.push_back(collections->AddChild(std::move(group)));
    }
    // Adding shows a branch with its first device.
    for (CLUMONode* branch : {all, byType, collections}) {
        const bool used = shape.devices > 0 && (branch != collections || !groups.empty()) &&
                          (branch != byType || shape.typeGroups);
        branch->SetVisible(used);
        branch->SetExpanded(used);
    }
    for (int i = 0; i < shape.devices; ++i) {
        DeviceIdentity record;
        record.responderAddress = shape.firstAddress + static_cast<std::uint32_t>(i);
        record.deviceType = static_cast<std::uint8_t>(i % kDeviceTypeCount);
        record.name = MadeDeviceDescription(i);
        auto made = std::make_unique<CLUMDevice>();
        made->ApplyIdentity(record);
        CLUMDevice* device = made.get();
        devices.Add(std::move(made));
        const CatalogLabel label = MakeDeviceLabel(record.responderAddress, record.name, false);
        std::vector<CLUMONode*> parents{all};
        if (shape.typeGroups)
            parents.push_back(typeGroups[record.deviceType]);
        if (!groups.empty())
            parents.push_back(groups[static_cast<std::size_t>(i % shape.collections)]);
        for (CLUMONode* parent : parents) {
            parent->SetVisible(true);
            parent->SetExpanded(true);
            auto node = std::make_unique<CLUMONode>();
            node->SetName(label.name);
            node->SetDescription(label.description);
            node->SetKey(record.responderAddress);
            node->SetDevice(device);
            parent->AddChild(std::move(node));
        }
    }
}

// The document such a catalog is saved as.
inline std::string MakeCatalogText(const CatalogShape& shape, const SetupFileStamp& stamp)
{
    CLUMDeviceList devices;
    CDeviceCatalog catalog;
    FillCatalog(catalog, devices, shape);
    return catalog.Format(stamp, devices);
}

} // namespace lumo::testing_catalog
