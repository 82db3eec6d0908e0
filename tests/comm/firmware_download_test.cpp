#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "comm/engineworker.h"
#include "comm/firmwaredownloader.h"
#include "comm/lumprogressinfo.h"
#include "model/crc16.h"
#include "model/loginentry.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "platform/socket.h"
#include "platform/wait.h"
#include "sim/simdevice.h"
#include "sim/simfirmware.h"
#include "sim/simimage.h"
#include "support/loopbacklease.h"
#include "support/recordingsink.h"
#include "support/scratchdirectory.h"
#include "support/waitlimits.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using sim::SimFirmwareFaults;
using sim::SimFirmwareServer;
using sim::SimFirmwareUpload;

// A valid image file of exactly `size` bytes (at least 16): the magic and one block.
Bytes ImageFile(std::size_t size, std::uint8_t seed = 3)
{
    Bytes data(size - 16);
    for (std::uint32_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<std::uint8_t>(seed + i * 13 + (i >> 8));
    return sim::MakeFirmwareImage({sim::MakeImageBlock(data, 0x00C0FFEE)});
}

EngineCommand Command(std::uint32_t kind)
{
    EngineCommand command;
    command.kind = kind;
    return command;
}

struct FakeDevice
{
    test::LoopbackLease lease;
    std::unique_ptr<sim::SimDevice> device;
    std::unique_ptr<SimFirmwareServer> server;
    std::uint32_t address = 0;
};

class FirmwareDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir_.empty());
        login_.SetUser("admin", false);
        login_.SetPassword("secret", false);
    }
    void TearDown() override { devices_.clear(); }

    // A fake device of `type` on a leased address.
    FakeDevice& StartDevice(std::uint8_t type = 0, const SimFirmwareFaults& faults = {})
    {
        FakeDevice fake;
        fake.device = std::make_unique<sim::SimDevice>(sim::MakeSampleState(type));
        fake.lease = test::AllocateLoopbackAddress([&fake](std::uint32_t address) {
            fake.server = std::make_unique<SimFirmwareServer>(*fake.device);
            return fake.server->Start(address);
        });
        fake.address = fake.lease.Address();
        EXPECT_NE(fake.address, 0u);
        if (fake.server)
            fake.server->SetFaults(faults);
        devices_.push_back(std::move(fake));
        return devices_.back();
    }

    // An address whose port 2082 nobody can listen on while the test runs (bound without
    // address reuse, not listening): connections to it are refused.
    std::uint32_t HoldPortWithoutListening()
    {
        heldLease_ = test::AllocateLoopbackAddress([this](std::uint32_t address) {
            return held_.Create(Socket::Type::Tcp) && held_.Bind(address, SimFirmwareServer::kPort);
        });
        EXPECT_TRUE(heldLease_) << "no free address";
        return heldLease_.Address();
    }

    std::string WriteFile(const std::string& name, const Bytes& bytes)
    {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    void Begin(CFirmwareDownloader& engine, const std::string& path, std::uint32_t type,
               std::uint32_t address, std::uint32_t row = 0)
    {
        texts_.clear();
        engine.SetSocketEvent(kEngineSocketEvents);
        engine.SetLogin(login_);
        engine.SetFile(path);
        engine.SetTarget(type, address, row);
        engine.PostCommand(Command(kEngineStart));
        command_.Set();
    }

    // One pass of the dialog worker's loop, on the test thread. With a fake clock the real
    // wait is short and the clock jumps to the next tick instead, so time-outs of many
    // seconds pass at once.
    void Step(CFirmwareDownloader& engine, FakeClock* fake)
    {
        const std::uint32_t due = engine.GetTimeToNextTick();
        const int timeout = static_cast<int>(std::min<std::uint32_t>(due, fake ? 2 : 1000));
        const WaitResult woke = WaitForObjects({&command_}, {engine.GetSocket()}, timeout);
        switch (woke.status) {
        case WaitStatus::Event:
            engine.Resume();
            break;
        case WaitStatus::Socket:
            engine.OnNetworkEvents();
            break;
        default:
            if (fake)
                fake->Advance(engine.GetTimeToNextTick());
            if (engine.GetTimeToNextTick() == 0)
                engine.OnTick();
            break;
        }
        ProgressData report;
        if (progress_.TakeUpdate(&report)) {
            if (texts_.empty() || texts_.back() != report.text)
                texts_.push_back(report.text);
            last_ = report;
        }
    }

    // Drives the engine until `until` holds or the download ended.
    DownloadEngineState Run(CFirmwareDownloader& engine, FakeClock* fake = nullptr,
                            const std::function<bool()>& until = {})
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < limit) {
            const DownloadEngineState state = engine.GetState();
            if (state == kDownloadComplete || state == kDownloadFailed || (until && until()))
                return state;
            Step(engine, fake);
        }
        ADD_FAILURE() << "download did not end";
        return engine.GetState();
    }

    // The download dialog's arrangement: the engine driven by its own worker thread, whose
    // outcomes arrive as posts.
    struct DialogWorker
    {
        explicit DialogWorker(FirmwareDownload& test)
            : engine(&test.progress_),
              worker(engine, test.progress_, sink, kDownloadEngineMessages, nullptr)
        {
            engine.SetLogin(test.login_);
        }
        void Download(const std::string& path, std::uint32_t type, std::uint32_t address,
                      std::uint32_t row)
        {
            engine.SetFile(path);
            engine.SetTarget(type, address, row);
            engine.PostCommand(Command(kEngineStart));
            worker.Signal();
        }

        test::RecordingSink sink;
        CFirmwareDownloader engine;
        CEngineWorker worker;
    };

    test::ScratchDirectory temp_{"lumo-fwdl"};
    fs::path dir_ = temp_.Path();
    CLoginEntry login_;
    CLUMProgressInfo progress_;
    Event command_{false};
    std::vector<std::string> texts_;
    ProgressData last_;
    std::deque<FakeDevice> devices_; // references stay valid as devices are added
    test::LoopbackLease heldLease_;
    Socket held_;
};

