/*
 * Builds devices filled with known values and compares two devices field by field, so that the
 * setup-file tests can share one source of data. MakeFullDevice derives its values from the device
 * type, port and channel number, which makes a value that lands in the wrong place show up as a
 * mismatch. ExpectSameConfiguration reads the same fields back, so a field added to one of the two
 * belongs in the other as well. ShowAll and the admin login together open the user table and the
 * SNMP settings to the writer.
 */
#pragma once
// Devices with every setup-file value set, and the comparisons the setup-file tests share.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "model/authentry.h"
#include "model/devicetypes.h"
#include "model/lumdevice.h"
#include "model/setupfileoptions.h"
#include "support/scratchdirectory.h"

namespace lumo::setupfiletest {

// Fixed text in place of the real build's keeps the output the same from build to build, so tests
// can compare it character by character.
inline constexpr SetupFileStamp kStamp{"1.2.3", "Jun 29 2009"};

// Both sections allowed, as for an administrator who turned the Hide settings off.
inline SetupFileOptions ShowAll()
{
    // hideAuxChannel keeps its default here; the keypanel tests set it themselves.
    SetupFileOptions options;
    options.hideAuthTable = false;
    options.hideSnmpConfig = false;
    return options;
}

// Changes the rights of the device's login, not those of an entry in its user table. Without the
// admin right the writer leaves out both the user table and the SNMP settings, so a source needs
// it before it is formatted.
inline void MakeAdmin(CLUMDevice& device)
{
    device.GetLogin()->SetRights(ACCESS_IN_USE | ACCESS_ADMIN | ACCESS_READ | ACCESS_WRITE, true);
}

// A device of the type with its counts and default capabilities plus SNMP, an admin login and
// a non-default value in every field the file carries for it. Sections the type does not have
// keep their defaults, so a fresh device read from the file must equal it.
inline CLUMDevice MakeFullDevice(DeviceType type)
{
    CLUMDevice device;
    // Counts and capabilities come first because the rest depends on them: they bound the loops
    // and decide whether pass-through and GPIO values are set at all.
    device.SetType(type);
    device.SetChannelCount(GetDefaultChannelCount(type));
    device.SetGPIOCount(GetDefaultGPIOCount(type));
    device.SetPortCount(GetDefaultPortCount(type));
    // SNMP is added for each type because the writer leaves the section out without this
    // capability.
    device.SetCapabilities(GetDefaultCapabilities(type) | SUPPORTS_SNMP);
    MakeAdmin(device);

    // Gives each type its own address block: type 2 starts at 0x0A020000, with the device at +1
    // and the gateway at +254. The other addresses use further offsets, so two swapped fields do
    // not compare equal.
    const std::uint32_t base = 0x0A000000u + (type << 16);
    device.SetIPAddress(base + 1);
    // The round-trip test expects this configured address to become the loaded device's current
    // address.
    device.SetConfigIPAddress(base + 1, true);
    device.SetNetmask(0xFFFFFF00u, true);
    device.SetGateway(base + 254, true);
    // The markup characters have to be escaped in the file, and the bytes at the end are UTF-8 for
    // accented letters, so the text survives only if both are handled.
    device.SetDescription("Rack " + std::to_string(type) + " <&> \"quoted\" \xC3\xA9t\xC3\xA9",
                          true);
    device.SetEthernetState(0x05, true); // auto-negotiate, 100 Mbps, half duplex
    if (device.HasPassThrough()) {
        for (std::size_t port = 0; port < device.GetPortCount(); ++port) {
            device.SetPTIPAddress(port, base + 100 + static_cast<std::uint32_t>(port), true);
            // Ports from 65000 up fit 16 unsigned bits but not 16 signed ones.
            device.SetPTDestPort(port, static_cast<std::uint16_t>(65000 + port), true);
            // 0xFFFFFFF0 is 4294967280, beyond the signed 32-bit range, so a baud rate passed
            // through a signed int on the way would show.
            device.SetPTBaudRate(port, port == 0 ? 115200u : 0xFFFFFFF0u, true);
        }
    }
    if (device.HasGPIO()) {
        device.SetGPIOMode(200, true);
        device.SetGPIOIPAddress(base + 77, true);
        device.SetGPIOKeypanel(9, true);
    }
    for (std::size_t i = 0; i < device.GetChannelCount(); ++i) {
        CLUMChannel& channel = *device.GetChannel(i);
        const auto n = static_cast<int>(i);
        channel.SetDescription("Channel " + std::to_string(n + 1), true);
        channel.SetDestIPAddress(base + 0x100u + static_cast<std::uint32_t>(n), true);
        channel.SetDestType(static_cast<std::uint8_t>(n % 5), true);
        // Counts down from 15 while the channel number counts up: channel 0 gets 15 and channel 15
        // gets 0.
        channel.SetDestChannel(static_cast<std::uint8_t>(15 - n % 16), true);
        channel.SetCodingProfile(static_cast<std::uint8_t>(n), true);
        // Every third channel takes the adaptive setting and the others a number, so both text
        // forms occur: channel 0 is adaptive, channel 1 gets -18 and channel 2 gets -16.
        channel.SetVADThreshold(n % 3 == 0 ? CLUMChannel::kAdaptiveVADThreshold
                                           : static_cast<std::int16_t>(-20 + n * 2),
                                true);
        // The two gains run in opposite directions, so swapping them shows: channel 0 has -14 in
        // and 14 out.
        channel.SetInputGain(static_cast<std::int8_t>(-14 + n), true);
        channel.SetOutputGain(static_cast<std::int8_t>(14 - n), true);
        channel.SetKeypanelPollingID(static_cast<std::uint8_t>(n % 11), true);
        channel.SetKeypanelPollingBaud(n % 2 == 0 ? 76800u : 9600u, true);
    }
    device.GetAuthEntry(0)->SetRights(ACCESS_IN_USE | ACCESS_ADMIN | ACCESS_READ, true);
    device.GetAuthEntry(0)->SetUser("admin", true);
    // Entry 0 has a plain text password and entry 1 a raw encoded one, so both kinds pass through
    // the file.
    device.GetAuthEntry(0)->SetPassword("s3cret", true);
    // A file's users fill the entries from the first, so the ones in use come first here.
    device.GetAuthEntry(1)->SetRights(ACCESS_IN_USE | ACCESS_TELNET, true);
    device.GetAuthEntry(1)->SetUser("operator", true);
    std::uint8_t encoded[CAuthEntry::kPasswordSize];
    // Yields 3, 10, 17 and so on, cut to a byte: neighbouring bytes differ, so a shifted or
    // shortened copy does not match.
    for (std::size_t i = 0; i < sizeof encoded; ++i)
        encoded[i] = static_cast<std::uint8_t>(i * 7 + 3);
    device.GetAuthEntry(1)->SetPasswordRaw(encoded, true);
    device.GetAuthEntry(3)->SetUser("unused", true); // not in use: not written

    device.SetSysName("sys name", true);
    device.SetSysLocation("Hall 2", true);
    device.SetContactInfo("ops@example.org", true);
    device.SetReadCommunity("public", true);
    device.SetWriteCommunity("private", true);
    device.SetTrapCommunity("traps", true);
    device.SetUseHostList(1, true);
    // The remaining host and trap slots keep their defaults, which the round trip has to bring
    // back as well.
    device.SetValidHost(0, base + 50, true);
    device.SetValidHost(1, base + 51, true);
    device.SetTrapTarget(0, base + 60, true);
    return device;
}

// Everything a setup file carries, value by value (users are compared only while in use; an
// entry not in use is not written).
inline void ExpectSameConfiguration(const CLUMDevice& expected, const CLUMDevice& actual)
{
    // EXPECT rather than ASSERT throughout, so one run reports all the fields that differ. The
    // login and the current IP address are not compared here.
    EXPECT_EQ(expected.GetType(), actual.GetType());
    EXPECT_EQ(expected.GetChannelCount(), actual.GetChannelCount());
    EXPECT_EQ(expected.GetGPIOCount(), actual.GetGPIOCount());
    EXPECT_EQ(expected.GetPortCount(), actual.GetPortCount());
    EXPECT_EQ(expected.GetCapabilities(), actual.GetCapabilities());
    EXPECT_EQ(expected.GetConfigIPAddress(), actual.GetConfigIPAddress());
    EXPECT_EQ(expected.GetNetmask(), actual.GetNetmask());
    EXPECT_EQ(expected.GetGateway(), actual.GetGateway());
    EXPECT_EQ(expected.GetDescription(), actual.GetDescription());
    EXPECT_EQ(expected.GetEthernetState(), actual.GetEthernetState());
    // Runs over all slots, not just the device's port count, so a value left in an unused slot is
    // also found. The channel, user and host loops do the same.
    for (std::size_t port = 0; port < CLUMDevice::kPortCount; ++port) {
        EXPECT_EQ(expected.GetPTIPAddress(port), actual.GetPTIPAddress(port)) << port;
        EXPECT_EQ(expected.GetPTDestPort(port), actual.GetPTDestPort(port)) << port;
        EXPECT_EQ(expected.GetPTBaudRate(port), actual.GetPTBaudRate(port)) << port;
    }
    EXPECT_EQ(expected.GetGPIOMode(), actual.GetGPIOMode());
    EXPECT_EQ(expected.GetGPIOIPAddress(), actual.GetGPIOIPAddress());
    EXPECT_EQ(expected.GetGPIOKeypanel(), actual.GetGPIOKeypanel());
    for (std::size_t i = 0; i < CLUMDevice::kChannelCount; ++i) {
        const CLUMChannel& a = *expected.GetChannel(i);
        const CLUMChannel& b = *actual.GetChannel(i);
        EXPECT_EQ(a.GetDescription(), b.GetDescription()) << "channel " << i;
        EXPECT_EQ(a.GetDestIPAddress(), b.GetDestIPAddress()) << "channel " << i;
        EXPECT_EQ(a.GetDestType(), b.GetDestType()) << "channel " << i;
        EXPECT_EQ(a.GetDestChannel(), b.GetDestChannel()) << "channel " << i;
        EXPECT_EQ(a.GetCodingProfile(), b.GetCodingProfile()) << "channel " << i;
        EXPECT_EQ(a.GetVADThreshold(), b.GetVADThreshold()) << "channel " << i;
        EXPECT_EQ(a.GetInputGain(), b.GetInputGain()) << "channel " << i;
        EXPECT_EQ(a.GetOutputGain(), b.GetOutputGain()) << "channel " << i;
        EXPECT_EQ(a.GetKeypanelPollingID(), b.GetKeypanelPollingID()) << "channel " << i;
        EXPECT_EQ(a.GetKeypanelPollingBaud(), b.GetKeypanelPollingBaud()) << "channel " << i;
    }
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        const CAuthEntry& a = *expected.GetAuthEntry(i);
        const CAuthEntry& b = *actual.GetAuthEntry(i);
        // Compared before the skip, so an entry that is not in use must come back not in use. Its
        // name may differ: entry 3 is called "unused" in the source, and that name is never
        // written.
        EXPECT_EQ(a.GetRights(), b.GetRights()) << "user " << i;
        if ((a.GetRights() & ACCESS_IN_USE) == 0)
            continue;
        EXPECT_EQ(a.GetUser(), b.GetUser()) << "user " << i;
        EXPECT_EQ(a.IsPasswordEncoded(), b.IsPasswordEncoded()) << "user " << i;
        if (a.IsPasswordEncoded()) {
            // Kept in locals so that begin and end belong to the same object, even if the getter
            // returns by value.
            const auto pa = a.GetPasswordRaw();
            const auto pb = b.GetPasswordRaw();
            EXPECT_TRUE(std::equal(pa.begin(), pa.end(), pb.begin())) << "user " << i;
        } else {
            EXPECT_EQ(a.GetPassword(), b.GetPassword()) << "user " << i;
        }
    }
    EXPECT_EQ(expected.GetSysName(), actual.GetSysName());
    EXPECT_EQ(expected.GetSysLocation(), actual.GetSysLocation());
    EXPECT_EQ(expected.GetContactInfo(), actual.GetContactInfo());
    EXPECT_EQ(expected.GetReadCommunity(), actual.GetReadCommunity());
    EXPECT_EQ(expected.GetWriteCommunity(), actual.GetWriteCommunity());
    EXPECT_EQ(expected.GetTrapCommunity(), actual.GetTrapCommunity());
    EXPECT_EQ(expected.GetUseHostList(), actual.GetUseHostList());
    for (std::size_t slot = 0; slot < CLUMDevice::kHostCount; ++slot) {
        EXPECT_EQ(expected.GetValidHost(slot), actual.GetValidHost(slot)) << slot;
        EXPECT_EQ(expected.GetTrapTarget(slot), actual.GetTrapTarget(slot)) << slot;
    }
}

// A test's own directory for setup files.
class TempDir
{
public:
    // Only joins the path and creates nothing, neither the file nor a directory named in it. The
    // name must be relative, since an absolute one would replace the directory.
    std::string File(const std::string& name) const { return (dir_.Path() / name).string(); }

private:
    test::ScratchDirectory dir_{"lumo_setupfile"};
};

} // namespace lumo::setupfiletest
