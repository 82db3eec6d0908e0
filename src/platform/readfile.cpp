#include "platform/readfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <sys/stat.h>

#include "platform/specialfile.h"

namespace lumo {
namespace {

constexpr std::size_t kChunkSize = 65536;
// The largest bound that leaves room for the byte read past it.
constexpr std::size_t kNoLimit = SIZE_MAX - 1;

// The size a regular file says it has, 0 when it says nothing (pipes, devices, proc files).
std::size_t AnnouncedSize(std::FILE* file)
{
    struct stat status
    {
    };
    if (::fstat(::fileno(file), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0)
        return 0;
    return static_cast<std::size_t>(status.st_size);
}

} // namespace

ReadFileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& contents)
{
    contents.clear();
    if (IsSpecialFile(path))
        return ReadFileResult::Special;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return errno == ENOENT ? ReadFileResult::Missing : ReadFileResult::Failed;
    // A file that says how large it is is refused before reading, and otherwise read in one
    // call into a string sized once; what it says is only a hint, since a file may grow or
    // shrink while it is read, so the bound is checked on what arrives.
    const std::size_t limit = std::min(maxSize, kNoLimit);
    const std::size_t announced = AnnouncedSize(file.get());
    if (announced > limit)
        return ReadFileResult::TooLarge;
    // One byte more than the file says it has, so that a file read whole ends the loop at once;
    // one byte more than the bound allows, so that a file past it is told apart.
    std::size_t size = 0;
    for (std::size_t want = announced + 1;; want = kChunkSize) {
        want = std::min(want, limit + 1 - size);
        contents.resize(size + want);
        const std::size_t got = std::fread(contents.data() + size, 1, want, file.get());
        size += got;
        if (size > limit) {
            contents.clear();
            return ReadFileResult::TooLarge;
        }
        if (got < want)
            break;
    }
    contents.resize(size);
    return std::ferror(file.get()) == 0 ? ReadFileResult::Done : ReadFileResult::Failed;
}

} // namespace lumo
