// Sending a 16-channel device with every attribute changed to the fake device on loopback,
// through the engine and its worker loop, against a bare peer: the same conversation (a
// connect, the greeting, and the same frames, each awaiting its answer) over plain blocking
// sockets, to the same fake device. The device reads, checks and stores the same frames and
// answers them the same way on both sides, so the ratio printed at the end is what the engine,
// its worker and its progress reports add to the network and the device.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "blockingsocket.h"
#include "comm/engineworker.h"
#include "comm/lumprogressinfo.h"
#include "comm/sendengine.h"
#include "model/byteorder.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/messagesink.h"
#include "processusage.h"
#include "ratioreport.h"
#include "sim/simdevice.h"
#include "sim/simtcpsend.h"
#include "support/loopbacklease.h"

namespace {

using namespace lumo;

// The fake device both sides talk to, on a leased address.
struct FakeDevice
{
    // The three members are constructed before this body runs, so the callback can already use
    // device and tcp. An address counts as started only when both start on it, and tcp isn't tried
    // where device failed. The benchmarks read a lease address of 0 as a failed start and skip
    // themselves.
    FakeDevice()
    {
        lease = test::AllocateLoopbackAddress(
            [this](std::uint32_t address) { return device.Start(address) && tcp.Start(address); });
    }
    // Declared before tcp, which is built from it, and so destroyed after it.
    sim::SimDevice device{sim::MakeSampleState(4)};
    sim::SimTcpSend tcp{device};
    test::LoopbackLease lease;
};

// Built on the first call and kept until the program exits, so whichever benchmark runs first
// starts the device and both talk to the same one.
FakeDevice& TheDevice()
{
    static FakeDevice fake;
    return fake;
}

// Both sides start from this function: the engine sends the device itself, the bare peer the
// frames built from an equal one. A value changed here therefore changes both conversations alike.
std::unique_ptr<CLUMDevice> MakeFullyChangedDevice(std::uint32_t address)
{
    auto d = std::make_unique<CLUMDevice>();
    d->SetIPAddress(address);
    d->SetType(4);
    d->SetChannelCount(16);
    d->SetPortCount(2);
    d->SetCapabilities(0x1F);
    CLoginEntry* login = d->GetLogin();
    // The same user, password and rights go into auth entry 0 below, there with true as the last
    // argument instead of false.
    login->SetUser("admin", false);
    login->SetPassword("secret", false);
    login->SetRights(0x801F, false);

    d->SetConfigIPAddress(0x0A000002, true);
    d->SetNetmask(0xFFFFFF00, true);
    d->SetGateway(0x0A000001, true);
    d->SetDescription("Every attribute changed", true);
    for (std::size_t p = 0; p < 2; ++p) {
        d->SetPTIPAddress(p, 0x0A000010 + static_cast<std::uint32_t>(p), true);
        d->SetPTDestPort(p, 1, true);
        d->SetPTBaudRate(p, 9600, true);
    }
    d->SetGPIOMode(1, true);
    d->SetGPIOIPAddress(0x0A000020, true);
    d->SetGPIOKeypanel(2, true);
    d->SetEthernetState(3, true);
    // The bound repeats the channel count set above, as the port loop's does the port count;
    // change them together.
    for (std::size_t ch = 0; ch < 16; ++ch) {
        CLUMChannel* c = d->GetChannel(ch);
        c->SetDestIPAddress(0x0A000100 + static_cast<std::uint32_t>(ch), true);
        c->SetDestType(2, true);
        c->SetDestChannel(static_cast<std::uint8_t>(ch), true);
        c->SetCodingProfile(static_cast<std::uint8_t>(ch), true);
        c->SetVADThreshold(-35, true);
        c->SetInputGain(3, true);
        c->SetOutputGain(-3, true);
        c->SetDescription("Channel description " + std::to_string(ch), true);
        c->SetKeypanelPollingID(static_cast<std::uint8_t>(ch + 1), true);
        c->SetKeypanelPollingBaud(76800, true);
    }
    d->GetAuthEntry(0)->SetUser("admin", true);
    d->GetAuthEntry(0)->SetPassword("secret", true);
    d->GetAuthEntry(0)->SetRights(0x801F, true);
    // Starts at 1 because entry 0 already holds the login's account; these four get other rights.
    for (std::size_t u = 1; u < 5; ++u) {
        d->GetAuthEntry(u)->SetUser("user" + std::to_string(u), true);
        d->GetAuthEntry(u)->SetPassword("password" + std::to_string(u), true);
        d->GetAuthEntry(u)->SetRights(0x8003, true);
    }
    d->SetSysName("system", true);
    d->SetSysLocation("location", true);
    d->SetContactInfo("contact", true);
    d->SetReadCommunity("public", true);
    d->SetWriteCommunity("private", true);
    d->SetTrapCommunity("traps", true);
    d->SetUseHostList(1, true);
    for (std::size_t i = 0; i < 5; ++i) {
        d->SetValidHost(i, 0x0A000200 + static_cast<std::uint32_t>(i), true);
        d->SetTrapTarget(i, 0x0A000300 + static_cast<std::uint32_t>(i), true);
    }
    return d;
}

// Waits for the worker's outcome posts.
class OutcomeSink : public MessageSink
{
public:
    // Messages other than the two outcomes are accepted and dropped, so progress posts never wake
    // the benchmark. The lock is released before the notify, so the woken thread needn't wait for
    // it.
    bool PostMessage(std::uint32_t message, WPARAM, LPARAM) override
    {
        if (message != UWM_SEND_COMPLETE && message != UWM_SEND_FAILED)
            return true;
        {
            std::lock_guard lock(mutex_);
            outcome_ = message;
        }
        done_.notify_one();
        return true;
    }

