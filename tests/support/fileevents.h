#pragma once
// Counts events of a kind that the kernel tells of the file at a path, whichever file stands
// there (it watches the file's folder). The kernel queues the events as they happen, so a count
// taken after a call has returned holds every event of that call, without waiting.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace lumo::test {

class FileEvents
{
public:
    // Counts the events of counted (IN_ACCESS, ...); watched, when given, are watched as well
    // without being counted.
    FileEvents(const std::filesystem::path& file, std::uint32_t counted, std::uint32_t watched = 0)
        : name_(file.filename().string()), counted_(counted),
          fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        watching_ = fd_ >= 0 &&
                    ::inotify_add_watch(fd_, file.parent_path().c_str(), counted | watched) >= 0;
    }
    ~FileEvents()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileEvents(const FileEvents&) = delete;
    FileEvents& operator=(const FileEvents&) = delete;

    bool Watching() const { return watching_; }

    // The events since this was made.
    std::size_t Count()
    {
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof(buffer));
            if (got <= 0)
                return count_;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & counted_) != 0 && event->len > 0 && name_ == event->name)
                    ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    std::string name_;
    std::uint32_t counted_;
    int fd_;
    bool watching_ = false;
    std::size_t count_ = 0;
};

} // namespace lumo::test
