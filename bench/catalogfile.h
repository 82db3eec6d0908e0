#pragma once
// A catalog file as a user's grows (each device under "All Devices", its type group and one of
// 10 collections, every branch open), or a flat one (each device once, under "All Devices"),
// for the benchmarks that load a catalog.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <unistd.h>

#include "app/catalog/devicecatalog.h"
#include "catalog/catalogmaker.h"
#include "model/ipaddress.h"
#include "model/lumdevicelist.h"

namespace lumo::bench {

inline constexpr int kDevices = 1000;
inline constexpr int kCollections = 10;

// Loopback keys outside the block the tests' loopback lease hands out. The benchmarks only
// show the catalog: a program started on it runs without its presence poller, so nothing is
// ever sent to these addresses.
inline std::uint32_t DeviceAddress(int i)
{
    return ParseIPAddress(std::string_view("127.1.0.1")) + static_cast<std::uint32_t>(i);
}

// The catalog file of that many devices, written once into a directory of its own.
class CatalogFile
{
public:
    explicit CatalogFile(int devices = kDevices, bool flat = false)
        : directory_(std::filesystem::temp_directory_path() /
                     ("lumo_bench_catalog_" + std::to_string(::getpid()) + "_" +
                      std::to_string(devices) + (flat ? "_flat" : "")))
    {
        std::filesystem::create_directories(directory_);
        path_ = CatalogFilePath(directory_.string());
        CLUMDeviceList list;
        CDeviceCatalog catalog;
        testing_catalog::FillCatalog(
            catalog, list, {devices, flat ? 0 : kCollections, DeviceAddress(0), !flat});
        catalog.Save(path_, {"bench", "Jan 01 2000"}, list);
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
