#pragma once
// Counts how often a file is replaced whole, as the program's saves replace it: each finished
// save renames its temporary over the file. The kernel queues the renames as they happen, so a
// count taken after a call has returned holds every save that call made, without waiting.
#include <climits>
#include <cstddef>
#include <filesystem>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace lumo::test {

class FileReplacements
{
public:
    explicit FileReplacements(const std::filesystem::path& file)
        : name_(file.filename().string()), fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The kernel merges an event into the one queued before it when both are alike, cookie
        // aside: two renames onto the file in a row would count once. Each rename's own
        // IN_MOVED_FROM stands between them.
        watching_ = fd_ >= 0 && ::inotify_add_watch(fd_, file.parent_path().c_str(),
                                                    IN_MOVED_FROM | IN_MOVED_TO) >= 0;
    }
    ~FileReplacements()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    bool Watching() const { return watching_; }

    // The replacements since this was made.
    std::size_t Count()
    {
        alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
        for (;;) {
            const ssize_t got = ::read(fd_, buffer, sizeof(buffer));
            if (got <= 0)
                return count_;
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) != 0 && event->len > 0 && name_ == event->name)
                    ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    std::string name_;
    int fd_;
    bool watching_ = false;
    std::size_t count_ = 0;
};

} // namespace lumo::test