    // Blocks until an outcome is there, and returns at once if it was posted before the call.
    // Clearing it makes the next iteration wait for its own outcome. There is a single slot, with
    // 0 meaning empty, so each started send needs one Wait before the next.
    std::uint32_t Wait()
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return outcome_ != 0; });
        const std::uint32_t outcome = outcome_;
        outcome_ = 0;
        return outcome;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    std::uint32_t outcome_ = 0;
};

void BM_SendFullyChangedDevice(benchmark::State& state)
{
    const std::uint32_t address = TheDevice().lease.Address();
    if (address == 0) {
        state.SkipWithError("fake device did not start");
        return;
    }
    CLUMDeviceList list;
    list.Add(MakeFullyChangedDevice(address));
    CLUMProgressInfo progress;
    CLumSettings settings;
    CSendEngine engine(&progress, settings);
    OutcomeSink sink;
    // Declared after the engine, progress, sink and list it is given, so it is destroyed before
    // them.
    CEngineWorker worker(engine, progress, sink, kSendEngineMessages, &list);
    worker.Start();
    // A send that waited for one of the engine's timed ticks instead of the network would
    // show as an outlier of 100 ms or more.
    double slowest = 0;
    // Taken once the worker has started, and read again before it stops, so neither counts towards
    // the figures.
    const bench::ProcessUsage usage = bench::ProcessUsage::Now();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        engine.SetDevice(list.GetAt(0), 0);
        // The command is queued before the signal, so the worker finds it when it wakes.
        engine.PostCommand({kEngineStart});
        worker.Signal();
        // SkipWithError doesn't leave the loop by itself; the break does, and worker.Stop() below
        // still runs.
        if (sink.Wait() != UWM_SEND_COMPLETE) {
            state.SkipWithError(progress.GetData().text.c_str());
            break;
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - started;
        slowest = std::max(slowest, took.count());
    }
    bench::CountProcessUsage(state, usage);
    worker.Stop();
    state.counters["slowest_us"] = slowest;
}
// This thread sleeps in Wait for most of a send, so its own processor time would be a poor basis
// for choosing the iteration count; real time is used instead.
BENCHMARK(BM_SendFullyChangedDevice)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The frames the engine sends for that device, in order.
std::vector<std::vector<std::uint8_t>> ConversationFrames(std::uint32_t address)
{
    auto d = MakeFullyChangedDevice(address);
    std::vector<std::vector<std::uint8_t>> frames;
    std::uint16_t sequence = 1;
    // Relies on the message types being consecutive numbers in sending order. A type below
    // kSendCommit with an empty payload gets no frame and uses up no sequence number; from
    // kSendCommit on, a frame is made even without payload.
    for (std::uint16_t type = kSendLogin; type <= kSendFinish; ++type) {
        const std::vector<std::uint8_t> payload = CSendEngine::BuildPayload(*d, type, false);
        if (payload.empty() && type < kSendCommit)
            continue;
        // The header is 9 bytes: the 3-byte mark, then length, sequence and type of 2 bytes each,
        // high byte first. The length counts what follows it, so a 10-byte payload gives a 19-byte
        // frame with length 14, and an empty one 9 bytes with length 4.
        std::vector<std::uint8_t> frame(9 + payload.size());
        std::copy_n("CMD", 3, frame.begin());
        PutU16BE(frame.data() + 3, static_cast<std::uint16_t>(payload.size() + 4));
        PutU16BE(frame.data() + 5, sequence++);
        PutU16BE(frame.data() + 7, type);
        std::copy(payload.begin(), payload.end(), frame.begin() + 9);
        frames.push_back(std::move(frame));
    }
    return frames;
}

