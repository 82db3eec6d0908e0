// The engine worker loop against a scripted engine: which engine operation each kind of wake
// leads to, what it posts for each phase, and that an engine is reset before its outcome is
// posted.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/engineworker.h"
#include "comm/lumprogressinfo.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/socket.h"
#include "support/recordingsink.h"

namespace lumo {
namespace {

using test::PostedMessage;

// Everything the worker does, in order, from both the engine's and the sink's side.
class Log
{
public:
    // Called from both the worker thread and the test thread. The lock is released before the
    // waiters are notified, so a woken WaitFor can take the mutex at once.
    void Add(std::string entry)
    {
        {
            std::lock_guard lock(mutex_);
            entries_.push_back(std::move(entry));
        }
        added_.notify_all();
    }
    // Counts over the whole history, not just new entries: an entry logged before the call
    // satisfies it at once, so waiting for a second "tick" takes a count of 2. Returns false when
    // kEventWait passes first.
    bool WaitFor(const std::string& entry, std::size_t count = 1) const
    {
        std::unique_lock lock(mutex_);
        return added_.wait_for(lock, test::kEventWait, [&] {
            return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry)) >=
                   count;
        });
    }
    // Hands out a copy, so a test can walk it while the worker goes on adding.
    std::vector<std::string> Entries() const
    {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    std::size_t Count(const std::string& entry) const
    {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(entries_.begin(), entries_.end(), entry));
    }

private:
    // Mutable, as the const readers have to lock and wait too.
    mutable std::mutex mutex_;
    mutable std::condition_variable added_;
    std::vector<std::string> entries_;
};

class ScriptedEngine : public IEngine
{
public:
    explicit ScriptedEngine(Log& log) : log_(log)
    {
        // Port 0 lets the system pick a free port; Port() reads it back for the test that sends a
        // datagram here.
        socket_.Create(Socket::Type::Udp);
        socket_.Bind(kLoopbackAddress, 0);
    }

    void SetSocketEvent(std::uint32_t mask) override
    {
        // The mask is logged in decimal, so the "events 51" the tests wait for is mask 0x33.
        log_.Add("events " + std::to_string(mask));
        socket_.SelectEvents(mask);
    }
    Socket* GetSocket() override { return &socket_; }
    void Resume() override { log_.Add("resume"); }
    std::uint32_t GetTimeToNextTick() override
    {
        std::lock_guard lock(mutex_);
        return due_;
    }
    void OnNetworkEvents() override
    {
        socket_.EnumNetworkEvents();
        std::uint8_t buffer[64];
        // Reads on until a negative result, so no datagram is left to wake the loop again;
        // "network" is logged only after that.
        while (socket_.ReceiveFrom(buffer, sizeof buffer) >= 0) {
        }
        log_.Add("network");
    }
    void OnTick() override
    {
        // mutex_ is held while the log takes its own lock. That order cannot deadlock, since Log
        // never calls back into the engine.
        std::lock_guard lock(mutex_);
        due_ = 60000; // one tick per time it is made due
        log_.Add("tick");
    }
    EnginePhase GetPhase() override
    {
        std::lock_guard lock(mutex_);
        return phase_;
    }
    // A fixed target: 7 and 0x7F000011 come back as the wParam and lParam of the phase messages
    // the tests expect.
    EngineTarget GetTarget() override { return {7, 0x7F000011}; }
    void Reset() override
    {
        // Going back to Working is what makes an outcome a single post: a phase left at Complete
        // would be seen again on the next wake. due_ keeps its value.
        std::lock_guard lock(mutex_);
        phase_ = EnginePhase::Working;
        log_.Add("reset");
    }
    void Close() override { log_.Add("close"); }

    // The loop sees it on its next wake.
    void Set(EnginePhase phase, std::uint32_t due)
    {
        // Called on the test thread while the worker reads both values, hence the lock. It wakes
        // nobody, so tests follow it with Signal() instead of sitting out a wait of up to 60000
        // ms.
        std::lock_guard lock(mutex_);
        phase_ = phase;
        due_ = due;
    }
    std::uint16_t Port()
    {
        std::uint32_t address = 0;
        std::uint16_t port = 0;
        socket_.GetLocalAddress(address, port);
        return port;
    }

private:
    Log& log_;
    std::mutex mutex_;
    EnginePhase phase_ = EnginePhase::Working;
    std::uint32_t due_ = 60000;
    Socket socket_;
};

// Records posts in the shared log as well.
class LoggingSink : public test::RecordingSink
{
public:
    explicit LoggingSink(Log& log) : log_(log) {}
    bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        // Logged before the base class records it, so once a wait on the sink succeeds the entry
        // is already in the log. The number is the offset from WM_APP, which the tests build the
        // same way.
        log_.Add("post " + std::to_string(message - WM_APP));
        return RecordingSink::PostMessage(message, wParam, lParam);
    }

private:
    Log& log_;
};

// Member order matters: the engine and the sink keep references to the log, and the worker is
// declared last so that it is destroyed first, while all it was given still exists.
class EngineWorkerLoop : public ::testing::Test
{
protected:
    void Start(EngineMessages messages = kSendEngineMessages)
    {
        worker = std::make_unique<CEngineWorker>(engine, progress, sink, messages, &list);
        ASSERT_TRUE(worker->Start());
    }
    bool WaitForLog(const std::string& entry) { return log.WaitFor(entry); }

