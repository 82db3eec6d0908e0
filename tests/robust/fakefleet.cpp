/*
 * Runs a fixed set of simulated devices and lets a test run disturb one of them at random. Start
 * turns each row of kPlans into a role and a station, and the two lists are matched purely by
 * index, so every lookup by role goes through the same position in stations_. Addresses exist only
 * once the stations are started, which is why the address lookups answer 0 before that.
 * ShuffleFaults acts on the device marked faulty and leaves the others answering normally.
 */
#include "fakefleet.h"

#include <memory>

#include "sim/simcatalog.h"

namespace lumo::robust {
namespace {

// A row's position in kPlans becomes the device's index in both roles_ and stations_.
struct Plan
{
    std::uint8_t type;
    bool catalogued;
    bool faulty;
};

// Every device type, the keypanel among them; the last catalogued one misbehaves.
constexpr Plan kPlans[] = {
    {0, true, false}, {4, true, false}, {1, true, false}, {2, true, true}, {3, false, false},
};

} // namespace

FakeFleet::~FakeFleet()
{
    Stop();
}

// Gives up at the first station that fails to start. Those started before it keep running until
// Stop or the destructor clears them.
bool FakeFleet::Start(std::string* problem)
{
    for (const Plan& plan : kPlans) {
        roles_.push_back({plan.type, plan.catalogued, plan.faulty});
        if (!stations_.Start(
                std::make_unique<sim::SimStation>(sim::MakeProgramLoginState(plan.type)))) {
            *problem = "no free loopback address for a fake device";
            return false;
        }
    }
    return true;
}

// Both lists are emptied together, because a role left behind would be matched with the wrong
// station after another Start.
void FakeFleet::Stop()
{
    stations_.Clear();
    roles_.clear();
}

// Built from each station's address and state at the time of the call, in the order of kPlans.
// Empty before Start.
std::vector<DeviceIdentity> FakeFleet::CatalogIdentities() const
{
    std::vector<DeviceIdentity> identities;
    for (std::size_t index = 0; index < roles_.size(); ++index) {
        if (roles_[index].catalogued) {
            const sim::SimStation& station = stations_.At(index);
            identities.push_back(sim::SimIdentity(station.Address(), station.Device().GetState()));
        }
    }
    return identities;
}

// Takes the first role whose catalogued mark matches. With kPlans, true gives index 0 and false
// passes over indexes 0 to 3 and gives index 4.
std::uint32_t FakeFleet::FirstAddress(bool catalogued) const
{
    for (std::size_t index = 0; index < roles_.size(); ++index) {
        if (roles_[index].catalogued == catalogued)
            return stations_.At(index).Address();
    }
    return 0;
}

std::uint32_t FakeFleet::UncataloguedAddress() const
{
    return FirstAddress(false);
}

std::uint32_t FakeFleet::FirstCataloguedAddress() const
{
    return FirstAddress(true);
}

// Searches the stations rather than the roles, so it covers the uncatalogued device as well. A
// result of 0 can also mean a known device that has had no commits yet.
std::uint32_t FakeFleet::Commits(std::uint32_t address) const
{
    for (std::size_t index = 0; index < stations_.Count(); ++index) {
        if (stations_.At(index).Address() == address)
            return stations_.At(index).Send().Commits();
    }
    return 0;
}

std::string FakeFleet::ShuffleFaults(std::mt19937& random)
{
    // Draws 0 to 99, so exactly percent of the 100 values pass: chance(4) is true for 0, 1, 2 and
    // 3.
    auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    // Both ends are included.
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // About 96 calls in 100 end here and leave the current faults, if there are some, as they
    // were.
    if (!chance(4))
        return {};
    for (std::size_t index = 0; index < roles_.size(); ++index) {
        if (!roles_[index].faulty)
            continue;
        sim::SimStation& station = stations_.At(index);
        // Old faults are cleared in all three parts of the station before a new one is chosen, so
        // kinds never pile up from one shuffle to the next.
        station.Device().ClearFaults();
        station.Send().ClearFaults();
        station.Firmware().SetFaults({});
        // Taken after the gate of 4 in 100, so about 1.4% of calls switch the faults off and about
        // 2.6% set a new one.
        if (chance(35))
            return "faults off";
        // A few replies affected at a time, so the device comes back by itself.
        const int times = pick(1, 4);
        // Twelve equally likely kinds: 0 to 3 disturb the device's replies, 4 to 9 change sending,
        // 10 and 11 firmware. A new kind needs the upper bound raised too, or it is never drawn.
        switch (pick(0, 11)) {
        case 0:
            station.Device().AddFault(sim::SimFault::DropReply, sim::kAnyCommand, times);
            return "drops " + std::to_string(times) + " replies";
        case 1:
            station.Device().AddFault(sim::SimFault::Status, sim::kAnyCommand, times, 13);
            return "busy for " + std::to_string(times) + " replies";
        case 2:
            station.Device().AddFault(sim::SimFault::WrongEcho, sim::kAnyCommand, times);
            return "wrong echo for " + std::to_string(times) + " replies";
        case 3:
            station.Device().AddFault(sim::SimFault::Truncate, sim::kAnyCommand, times,
                                      static_cast<std::uint32_t>(pick(1, 40)));
            return "truncated replies";
        case 4:
            station.Send().AddFault(sim::SimSendFault::Status, sim::kAnyType, times,
                                    static_cast<std::uint32_t>(pick(1, 12)));
            return "sending answered NAK";
        case 5:
            station.Send().AddFault(sim::SimSendFault::Busy, sim::kAnyType, times);
            return "sending answered busy";
        case 6:
            station.Send().AddFault(sim::SimSendFault::WrongSequence, sim::kAnyType, 1);
            return "sending echoes a wrong sequence";
        case 7:
            station.Send().AddFault(sim::SimSendFault::CloseAfter, sim::kAnyType, 1,
                                    static_cast<std::uint32_t>(pick(1, 6)));
            return "sending connection closed";
        case 8:
            station.Send().AddFault(sim::SimSendFault::Silent, sim::kAnyType, 1);
            return "sending unanswered once";
        case 9:
            station.Send().AddFault(chance(50) ? sim::SimSendFault::Split
                                               : sim::SimSendFault::Stray,
                                    sim::kAnyType, times, static_cast<std::uint32_t>(pick(1, 8)));
            return "sending answers split or trailed";
        case 10: {
            sim::SimFirmwareFaults faults;
            faults.closeAfterImageBytes = pick(0, 4000);
            station.Firmware().SetFaults(faults);
            return "firmware connection closed";
        }
        // Only 11 gets here. The answer lies between 0xDEAD0001 and 0xDEAD0005.
        default: {
            sim::SimFirmwareFaults faults;
            faults.headerAnswer = 0xDEAD0000u + static_cast<std::uint32_t>(pick(1, 5));
            station.Firmware().SetFaults(faults);
            return "firmware refused";
        }
        }
    }
    // Reached when no role is faulty, as before Start.
    return {};
}

} // namespace lumo::robust
