#pragma once
// A catalog file of 1,000 devices (each under "All Devices", its type group and one of 10
// collections, every branch open), for the benchmarks that load a catalog.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/catalog/catalogkeys.h"
#include "app/catalog/devicecatalog.h"
#include "model/ipaddress.h"
#include "model/lumdevice_identity.h"
#include "model/lumdevicelist.h"
#include "platform/profile.h"

namespace lumo::bench {

inline constexpr int kDevices = 1000;
inline constexpr int kCollections = 10;

// Loopback addresses where nothing answers, so that a program started on the catalog sends its
// presence polls nowhere.
inline std::uint32_t DeviceAddress(int i)
{
    return ParseIPAddress(std::string_view("127.0.4.1")) + static_cast<std::uint32_t>(i);
}

inline std::string DeviceDescription(int i)
{
    return "Device " + std::to_string(i);
}

// The catalog file, written once per run into a directory of its own.
class CatalogFile
{
public:
    CatalogFile()
        : directory_(std::filesystem::temp_directory_path() /
                     ("lumo_bench_catalog_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(directory_);
        path_ = CatalogFilePath(directory_.string());
        CLUMDeviceList devices;
        MemoryProfile profile;
        CDeviceCatalog catalog;
        catalog.BuildDefaultTree();
        CLUMONode* collections = catalog.FindByKey(kCollectionsKey);
        collections->SetVisible(true);
        collections->SetExpanded(true);
        CLUMONode* groups[kCollections] = {};
        for (int c = 0; c < kCollections; ++c) {
            auto group = std::make_unique<CLUMONode>();
            group->SetName("Collection " + std::to_string(c));
            group->SetKey(MakeFilterKey(kBranchCollections, 0));
            group->SetImage(kNodeImageCollections);
            groups[c] = collections->AddChild(std::move(group));
        }
        for (int i = 0; i < kDevices; ++i) {
            DeviceIdentity record;
            record.responderAddress = DeviceAddress(i);
            record.deviceType = static_cast<std::uint8_t>(i % 5);
            record.name = DeviceDescription(i);
            bool added = false;
            CDeviceCatalog::AddedDevice nodes;
            catalog.AddDevice(record, false, added, devices, profile, nodes);
            for (CLUMONode* branch : {nodes.allDevices, nodes.byDeviceType, nodes.group}) {
                branch->SetVisible(true);
                branch->SetExpanded(true);
            }
            auto member = std::make_unique<CLUMONode>();
            member->SetName(nodes.underAll->GetName());
            member->SetDescription(nodes.underAll->GetDescription());
            member->SetKey(record.responderAddress);
            member->SetDevice(nodes.underAll->GetDevice());
            groups[i % kCollections]->AddChild(std::move(member));
        }
        catalog.Save(path_, {"bench", "Jan 01 2000"}, devices);
    }
    ~CatalogFile() { std::filesystem::remove_all(directory_); }
    CatalogFile(const CatalogFile&) = delete;
    CatalogFile& operator=(const CatalogFile&) = delete;

    const std::string& Path() const { return path_; }
    std::string Directory() const { return directory_.string(); }

private:
    std::filesystem::path directory_;
    std::string path_;
};

} // namespace lumo::bench
