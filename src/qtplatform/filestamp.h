#pragma once
// The system's look at a file: which file it is (device and inode), its size and when it was
// last written and last changed. Any write or change of times moves the change time to the
// present, and a file put in its place is another file, so a later look that agrees on all of
// them finds the file as it was, provided the present had moved past the change time when the
// first look was taken: a write within the same tick of the system's clock (a few milliseconds,
// a second or two on some file systems) gets the same time, and a look taken within that tick
// vouches for nothing. Such a look is not settled, and the file is read to know it.
//
// The times are those of the machine that keeps the file: a network file system whose server's
// clock lags this one's by more than the tick, or a clock set back, can make a look settled too
// early.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

namespace lumo {

class FileStamp
{
public:
    // Of the file open at fd; nullopt, with the system's reason in error when given, where it
    // cannot be asked.
    static std::optional<FileStamp> Of(int fd, std::string* error = nullptr);
    // Of the regular file at path (links followed), opened without waiting; nullopt where there
    // is none or it cannot be asked.
    static std::optional<FileStamp> At(const std::string& path);

    std::uint64_t Size() const { return size_; }
    // The clock had passed the file's last change by the grain of its times when the look was
    // taken, so any later change shows in a later look.
    bool Settled() const { return settled_; }
    // The file is, as far as the system can tell, what this look found.
    bool VouchesFor(const FileStamp& later) const { return settled_ && SameAs(later); }

private:
    struct Time
    {
        std::int64_t seconds = 0;
        std::int64_t nanoseconds = 0;
        auto operator<=>(const Time&) const = default;
    };

    bool SameAs(const FileStamp& other) const;

    std::uint64_t device_ = 0;
    std::uint64_t inode_ = 0;
    std::uint64_t size_ = 0;
    Time written_;
    Time changed_;
    bool settled_ = false;
};

} // namespace lumo
