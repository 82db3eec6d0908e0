// A firmware image of the largest size downloaded to the fake device on loopback through the
// dialog's worker loop, against a plain TCP transfer of the same bytes with the same final
// answer: the physical limit on this machine.
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "comm/engineworker.h"
#include "comm/firmwaredownloader.h"
#include "comm/lumprogressinfo.h"
#include "model/byteorder.h"
#include "model/loginentry.h"
#include "platform/messagesink.h"
#include "platform/socket.h"
#include "platform/wait.h"
#include "sim/simdevice.h"
#include "sim/simfirmware.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = kFirmwareMaxFileSize; // 4 MB less 3 bytes

std::vector<std::uint8_t> MakeImage()
{
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    put(kFirmwareMagic);
    const auto length = static_cast<std::uint32_t>(kFileSize - 16);
    put(length);
    put(0);
    std::uint32_t sum = length;
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto byte = static_cast<std::uint8_t>(i * 7 + (i >> 9));
        out.push_back(byte);
        sum += byte;
    }
    put(0u - sum);
    return out;
}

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

struct Files
{
    Files()
    {
        std::string pattern = (fs::temp_directory_path() / "lumo-fwbench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        path = (dir / "lumoheron.bib").string();
        const auto image = MakeImage();
        std::FILE* file = std::fopen(path.c_str(), "wb");
        if (!file || std::fwrite(image.data(), 1, image.size(), file) != image.size())
            std::abort();
        std::fclose(file);
    }
    ~Files() { fs::remove_all(dir); }
    fs::path dir;
    std::string path;
};

// A fake device on the first free 127.0.0.n.
struct Device
{
    Device()
    {
        for (std::uint8_t n = 2; n < 250 && address == 0; ++n) {
            auto candidate = std::make_unique<sim::SimFirmwareServer>(device);
            if (candidate->Start(sim::LoopbackAddress(n))) {
                server = std::move(candidate);
                address = sim::LoopbackAddress(n);
            }
        }
        if (address == 0)
            std::abort();
    }
    sim::SimDevice device{sim::MakeSampleState(0)};
    std::unique_ptr<sim::SimFirmwareServer> server;
    std::uint32_t address = 0;
};

void Download(benchmark::State& state, bool reload)
{
    Files files;
    Device device;
    CLoginEntry login;
    login.SetUser("admin", false);
    login.SetPassword("secret", false);
    CLUMProgressInfo progress;
    OutcomeSink sink;
    CFirmwareDownloader engine(&progress);
    engine.SetLogin(login);
    CEngineWorker worker(engine, progress, sink, kDownloadEngineMessages, nullptr);
    worker.Start();
    auto once = [&] {
        engine.SetFile(files.path);
        engine.SetTarget(0, device.address, 0);
        EngineCommand start;
        start.kind = kEngineStart;
        engine.PostCommand(start);
        worker.Signal();
        return sink.WaitNext();
    };
    if (!reload && !once()) // the image is loaded before timing starts
        state.SkipWithError("download failed");
    for (auto _ : state) {
        if (reload) {
            state.PauseTiming();
            engine.Close(); // only the worker calls it otherwise; it is idle here
            state.ResumeTiming();
        }
        if (!once()) {
            state.SkipWithError("download failed");
            break;
        }
    }
    worker.Stop();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * (kFileSize + 2));
}

void BM_FirmwareDownload(benchmark::State& state)
{
    Download(state, false);
}
BENCHMARK(BM_FirmwareDownload)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FirmwareDownloadWithLoading(benchmark::State& state)
{
    Download(state, true);
}
BENCHMARK(BM_FirmwareDownloadWithLoading)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes over one loopback connection, written as fast as the socket takes them and
// answered with one 4-byte word, with the same kind of sockets and waits.
void BM_PlainTcpTransfer(benchmark::State& state)
{
    const std::vector<std::uint8_t> image = MakeImage();
    const std::size_t total = image.size() + 2;
    Socket listener;
    std::uint32_t address = 0;
    for (std::uint8_t n = 2; n < 250 && address == 0; ++n) {
        listener.Create(Socket::Type::Tcp);
        listener.SetReuseAddress(true);
        if (listener.Bind(sim::LoopbackAddress(n), 2083) && listener.Listen())
            address = sim::LoopbackAddress(n);
    }
    listener.SelectEvents(FD_ACCEPT);
    std::thread receiver([&] {
        std::vector<std::uint8_t> buffer(64 * 1024);
        for (;;) {
            WaitForObjects({}, {&listener}, kInfinite);
            listener.EnumNetworkEvents();
            Socket connection;
            if (!listener.Accept(connection))
                continue;
            connection.SelectEvents(FD_READ | FD_CLOSE);
            std::size_t got = 0;
            bool quit = false;
            while (got < total) {
                WaitForObjects({}, {&connection}, kInfinite);
                connection.EnumNetworkEvents();
                const auto n = connection.Receive(buffer.data(), buffer.size());
                if (n == 0 || (n < 0 && !connection.WouldBlock())) {
                    quit = true;
                    break;
                }
                if (n > 0)
                    got += static_cast<std::size_t>(n);
            }
            if (quit && got == 0)
                return; // the closing connection that ends the benchmark
            std::uint8_t answer[4];
            PutU32BE(answer, kFirmwareStored);
            connection.Send(answer, sizeof answer);
        }
    });

    std::vector<std::uint8_t> payload(image);
    payload.resize(total);
    for (auto _ : state) {
        Socket client;
        client.Create(Socket::Type::Tcp);
        client.SelectEvents(FD_CONNECT | FD_WRITE | FD_READ | FD_CLOSE);
        client.Connect(address, 2083);
        std::size_t sent = 0;
        std::size_t answered = 0;
        std::uint8_t answer[4];
        while (answered < 4) {
            WaitForObjects({}, {&client}, kInfinite);
            const NetworkEvents events = client.EnumNetworkEvents();
            if (events.Has(FD_WRITE) || events.Has(FD_CONNECT)) {
                while (sent < total) {
                    const auto n = client.Send(payload.data() + sent, total - sent);
                    if (n < 0)
                        break;
                    sent += static_cast<std::size_t>(n);
                }
            }
            if (events.Has(FD_READ)) {
                const auto n = client.Receive(answer + answered, 4 - answered);
                if (n > 0)
                    answered += static_cast<std::size_t>(n);
            }
            if (events.Has(FD_CLOSE))
                break;
        }
    }
    {
        Socket last; // lets the receiver leave its accept loop
        last.Create(Socket::Type::Tcp);
        last.SelectEvents(FD_CONNECT);
        last.Connect(address, 2083);
        WaitForObjects({}, {&last}, 1000);
    }
    receiver.join();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(total));
}
BENCHMARK(BM_PlainTcpTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lumo

BENCHMARK_MAIN();
