// The two dialogs end to end against fake devices on loopback, each beside a bare peer doing the
// same work with nothing of the program's machinery; each side is timed in its own run and the
// ratio of the pair is printed at the end.
//
// Send All to 50 fake devices with one pending change each, through the send-changes dialog (its
// worker, the engine, the posted status messages and the merge). The bare peer: 50 exchanges of
// the same frames with blocking sockets to the same fake devices. The devices do the same work
// for both, so the ratio is what the dialog and its engine add to the network and the devices.
//
// Firmware to 10 fake devices through the download dialog. The engine paces itself by design
// (the image is read and sent in hundredths, one piece per millisecond tick), so the bare peer
// (firmwarepeer.h) carries out that same design, to the same kind of fake devices, with
// blocking sockets and the steady clock; the ratio is what the dialog and the engine add to
// the design. The analytic length of the pacing alone is shown as a counter as well.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "benchmain.h"
#include "firmwarepeer.h"
#include "comm/firmwareimage.h"
#include "comm/sendengine.h"
#include "controls/historycombo.h"
#include "controls/quicklist.h"
#include "editing/dlgdownload.h"
#include "editing/dlgsendchanges.h"
#include "model/byteorder.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "sim/simdevice.h"
#include "sim/simfirmware.h"
#include "sim/simtcpsend.h"
#include "support/loopbacklease.h"

namespace lumo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kSendDevices = 50;
constexpr int kFirmwareDevices = 10;
constexpr std::size_t kImageSize = bench::kLargestImageFile;
constexpr std::size_t kReplySize = CSendEngine::kReplySize;
constexpr int kWaitMs = 120000;
constexpr int kHeartbeatMs = 100;

// One fake device answering the change-sending side, or the firmware side.
struct FakeDevice
{
    explicit FakeDevice(bool firmware) : device(sim::MakeSampleState(0))
    {
        lease = test::AllocateLoopbackAddress([&](std::uint32_t address) {
            return firmware ? firmwareServer.Start(address) : sendServer.Start(address);
        });
    }
    test::LoopbackLease lease;
    sim::SimDevice device;
    sim::SimTcpSend sendServer{device};
    sim::SimFirmwareServer firmwareServer{device};
};

std::vector<std::unique_ptr<FakeDevice>> StartFleet(int count, bool firmware)
{
    std::vector<std::unique_ptr<FakeDevice>> fleet;
    for (int i = 0; i < count; ++i) {
        fleet.push_back(std::make_unique<FakeDevice>(firmware));
        if (!fleet.back()->lease)
            std::abort();
    }
    return fleet;
}

void ListDevices(const std::vector<std::unique_ptr<FakeDevice>>& fleet)
{
    CAutoLock hold(GlobalDeviceList().GetLock());
    GlobalDeviceList().DeleteAll();
    for (const auto& fake : fleet) {
        auto device = std::make_unique<CLUMDevice>();
        const sim::SimDeviceState s = fake->device.GetState();
        device->SetIPAddress(fake->lease.Address());
        device->SetType(0);
        device->SetChannelCount(s.channelCount);
        device->SetPortCount(s.portCount);
        device->SetCapabilities(s.capabilities);
        device->GetLogin()->SetUser("admin", false);
        device->GetLogin()->SetPassword("secret", false);
        device->GetLogin()->SetRights(0x801F, false);
        GlobalDeviceList().Add(std::move(device));
    }
}

// The one pending change of every listed device.
void ChangeEveryDevice(int round)
{
    CAutoLock hold(GlobalDeviceList().GetLock());
    for (std::size_t i = 0; i < GlobalDeviceList().GetCount(); ++i)
        GlobalDeviceList().GetAt(i)->SetDescription("round " + std::to_string(round), true);
}

