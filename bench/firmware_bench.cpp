// Firmware downloads of the largest image through the engine and the dialog's worker loop, to
// one fake device and to ten in a row, against the bare peer (firmwarepeer.h): the same
// reading, header, pieces and answers at the engine's designed pace of one piece per
// millisecond, to the same fake devices, with nothing but blocking sockets and the steady
// clock. The engine paces itself by design, so a peer sending as fast as the socket takes the
// bytes would measure the design, not the engine; the paced peer is the design carried out
// without any machinery, and the ratio printed at the end is what the engine adds to it.
//
// Arguments: number of devices, and 1 when the image is read anew for every run (0: it was
// read before the timing started and stays loaded, as for the second device of a download).
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

#include <benchmark/benchmark.h>

#include "comm/engineworker.h"
#include "comm/firmwaredownloader.h"
#include "comm/lumprogressinfo.h"
#include "firmwarepeer.h"
#include "model/loginentry.h"
#include "platform/messagesink.h"
#include "ratioreport.h"

namespace lumo {
namespace {

class OutcomeSink : public MessageSink
{
public:
    bool PostMessage(std::uint32_t message, WPARAM, LPARAM) override
    {
        if (message == UWM_DOWNLOAD_DONE || message == UWM_DOWNLOAD_FAILED) {
            std::lock_guard lock(mutex_);
            ++ended_;
            failed_ = failed_ || message == UWM_DOWNLOAD_FAILED;
            cv_.notify_all();
        }
        return true;
    }
    // Waits for the next outcome; false when it was a failure.
    bool WaitNext()
    {
        std::unique_lock lock(mutex_);
        const std::uint64_t seen = awaited_++;
        cv_.wait(lock, [&] { return ended_ > seen; });
        return !failed_;
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    std::uint64_t ended_ = 0;
    std::uint64_t awaited_ = 0;
    bool failed_ = false;
};

void SetImageBytes(benchmark::State& state, int devices)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * devices *
                            static_cast<std::int64_t>(bench::kLargestImageFile + 2));
}

// One device with the image loaded and read anew, and ten with it read once.
void DownloadCases(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"devices", "reload"})
        ->Args({1, 0})
        ->Args({1, 1})
        ->Args({10, 1})
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

void BM_FirmwareDownload(benchmark::State& state)
{
    const int devices = static_cast<int>(state.range(0));
    const bool reload = state.range(1) != 0;
    const bench::ImageFile file;
    const bench::FirmwareFleet fleet(devices);
    CLoginEntry login;
    login.SetUser("admin", false);
    login.SetPassword("secret", false);
    CLUMProgressInfo progress;
    OutcomeSink sink;
    CFirmwareDownloader engine(&progress);
    engine.SetLogin(login);
    CEngineWorker worker(engine, progress, sink, kDownloadEngineMessages, nullptr);
    worker.Start();
    auto download = [&](int device) {
        engine.SetFile(file.Path());
        engine.SetTarget(0, fleet.Address(device), static_cast<std::uint32_t>(device));
        engine.PostCommand(EngineCommand(kEngineStart));
        worker.Signal();
        return sink.WaitNext();
    };
    if (!reload && !download(0)) // the image is loaded before timing starts
        state.SkipWithError("download failed");
    for (auto _ : state) {
        if (reload) {
            state.PauseTiming();
            engine.Close(); // only the worker calls it otherwise; it is idle here
            state.ResumeTiming();
        }
        for (int device = 0; device < devices; ++device) {
            if (!download(device)) {
                state.SkipWithError("download failed");
                break;
            }
        }
    }
    worker.Stop();
    SetImageBytes(state, devices);
}
BENCHMARK(BM_FirmwareDownload)->Apply(DownloadCases);

void BM_BarePacedDownload(benchmark::State& state)
{
    const int devices = static_cast<int>(state.range(0));
    const bool reload = state.range(1) != 0;
    const bench::ImageFile file;
    const bench::FirmwareFleet fleet(devices);
    std::vector<std::uint8_t> image;
    if (!reload)
        image = bench::BarePacedLoad(file.Path());
    for (auto _ : state) {
        if (reload)
            image = bench::BarePacedLoad(file.Path());
        for (int device = 0; device < devices; ++device) {
            if (!bench::BarePacedDownload(fleet.Address(device), image, file.Path())) {
                state.SkipWithError("bare download failed");
                break;
            }
        }
    }
    SetImageBytes(state, devices);
}
BENCHMARK(BM_BarePacedDownload)->Apply(DownloadCases);

} // namespace
} // namespace lumo

int main(int argc, char** argv)
{
    return lumo::bench::RunWithRatios(&argc, argv, {{"BM_FirmwareDownload", "BM_BarePacedDownload"}})
               ? 0
               : 1;
}
