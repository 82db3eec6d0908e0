#pragma once
// What a fake device knows about itself: identity, configuration, status, user table and
// SNMP settings, held the way the device sends them (8-bit texts, status values in wire
// order). Plain data; the fake device guards it with its own lock.
#include <array>
#include <cstdint>
#include <string>

namespace lumo::sim {

struct SimChannel
{
    std::uint32_t destIPAddress = 0;
    std::uint8_t destType = 0;
    std::uint8_t destChannel = 0;
    std::uint8_t codingProfile = 27;
    std::int8_t inputGain = 0;
    std::int8_t outputGain = 0;
    std::string description; // 8-bit text
    std::uint8_t pollingID = 0;
    std::uint32_t pollingBaud = 9600;
    std::int16_t vadThreshold = -20;

    // Connection section, in wire order: attempts, drops, origination, termination, state,
    // release reason, coding profile in use, duration, status word, second status word.
    std::uint16_t attempts = 0;
    std::uint16_t drops = 0;
    std::uint8_t origination = 0;
    std::uint8_t termination = 0;
    std::uint8_t state = 0;
    std::uint8_t releaseReason = 0;
    std::uint8_t profileInUse = 27;
    std::uint32_t duration = 0;
    std::uint16_t statusWord = 0;
    std::uint16_t statusWord2 = 0;
    // Playout section: three u16, four u32, then the jitter.
    std::array<std::uint16_t, 3> playout16{};
    std::array<std::uint32_t, 4> playout32{};
    std::uint16_t jitter = 0;
    std::array<std::uint32_t, 14> packets{}; // packet section, wire order
    std::array<std::uint32_t, 7> errors{};   // error section, wire order
};

// Pass-through port: configuration and the eleven status values in the order of the
// several-ports status section (status, transferred, status 2, transferred, errors, errors,
// unexpected, received from, destination port, lost, lost).
struct SimPort
{
    std::uint32_t ipAddress = 0;
    std::uint16_t destPort = 0;
    std::uint32_t baudRate = 38400;
    std::array<std::uint32_t, 11> status{};
};

struct SimAccount
{
    std::string user;     // 8-bit text, at most 40 characters
    std::string password; // what a login must present
    std::uint16_t rights = 0;
    std::array<std::uint8_t, 80> key{}; // the encoded form the table reports
};

struct SimDeviceState
{
    // identify
    std::uint16_t identifyVersion = 2;
    std::uint8_t type = 0;
    std::uint8_t mode = 0;
    std::uint8_t totalSessions = 4;
    std::uint8_t availableSessions = 4;
    std::uint32_t capabilities = 0x0B;
    std::uint16_t channelCount = 8;
    std::uint16_t gpioCount = 0;
    std::array<std::uint32_t, 3> indicatorMasks{};
    std::string name = "LUMO sim";
    std::string firmwareVersion = "1.0.0 sim";
    std::uint16_t portCount = 1;
    // The identify reply's name and firmware texts fill their whole fields, with no 0 byte.
    bool identifyTextsFillFields = false;

    // device configuration
    std::uint32_t configIPAddress = 0; // what section 0x01 reports (the program ignores it)
    std::uint32_t netmask = 0xFFFFFF00;
    std::uint32_t gateway = 0;
    std::string description = "LUMO sim";
    std::uint8_t gpioMode = 0;
    std::uint8_t gpioKeypanel = 0;
    std::uint32_t gpioIPAddress = 0;
    std::uint8_t ethernetState = 7;
    std::array<SimPort, 2> ports{};

    // device status
    std::uint32_t gpioInputs = 0;
    std::uint32_t gpioOutputs = 0;

    std::array<SimChannel, 16> channels{};
    std::array<SimAccount, 5> accounts{};

    // SNMP
    std::string sysName, sysLocation, contactInfo;
    std::string readCommunity = "public", writeCommunity = "private", trapCommunity = "public";
    std::uint8_t useHostList = 0;
    std::array<std::uint32_t, 5> validHosts{};
    std::array<std::uint32_t, 5> trapTargets{};
};

// A device of the given type with one administrator account ("admin" / "secret") and values
// in every field, so a reply that lands in the wrong field shows.
SimDeviceState MakeSampleState(std::uint8_t type = 0);

} // namespace lumo::sim
