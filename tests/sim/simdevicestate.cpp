/*
 * Builds one populated device state for tests. Three small tables turn the device type into counts
 * of channels, ports and GPIO lines, and the capability word follows from those counts. Loops then
 * fill the ports, channels, accounts and host lists with values computed from the index, whatever
 * the type, so the counts alone tell which entries the device really has.
 */
#include "simdevicestate.h"

#include <string>

namespace lumo::sim {
namespace {

// Indexed by device type, so the three tables must stay equally long and agree with the limit of 5
// in MakeSampleState. Type 2 reads as 8 channels, 1 port and 8 GPIO lines.
constexpr std::uint8_t kChannels[] = {8, 2, 8, 8, 16};
constexpr std::uint8_t kPorts[] = {1, 0, 1, 1, 2};
constexpr std::uint8_t kGpio[] = {0, 0, 8, 0, 0};

} // namespace

SimDeviceState MakeSampleState(std::uint8_t type)
{
    SimDeviceState s;
    s.type = type;
    // An unknown type borrows the counts of type 0, while s.type keeps the number passed in.
    const std::size_t t = type < 5 ? type : 0;
    s.channelCount = kChannels[t];
    s.portCount = kPorts[t];
    s.gpioCount = kGpio[t];
    // Type 1 comes to 0x0A, type 2 to 0x0F and type 4 to 0x1B.
    s.capabilities = (s.portCount ? 0x01u : 0u) | 0x02u | (s.gpioCount ? 0x04u : 0u) | 0x08u |
                     (s.portCount > 1 ? 0x10u : 0u);
    s.indicatorMasks = {0x11, 0x2200, 0x330000};
    s.name = "Sim " + std::to_string(type);
    s.description = s.name;
    s.firmwareVersion = "LUMO 4.2.7 (sim)";
    s.configIPAddress = 0x0A000001;
    s.netmask = 0xFFFF0000;
    s.gateway = 0x7F0000FE;
    s.gpioMode = 2;
    s.gpioKeypanel = 3;
    s.gpioIPAddress = 0x0A000063;
    s.ethernetState = 5;
    s.gpioInputs = 0xA5;
    s.gpioOutputs = 0x5A;
    for (std::uint32_t p = 0; p < 2; ++p) {
        SimPort& port = s.ports[p];
        port.ipAddress = 0x0A000100 + p;
        port.destPort = static_cast<std::uint16_t>(4000 + p);
        port.baudRate = p ? 19200 : 115200;
        // Gives 1001 to 1011 on port 0 and 2001 to 2011 on port 1, so a value names its port and
        // position.
        for (std::uint32_t i = 0; i < port.status.size(); ++i)
            port.status[i] = 1000 * (p + 1) + i + 1;
    }
    for (std::uint32_t ch = 0; ch < 16; ++ch) {
        SimChannel& c = s.channels[ch];
        c.destIPAddress = 0x0A000200 + ch;
        c.destType = static_cast<std::uint8_t>(1 + ch % 3);
        c.destChannel = static_cast<std::uint8_t>(15 - ch);
        c.codingProfile = static_cast<std::uint8_t>(ch);
        // The two gains have opposite signs, -1 and 2 on the first channel, which shows a swap or
        // a lost sign.
        c.inputGain = static_cast<std::int8_t>(-static_cast<int>(ch) - 1);
        c.outputGain = static_cast<std::int8_t>(ch + 2);
        c.description = "Channel " + std::to_string(ch + 1);
        c.pollingID = static_cast<std::uint8_t>(ch + 40);
        c.pollingBaud = 4800 + ch;
        c.vadThreshold = static_cast<std::int16_t>(-30 - static_cast<int>(ch));
        c.attempts = static_cast<std::uint16_t>(100 + ch);
        c.drops = static_cast<std::uint16_t>(200 + ch);
        c.origination = 1;
        c.termination = 2;
        c.state = static_cast<std::uint8_t>(ch % 13);
        c.releaseReason = static_cast<std::uint8_t>(ch);
        c.profileInUse = static_cast<std::uint8_t>(26 - ch);
        c.duration = 3600 + ch;
        c.statusWord = static_cast<std::uint16_t>(0x1000 + ch);
        c.statusWord2 = static_cast<std::uint16_t>(0x2000 + ch);
        for (std::uint32_t i = 0; i < c.playout16.size(); ++i)
            c.playout16[i] = static_cast<std::uint16_t>(300 + 10 * ch + i);
        for (std::uint32_t i = 0; i < c.playout32.size(); ++i)
            c.playout32[i] = 400000 + 100 * ch + i;
        c.jitter = static_cast<std::uint16_t>(50 + ch);
        for (std::uint32_t i = 0; i < c.packets.size(); ++i)
            c.packets[i] = 5000000 + 1000 * ch + i;
        for (std::uint32_t i = 0; i < c.errors.size(); ++i)
            c.errors[i] = 60000 + 100 * ch + i;
    }
    s.accounts[0].user = "admin";
    s.accounts[0].password = "secret";
    // Contains the bits the firmware server asks for before a download; the reader's 0x8001 does
    // not.
    s.accounts[0].rights = 0x801F;
    s.accounts[1].user = "reader";
    s.accounts[1].password = "look";
    s.accounts[1].rights = 0x8001;
    // Key bytes stay within 1 to 250, never 0. The fourth account starts at 241 and wraps to 1 at
    // its eleventh byte.
    for (std::size_t a = 0; a < s.accounts.size(); ++a)
        for (std::size_t i = 0; i < s.accounts[a].key.size(); ++i)
            s.accounts[a].key[i] = static_cast<std::uint8_t>(1 + (a * 80 + i) % 250);
    s.sysName = "sim-system";
    s.sysLocation = "rack 3";
    s.contactInfo = "noc@example.invalid";
    s.useHostList = 1;
    for (std::uint32_t i = 0; i < 5; ++i) {
        s.validHosts[i] = 0x0A000300 + i;
        s.trapTargets[i] = 0x0A000400 + i;
    }
    return s;
}

} // namespace lumo::sim
