#include "platform/readfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/specialfile.h"

namespace lumo {
namespace {

constexpr std::size_t kChunkSize = 65536;
// The largest bound that leaves room for the byte read past it.
constexpr std::size_t kNoLimit = SIZE_MAX - 1;

// The size a regular file says it has, 0 when it says nothing (proc files).
std::size_t AnnouncedSize(int fd)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || status.st_size < 0)
        return 0;
    return static_cast<std::size_t>(status.st_size);
}

// Reads up to want bytes, fewer only at the end of the file; -1 on an error.
long long ReadUpTo(int fd, char* buffer, std::size_t want)
{
    std::size_t got = 0;
    while (got < want) {
        const ssize_t n = ::read(fd, buffer + got, want - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<long long>(got);
}

} // namespace

ReadFileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& contents,
                             std::string* error)
{
    contents.clear();
    FileDescriptor file;
    switch (OpenRegularFile(path, file, error)) {
    case OpenFileResult::Opened:
        break;
    case OpenFileResult::Missing:
        return ReadFileResult::Missing;
    case OpenFileResult::NotRegular:
        return ReadFileResult::Special;
    case OpenFileResult::Failed:
        return ReadFileResult::Failed;
    }
    // A file that says how large it is is refused before reading, and otherwise read in one
    // call into a string sized once; what it says is only a hint, since a file may grow or
    // shrink while it is read, so the bound is checked on what arrives.
    const std::size_t limit = std::min(maxSize, kNoLimit);
    const std::size_t announced = AnnouncedSize(file.Get());
    if (announced > limit)
        return ReadFileResult::TooLarge;
    // One byte more than the file says it has, so that a file read whole ends the loop at once;
    // one byte more than the bound allows, so that a file past it is told apart.
    std::size_t size = 0;
    for (std::size_t want = announced + 1;; want = kChunkSize) {
        want = std::min(want, limit + 1 - size);
        contents.resize(size + want);
        const long long read = ReadUpTo(file.Get(), contents.data() + size, want);
        if (read < 0) {
            if (error != nullptr)
                *error = std::system_category().message(errno);
            contents.clear();
            return ReadFileResult::Failed;
        }
        const auto got = static_cast<std::size_t>(read);
        size += got;
        if (size > limit) {
            contents.clear();
            return ReadFileResult::TooLarge;
        }
        if (got < want)
            break;
    }
    contents.resize(size);
    return ReadFileResult::Done;
}

} // namespace lumo
