/*
 * Turns two kinds of configuration reply into records, one for the device and one for its
 * channels. A bit mask at the front says which sections follow, and they are read in a fixed order
 * with nothing between them, so one wrong width would shift all that comes after. Each parser
 * notes what it decoded and compares that with what was announced. The caller's record is written
 * only after this check, so a rejected reply leaves it as it was.
 */
#include "comm/replyparser.h"
#include "comm/wirereader.h"

namespace lumo {

bool ParseDeviceConfig(std::span<const std::uint8_t> partB, std::uint32_t sender,
                       DeviceConfigData* out)
{
    WireReader reader(partB);
    const std::uint16_t sections = reader.U16();
    DeviceConfigData d;
    if (sections & kDevCfgNetwork) {
        // The first four bytes are passed over and the address comes from sender instead; the skip
        // keeps netmask and gateway aligned.
        reader.Skip(4);
        d.ipAddress = sender;
        d.netmask = reader.U32();
        d.gateway = reader.U32();
        d.sections |= kDevCfgNetwork;
    }
    if (sections & kDevCfgPassThrough) {
        // This section fills port 0 only. If the ports section also has bit 0 set, it is read
        // later and overwrites both values.
        d.ptIPAddress[0] = reader.U32();
        d.ptBaudRate[0] = reader.U32();
        d.sections |= kDevCfgPassThrough;
    }
    if (sections & kDevCfgDescription) {
        if (reader.Text(kDescriptionWidth, &d.description))
            d.sections |= kDevCfgDescription;
    }
    if (sections & kDevCfgGpio) {
        d.gpioMode = reader.U8();
        d.gpioKeypanel = reader.U8();
        d.gpioIPAddress = reader.U32();
        d.sections |= kDevCfgGpio;
    }
    if (sections & kDevCfgEthernet) {
        d.ethernetState = reader.U8();
        d.sections |= kDevCfgEthernet;
    }
    if (sections & kDevCfgPorts) {
        // A set bit adds ten bytes (4 + 2 + 4). Bits from kReplyPorts up are passed over and do
        // not appear in d.ports.
        const std::uint16_t ports = reader.U16();
        for (std::size_t port = 0; port < kReplyPorts; ++port) {
            if (!(ports & (1u << port)))
                continue;
            d.ptIPAddress[port] = reader.U32();
            d.ptDestPort[port] = reader.U16();
            d.ptBaudRate[port] = reader.U32();
            d.ports |= static_cast<std::uint16_t>(1u << port);
        }
        d.sections |= kDevCfgPorts;
    }
    // A section bit without a branch above never gets into d.sections, so it rejects the reply, as
    // do left-over bytes.
    if (!reader.AtEnd() || d.sections != sections)
        return false;
    if (out)
        *out = std::move(d);
    return true;
}

bool ParseChannelConfig(std::span<const std::uint8_t> partB, ChannelConfigData* out)
{
    WireReader reader(partB);
    const std::uint32_t channels = reader.U32();
    const std::uint16_t sections = reader.U16();
    ChannelConfigData d;
    std::uint16_t read = 0;
    for (std::size_t ch = 0; ch < kReplyChannels && reader.Ok(); ++ch) {
        if (!(channels & (1u << ch)))
            continue;
        ChannelConfigValues& c = d.channel[ch];
        // Cleared for each channel, so that a section read for an earlier channel can't stand in
        // for one this channel lacks.
        read = 0;
        if (sections & kChCfgDestination) {
            c.destIPAddress = reader.U32();
            c.destType = reader.U8();
            c.destChannel = reader.U8();
            read |= kChCfgDestination;
        }
        if (sections & kChCfgCodingProfile) {
            c.codingProfile = reader.U8();
            read |= kChCfgCodingProfile;
        }
        if (sections & kChCfgGains) {
            // Gains are signed bytes: 0xFA is read as -6.
            c.inputGain = static_cast<std::int8_t>(reader.U8());
            c.outputGain = static_cast<std::int8_t>(reader.U8());
            read |= kChCfgGains;
        }
        if (sections & kChCfgDescription) {
            if (reader.Text(kDescriptionWidth, &c.description))
                read |= kChCfgDescription;
        }
        if (sections & kChCfgPolling) {
            c.keypanelPollingID = reader.U8();
            c.keypanelPollingBaud = reader.U32();
            read |= kChCfgPolling;
        }
        if (sections & kChCfgVad) {
            c.vadThreshold = static_cast<std::int16_t>(reader.U16());
            reader.Skip(1);
            read |= kChCfgVad;
        }
        // Every channel must carry every section; one short channel rejects the reply.
        if (read != (sections & kChCfgAll))
            return false;
        d.channels |= 1u << ch;
    }
    // Sections past the six known ones have no layout: the record never carries them.
    if (d.channels != 0)
        d.sections = sections & kChCfgAll;
    // A channel bit from kReplyChannels up is never visited by the loop, so the channel masks
    // differ and the reply is rejected.
    if (!reader.AtEnd() || d.channels != channels || d.sections != sections)
        return false;
    if (out)
        *out = std::move(d);
    return true;
}

} // namespace lumo
