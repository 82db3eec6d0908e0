// The attribute grid's worst poll: a 16-channel device whose every channel changed in every
// group, refreshed and then repainted, against one full repaint of the same grid. Both render
// offscreen into an image of the grid's size; the "ratio" counter is the first over the second,
// both timed in the same iterations.
//
// The bare peer is that full repaint: whatever a poll changed, the new values must reach the
// screen, and drawing every cell of the same grid once is the least that takes; the ratio is
// what the refresh adds to it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <QApplication>
#include <QImage>

#include "benchmain.h"
#include "editing/editgrid.h"
#include "editing/framecontext.h"
#include "model/devicelogin.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr std::uint32_t kAddress = 0x0A000001;
constexpr std::uint16_t kEverything = 0xFFFF;

// The main window as far as the grid asks it.
class Frame : public lumo::IFrameContext
{
public:
    lumo::CLUMDevice* GetCurrentDevice() const override { return device; }
    // The measured device is listed in the program's list.
    lumo::CLUMDeviceList& GetDeviceList() const override { return lumo::GlobalDeviceList(); }
    lumo::CDeviceLogin& GetLoginState() override { return login; }
    bool IsLoggedIn() const override { return true; }
    std::string GetProfileSection(std::string_view suffix) const override
    {
        return "Windows\\" + std::string(suffix);
    }
    lumo::Profile& GetProfile() const override { return profile; }
    const lumo::CLumSettings& GetSettings() const override { return settings; }
    void PostToFrame(std::uint32_t, lumo::WPARAM, lumo::LPARAM) override {}
    void PostToAllFrames(std::uint32_t, lumo::WPARAM, lumo::LPARAM) override {}
    void PostCommand(std::uint32_t) override {}
    void CopyPage(lumo::CDlgBase&) override {}

    lumo::CLUMDevice* device = nullptr;
    lumo::CDeviceLogin login;
    mutable lumo::MemoryProfile profile;
    lumo::CLumSettings settings;
};

// New values in every group of every channel.
void ChangeEverything(lumo::CLUMDevice& device, unsigned round)
{
    for (std::size_t c = 0; c < device.GetChannelCount(); ++c) {
        lumo::CLUMChannel& ch = *device.GetChannel(c);
        const auto n = static_cast<std::uint32_t>(round * 17 + c);
        ch.SetDescription("Studio " + std::to_string(n), false);
        ch.SetDestIPAddress(0x0A000100 + n % 200, false);
        ch.SetCodingProfile(static_cast<std::uint8_t>(n % 28), false);
        ch.SetVADThreshold(static_cast<std::int16_t>(n % 30 - 20), false);
        ch.SetConnectionState(static_cast<std::uint8_t>(n % 13));
        ch.SetConnectionDuration(n * 61);
        ch.SetConnectionAttempts(static_cast<std::uint16_t>(n));
        ch.SetActualCodingProfile(static_cast<std::uint8_t>((n + 1) % 28));
        ch.SetPlayoutBufferSize(static_cast<std::uint16_t>(n % 100));
        ch.SetReplayedPackets(n * 3);
        ch.SetVoicePlayoutPacketsTx(n * 101);
        ch.SetVoicePlayoutPacketsRx(n * 99);
        ch.SetRecentBandwidthUseTx(64000 + n);
        ch.SetLostPackets(n);
        ch.SetInvalidSSRC(n / 2);
    }
}

struct Setup
{
    Setup()
    {
        auto made = std::make_unique<lumo::CLUMDevice>();
        made->SetIPAddress(kAddress);
        made->SetType(4);
        made->SetChannelCount(16);
        made->SetCapabilities(lumo::CAN_ADJUST_GAINS);
        device = made.get();
        lumo::GlobalDeviceList().Add(std::move(made));
        frame.device = device;
        frame.login.SetRights(0x8012, false);
        frame.login.SetLoggedIn(true);
        grid.SetOwner(&frame);
        grid.CreateGrid(nullptr, lumo::CEditGrid::kGridId, QRect(0, 0, kWidth, kHeight));
        grid.RefreshFromDevice(kEverything, kEverything);
    }
    ~Setup() { lumo::GlobalDeviceList().DeleteAll(); }

    Frame frame;
    lumo::CLUMDevice* device = nullptr;
    lumo::CEditGrid grid;
    QImage image{kWidth, kHeight, QImage::Format_ARGB32_Premultiplied};
};

void BM_FullRepaint(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        s.grid.render(&s.image);
        benchmark::DoNotOptimize(s.image.constBits());
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond);

void BM_RefreshEveryGroupAndRepaint(benchmark::State& state)
{
    Setup s;
    using Clock = std::chrono::steady_clock;
    Clock::duration refreshed{};
    Clock::duration repainted{};
    unsigned round = 0;
    for (auto _ : state) {
        ChangeEverything(*s.device, ++round);
        const auto start = Clock::now();
        s.grid.RefreshFromDevice(kEverything, kEverything);
        s.grid.render(&s.image);
        benchmark::DoNotOptimize(s.image.constBits());
        refreshed += Clock::now() - start;

        // The baseline in the same run: one full repaint with nothing changed.
        state.PauseTiming();
        const auto base = Clock::now();
        s.grid.render(&s.image);
        benchmark::DoNotOptimize(s.image.constBits());
        repainted += Clock::now() - base;
        state.ResumeTiming();
    }
    const double iterations = static_cast<double>(state.iterations());
    const double refreshMs = std::chrono::duration<double, std::milli>(refreshed).count();
    const double repaintMs = std::chrono::duration<double, std::milli>(repainted).count();
    state.counters["refresh_ms"] = refreshMs / iterations;
    state.counters["repaint_ms"] = repaintMs / iterations;
    state.counters["ratio"] = repaintMs > 0 ? refreshMs / repaintMs : 0;
}
BENCHMARK(BM_RefreshEveryGroupAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    lumo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    return lumo::bench::RunSelectedBenchmarks(&argc, argv) ? 0 : 1;
}
