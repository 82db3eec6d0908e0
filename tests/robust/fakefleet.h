#pragma once
// The fake devices of the robustness run: several devices of different types in the program's
// catalog, one more left out of it for Add Devices to find, and one catalogued device whose
// faults (lost and busy replies, wrong echoes, refused and dropped change sending, hung-up
// firmware downloads) the run switches on and off as it goes.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/lumdevice_identity.h"
#include "sim/simstation.h"
#include "support/leasedservers.h"

namespace lumo::robust {

class FakeFleet
{
public:
    FakeFleet() = default;
    ~FakeFleet();
    FakeFleet(const FakeFleet&) = delete;
    FakeFleet& operator=(const FakeFleet&) = delete;

    // Starts the devices; false (with the reason in *problem) when one could not start.
    bool Start(std::string* problem);
    void Stop();

    std::vector<DeviceIdentity> CatalogIdentities() const;
    // The device left out of the catalog (discovery is pointed at it).
    std::uint32_t UncataloguedAddress() const;
    std::uint32_t FirstCataloguedAddress() const;
    // Changes committed to the device at that address so far; 0 for an unknown address.
    std::uint32_t Commits(std::uint32_t address) const;

    // Switches the faulty device's faults at random: mostly off, now and then one kind for a
    // few replies. Returns a short description when it changed them, else empty.
    std::string ShuffleFaults(std::mt19937& random);

private:
    // What the station of the same index is in the run.
    struct Role
    {
        std::uint8_t type = 0;
        bool catalogued = true;
        bool faulty = false;
    };

    std::uint32_t FirstAddress(bool catalogued) const;

    test::LeasedServers<sim::SimStation> stations_;
    std::vector<Role> roles_;
};

} // namespace lumo::robust
