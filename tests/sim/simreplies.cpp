/*
 * Encodes a device state into the data parts of the replies. The configuration and status builders
 * first cut the request down to what the device has, write the resulting masks, and then append
 * the chosen sections in rising bit order. Sections carry no tag or length of their own, so a
 * reader finds its way by the masks alone, and the order and width of the writes are the format.
 */
#include "simreplies.h"

#include <algorithm>

#include "model/scramble.h"
#include "simwire.h"

namespace lumo::sim {

// Six sections exist, bits 0x01 to 0x20; a request for 0xFFFF is answered with 0x3F.
std::uint16_t KnownDeviceConfigSections(std::uint16_t asked)
{
    return asked & 0x3F;
}

std::uint16_t KnownChannelConfigSections(std::uint16_t asked)
{
    return asked & 0x3F;
}

// Four sections exist, bits 0x01 to 0x08.
std::uint16_t KnownDeviceStatusSections(std::uint16_t asked)
{
    return asked & 0x0F;
}

std::uint16_t KnownChannelStatusSections(std::uint16_t asked)
{
    return asked & 0x0F;
}

// With 2 channels, a request for 0x0F becomes 0x03. The cap at 16 matches the channel array, so
// the builders never index past it.
std::uint32_t ExistingChannels(const SimDeviceState& s, std::uint32_t asked)
{
    const std::uint32_t count = std::min<std::uint32_t>(s.channelCount, 16);
    const std::uint32_t all = count >= 16 ? 0xFFFFu : (1u << count) - 1;
    return asked & all;
}

std::vector<std::uint8_t> IdentifyPartB(const SimDeviceState& s)
{
    SimBytes b;
    b.U16(s.identifyVersion);
    b.U8(s.type);
    b.U8(s.mode);
    b.U8(s.totalSessions);
    b.U8(s.availableSessions);
    b.U32(s.capabilities);
    b.U16(s.channelCount);
    b.U16(s.gpioCount);
    for (std::uint32_t mask : s.indicatorMasks)
        b.U32(mask);
    const auto text = [&b, &s](const std::string& text8, std::size_t width) {
        if (s.identifyTextsFillFields)
            b.Unterminated(text8, width);
        else
            b.Text(text8, width);
    };
    text(s.name, 64);
    // Version 1 has a firmware text 128 wide and ends there. From version 2 the text is 125 wide
    // and the port count follows. Version 0 gets neither.
    if (s.identifyVersion == 1)
        text(s.firmwareVersion, 128);
    if (s.identifyVersion >= 2) {
        text(s.firmwareVersion, 125);
        b.U16(s.portCount);
    }
    return b.Take();
}

std::vector<std::uint8_t> LoginPartB(std::uint16_t rights)
{
    SimBytes b;
    b.U16(rights);
    return b.Take();
}

std::vector<std::uint8_t> DeviceConfigPartB(const SimDeviceState& s, std::uint16_t sections)
{
    // Masked before it is written, so the reply announces exactly the sections that follow.
    sections = KnownDeviceConfigSections(sections);
    SimBytes b;
    b.U16(sections);
    if (sections & 0x01) {
        b.U32(s.configIPAddress);
        b.U32(s.netmask);
        b.U32(s.gateway);
    }
    // Reports port 0 alone and leaves out its destination port; section 0x20 has it, for each
    // existing port.
    if (sections & 0x02) {
        b.U32(s.ports[0].ipAddress);
        b.U32(s.ports[0].baudRate);
    }
    if (sections & 0x04)
        b.Text(s.description, 64);
    if (sections & 0x08) {
        b.U8(s.gpioMode);
        b.U8(s.gpioKeypanel);
        b.U32(s.gpioIPAddress);
    }
    if (sections & 0x10)
        b.U8(s.ethernetState);
    if (sections & 0x20) {
        // Without ports the section shrinks to this mask of 0. Counts above 2 are treated as 2,
        // the size of the port array.
        const std::uint16_t ports = s.portCount >= 2 ? 0x3 : s.portCount == 1 ? 0x1 : 0x0;
        b.U16(ports);
        for (int p = 0; p < 2; ++p) {
            if (!(ports & (1 << p)))
                continue;
            b.U32(s.ports[p].ipAddress);
            b.U16(s.ports[p].destPort);
            b.U32(s.ports[p].baudRate);
        }
    }
    return b.Take();
}

std::vector<std::uint8_t> ChannelConfigPartB(const SimDeviceState& s, std::uint32_t channels,
                                             std::uint16_t sections)
{
    channels = ExistingChannels(s, channels);
    sections = KnownChannelConfigSections(sections);
    SimBytes b;
    b.U32(channels);
    b.U16(sections);
    // Grouped by channel: all sections of one channel come before the next channel. Channels 0x05
    // with sections 0x03 take 6 bytes of masks and 7 for each channel, 20 in all.
    for (int ch = 0; ch < 16; ++ch) {
        if (!(channels & (1u << ch)))
            continue;
        const SimChannel& c = s.channels[ch];
        if (sections & 0x01) {
            b.U32(c.destIPAddress);
            b.U8(c.destType);
            b.U8(c.destChannel);
        }
        if (sections & 0x02)
            b.U8(c.codingProfile);
        if (sections & 0x04) {
            // Negative gains travel as two's complement, so -1 is sent as 0xFF; the threshold
            // below does the same in 16 bits, -30 as 0xFFE2.
            b.U8(static_cast<std::uint8_t>(c.inputGain));
            b.U8(static_cast<std::uint8_t>(c.outputGain));
        }
        if (sections & 0x08)
            b.Text(c.description, 64);
        if (sections & 0x10) {
            b.U8(c.pollingID);
            b.U32(c.pollingBaud);
        }
        if (sections & 0x20) {
            b.U16(static_cast<std::uint16_t>(c.vadThreshold));
            // Still part of the layout: without it, everything after this section would move up by
            // one byte.
            b.U8(0xA5); // not used
        }
    }
    return b.Take();
}

std::vector<std::uint8_t> DeviceStatusPartB(const SimDeviceState& s, std::uint16_t sections)
{
    sections = KnownDeviceStatusSections(sections);
    SimBytes b;
    b.U16(sections);
    if (sections & 0x01) {
        // Port 0 without its destination port (index 8).
        for (int i = 0; i < 11; ++i)
            if (i != 8)
                b.U32(s.ports[0].status[i]);
    }
    if (sections & 0x02)
        b.Text(s.firmwareVersion, 128);
    if (sections & 0x04) {
        b.U32(s.gpioInputs);
        b.U32(s.gpioOutputs);
    }
    // Unlike section 0x01, this one sends all eleven values, destination port included, for each
    // port in the mask.
    if (sections & 0x08) {
        const std::uint16_t ports = s.portCount >= 2 ? 0x3 : s.portCount == 1 ? 0x1 : 0x0;
        b.U16(ports);
        for (int p = 0; p < 2; ++p) {
            if (!(ports & (1 << p)))
                continue;
            for (std::uint32_t v : s.ports[p].status)
                b.U32(v);
        }
    }
    return b.Take();
}

std::vector<std::uint8_t> ChannelStatusPartB(const SimDeviceState& s, std::uint32_t channels,
                                             std::uint16_t sections)
{
    channels = ExistingChannels(s, channels);
    sections = KnownChannelStatusSections(sections);
    SimBytes b;
    b.U32(channels);
    b.U16(sections);
    for (int ch = 0; ch < 16; ++ch) {
        if (!(channels & (1u << ch)))
            continue;
        const SimChannel& c = s.channels[ch];
        // Takes 19 bytes a channel, the two unused ones included.
        if (sections & 0x01) {
            b.U16(c.attempts);
            b.U16(c.drops);
            b.U8(c.origination);
            b.U8(c.termination);
            b.U8(c.state);
            b.U8(c.releaseReason);
            b.U8(c.profileInUse);
            b.U32(c.duration);
            b.U16(c.statusWord);
            b.U16(c.statusWord2);
            b.U16(0xBEEF); // two bytes not used
        }
        // Takes 28 bytes a channel: 6, 16, 4 unused and 2 for the jitter.
        if (sections & 0x02) {
            for (std::uint16_t v : c.playout16)
                b.U16(v);
            for (std::uint32_t v : c.playout32)
                b.U32(v);
            b.U32(0xDEADBEEF); // not used
            b.U16(c.jitter);
        }
        if (sections & 0x04)
            for (std::uint32_t v : c.packets)
                b.U32(v);
        if (sections & 0x08)
            for (std::uint32_t v : c.errors)
                b.U32(v);
    }
    return b.Take();
}

// Writes all five accounts, empty slots too, so the table's size does not depend on how many are
// in use.
std::vector<std::uint8_t> AuthTablePartB(const SimDeviceState& s)
{
    SimBytes b;
    for (const SimAccount& a : s.accounts) {
        b.U16(a.rights);
        b.Text(a.user, 41);
        b.Raw(a.key);
        b.U8(0);
    }
    std::vector<std::uint8_t> out = b.Take();
    const auto key = ScrambleKey();
    // The four key bytes repeat from the start of the table, not of each account. XOR undoes
    // itself, so a reader applies the same key from the same offset.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] ^= key[i % 4];
    return out;
}

// There is no section mask here: every text is sent at a fixed width, and both lists carry all
// five addresses even when useHostList is 0.
std::vector<std::uint8_t> SnmpPartB(const SimDeviceState& s)
{
    SimBytes b;
    b.Text(s.sysName, 101);
    b.Text(s.sysLocation, 101);
    b.Text(s.contactInfo, 101);
    b.Text(s.readCommunity, 65);
    b.Text(s.writeCommunity, 65);
    b.Text(s.trapCommunity, 65);
    b.U8(s.useHostList);
    for (std::uint32_t h : s.validHosts)
        b.U32(h);
    for (std::uint32_t h : s.trapTargets)
        b.U32(h);
    return b.Take();
}

} // namespace lumo::sim
