// Starts fake devices on loopback addresses and keeps them answering until it is stopped
// (SIGINT or SIGTERM), for looking at the real program and measuring it:
//
//   lumo_simdevices [--catalog FILE] [--absent N] DEVICE...
//     DEVICE    TYPE (0 to 4) on a free 127.2.0-3.x (the loopback block of the tools, apart
//               from the tests' addresses), or ADDRESS=TYPE on that address; with
//               "new:" before it the device is left out of the catalog (for Add Devices)
//     --catalog writes a device catalog naming every device started (and the absent ones)
//     --absent  adds N devices to the catalog on 127.0.1.x and on, where nothing answers
//
// Each device accepts the program's built-in login as an administrator, takes changes sent to
// it and firmware downloaded to it, and answers discovery sent to the loopback broadcast address
// 127.255.255.255. The tool prints one line "ADDRESS TYPE" per device started ("ADDRESS TYPE
// new" when left out of the catalog), then "ready".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "model/ipaddress.h"
#include "sim/simcatalog.h"
#include "sim/simstation.h"
#include "support/leasedservers.h"

namespace {

constexpr std::uint32_t kFirstAbsentAddress = 0x7F000101; // 127.0.1.1
using lumo::test::kLoopbackBroadcast;
constexpr std::string_view kNewPrefix = "new:";
constexpr int kMaxAbsent = 1000;
constexpr unsigned kTypeCount = 5;

volatile std::sig_atomic_t stopRequested = 0;

void OnSignal(int)
{
    stopRequested = 1;
}

// What the station of the same index was asked to be.
struct Asked
{
    std::uint8_t type = 0;
    bool catalogued = true;
};

bool ParseType(const std::string& text, std::uint8_t& type)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value >= kTypeCount)
        return false;
    type = static_cast<std::uint8_t>(value);
    return true;
}

int Usage()
{
    std::fprintf(stderr, "usage: lumo_simdevices [--catalog FILE] [--absent N] "
                         "[new:]TYPE|[new:]ADDRESS=TYPE...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    std::string catalogPath;
    int absent = 0;
    lumo::test::LeasedServers<lumo::sim::SimStation> stations;
    std::vector<Asked> asked;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument == "--catalog" && index + 1 < argc) {
            catalogPath = argv[++index];
            continue;
        }
        if (argument == "--absent" && index + 1 < argc) {
            absent = std::atoi(argv[++index]);
            if (absent < 0 || absent > kMaxAbsent)
                return Usage();
            continue;
        }
        Asked device;
        std::string entry = argument;
        if (entry.starts_with(kNewPrefix)) {
            device.catalogued = false;
            entry.erase(0, kNewPrefix.size());
        }
        const std::size_t equals = entry.find('=');
        if (!ParseType(equals == std::string::npos ? entry : entry.substr(equals + 1), device.type))
            return Usage();
        auto station =
            std::make_unique<lumo::sim::SimStation>(lumo::sim::MakeProgramLoginState(device.type));
        station->Device().SetBroadcastAddress(kLoopbackBroadcast);
        if (equals == std::string::npos) {
            if (!stations.Start(std::move(station), lumo::test::LoopbackBlock::Tools)) {
                std::fprintf(stderr, "no free loopback address\n");
                return 1;
            }
        } else {
            const std::uint32_t address = lumo::ParseIPAddress(entry.substr(0, equals));
            if (address == lumo::kInvalidIPAddress ||
                !stations.StartAt(std::move(station), address)) {
                std::fprintf(stderr, "cannot start a device on %s\n", argument.c_str());
                return 1;
            }
        }
        std::printf("%s %u%s\n", lumo::FormatIPAddress(stations.Back().Address()).c_str(),
                    static_cast<unsigned>(device.type), device.catalogued ? "" : " new");
        asked.push_back(device);
    }
    if (asked.empty() && absent == 0)
        return Usage();
    std::vector<lumo::DeviceIdentity> catalog;
    for (std::size_t index = 0; index < asked.size(); ++index) {
        const lumo::sim::SimStation& station = stations.At(index);
        if (asked[index].catalogued)
            catalog.push_back(
                lumo::sim::SimIdentity(station.Address(), station.Device().GetState()));
    }
    for (int index = 0; index < absent; ++index)
        catalog.push_back(
            lumo::sim::SimIdentity(kFirstAbsentAddress + static_cast<std::uint32_t>(index),
                                   lumo::sim::MakeSampleState(0)));
    if (!catalogPath.empty() && !lumo::sim::WriteSimCatalog(catalogPath, catalog)) {
        std::fprintf(stderr, "cannot write the catalog %s\n", catalogPath.c_str());
        return 1;
    }

    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    std::printf("ready\n");
    std::fflush(stdout);
    while (!stopRequested)
        ::pause();
    stations.Clear();
    return 0;
}
