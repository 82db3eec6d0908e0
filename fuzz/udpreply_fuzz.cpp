// Reply datagrams from the network: the first input byte picks the command the reply must
// answer, the rest is the datagram. The frame is checked, part B is parsed into its record
// and the record applied to a device, as a session and its window do.
#include <cstddef>
#include <cstdint>
#include <span>

#include "comm/lumauthtableinfo.h"
#include "comm/lumchannelconfiginfo.h"
#include "comm/lumchannelstatusinfo.h"
#include "comm/lumdeviceconfiginfo.h"
#include "comm/lumdevicestatusinfo.h"
#include "comm/lumdiscoveryinfo.h"
#include "comm/lumsnmpconfiginfo.h"
#include "comm/udpreply.h"
#include "model/lumdevice.h"

namespace {

constexpr std::uint32_t kSender = 0x7F000002;

template <typename Record>
void ParseAndApply(Record& record, std::span<const std::uint8_t> partB, lumo::CLUMDevice& device)
{
    if (record.ParseFrom(partB, kSender)) {
        std::uint16_t groups = 0, channels = 0;
        record.ApplyTo(&device, &groups, &channels);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace lumo;
    if (size < 1)
        return 0;
    static CLUMDevice device;
    device.SetIPAddress(kSender);
    device.SetPortCount(data[0] >> 7 ? 2 : 1);

    const std::uint16_t command = data[0] % kCmdCount;
    const std::span<const std::uint8_t> datagram(data + 1, size - 1);
    ReplyHeader header;
    const ReplyOutcome outcome = CheckReply(datagram, command, &header);
    // A frame that fails is never parsed; fuzz the parsers on the raw bytes then, so they
    // see inputs a broken frame would otherwise keep from them.
    const std::span<const std::uint8_t> partB =
        outcome == kReplyGood || outcome == kReplyStatus ? header.partB : datagram;

    switch (command) {
    case kCmdIdentify: {
        static CLUMDiscoveryInfo record;
        if (record.ParseFrom(partB, kSender, header.lenA > 0)) {
            device.ApplyIdentity(record.GetData());
            record.ApplyTo(&device, nullptr, nullptr);
        }
        break;
    }
    case kCmdLogin: {
        std::uint16_t rights = 0;
        ParseLoginReply(partB, &rights);
        break;
    }
    case kCmdDeviceConfig: {
        static CLUMDeviceConfigInfo record;
        ParseAndApply(record, partB, device);
        break;
    }
    case kCmdChannelConfig: {
        static CLUMChannelConfigInfo record;
        ParseAndApply(record, partB, device);
        break;
    }
    case kCmdAuthTable: {
        static CLUMAuthTableInfo record;
        ParseAndApply(record, partB, device);
        break;
    }
    case kCmdDeviceStatus: {
        static CLUMDeviceStatusInfo record;
        ParseAndApply(record, partB, device);
        break;
    }
    case kCmdChannelStatus: {
        static CLUMChannelStatusInfo record;
        ParseAndApply(record, partB, device);
        break;
    }
    case kCmdSnmpConfig: {
        static CLUMSNMPConfigInfo record;
        ParseAndApply(record, partB, device);
        break;
    }
    default: {
        std::size_t expected = 0;
        FixedReplySize(command, &expected);
        break;
    }
    }
    return 0;
}
