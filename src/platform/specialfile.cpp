#include "platform/specialfile.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumo {

FileDescriptor::~FileDescriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

FileDescriptor::FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.Release()) {}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept
{
    if (this != &other) {
        FileDescriptor old(std::exchange(fd_, other.Release()));
    }
    return *this;
}

int FileDescriptor::Release()
{
    return std::exchange(fd_, -1);
}

OpenFileResult OpenRegularFile(const std::string& path, FileDescriptor& file, std::string* error)
{
    file = FileDescriptor();
    // Without O_NONBLOCK the open of a FIFO would wait for a writer; O_NOCTTY keeps a terminal
    // from becoming ours.
    FileDescriptor opened(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!opened.IsOpen()) {
        const int reason = errno;
        // Below a plain file there is no such file either.
        if (reason == ENOENT || reason == ENOTDIR)
            return OpenFileResult::Missing;
        // A socket cannot be opened at all (ENXIO); it is refused as what it is.
        struct stat info
        {
        };
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
            return OpenFileResult::NotRegular;
        if (error != nullptr)
            *error = std::system_category().message(reason);
        return OpenFileResult::Failed;
    }
    struct stat info
    {
    };
    if (::fstat(opened.Get(), &info) != 0) {
        if (error != nullptr)
            *error = std::system_category().message(errno);
        return OpenFileResult::Failed;
    }
    if (!S_ISREG(info.st_mode))
        return OpenFileResult::NotRegular;
    // Reads of a regular file never wait, but the flag would reach whoever takes it over.
    const int flags = ::fcntl(opened.Get(), F_GETFL);
    if (flags >= 0)
        ::fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK);
    file = std::move(opened);
    return OpenFileResult::Opened;
}

bool IsSpecialFile(const std::string& path)
{
    const FileKind kind = KindOfFile(path);
    return kind == FileKind::Pipe || kind == FileKind::Socket || kind == FileKind::Device;
}

FileKind KindOfFile(const std::string& path)
{
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        return FileKind::Nothing;
    if (S_ISREG(info.st_mode))
        return FileKind::Regular;
    if (S_ISDIR(info.st_mode))
        return FileKind::Folder;
    if (S_ISFIFO(info.st_mode))
        return FileKind::Pipe;
    if (S_ISSOCK(info.st_mode))
        return FileKind::Socket;
    return FileKind::Device;
}

} // namespace lumo
