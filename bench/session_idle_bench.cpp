// CPU time that the session thread and the presence poller use while they wait: both must
// sleep in their waits, never spin. Each case runs its thread for the given number of seconds
// (30 by default) while the benchmark's own thread sleeps, and reports the process CPU time
// spent meanwhile, in milliseconds.
//
// There is no bare peer to run: its figure is known. A thread blocked in its wait uses no CPU,
// so the bare side of every case is 0 ms, and each figure is all excess. The silent device is
// a leased loopback address where nothing listens, so no fake device of a test running
// alongside can answer in its place.
#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

#include <benchmark/benchmark.h>

#include "comm/enginecommand.h"
#include "comm/framelist.h"
#include "comm/lumsession.h"
#include "comm/presencepoller.h"
#include "comm/sessiondriver.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/messagesink.h"
#include "processusage.h"
#include "support/loopbacklease.h"

namespace lumo {
namespace {

// Nobody listens there while the lease is held: every request goes unanswered.
std::uint32_t SilentDevice()
{
    static const test::LoopbackLease lease = test::AllocateLoopbackAddress();
    return lease.Address();
}

class NullSink : public MessageSink
{
public:
    bool PostMessage(std::uint32_t, WPARAM, LPARAM) override { return true; }
};

template <typename Run> void MeasureIdle(benchmark::State& state, Run&& start)
{
    const auto seconds = std::chrono::seconds(state.range(0));
    for (auto _ : state) {
        auto stop = start();
        const double before = bench::ProcessUsage::Now().cpuMs;
        std::this_thread::sleep_for(seconds);
        const double used = bench::ProcessUsage::Now().cpuMs - before;
        stop();
        state.counters["cpu_ms"] = used;
        state.counters["cpu_percent"] =
            used / static_cast<double>(std::chrono::milliseconds(seconds).count()) * 100.0;
    }
}

void SessionThread(benchmark::State& state, std::uint32_t device)
{
    CLUMDeviceList devices;
    CLumSettings settings;
    settings.SetAutoConnect(true);
    CFrameList frames;
    NullSink sink;
    frames.RegisterFrame(&sink);
    CLUMSession session(devices, settings);
    session.SetNotifySink(&sink);
    session.SetFrameList(&frames);
    CSessionThread thread(session);
    MeasureIdle(state, [&] {
        thread.Start();
        thread.QueueCommand(EngineCommand(kSessionChangeDevice, device));
        return [&] { thread.Stop(); };
    });
}

void PresencePoller(benchmark::State& state, bool withDevice)
{
    CLUMDeviceList devices;
    if (withDevice) {
        auto listed = std::make_unique<CLUMDevice>();
        listed->SetIPAddress(SilentDevice());
        devices.Add(std::move(listed));
    }
    CFrameList frames;
    NullSink sink;
    frames.RegisterFrame(&sink);
    CPresencePoller poller(&devices, &frames);
    MeasureIdle(state, [&] {
        poller.Start();
        return [&] { poller.Stop(); };
    });
}

void BM_SessionThreadWithoutDevice(benchmark::State& state)
{
    SessionThread(state, 0);
}
void BM_SessionThreadSilentDevice(benchmark::State& state)
{
    SessionThread(state, SilentDevice());
}
void BM_PresencePollerEmptyList(benchmark::State& state)
{
    PresencePoller(state, false);
}
void BM_PresencePollerSilentDevice(benchmark::State& state)
{
    PresencePoller(state, true);
}

BENCHMARK(BM_SessionThreadWithoutDevice)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SessionThreadSilentDevice)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresencePollerEmptyList)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresencePollerSilentDevice)->Arg(30)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace lumo

BENCHMARK_MAIN();