Bytes WithCrc(Bytes image)
{
    const std::uint16_t reg = Crc16Register(image.data(), image.size());
    image.push_back(static_cast<std::uint8_t>(reg));
    image.push_back(static_cast<std::uint8_t>(reg >> 8));
    return image;
}

TEST_F(FirmwareDownload, ReachesCompleteAndTheDeviceHoldsTheImageWithItsCrc)
{
    FakeDevice& fake = StartDevice(3);
    const Bytes file = ImageFile(8000);
    const std::string path = WriteFile("lumoheron.bib", file);
    CFirmwareDownloader engine(&progress_);
    Begin(engine, path, 3, fake.address, 4);

    ASSERT_EQ(Run(engine), kDownloadComplete);
    EXPECT_EQ(texts_, (std::vector<std::string>{"Loading...", "Connecting...", "Authenticating...",
                                                "Sending...", "Finishing...", "Complete"}));
    EXPECT_EQ(last_.state, 0u);
    EXPECT_EQ(last_.value3, 0u);
    EXPECT_EQ(last_.deviceIndex, 4u);
    EXPECT_EQ(progress_.GetDeviceId(), fake.address);

    ASSERT_TRUE(fake.server->WaitForFinished(1, test::kEventWaitMs));
    const SimFirmwareUpload upload = fake.server->Uploads().at(0);
    EXPECT_EQ(upload.typeCode, 0xAAAA);
    EXPECT_EQ(upload.modelCode, 0x5013);
    EXPECT_EQ(upload.option, 0);
    EXPECT_EQ(upload.user, "admin");
    EXPECT_EQ(upload.password, "secret");
    EXPECT_EQ(upload.target, "/bin/lumoheron.bib");
    EXPECT_EQ(upload.declaredSize, file.size() + 2);
    EXPECT_EQ(upload.image, WithCrc(file));
    EXPECT_TRUE(upload.crcOk);
    EXPECT_EQ(upload.answers, (std::vector<std::uint32_t>{0xACED0000, 0xACED0001}));
    // The device hung up right after its final answer; that leaves the download complete.
    EXPECT_EQ(engine.GetState(), kDownloadComplete);
}

