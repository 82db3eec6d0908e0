// Replies parsed into their record and applied to a device, per reply kind. Two replies of
// each kind with different values alternate, so every apply stores values (the costly case).
//
// No bare peer runs: parsing and applying is the work itself, with no machinery around it to
// compare against. The figures are absolute, per reply; the sender address is only a value
// written into and read from the replies, never a socket.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include <benchmark/benchmark.h>

#include "comm/lumauthtableinfo.h"
#include "comm/lumchannelconfiginfo.h"
#include "comm/lumchannelstatusinfo.h"
#include "comm/lumdeviceconfiginfo.h"
#include "comm/lumdevicestatusinfo.h"
#include "comm/lumdiscoveryinfo.h"
#include "comm/lumsnmpconfiginfo.h"
#include "comm/udpreply.h"
#include "comm/udprequest.h"
#include "comm/wirewriter.h"
#include "model/lumdevice.h"
#include "model/scramble.h"

namespace {

using namespace lumo;
using Bytes = std::vector<std::uint8_t>;
constexpr std::uint32_t kSender = 0x7F000002;

// Hands fill a buffer of the largest datagram size and afterwards cuts it to what the writer used.
// The cut matters: Datagram takes its length field from the vector's size, so leftover zeros would
// count as reply data.
template <typename Fill> Bytes Build(Fill fill)
{
    Bytes out(kMaxDatagram);
    WireWriter w(out);
    fill(w);
    out.resize(w.Size());
    return out;
}

// The order and width of the calls are the wire layout, here as in the other makers; a field moved
// or resized shifts everything after it.
Bytes Identify(std::uint32_t v)
{
    return Build([&](WireWriter& w) {
        w.U16(2);
        w.U8(4);
        w.U8(0);
        w.U8(4);
        w.U8(static_cast<std::uint8_t>(v));
        w.U32(0x0B);
        w.U16(16);
        w.U16(0);
        w.U32(v);
        w.U32(v);
        w.U32(v);
        w.Text(v ? "device one" : "device two", 64);
        w.Text(v ? "4.2.7" : "4.2.8", 125);
        w.U16(2);
    });
}

// The numbers follow v: 1 gives 0xFFFFFF01, 9601 and 19201, while 2 gives 0xFFFFFF02, 9602 and
// 19202.
Bytes DeviceConfig(std::uint32_t v)
{
    return Build([&](WireWriter& w) {
        w.U16(0x3F);
        w.U32(kSender);
        w.U32(0xFFFFFF00 + v);
        w.U32(v);
        w.U32(v);
        w.U32(9600 + v);
        w.Text(v ? "desc one" : "desc two", 64);
        w.U8(static_cast<std::uint8_t>(v));
        w.U8(1);
        w.U32(v);
        w.U8(static_cast<std::uint8_t>(v));
        w.U16(3);
        // Two rounds, the same count that BM_Reply passes to SetPortCount.
        for (int p = 0; p < 2; ++p) {
            w.U32(v + p);
            w.U16(static_cast<std::uint16_t>(v));
            w.U32(19200 + v);
        }
    });
}

Bytes ChannelConfig(std::uint32_t v)
{
    return Build([&](WireWriter& w) {
        // Sixteen set bits, as many as there are channel blocks below.
        w.U32(0xFFFF);
        w.U16(0x3F);
        for (int ch = 0; ch < 16; ++ch) {
            w.U32(v + ch);
            w.U8(1);
            w.U8(static_cast<std::uint8_t>(ch));
            w.U8(static_cast<std::uint8_t>(v % 28));
            w.U8(static_cast<std::uint8_t>(v));
            w.U8(2);
            w.Text(v ? "channel a" : "channel b", 64);
            w.U8(static_cast<std::uint8_t>(v));
            w.U32(4800 + v);
            // A negative value travels as its 16-bit two's complement: v = 1 gives -21, written as
            // 0xFFEB.
            w.U16(static_cast<std::uint16_t>(-20 - static_cast<int>(v)));
            w.U8(0);
        }
    });
}

Bytes DeviceStatus(std::uint32_t v)
{
    return Build([&](WireWriter& w) {
        w.U16(0x0F);
        for (int i = 0; i < 10; ++i)
            w.U32(v + i);
        w.Text(v ? "4.2.7" : "4.2.8", 128);
        w.U32(v);
        w.U32(~v);
        w.U16(3);
        // v = 1 writes 3 to 24 and v = 2 writes 6 to 27, so each word differs between the two
        // replies.
        for (int i = 0; i < 22; ++i)
            w.U32(v * 3 + i);
    });
}

Bytes ChannelStatus(std::uint32_t v)
{
    return Build([&](WireWriter& w) {
        w.U32(0xFFFF);
        w.U16(0x0F);
        for (int ch = 0; ch < 16; ++ch) {
            for (int i = 0; i < 19; ++i)
                w.U8(static_cast<std::uint8_t>(v + i));
            // i counts bytes, so the 112 bytes go out as 28 words: 100, 104 and on to 208 for v =
            // 1, each 100 higher for v = 2.
            for (int i = 0; i < 28 + 56 + 28; i += 4)
                w.U32(v * 100 + i);
        }
    });
}

Bytes AuthTable(std::uint32_t v)
{
    Bytes plain = Build([&](WireWriter& w) {
        for (int e = 0; e < 5; ++e) {
            w.U16(static_cast<std::uint16_t>(0x8000 | (v + e)));
            w.Text(v ? "user" : "resu", 41);
            // Runs from 2 to 81 for v = 1 and from 3 to 82 for v = 2, so none of the 80 bytes is
            // zero.
            for (int i = 0; i < 80; ++i)
                w.U8(static_cast<std::uint8_t>(1 + v + i));
            w.U8(0);
        }
    });
    // Scrambled only once the table is complete, because the key byte depends on the offset from
    // the table's start: byte 5 takes key[1]. The same XOR applied again gives the plain bytes
    // back.
    const auto key = ScrambleKey();
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] ^= key[i % 4];
    return plain;
}