// Runs the event loop until done() holds, sleeping while no event comes. (The overload of
// processEvents with a time limit ignores WaitForMoreEvents and would spin.)
bool Pump(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    // Wakes the loop now and then, so the limit is checked while no event arrives.
    QTimer heartbeat;
    heartbeat.start(kHeartbeatMs);
    while (!done()) {
        if (timer.elapsed() > kWaitMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// The frames the engine sends for a device with only its description pending.
std::vector<std::vector<std::uint8_t>> OneChangeFrames(const CLUMDevice& device)
{
    std::vector<std::vector<std::uint8_t>> frames;
    std::uint16_t sequence = 1;
    for (std::uint16_t type = kSendLogin; type <= kSendFinish; ++type) {
        const std::vector<std::uint8_t> payload =
            CSendEngine::BuildPayload(device, type, AppSettings().GetHideLUMOWrenAuxChannel());
        if (payload.empty() && type < kSendCommit)
            continue;
        std::vector<std::uint8_t> frame(CSendEngine::kHeaderSize + payload.size());
        std::copy_n("CMD", 3, frame.begin());
        PutU16BE(frame.data() + 3, static_cast<std::uint16_t>(payload.size() + 4));
        PutU16BE(frame.data() + 5, sequence++);
        PutU16BE(frame.data() + 7, type);
        std::copy(payload.begin(), payload.end(), frame.begin() + CSendEngine::kHeaderSize);
        frames.push_back(std::move(frame));
    }
    return frames;
}

bool Exchange(int fd, const std::uint8_t* out, std::size_t outSize)
{
    std::uint8_t reply[kReplySize];
    return bench::SendAll(fd, out, outSize) && bench::ReceiveAll(fd, reply, kReplySize);
}

// One device's conversation with blocking sockets: connect, greeting, the frames and their
// answers.
bool BareConversation(std::uint32_t address, const std::vector<std::vector<std::uint8_t>>& frames)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(address);
    sa.sin_port = htons(CSendEngine::kDevicePort);
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&sa), sizeof sa) == 0 &&
              Exchange(fd, nullptr, 0);
    for (const auto& frame : frames)
        ok = ok && Exchange(fd, frame.data(), frame.size());
    ::close(fd);
    return ok;
}

std::vector<std::unique_ptr<FakeDevice>>* g_sendFleet = nullptr;

