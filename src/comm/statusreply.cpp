/*
 * Decodes device and channel status replies, whose leading masks say which blocks follow. Both
 * parsers read in fixed bit order into a local record and note there what they understood. A reply
 * is accepted only if that matches the announced masks and no bytes are left over. The caller's
 * record is written on success alone, and a null `out` turns the call into a mere check.
 */
#include "comm/replyparser.h"
#include "comm/wirereader.h"

namespace lumo {
namespace {

// The ten values of section 0x01, or the eleven of section 0x08 with the destination port
// between the received-from address and the bytes lost.
void ReadPort(WireReader& reader, PortStatusValues& p, bool withDestPort)
{
    // Without the destination port its slot is set to 0 and nothing is read, so the values after
    // it keep the same index in both layouts.
    for (std::size_t i = 0; i < p.size(); ++i)
        p[i] = (i != kPortDestPortIndex || withDestPort) ? reader.U32() : 0;
}

} // namespace

bool ParseDeviceStatus(std::span<const std::uint8_t> partB, DeviceStatusData* out)
{
    WireReader reader(partB);
    const std::uint16_t sections = reader.U16();
    DeviceStatusData d;
    // This form has no port mask and describes port 0. If the reply also has section 0x08 with
    // port 0 in it, the later values replace these.
    if (sections & kDevStPort0) {
        ReadPort(reader, d.port[0], false);
        d.ports = 1;
        d.sections |= kDevStPort0;
    }
    if (sections & kDevStFirmware) {
        // A text that cannot be read leaves its bit clear, and the comparison at the end then
        // refuses the reply.
        if (reader.Text(kFirmwareWidth, &d.firmwareVersion))
            d.sections |= kDevStFirmware;
    }
    if (sections & kDevStGpio) {
        d.gpioInputs = reader.U32();
        d.gpioOutputs = reader.U32();
        d.sections |= kDevStGpio;
    }
    if (sections & kDevStPorts) {
        const std::uint16_t ports = reader.U16();
        // Ports come in rising order and only those in the mask take up bytes: mask 0x02 means a
        // single block, which is stored at index 1 while index 0 is left as it was.
        for (std::size_t port = 0; port < kReplyPorts; ++port) {
            if (!(ports & (1u << port)))
                continue;
            ReadPort(reader, d.port[port], true);
            d.ports |= static_cast<std::uint16_t>(1u << port);
        }
        d.sections |= kDevStPorts;
    }
    // Only understood sections were noted in the record, so an unknown bit makes the two masks
    // differ. Its block has no known length and could not be skipped.
    if (!reader.AtEnd() || d.sections != sections)
        return false;
    if (out)
        *out = std::move(d);
    return true;
}

// One section mask applies to all channels of the reply. Channel mask 0x05 with the connection and
// error sections means channel 0's two blocks, then the same two for channel 2.
bool ParseChannelStatus(std::span<const std::uint8_t> partB, ChannelStatusData* out)
{
    WireReader reader(partB);
    const std::uint32_t channels = reader.U32();
    const std::uint16_t sections = reader.U16();
    ChannelStatusData d;
    // The loop ends once a read has failed; channels not reached stay out of the record's mask.
    for (std::size_t ch = 0; ch < kReplyChannels && reader.Ok(); ++ch) {
        if (!(channels & (1u << ch)))
            continue;
        ChannelStatusValues& c = d.channel[ch];
        if (sections & kChStConnection) {
            c.connectionAttempts = reader.U16();
            c.connectionDrops = reader.U16();
            c.connectionOrigination = reader.U8();
            c.connectionTermination = reader.U8();
            c.connectionState = reader.U8();
            c.releaseReason = reader.U8();
            c.actualCodingProfile = reader.U8();
            c.connectionDuration = reader.U32();
            c.statusWord1 = reader.U16();
            c.statusWord2 = reader.U16();
            // Two bytes of the layout are not kept but must be passed over, or each later field
            // would be read from the wrong place. The same goes for the four bytes skipped in the
            // playout section.
            reader.Skip(2);
        }
        if (sections & kChStPlayout) {
            c.nominalPlayoutDelay = reader.U16();
            c.playoutBufferSize = reader.U16();
            c.averagePlayoutDelay = reader.U16();
            c.missingSequencePackets = reader.U32();
            c.replayedPackets = reader.U32();
            c.playoutBufferUnderrun = reader.U32();
            c.playoutBufferOverrun = reader.U32();
            reader.Skip(4);
            c.averageFrameJitter = reader.U16();
        }
        if (sections & kChStPackets) {
            c.voicePlayoutPacketsRx = reader.U32();
            c.voicePlayoutPacketsTx = reader.U32();
            c.silenceSuppressedPacketsTx = reader.U32();
            c.packetInterarrivalTimeMin = reader.U32();
            c.packetInterarrivalTimeMax = reader.U32();
            c.dtmfPlayoutPacketsRx = reader.U32();
            c.dtmfPlayoutPacketsTx = reader.U32();
            c.silenceDetectionPacketsRx = reader.U32();
            c.silenceDetectionPacketsTx = reader.U32();
            c.networkStatus = reader.U32();
            c.recentBandwidthUseRx = reader.U32();
            c.recentBandwidthUseTx = reader.U32();
            c.averageBandwidthUseRx = reader.U32();
            c.averageBandwidthUseTx = reader.U32();
        }
        if (sections & kChStErrors) {
            c.invalidHeaders = reader.U32();
            c.dspToMicroOverflow = reader.U32();
            c.lostPackets = reader.U32();
            c.invalidMACAddress = reader.U32();
            c.invalidSSRC = reader.U32();
            c.invalidPayload = reader.U32();
            c.invalidDestination = reader.U32();
        }
        // Noted after all of the channel's sections were read.
        d.channels |= 1u << ch;
    }
    // Sections past the four known ones have no layout: the record never carries them.
    if (d.channels != 0)
        d.sections = sections & kChStAll;
    // A channel bit at or above kReplyChannels is never noted, so it makes the masks differ and
    // the reply is refused.
    if (!reader.AtEnd() || d.channels != channels || d.sections != sections)
        return false;
    if (out)
        *out = std::move(d);
    return true;
}

} // namespace lumo