Bytes Snmp(std::uint32_t v)
{
    return Build([&](WireWriter& w) {
        w.Text(v ? "name" : "eman", 101);
        w.Text("location", 101);
        w.Text("contact", 101);
        w.Text("public", 65);
        w.Text("private", 65);
        w.Text(v ? "trap" : "part", 65);
        w.U8(static_cast<std::uint8_t>(v));
        for (int i = 0; i < 10; ++i)
            w.U32(v + i);
    });
}

// Frames a reply datagram around part B, as it arrives from the socket.
Bytes Datagram(std::uint16_t command, const Bytes& partB)
{
    // The header takes 8 bytes, so part B may be at most kMaxDatagram less 8, and its size must
    // also fit the 16-bit length field.
    Bytes out(kMaxDatagram);
    WireWriter w(out);
    w.U8(0);
    w.U8(0x41);
    w.U16(command);
    w.U16(0);
    w.U16(static_cast<std::uint16_t>(partB.size()));
    w.Bytes(partB);
    out.resize(w.Size());
    return out;
}

// Parses the reply of the command and applies it to a device, alternating two replies with
// different values so that every apply changes the device.
template <typename Record, std::uint16_t command, Bytes (*make)(std::uint32_t)>
void BM_Reply(benchmark::State& state)
{
    // Built before the timed loop, so the figures leave out the cost of making the replies.
    const std::array<Bytes, 2> replies = {Datagram(command, make(1)), Datagram(command, make(2))};
    // Record and device live through all iterations: each apply meets the values the other reply
    // left behind. Fresh ones per iteration would measure a first fill instead.
    Record record;
    CLUMDevice device;
    device.SetIPAddress(kSender);
    device.SetPortCount(2);
    std::size_t i = 0;
    for (auto _ : state) {
        ReplyHeader header;
        const Bytes& datagram = replies[i++ & 1];
        // SkipWithError only marks the run as failed; the break is what leaves the loop.
        if (CheckReply(datagram, command, &header) != kReplyGood) {
            state.SkipWithError("reply rejected");
            break;
        }
        bool parsed;
        // The discovery record's ParseFrom takes a third argument. if constexpr keeps the call
        // that does not fit Record from being compiled; a plain if would need both to be valid.
        if constexpr (std::is_same_v<Record, CLUMDiscoveryInfo>)
            parsed = record.ParseFrom(header.partB, kSender, false);
        else
            parsed = record.ParseFrom(header.partB, kSender);
        if (!parsed) {
            state.SkipWithError("reply not parsed");
            break;
        }
        // DoNotOptimize keeps the result in use, so the compiler cannot drop it as unneeded.
        std::uint16_t groups = 0, channels = 0;
        benchmark::DoNotOptimize(record.ApplyTo(&device, &groups, &channels));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // Counts whole datagrams, header included. The first reply stands for both, as a maker writes
    // the same fields at the same widths for either v.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * replies[0].size()));
}

// Record, command and maker must belong together. The command is both written into the datagram
// and expected by CheckReply, so that comparison cannot reveal a wrong pairing.
BENCHMARK_TEMPLATE(BM_Reply, CLUMDiscoveryInfo, kCmdIdentify, Identify);
BENCHMARK_TEMPLATE(BM_Reply, CLUMDeviceConfigInfo, kCmdDeviceConfig, DeviceConfig);
BENCHMARK_TEMPLATE(BM_Reply, CLUMChannelConfigInfo, kCmdChannelConfig, ChannelConfig);
BENCHMARK_TEMPLATE(BM_Reply, CLUMAuthTableInfo, kCmdAuthTable, AuthTable);
BENCHMARK_TEMPLATE(BM_Reply, CLUMDeviceStatusInfo, kCmdDeviceStatus, DeviceStatus);
BENCHMARK_TEMPLATE(BM_Reply, CLUMChannelStatusInfo, kCmdChannelStatus, ChannelStatus);
BENCHMARK_TEMPLATE(BM_Reply, CLUMSNMPConfigInfo, kCmdSnmpConfig, Snmp);

} // namespace

BENCHMARK_MAIN();