TEST_F(FirmwareDownload, ImagesOfAnyValidSizeArrive)
{
    FakeDevice& fake = StartDevice(0);
    CFirmwareDownloader engine(&progress_);
    std::size_t count = 0;
    for (std::size_t size : {16u, 57u, 99u, 100u, 101u, 199u, 70001u}) {
        SCOPED_TRACE(size);
        const Bytes file = ImageFile(size, static_cast<std::uint8_t>(size));
        Begin(engine, WriteFile("fw" + std::to_string(size) + ".bib", file), 0, fake.address);
        ASSERT_EQ(Run(engine), kDownloadComplete) << last_.text;
        engine.Reset();
        ASSERT_TRUE(fake.server->WaitForFinished(++count, test::kEventWaitMs));
        const SimFirmwareUpload upload = fake.server->Uploads().back();
        EXPECT_EQ(upload.image, WithCrc(file));
        EXPECT_TRUE(upload.crcOk);
    }
}

TEST_F(FirmwareDownload, ASecondDeviceWithTheSamePathReusesTheLoadedImage)
{
    FakeDevice& first = StartDevice(2);
    FakeDevice& second = StartDevice(2);
    const Bytes file = ImageFile(5000);
    const std::string path = WriteFile("fw.bib", file);
    CFirmwareDownloader engine(&progress_);

    Begin(engine, path, 2, first.address, 0);
    ASSERT_EQ(Run(engine), kDownloadComplete);
    engine.Reset();
    EXPECT_TRUE(engine.IsImageLoaded());

    // The file is gone: only the image in memory can reach the second device.
    fs::remove(path);
    Begin(engine, path, 2, second.address, 1);
    ASSERT_EQ(Run(engine), kDownloadComplete) << last_.text;
    EXPECT_EQ(std::count(texts_.begin(), texts_.end(), "Loading..."), 0);
    ASSERT_TRUE(second.server->WaitForFinished(1, test::kEventWaitMs));
    EXPECT_EQ(second.server->Uploads().at(0).image, WithCrc(file));
    engine.Reset();

    // Another case of the same name is another file.
    const std::string other = WriteFile("FW.bib", ImageFile(3000, 9));
    Begin(engine, other, 2, second.address, 1);
    ASSERT_EQ(Run(engine), kDownloadComplete) << last_.text;
    EXPECT_EQ(texts_.front(), "Loading...");
    engine.Reset();

    // Closing releases the image; the next download loads again and its header still
    // carries the type code.
    engine.Close();
    EXPECT_FALSE(engine.IsImageLoaded());
    Begin(engine, other, 2, first.address, 0);
    ASSERT_EQ(Run(engine), kDownloadComplete) << last_.text;
    EXPECT_EQ(texts_.front(), "Loading...");
    ASSERT_TRUE(first.server->WaitForFinished(2, test::kEventWaitMs));
    EXPECT_EQ(first.server->Uploads().at(1).typeCode, 0xAAAA);
    EXPECT_EQ(first.server->Uploads().at(1).target, "/bin/FW.bib");
}

struct FailureCase
{
    const char* name;
    SimFirmwareFaults faults;
    std::uint8_t deviceType;  // of the fake device
    std::uint32_t engineType; // given to the engine
    const char* user;
    const char* password;
    bool fakeTime;
    std::string text;
    std::uint32_t result;
};