    Log log;
    ScriptedEngine engine{log};
    CLUMProgressInfo progress;
    LoggingSink sink{log};
    CLUMDeviceList list;
    std::unique_ptr<CEngineWorker> worker;
};

TEST_F(EngineWorkerLoop, EachWakeLeadsToItsEngineOperation)
{
    Start();
    ASSERT_TRUE(WaitForLog("events 51"));

    worker->Signal();
    ASSERT_TRUE(WaitForLog("resume"));
    // The engine's next tick is still 60000 ms away, so the signal alone must not cause one.
    EXPECT_EQ(log.Count("tick"), 0u);

    Socket sender;
    ASSERT_TRUE(sender.Create(Socket::Type::Udp));
    const std::uint8_t byte = 1;
    ASSERT_EQ(sender.SendTo(&byte, 1, kLoopbackAddress, engine.Port()), 1);
    ASSERT_TRUE(WaitForLog("network"));

    // A due time of 0 makes the tick due now; OnTick then moves it back to 60000.
    engine.Set(EnginePhase::Working, 0);
    worker->Signal();
    ASSERT_TRUE(WaitForLog("tick"));

    // The log is read after Stop, when the closing entry is in it.
    worker->Stop();
    const std::vector<std::string> entries = log.Entries();
    EXPECT_EQ(entries.front(), "events 51");
    EXPECT_EQ(entries.back(), "close");
    EXPECT_FALSE(worker->IsRunning());
}

TEST_F(EngineWorkerLoop, OutcomesArePostedAfterTheEngineIsReset)
{
    Start(kDownloadEngineMessages);
    // Finishing is not an outcome: the engine is not reset, the phase stays, and each further
    // signal brings another post.
    engine.Set(EnginePhase::Finishing, 0);
    worker->Signal();
    ASSERT_TRUE(sink.WaitForCount(UWM_DOWNLOAD_FINISHING, 1));
    worker->Signal(); // posted again on every wake while it lasts
    ASSERT_TRUE(sink.WaitForCount(UWM_DOWNLOAD_FINISHING, 2));
    EXPECT_EQ(sink.Messages(UWM_DOWNLOAD_FINISHING).front(),
              (PostedMessage{UWM_DOWNLOAD_FINISHING, 7, 0x7F000011}));

    engine.Set(EnginePhase::Complete, 0);
    worker->Signal();
    // Waiting here keeps the next Set from overwriting Complete before the worker has seen it.
    ASSERT_TRUE(sink.WaitFor(UWM_DOWNLOAD_DONE, 7, 0x7F000011));
    engine.Set(EnginePhase::Failed, 0);
    worker->Signal();
    ASSERT_TRUE(sink.WaitFor(UWM_DOWNLOAD_FAILED, 7, 0x7F000011));
    worker->Stop();

    const std::vector<std::string> entries = log.Entries();
    const std::string done = "post " + std::to_string(UWM_DOWNLOAD_DONE - WM_APP);
    const std::string failed = "post " + std::to_string(UWM_DOWNLOAD_FAILED - WM_APP);
    // Engine and sink write to one log, so the entry just before an outcome shows what the worker
    // did last. The check that i is above 0 keeps i - 1 from wrapping.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] == done || entries[i] == failed) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(entries[i - 1], "reset") << entries[i];
        }
    }
    EXPECT_EQ(sink.Count(UWM_DOWNLOAD_DONE), 1u);
    EXPECT_EQ(sink.Count(UWM_DOWNLOAD_FAILED), 1u);
    // The download table was passed to Start, so no message of the send table may appear.
    EXPECT_EQ(sink.Count(UWM_SEND_COMPLETE), 0u);
}

TEST_F(EngineWorkerLoop, ProgressGoesToTheWorkingCopyAtItsRow)
{
    // Rows 0 to 2 get 0x7F000020 to 0x7F000022, so row 1 is the device at 0x7F000021.
    for (std::uint32_t i = 0; i < 3; ++i) {
        auto device = std::make_unique<CLUMDevice>();
        device->SetIPAddress(0x7F000020 + i);
        list.Add(std::move(device));
    }
    Start();
    progress.SetDeviceId(0x7F000021);
    // The fifth argument is the row, which comes back as the wParam of the progress post.
    progress.Report(1, "Sending...", 40, 100, 1, 0);
    worker->Signal();
    ASSERT_TRUE(sink.WaitFor(UWM_ENGINE_PROGRESS, 1, 0x7F000021));
    {
        // The worker writes to the listed devices, so they are read under the list's lock; the
        // block releases it before the next record is handled.
        CAutoLock hold(list.GetLock());
        EXPECT_EQ(list.GetAt(1)->GetDownloadText(), "Sending...");
        EXPECT_EQ(list.GetAt(1)->GetDownloadPosition(), 40u);
        EXPECT_EQ(list.GetAt(0)->GetDownloadText(), "");
    }
    // Nothing is left to take: the worker has already consumed the record.
    EXPECT_FALSE(progress.TakeUpdate(nullptr));

    // A record naming a row whose device has another address changes nothing.
    progress.Report(1, "Elsewhere", 0, 100, 2, 0);
    worker->Signal();
    ASSERT_TRUE(sink.WaitFor(UWM_ENGINE_PROGRESS, 2, 0x7F000021));
    worker->Stop();
    CAutoLock hold(list.GetLock());
    EXPECT_EQ(list.GetAt(2)->GetDownloadText(), "");
}

} // namespace
} // namespace lumo
