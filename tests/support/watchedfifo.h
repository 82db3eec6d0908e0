#pragma once
// A FIFO that tells whether a reader waited on it. Opening a FIFO for reading waits until a
// writer comes, and the program must never wait so: it opens its files without waiting and
// refuses what is not a regular file. A thread here stands by as the writer of last resort:
// once a reader has waited far longer than any open takes (kEventWait), it opens and closes the
// write end whenever a reader has the FIFO open, so the reader gets an empty file instead of
// waiting for ever, and the wait is noted. A reader that only looks at the FIFO without waiting
// is never seen.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/waitlimits.h"

namespace lumo::test {

class WatchedFifo
{
public:
    explicit WatchedFifo(std::string path) : path_(std::move(path))
    {
        made_ = ::mkfifo(path_.c_str(), 0600) == 0;
        if (made_)
            thread_ = std::thread([this] { Watch(); });
    }
    ~WatchedFifo()
    {
        {
            const std::lock_guard hold(lock_);
            stop_ = true;
        }
        stopped_.notify_all();
        if (thread_.joinable())
            thread_.join();
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool Made() const { return made_; }
    const std::string& Path() const { return path_; }
    // Whether some reader had to be let go by the writer of last resort.
    bool ReaderWaited() const { return waited_; }

private:
    static constexpr std::chrono::milliseconds kPoll{1};

    void Watch()
    {
        std::unique_lock hold(lock_);
        if (stopped_.wait_for(hold, kEventWait, [this] { return stop_; }))
            return;
        while (!stop_) {
            hold.unlock();
            // Without a reader this fails at once (ENXIO) instead of waiting.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                waited_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(kPoll);
            hold.lock();
        }
    }

    std::string path_;
    bool made_ = false;
    std::atomic<bool> waited_{false};
    std::mutex lock_;
    std::condition_variable stopped_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace lumo::test
