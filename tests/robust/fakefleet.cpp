#include "fakefleet.h"

#include "sim/simcatalog.h"

namespace lumo::robust {
namespace {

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

bool FakeFleet::Start(std::string* problem)
{
    for (const Plan& plan : kPlans) {
        Member member;
        member.type = plan.type;
        member.catalogued = plan.catalogued;
        member.faulty = plan.faulty;
        member.station = std::make_unique<sim::SimStation>(sim::MakeProgramLoginState(plan.type));
        member.lease = test::StartOnLoopback(*member.station);
        if (!member.lease) {
            *problem = "no free loopback address for a fake device";
            return false;
        }
        members_.push_back(std::move(member));
    }
    return true;
}

void FakeFleet::Stop()
{
    for (Member& member : members_)
        member.station->Stop();
    members_.clear();
}

std::vector<DeviceIdentity> FakeFleet::CatalogIdentities() const
{
    std::vector<DeviceIdentity> identities;
    for (const Member& member : members_) {
        if (member.catalogued)
            identities.push_back(
                sim::SimIdentity(member.station->Address(), member.station->Device().GetState()));
    }
    return identities;
}

std::uint32_t FakeFleet::UncataloguedAddress() const
{
    for (const Member& member : members_) {
        if (!member.catalogued)
            return member.station->Address();
    }
    return 0;
}

std::uint32_t FakeFleet::FirstCataloguedAddress() const
{
    for (const Member& member : members_) {
        if (member.catalogued)
            return member.station->Address();
    }
    return 0;
}

std::uint32_t FakeFleet::Commits(std::uint32_t address) const
{
    for (const Member& member : members_) {
        if (member.station->Address() == address)
            return member.station->Send().Commits();
    }
    return 0;
}

std::string FakeFleet::ShuffleFaults(std::mt19937& random)
{
    auto chance = [&random](int percent) {
        return std::uniform_int_distribution<int>(0, 99)(random) < percent;
    };
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    if (!chance(4))
        return {};
    for (Member& member : members_) {
        if (!member.faulty)
            continue;
        member.station->Device().ClearFaults();
        member.station->Send().ClearFaults();
        member.station->Firmware().SetFaults({});
        if (chance(35))
            return "faults off";
        // A few replies affected at a time, so the device comes back by itself.
        const int times = pick(1, 4);
        switch (pick(0, 11)) {
        case 0:
            member.station->Device().AddFault(sim::SimFault::DropReply, sim::kAnyCommand, times);
            return "drops " + std::to_string(times) + " replies";
        case 1:
            member.station->Device().AddFault(sim::SimFault::Status, sim::kAnyCommand, times, 13);
            return "busy for " + std::to_string(times) + " replies";
        case 2:
            member.station->Device().AddFault(sim::SimFault::WrongEcho, sim::kAnyCommand, times);
            return "wrong echo for " + std::to_string(times) + " replies";
        case 3:
            member.station->Device().AddFault(sim::SimFault::Truncate, sim::kAnyCommand, times,
                                              static_cast<std::uint32_t>(pick(1, 40)));
            return "truncated replies";
        case 4:
            member.station->Send().AddFault(sim::SimSendFault::Status, sim::kAnyType, times,
                                            static_cast<std::uint32_t>(pick(1, 12)));
            return "sending answered NAK";
        case 5:
            member.station->Send().AddFault(sim::SimSendFault::Busy, sim::kAnyType, times);
            return "sending answered busy";
        case 6:
            member.station->Send().AddFault(sim::SimSendFault::WrongSequence, sim::kAnyType, 1);
            return "sending echoes a wrong sequence";
        case 7:
            member.station->Send().AddFault(sim::SimSendFault::CloseAfter, sim::kAnyType, 1,
                                            static_cast<std::uint32_t>(pick(1, 6)));
            return "sending connection closed";
        case 8:
            member.station->Send().AddFault(sim::SimSendFault::Silent, sim::kAnyType, 1);
            return "sending unanswered once";
        case 9:
            member.station->Send().AddFault(
                chance(50) ? sim::SimSendFault::Split : sim::SimSendFault::Stray, sim::kAnyType,
                times, static_cast<std::uint32_t>(pick(1, 8)));
            return "sending answers split or trailed";
        case 10: {
            sim::SimFirmwareFaults faults;
            faults.closeAfterImageBytes = pick(0, 4000);
            member.station->Firmware().SetFaults(faults);
            return "firmware connection closed";
        }
        default: {
            sim::SimFirmwareFaults faults;
            faults.headerAnswer = 0xDEAD0000u + static_cast<std::uint32_t>(pick(1, 5));
            member.station->Firmware().SetFaults(faults);
            return "firmware refused";
        }
        }
    }
    return {};
}

} // namespace lumo::robust
