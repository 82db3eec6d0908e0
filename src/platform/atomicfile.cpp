#include "platform/atomicfile.h"

#include <atomic>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/numtext.h"

namespace lumo {

namespace {

void Report(std::string* error, std::string_view what, const std::string& path, int err)
{
    if (error != nullptr) {
        *error = std::string(what) + " " + path + ": " + std::system_category().message(err);
    }
}

std::string DirectoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool WriteAll(int fd, std::string_view contents)
{
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        data += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name beside the target that no other writer (thread or process) picks at the same time.
std::string TempName(const std::string& path, unsigned attempt)
{
    static std::atomic<unsigned long long> counter{0};
    return path + ".tmp" + FormatInt(::getpid()) + "_" + FormatUInt(counter.fetch_add(1)) + "_" +
           FormatUInt(attempt);
}

} // namespace

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error)
{
    if (path.empty() || path.back() == '/') {
        Report(error, "cannot write", path, EINVAL);
        return false;
    }
    std::string temp;
    int fd = -1;
    for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempName(path, attempt);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST && errno != EINTR) {
            break;
        }
    }
    if (fd < 0) {
        Report(error, "cannot create a temporary file for", path, errno);
        return false;
    }
    // A replaced file keeps its permissions.
    struct stat old
    {
    };
    if (::stat(path.c_str(), &old) == 0) {
        (void)::fchmod(fd, old.st_mode & 07777);
    }
    const auto fail = [&](std::string_view what) {
        const int err = errno;
        if (fd >= 0) {
            ::close(fd);
        }
        ::unlink(temp.c_str());
        Report(error, what, path, err);
        return false;
    };
    if (!WriteAll(fd, contents)) {
        return fail("cannot write");
    }
    if (::fsync(fd) != 0) {
        return fail("cannot flush");
    }
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0) {
        return fail("cannot close");
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        return fail("cannot replace");
    }
    // Makes the rename itself durable; the data is already safe, so a failure here is not one.
    const int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    if (error != nullptr) {
        error->clear();
    }
    return true;
}

} // namespace lumo