// Takes address and port in host byte order and converts both to network order.
sockaddr_in Address(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(port);
    return sa;
}

// The same conversation with blocking sockets, to the same fake device.
void BM_BareRoundTrips(benchmark::State& state)
{
    const std::uint32_t address = TheDevice().lease.Address();
    if (address == 0) {
        state.SkipWithError("fake device did not start");
        return;
    }
    // Built once, outside the timed loop, so the bare side's time holds only socket work.
    const auto frames = ConversationFrames(address);
    const sockaddr_in sa = Address(address, CSendEngine::kDevicePort);
    const int one = 1;
    std::uint8_t reply[CSendEngine::kReplySize];
    double slowest = 0;
    const bench::ProcessUsage usage = bench::ProcessUsage::Now();
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        // Each iteration opens its own connection. TCP_NODELAY keeps a small frame from being held
        // back while earlier data is unacknowledged.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        // The greeting is read into the same buffer and has the size of a reply; its content isn't
        // checked.
        bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 &&
                  bench::ReceiveAll(fd, reply, sizeof reply);
        // Once ok is false the remaining frames are neither sent nor awaited, yet the socket is
        // still closed. The 16-bit value at byte 9 of a reply must be 0 for the frame to count as
        // accepted.
        for (const auto& frame : frames) {
            ok = ok && bench::SendAll(fd, frame.data(), frame.size()) &&
                 bench::ReceiveAll(fd, reply, sizeof reply) && GetU16BE(reply + 9) == 0;
        }
        ::close(fd);
        if (!ok) {
            state.SkipWithError("bare exchange failed");
            break;
        }
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - started;
        slowest = std::max(slowest, took.count());
    }
    bench::CountProcessUsage(state, usage);
    state.counters["slowest_us"] = slowest;
    // Round trips per iteration, without the greeting.
    state.counters["frames"] = static_cast<double>(frames.size());
}
BENCHMARK(BM_BareRoundTrips)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // The names must match the benchmark functions exactly, since a pair without runs on both
    // sides prints no ratio. A run that ended in SkipWithError is left out too, and the exit code
    // stays 0.
    return lumo::bench::RunWithRatios(&argc, argv,
                                      {{"BM_SendFullyChangedDevice", "BM_BareRoundTrips"}})
               ? 0
               : 1;
}