TEST_F(FirmwareDownload, EachFailureEndsWithItsText)
{
    auto faults = [](auto change) {
        SimFirmwareFaults f;
        change(f);
        return f;
    };
    const std::vector<FailureCase> cases = {
        {"login refused", faults([](auto& f) { f.headerAnswer = 0xDEAD000F; }), 0, 0, "admin",
         "secret", false, "Failed: invalid username or password", 0xDEAD000F},
        {"wrong password",
         {},
         0,
         0,
         "admin",
         "nope",
         false,
         "Failed: invalid username or password",
         0xDEAD000F},
        {"no download right",
         {},
         0,
         0,
         "reader",
         "look",
         false,
         "Failed: invalid username or password",
         0xDEAD000F},
        {"unexpected reason", faults([](auto& f) { f.headerAnswer = 0xDEAD0002; }), 0, 0, "admin",
         "secret", false, "Failed: unexpected reason:dead0002", 0xDEAD0002},
        {"header garbled", faults([](auto& f) { f.headerAnswer = 0xDEAD0000; }), 0, 0, "admin",
         "secret", false, "Failed: header not received correctly", 0xDEAD0000},
        {"other device type",
         {},
         1,
         0,
         "admin",
         "secret",
         false,
         "Failed: wrong device type",
         0xDEAD0001},
        {"file system full", faults([](auto& f) { f.imageAnswer = 0xDEAD0009; }), 0, 0, "admin",
         "secret", false, "Failed: target file system full", 0xDEAD0009},
        {"unknown final answer", faults([](auto& f) { f.imageAnswer = 0x12345678; }), 0, 0, "admin",
         "secret", false, "Failed: reason unknown:12345678", 0x12345678},
        {"hang-up after header", faults([](auto& f) { f.closeAfterHeader = true; }), 0, 0, "admin",
         "secret", false, "Failed: connection terminated", IDS_CONNECTION_TERMINATED},
        {"unknown type",
         {},
         0,
         5,
         "admin",
         "secret",
         false,
         "Failed: invalid state: 888",
         IDS_INVALID_STATE},
        {"no authentication answer", faults([](auto& f) { f.silentAfterHeader = true; }), 0, 0,
         "admin", "secret", true, "Failed: failed waiting for authentication",
         IDS_FAILED_WAITING_FOR_AUTHENTICATION},
        {"no final answer", faults([](auto& f) { f.silentAfterImage = true; }), 0, 0, "admin",
         "secret", true, "Failed: failed waiting for acknowledgement",
         IDS_FAILED_WAITING_FOR_ACKNOWLEDGEMENT},
    };
    const std::string path = WriteFile("fw.bib", ImageFile(1500));
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        FakeDevice& fake = StartDevice(c.deviceType, c.faults);
        FakeClock clock;
        std::unique_ptr<ScopedClock> useClock;
        if (c.fakeTime)
            useClock = std::make_unique<ScopedClock>(clock);
        login_.SetUser(c.user, false);
        login_.SetPassword(c.password, false);
        CFirmwareDownloader engine(&progress_);
        Begin(engine, path, c.engineType, fake.address);
        EXPECT_EQ(Run(engine, c.fakeTime ? &clock : nullptr), kDownloadFailed);
        EXPECT_EQ(last_.text, c.text);
        EXPECT_EQ(last_.value3, c.result);
        EXPECT_EQ(last_.state, 0u);
        EXPECT_FALSE(engine.GetSocket()->IsOpen());
    }
}