void BM_BareExchanges50(benchmark::State& state)
{
    ListDevices(*g_sendFleet);
    ChangeEveryDevice(0);
    std::vector<std::pair<std::uint32_t, std::vector<std::vector<std::uint8_t>>>> work;
    {
        CAutoLock hold(GlobalDeviceList().GetLock());
        for (std::size_t i = 0; i < GlobalDeviceList().GetCount(); ++i) {
            const CLUMDevice* device = GlobalDeviceList().GetAt(i);
            work.emplace_back(device->GetIPAddress(), OneChangeFrames(*device));
        }
    }
    for (auto _ : state) {
        const auto started = Clock::now();
        for (const auto& [address, frames] : work) {
            if (!BareConversation(address, frames)) {
                state.SkipWithError("bare exchange failed");
                return;
            }
        }
        const std::chrono::duration<double> took = Clock::now() - started;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_BareExchanges50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_SendAllDialog50(benchmark::State& state)
{
    ListDevices(*g_sendFleet);
    MemoryProfile profile;
    int round = 0;
    for (auto _ : state) {
        ChangeEveryDevice(++round);
        CDlgSendChanges dialog(0, GlobalDeviceList(), profile, AppSettings());
        dialog.show();
        if (!Pump([&] { return dialog.GetFlagGrid() != nullptr; })) {
            state.SkipWithError("the changes were not shown");
            return;
        }
        const auto started = Clock::now();
        dialog.accept();
        if (!Pump([&] { return !dialog.IsSending(); })) {
            state.SkipWithError("the send did not end");
            return;
        }
        const std::chrono::duration<double> took = Clock::now() - started;
        state.SetIterationTime(took.count());
        for (long row = 0; row < kSendDevices; ++row) {
            if (dialog.GetStatusText(row) != QStringLiteral("Complete")) {
                state.SkipWithError("a device failed");
                return;
            }
        }
    }
}
BENCHMARK(BM_SendAllDialog50)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// What the engine's own pacing makes a download of an image last at the least: reading it in
// pieces once, then for each device one tick between two pieces sent.
double DesignedPacingSeconds(std::size_t imageSize, int devices)
{
    auto pieces = [](std::uint32_t total) {
        std::uint32_t count = 0;
        for (std::uint32_t done = 0; done < total; ++count)
            done += FirmwarePieceSize(total, done);
        return count;
    };
    const auto file = static_cast<std::uint32_t>(imageSize);
    const std::uint32_t loadTicks = pieces(file);
    const std::uint32_t sendTicks = pieces(file + 2) - 1; // the image carries its CRC
    constexpr double kTickSeconds = 0.001;
    return (loadTicks + static_cast<double>(devices) * sendTicks) * kTickSeconds;
}

void BM_FirmwareDialog10(benchmark::State& state)
{
    const auto fleet = StartFleet(kFirmwareDevices, true);
    ListDevices(fleet);
    const bench::ImageFile file;
    const std::string& image = file.Path();
    MemoryProfile profile;
    const double designed = DesignedPacingSeconds(kImageSize, kFirmwareDevices);
    double total = 0;
    for (auto _ : state) {
        CDlgDownload dialog(0, GlobalDeviceList(), profile, AppSettings());
        dialog.show();
        dialog.GetFileCombo()->setEditText(QString::fromStdString(image));
        for (int row = 0; row < dialog.GetDeviceList()->GetItemCount(); ++row)
            dialog.GetDeviceList()->SetRowSelected(row, true);
        const auto started = Clock::now();
        dialog.GetBeginButton()->click();
        if (!Pump([&] { return !dialog.IsRunning() && dialog.GetQueueLength() == 0; })) {
            state.SkipWithError("the download did not end");
            break;
        }
        const std::chrono::duration<double> took = Clock::now() - started;
        state.SetIterationTime(took.count());
        total += took.count();
    }
    for (const auto& fake : fleet) {
        for (const sim::SimFirmwareUpload& upload : fake->firmwareServer.Uploads()) {
            if (!upload.crcOk)
                state.SkipWithError("an image arrived damaged");
        }
    }
    const double mean = total / static_cast<double>(state.iterations());
    state.counters["designed_ms"] = designed * 1000;
    state.counters["beyond_ms"] = (mean - designed) * 1000;
    state.counters["beyond_per_device_ms"] = (mean - designed) * 1000 / kFirmwareDevices;
}
BENCHMARK(BM_FirmwareDialog10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_BarePacedFirmware10(benchmark::State& state)
{
    const bench::FirmwareFleet fleet(kFirmwareDevices);
    const bench::ImageFile file;
    for (auto _ : state) {
        const auto started = Clock::now();
        const std::vector<std::uint8_t> image = bench::BarePacedLoad(file.Path());
        for (int device = 0; device < fleet.Count(); ++device) {
            if (!bench::BarePacedDownload(fleet.Address(device), image, file.Path())) {
                state.SkipWithError("bare download failed");
                return;
            }
        }
        const std::chrono::duration<double> took = Clock::now() - started;
        state.SetIterationTime(took.count());
    }
}
BENCHMARK(BM_BarePacedFirmware10)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace
} // namespace lumo

int main(int argc, char** argv)
{
    lumo::bench::UseOffscreenPlatform();
    QApplication app(argc, argv);
    auto fleet = lumo::StartFleet(lumo::kSendDevices, false);
    lumo::g_sendFleet = &fleet;
    const bool ran = lumo::bench::RunSelectedBenchmarks(
        &argc, argv,
        {{"BM_SendAllDialog50", "BM_BareExchanges50"},
         {"BM_FirmwareDialog10", "BM_BarePacedFirmware10"}});
    lumo::GlobalDeviceList().DeleteAll();
    return ran ? 0 : 1;
}
