#include "qtplatform/filestamp.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <system_error>

#include <sys/stat.h>

#include "platform/specialfile.h"

namespace lumo {
namespace {

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
// Times in whole seconds may come from a file system that keeps them in steps of two (FAT).
constexpr std::int64_t kWholeSecondsGrain = 2 * kNanosecondsPerSecond;
constexpr std::int64_t kFinestGrainShown = 100'000'000;

// The step a file system keeps a time in, as far as the time shows it: the largest power of
// ten (nanoseconds) that the time is a whole number of. A time that happens to end in zeros
// only makes the look more careful.
std::int64_t GrainOf(std::int64_t nanoseconds)
{
    if (nanoseconds == 0)
        return kWholeSecondsGrain;
    std::int64_t grain = 1;
    while (grain < kFinestGrainShown && nanoseconds % (grain * 10) == 0)
        grain *= 10;
    return grain;
}

} // namespace

std::optional<FileStamp> FileStamp::Of(int fd, std::string* error)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0) {
        if (error != nullptr)
            *error = std::system_category().message(errno);
        return std::nullopt;
    }
    // The clock the system stamps files with, read after the look: any change from now on is
    // stamped with this time or a later one.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);

    FileStamp stamp;
    stamp.device_ = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode_ = static_cast<std::uint64_t>(info.st_ino);
    stamp.size_ = static_cast<std::uint64_t>(std::max<off_t>(info.st_size, 0));
    stamp.written_ = {info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    stamp.changed_ = {info.st_ctim.tv_sec, info.st_ctim.tv_nsec};
    // A time written into the future (touch -d) counts as the last change too.
    Time latest = std::max(stamp.written_, stamp.changed_);
    latest.nanoseconds +=
        std::max(GrainOf(stamp.written_.nanoseconds), GrainOf(stamp.changed_.nanoseconds));
    latest.seconds += latest.nanoseconds / kNanosecondsPerSecond;
    latest.nanoseconds %= kNanosecondsPerSecond;
    stamp.settled_ = Time{now.tv_sec, now.tv_nsec} >= latest;
    return stamp;
}

std::optional<FileStamp> FileStamp::At(const std::string& path)
{
    FileDescriptor file;
    if (OpenRegularFile(path, file) != OpenFileResult::Opened)
        return std::nullopt;
    return Of(file.Get());
}

bool FileStamp::SameAs(const FileStamp& other) const
{
    return device_ == other.device_ && inode_ == other.inode_ && size_ == other.size_ &&
           written_ == other.written_ && changed_ == other.changed_;
}

} // namespace lumo
