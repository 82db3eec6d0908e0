#pragma once
// A FIFO that tells whether anyone opened it to read. Opening a FIFO for reading waits until a
// writer comes; a thread here is that writer: whenever a reader has the FIFO open, it opens and
// closes the write end, so the reader gets an empty file instead of waiting for ever, and the
// opening is noted. A reader that refuses the FIFO unopened is never seen.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
    }
    WatchedFifo(const WatchedFifo&) = delete;
    WatchedFifo& operator=(const WatchedFifo&) = delete;

    bool Made() const { return made_; }
    const std::string& Path() const { return path_; }
    bool WasOpened() const { return opened_; }

private:
    static constexpr std::chrono::milliseconds kPoll{1};

    void Watch()
    {
        while (!stop_) {
            // Without a reader this fails at once (ENXIO) instead of waiting.
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                opened_ = true;
                ::close(fd);
            }
            std::this_thread::sleep_for(kPoll);
        }
    }

    std::string path_;
    bool made_ = false;
    std::atomic<bool> opened_{false};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace lumo::test
