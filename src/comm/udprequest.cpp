/*
 * Builds the requests of the device protocol and lays them out as datagrams. Each Make function
 * returns a command with its payload parts, either empty or written through WithPartB; nothing is
 * framed at that point. FrameRequest then adds the status, session byte and lengths, so one
 * request can be framed again under another session byte.
 */
#include "comm/udprequest.h"

#include <algorithm>

#include "comm/wirewriter.h"

namespace lumo {
namespace {

UdpRequest Bare(std::uint16_t command)
{
    UdpRequest request;
    request.command = command;
    return request;
}

// The fill callback writes straight into the 82-byte part B array, and the size is what the writer
// has stored. A new payload must fit that array, since a write that does not fit stores nothing.
template <typename Fill> UdpRequest WithPartB(std::uint16_t command, Fill fill)
{
    UdpRequest request = Bare(command);
    WireWriter writer(request.partB.bytes);
    fill(writer);
    request.partB.size = static_cast<std::uint16_t>(writer.Size());
    return request;
}

// Writes exactly 41 bytes whatever the input: a 5-byte field gets 36 zeros, a 50-byte one is cut
// to 40 and gets one. Two fields make the 82 bytes of kLoginRequestSize.
void LoginField(WireWriter& writer, std::span<const std::uint8_t> field)
{
    const std::size_t count = std::min(field.size(), kLoginFieldWidth);
    writer.Bytes(field.first(count));
    writer.Zeros(kLoginFieldWidth - count + 1);
}

} // namespace

UdpRequest MakeIdentifyRequest(bool broadcast)
{
    UdpRequest request = Bare(kCmdIdentify);
    if (!broadcast) {
        request.partA.bytes[0] = 1;
        request.partA.size = 1;
    }
    return request;
}

UdpRequest MakeLoginRequest(std::span<const std::uint8_t> user,
                            std::span<const std::uint8_t> password)
{
    return WithPartB(kCmdLogin, [&](WireWriter& w) {
        LoginField(w, user);
        LoginField(w, password);
    });
}

UdpRequest MakeDeviceConfigRequest(std::uint16_t sections)
{
    return WithPartB(kCmdDeviceConfig, [&](WireWriter& w) { w.U16(sections); });
}

UdpRequest MakeChannelConfigRequest(std::uint32_t channels, std::uint16_t sections)
{
    return WithPartB(kCmdChannelConfig, [&](WireWriter& w) {
        w.U32(channels);
        w.U16(sections);
    });
}

UdpRequest MakeAuthTableRequest()
{
    return Bare(kCmdAuthTable);
}

UdpRequest MakeDeviceStatusRequest(std::uint16_t sections)
{
    return WithPartB(kCmdDeviceStatus, [&](WireWriter& w) { w.U16(sections); });
}

UdpRequest MakeChannelStatusRequest(std::uint32_t channels, std::uint16_t sections)
{
    return WithPartB(kCmdChannelStatus, [&](WireWriter& w) {
        w.U32(channels);
        w.U16(sections);
    });
}

UdpRequest MakeClearStatisticsRequest(std::uint32_t channels, std::uint16_t statistics)
{
    return WithPartB(kCmdClearStatistics, [&](WireWriter& w) {
        w.U32(channels);
        w.U16(statistics);
    });
}

UdpRequest MakeRebootRequest()
{
    return Bare(kCmdReboot);
}

UdpRequest MakeTearDownChannelsRequest(std::uint32_t channels)
{
    return WithPartB(kCmdTearDownChannels, [&](WireWriter& w) { w.U32(channels); });
}

UdpRequest MakeLogoutRequest()
{
    return Bare(kCmdLogout);
}

UdpRequest MakeSnmpConfigRequest()
{
    return Bare(kCmdSnmpConfig);
}

bool MakeClearPTCountersRequest(std::uint32_t port, UdpRequest* request)
{
    // Ports stop at 15 because the port travels as one bit of a 16-bit mask.
    if (!request || port >= 16)
        return false;
    if (port == 0)
        *request = Bare(kCmdClearPTCounters);
    else
        *request = WithPartB(kCmdClearPTCounters,
                             [&](WireWriter& w) { w.U16(static_cast<std::uint16_t>(1u << port)); });
    return true;
}

bool FrameRequest(std::uint8_t sessionByte, std::uint16_t command,
                  std::span<const std::uint8_t> partB, std::span<const std::uint8_t> partA,
                  UdpDatagram* out)
{
    if (!out)
        return false;
    // Cleared before any check, so a failed call leaves View() empty even if some bytes were
    // already written.
    out->length = 0;
    // The lengths go out as 16-bit words; a size of 70000 would wrap to 4464 in the casts below.
    if (partA.size() > 0xFFFF || partB.size() > 0xFFFF)
        return false;
    WireWriter writer(out->bytes);
    writer.U8(0);
    writer.U8(sessionByte);
    writer.U16(command);
    writer.U16(static_cast<std::uint16_t>(partA.size()));
    writer.Bytes(partA);
    writer.U16(static_cast<std::uint16_t>(partB.size()));
    writer.Bytes(partB);
    // A failed writer stays failed, so this one test covers every write above. The buffer leaves
    // 4004 - 8 = 3996 bytes for both parts together.
    if (!writer.Ok())
        return false;
    out->length = static_cast<std::uint32_t>(writer.Size());
    return true;
}

bool FrameRequest(std::uint8_t sessionByte, const UdpRequest& request, UdpDatagram* out)
{
    return FrameRequest(sessionByte, request.command, request.partB.View(), request.partA.View(),
                        out);
}

} // namespace lumo
