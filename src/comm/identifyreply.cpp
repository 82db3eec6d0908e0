#include <algorithm>

#include "comm/replyparser.h"
#include "comm/wirereader.h"
#include "model/devicetypes.h"

namespace lumo {

bool ParseIdentify(std::span<const std::uint8_t> partB, DiscoveryData* out)
{
    if (partB.size() < kIdentifyMinSize)
        return false;
    WireReader reader(partB);
    DiscoveryData d;
    d.version = reader.U16();
    const std::size_t need = d.version == 0   ? kIdentifyMinSize
                             : d.version == 1 ? kIdentifyV1Size
                                              : kIdentifyV2Size;
    if (partB.size() < need)
        return false;
    const std::uint8_t type = reader.U8();
    d.deviceType = ToDeviceType(type);
    d.modeByte = reader.U8();
    d.totalSessions = reader.U8();
    d.availableSessions = reader.U8();
    d.capabilities = reader.U32();
    d.channelCount = std::min<std::uint16_t>(reader.U16(), kReplyChannels);
    d.gpioCount = std::min<std::uint16_t>(reader.U16(), kReplyGpio);
    d.indicatorMask1 = reader.U32();
    d.indicatorMask2 = reader.U32();
    d.indicatorMask3 = reader.U32();
    // A text that fills its whole field is left out; the fields behind it still count, so a
    // device with a long name is identified rather than taken for absent.
    reader.Text(kIdentifyNameWidth, &d.name);
    if (d.version >= 1) {
        const std::size_t width =
            d.version == 1 ? kIdentifyV1FirmwareWidth : kIdentifyV2FirmwareWidth;
        reader.Text(width, &d.firmwareVersion);
    }
    if (d.version >= 2)
        d.portCount = std::min<std::uint16_t>(reader.U16(), kReplyPorts);
    if (!reader.Ok())
        return false;
    if (out) {
        d.responderAddress = out->responderAddress;
        d.firstPart = out->firstPart;
        *out = std::move(d);
    }
    return true;
}

} // namespace lumo