TEST_F(FirmwareDownload, FailuresBeforeTheDeviceAnswers)
{
    FakeDevice& fake = StartDevice(0);
    CFirmwareDownloader engine(&progress_);
    struct Case
    {
        std::string path;
        std::uint32_t address;
        std::string text;
        std::uint32_t result;
    };
    Bytes badMagic = ImageFile(100);
    badMagic[0] = 0x43;
    const std::vector<Case> cases = {
        {(dir_ / "missing.bib").string(), fake.address, "Failed: could not open file",
         IDS_COULD_NOT_OPEN_FILE},
        {WriteFile("magic.bib", badMagic), fake.address, "Failed: unknown file type",
         IDS_UNKNOWN_FILE_TYPE},
        {WriteFile("tiny.bib", Bytes(15, 0)), fake.address, "Failed: file too small", 2100},
        // Nothing to read: the load still ends, without reopening the file on every tick.
        {WriteFile("empty.bib", {}), fake.address, "Failed: file too small", 2100},
        // A name this long does not fit the header's length byte.
        {WriteFile(std::string(251, 'n'), ImageFile(64)), fake.address,
         "Failed: invalid state: 856", IDS_INVALID_STATE},
        // A port held without listening refuses every connection.
        {WriteFile("ok.bib", ImageFile(64)), HoldPortWithoutListening(),
         "Failed: could not connect to device", IDS_COULD_NOT_CONNECT_TO_DEVICE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Begin(engine, c.path, 0, c.address);
        EXPECT_EQ(Run(engine), kDownloadFailed);
        EXPECT_EQ(last_.text, c.text);
        EXPECT_EQ(last_.value3, c.result);
        engine.Reset();
    }
    // The too-long name fails after connecting: the device may see that connection (whenever
    // its end reaches it), but never a header or any of the image.
    for (const SimFirmwareUpload& upload : fake.server->Uploads()) {
        EXPECT_TRUE(upload.header.empty());
        EXPECT_TRUE(upload.image.empty());
    }
}

// A device that answers the header and then stops reading leaves the engine without room to
// send; after the stall limit without progress the device fails, its connection is closed and
// the next device is downloaded as usual.
TEST_F(FirmwareDownload, ADeviceThatStopsReadingFailsAndTheNextOneGoesOn)
{
    FakeDevice& deaf = StartDevice(0, [] {
        SimFirmwareFaults f;
        f.deafAfterHeaderAnswer = true;
        return f;
    }());
    FakeDevice& next = StartDevice(0);
    constexpr std::size_t kLargerThanTheBuffers = kFirmwareMaxFileSize;
    const std::string path = WriteFile("fw.bib", ImageFile(kLargerThanTheBuffers));
    FakeClock clock;
    ScopedClock useClock(clock);
    CFirmwareDownloader engine(&progress_);

    Begin(engine, path, 0, deaf.address, 0);
    TickMs lastMoved = clock.Now();
    std::uint32_t position = 0;
    const DownloadEngineState end = Run(engine, &clock, [&] {
        if (last_.text == "Sending..." && last_.value1 != position) {
            position = last_.value1;
            lastMoved = clock.Now();
        }
        return false;
    });
    ASSERT_EQ(end, kDownloadFailed) << last_.text;
    EXPECT_EQ(last_.text, "Failed: timed out sending to device");
    EXPECT_EQ(last_.value3, IDS_TIMED_OUT_SENDING_TO_DEVICE);
    EXPECT_FALSE(engine.GetSocket()->IsOpen());
    EXPECT_GT(position, 0u);
    EXPECT_LT(position, kLargerThanTheBuffers);
    // Not before the limit, and not a whole idle tick after it.
    const TickMs stalledFor = clock.Now() - lastMoved;
    EXPECT_GE(stalledFor, CFirmwareDownloader::kStallLimitMs);
    EXPECT_LT(stalledFor, CFirmwareDownloader::kStallLimitMs + CTcpEngine::kIdleTickMs);

    engine.Reset();
    Begin(engine, path, 0, next.address, 1);
    ASSERT_EQ(Run(engine, &clock), kDownloadComplete) << last_.text;
    ASSERT_TRUE(next.server->WaitForFinished(1, test::kEventWaitMs));
    EXPECT_TRUE(next.server->Uploads().at(0).crcOk);
}

// The image is read and sent one piece per millisecond tick. A worker whose waits end late
// (a loaded machine, the clock's rounding) must not stretch that pacing: each tick falls due a
// period after the previous tick's deadline, not after the late moment it ran.
TEST_F(FirmwareDownload, LateWakesKeepThePiecesAtTheirPace)
{
    FakeDevice& fake = StartDevice(0);
    constexpr std::size_t kSize = 100000; // 100 pieces to read, 101 to send
    const std::string path = WriteFile("fw.bib", ImageFile(kSize));
    FakeClock clock;
    ScopedClock useClock(clock);
    CFirmwareDownloader engine(&progress_);
    Begin(engine, path, 0, fake.address);

    constexpr TickMs kLateMs = 1;
    std::map<std::string, TickMs> began; // by progress text, on the fake clock
    while (engine.GetState() != kDownloadComplete && engine.GetState() != kDownloadFailed) {
        const std::uint32_t due = engine.GetTimeToNextTick();
        const WaitResult woke = WaitForObjects({}, {engine.GetSocket()}, due == 0 ? 0 : 2);
        if (woke.status == WaitStatus::Socket) {
            engine.OnNetworkEvents();
        } else {
            clock.Advance(due == 0 ? 0 : due + kLateMs);
            engine.OnTick();
        }
        ProgressData report;
        if (progress_.TakeUpdate(&report))
            began.emplace(report.text, clock.Now());
    }
    ASSERT_EQ(engine.GetState(), kDownloadComplete) << progress_.GetData().text;
    const TickMs loading = began.at("Connecting...") - began.at("Loading...");
    const TickMs sending = began.at("Finishing...") - began.at("Sending...");
    // 100 ticks apart as designed; a tick scheduled from the late moment takes twice as long.
    constexpr TickMs kDesignedMs = 100;
    EXPECT_LE(loading, kDesignedMs + kDesignedMs / 4);
    EXPECT_LE(sending, kDesignedMs + kDesignedMs / 4);
}

TEST_F(FirmwareDownload, AbortStopsTheImageButNotTheDeviceThatHasItAll)
{
    FakeDevice& fake = StartDevice(0);
    const std::string path = WriteFile("fw.bib", ImageFile(200000));
    CFirmwareDownloader engine(&progress_);

    Begin(engine, path, 0, fake.address);
    ASSERT_EQ(Run(engine, nullptr, [&] { return engine.GetState() == kDownloadSendingImage; }),
              kDownloadSendingImage);
    EXPECT_TRUE(engine.RequestAbort());
    engine.PostCommand(Command(kEngineAbort));
    command_.Set();
    EXPECT_EQ(Run(engine), kDownloadFailed);
    EXPECT_EQ(last_.text, "Failed: aborted by user");
    EXPECT_EQ(last_.value3, IDS_ABORTED_BY_USER);
    engine.Reset();

    // Everything sent: the abort is refused, and a queued one is dropped.
    Begin(engine, path, 0, fake.address);
    ASSERT_EQ(
        Run(engine, nullptr, [&] { return engine.GetState() == kDownloadAwaitingCompletion; }),
        kDownloadAwaitingCompletion);
    EXPECT_FALSE(engine.RequestAbort());
    engine.PostCommand(Command(kEngineAbort));
    engine.OnTick();
    EXPECT_EQ(engine.GetState(), kDownloadAwaitingCompletion);
    EXPECT_EQ(Run(engine), kDownloadComplete) << last_.text;
}

TEST_F(FirmwareDownload, TheSharedWorkerDrivesDeviceAfterDevice)
{
    FakeDevice& first = StartDevice(4);
    FakeDevice& refusing = StartDevice(4, [] {
        SimFirmwareFaults f;
        f.headerAnswer = 0xDEAD000F;
        return f;
    }());
    const std::string path = WriteFile("fw.bib", ImageFile(20000));
    DialogWorker dialog(*this);
    ASSERT_TRUE(dialog.worker.Start());
    const test::RecordingSink& sink = dialog.sink;

    dialog.Download(path, 4, first.address, 0);
    ASSERT_TRUE(sink.WaitFor(UWM_DOWNLOAD_DONE, 0, static_cast<LPARAM>(first.address)));
    dialog.Download(path, 4, refusing.address, 1);
    ASSERT_TRUE(sink.WaitFor(UWM_DOWNLOAD_FAILED, 1, static_cast<LPARAM>(refusing.address)));
    dialog.worker.Stop();

    EXPECT_GT(sink.Count(UWM_DOWNLOAD_FINISHING), 0u);
    EXPECT_GT(sink.Count(UWM_ENGINE_PROGRESS), 0u);
    EXPECT_EQ(progress_.GetData().value3, kFirmwareBadLogin);
    EXPECT_EQ(progress_.GetData().text, "Failed: invalid username or password");
    ASSERT_TRUE(first.server->WaitForFinished(1, test::kEventWaitMs));
    EXPECT_TRUE(first.server->Uploads().at(0).crcOk);
}

// The download dialog may give the engine a login while the worker builds a header from it;
// under the thread sanitizer an unguarded login is a reported race.
TEST_F(FirmwareDownload, TakesANewLoginWhileTheWorkerBuildsHeaders)
{
    FakeDevice& fake = StartDevice(0);
    const std::string path = WriteFile("fw.bib", ImageFile(2000));
    DialogWorker dialog(*this);
    ASSERT_TRUE(dialog.worker.Start());

    std::atomic<bool> stop{false};
    std::thread changer([&] {
        // The same account from two entries, so every header still logs in.
        const CLoginEntry copy = login_;
        // Yielding between changes keeps the race open without starving the worker of the lock.
        for (bool flip = false; !stop.load(); flip = !flip) {
            dialog.engine.SetLogin(flip ? copy : login_);
            std::this_thread::yield();
        }
    });
    constexpr std::uint32_t kRounds = 3;
    std::uint32_t ended = 0;
    for (; ended < kRounds; ++ended) {
        dialog.Download(path, 0, fake.address, ended);
        const bool done = dialog.sink.WaitFor(
            [ended](const test::PostedMessage& m) {
                return (m.message == UWM_DOWNLOAD_DONE || m.message == UWM_DOWNLOAD_FAILED) &&
                       m.wParam == ended;
            },
            std::chrono::seconds(20));
        if (!done)
            break;
    }
    stop = true;
    changer.join();
    dialog.worker.Stop();

    EXPECT_EQ(ended, kRounds);
    EXPECT_EQ(dialog.sink.Count(UWM_DOWNLOAD_DONE), kRounds);
    EXPECT_TRUE(fake.server->WaitForFinished(kRounds, test::kEventWaitMs));
}

} // namespace
} // namespace lumo
