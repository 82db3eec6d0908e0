// Reply datagrams as devices send them: the fake device's replies to every command, for every
// device type, framed and prefixed with the byte that tells the fuzz target the command.
#include <cstdint>
#include <string>
#include <vector>

#include "comm/udpprotocol.h"
#include "fuzzseeds.h"
#include "sim/simdevicestate.h"
#include "sim/simreplies.h"
#include "sim/simwire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The target reads the command as byte % kCmdCount and two ports from the top bit.
std::uint8_t CommandByte(std::uint16_t command, bool twoPorts)
{
    return static_cast<std::uint8_t>(twoPorts ? 130 + command : command);
}

void Reply(const std::string& name, std::uint16_t command, bool twoPorts, std::uint8_t status,
           const Bytes& partB, const Bytes& partA = {})
{
    Bytes input{CommandByte(command, twoPorts)};
    const Bytes datagram = lumo::sim::MakeSimReply(status, 0x41, command, partB, partA);
    input.insert(input.end(), datagram.begin(), datagram.end());
    lumo::fuzzseeds::Seed(name, input);
}

} // namespace

void WriteSeeds()
{
    using namespace lumo;
    for (std::uint8_t type = 0; type < 5; ++type) {
        sim::SimDeviceState s = sim::MakeSampleState(type);
        const bool twoPorts = s.portCount > 1;
        const std::string t = "t" + std::to_string(type) + "_";
        for (std::uint16_t version = 0; version < 3; ++version) {
            s.identifyVersion = version;
            Reply(t + "identify_v" + std::to_string(version), kCmdIdentify, twoPorts, 0,
                  sim::IdentifyPartB(s), Bytes{1});
        }
        Reply(t + "login", kCmdLogin, twoPorts, 0, sim::LoginPartB(0x801F));
        Reply(t + "devcfg", kCmdDeviceConfig, twoPorts, 0, sim::DeviceConfigPartB(s, 0x3F));
        Reply(t + "chcfg", kCmdChannelConfig, twoPorts, 0,
              sim::ChannelConfigPartB(s, 0xFFFF, 0x3F));
        Reply(t + "auth", kCmdAuthTable, twoPorts, 0, sim::AuthTablePartB(s));
        Reply(t + "devst", kCmdDeviceStatus, twoPorts, 0,
              sim::DeviceStatusPartB(s, twoPorts ? 0x0E : 0x07));
        Reply(t + "chst", kCmdChannelStatus, twoPorts, 0, sim::ChannelStatusPartB(s, 0xFFFF, 0x0F));
        Reply(t + "snmp", kCmdSnmpConfig, twoPorts, 0, sim::SnmpPartB(s));
    }
    // Acknowledgements of their exact sizes, and a refusal.
    Reply("ack_clear", kCmdClearStatistics, false, 0, Bytes(6, 0));
    Reply("ack_reboot", kCmdReboot, false, 0, {});
    Reply("ack_teardown", kCmdTearDownChannels, false, 0, Bytes{0, 0, 0, 3});
    Reply("ack_logout", kCmdLogout, false, 0, {});
    Reply("ack_ptcounters", kCmdClearPTCounters, false, 0, {});
    Reply("status_auth_failed", kCmdLogin, false, 8, {});
}
