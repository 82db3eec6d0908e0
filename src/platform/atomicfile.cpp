#include "platform/atomicfile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"
#include "platform/linktarget.h"
#include "platform/numtext.h"

namespace lumo {

namespace {

constexpr std::string_view kTempMarker = ".tmp";
constexpr char kTempSeparator = '_';
constexpr unsigned kMaxAttempts = 100;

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

// The writes of this process whose temporary may exist, by their number: a temporary that
// carries this process's id is some other thread's work in progress only while it is listed.
// (A process before us may have had the same id and been killed mid-write.)
class LiveWrites
{
public:
    void Add(unsigned long long write)
    {
        const std::lock_guard hold(lock_);
        writes_.insert(write);
    }
    void Remove(unsigned long long write)
    {
        const std::lock_guard hold(lock_);
        writes_.erase(write);
    }
    bool Contains(unsigned long long write) const
    {
        const std::lock_guard hold(lock_);
        return writes_.count(write) != 0;
    }

private:
    mutable std::mutex lock_;
    std::set<unsigned long long> writes_;
};

LiveWrites& TheLiveWrites()
{
    static LiveWrites writes;
    return writes;
}

// A number for a write of this process, listed until ended: from before its temporary is made
// until it has been renamed or removed.
unsigned long long StartLiveWrite()
{
    static std::atomic<unsigned long long> counter{0};
    const unsigned long long number = counter.fetch_add(1);
    TheLiveWrites().Add(number);
    return number;
}

// A name beside the target that no other writer (thread or process) picks at the same time.
std::string TempName(const std::string& path, unsigned long long write, unsigned attempt)
{
    return path + std::string(kTempMarker) + FormatInt(::getpid()) + kTempSeparator +
           FormatUInt(write) + kTempSeparator + FormatUInt(attempt);
}

// A number as FormatUInt writes it: digits only, no leading zero.
bool ParseWritten(std::string_view text, unsigned long long& value)
{
    if (text.size() > 1 && text.front() == '0') {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return ParseUInt(text, value);
}

struct TempWriter
{
    pid_t pid = 0;
    unsigned long long write = 0;
};

// Who wrote a temporary of the pattern for the file named file; nothing for every other name.
std::optional<TempWriter> ParseTempName(std::string_view name, std::string_view file)
{
    if (!name.starts_with(file) || !name.substr(file.size()).starts_with(kTempMarker)) {
        return std::nullopt;
    }
    std::string_view rest = name.substr(file.size() + kTempMarker.size());
    const std::size_t first = rest.find(kTempSeparator);
    const std::size_t second =
        first == std::string_view::npos ? first : rest.find(kTempSeparator, first + 1);
    if (second == std::string_view::npos) {
        return std::nullopt;
    }
    unsigned long long pid = 0;
    unsigned long long write = 0;
    unsigned long long attempt = 0;
    if (!ParseWritten(rest.substr(0, first), pid) ||
        !ParseWritten(rest.substr(first + 1, second - first - 1), write) ||
        !ParseWritten(rest.substr(second + 1), attempt) || pid == 0 || pid > INT_MAX ||
        attempt >= kMaxAttempts) {
        return std::nullopt;
    }
    return TempWriter{static_cast<pid_t>(pid), write};
}

bool IsWriterGone(const TempWriter& writer)
{
    if (writer.pid == ::getpid()) {
        return !TheLiveWrites().Contains(writer.write);
    }
    // Only "no such process": EPERM means a process of another user has that id, alive.
    return ::kill(writer.pid, 0) != 0 && errno == ESRCH;
}

// Before a write adds a temporary of its own: the leftovers of killed writers of the same file
// go, which may also give back the room a full disk needs. Other files of the pattern are left
// alone: they may be some other program's, whatever their names say. Failures here change
// nothing for the write.
void RemoveStaleTemporaries(const std::string& path)
{
    const std::string directory = FolderOf(path);
    const std::string_view file = std::string_view(path).substr(path.rfind('/') + 1);
    DIR* dir = ::opendir(directory.c_str());
    if (dir == nullptr) {
        return;
    }
    const int fd = ::dirfd(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const std::optional<TempWriter> writer = ParseTempName(entry->d_name, file);
        if (!writer || !IsWriterGone(*writer)) {
            continue;
        }
        // Only a file as a writer leaves it: never a link or a folder that has such a name.
        struct stat info
        {
        };
        if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(info.st_mode)) {
            (void)::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// The one look every save takes before it writes: the file at the end of path's links, its
// folder made where asked, and what stands there. Empty, with why in met, where nothing may be
// written.
std::string FileToWrite(const std::string& path, MissingFolder folders, FileSaveFailure& met)
{
    const std::string file = FileToReplace(path, &met);
    if (file != path) {
        met.linkedFile = file;
    }
    if (file.empty()) {
        return {};
    }
    if (folders == MissingFolder::Make && !MakeFolders(FolderOf(file), &met.reason)) {
        // Without its folder the write would only say that no file could be made in it.
        met.folderFailed = true;
        return {};
    }
    const FileKind there = KindOfFile(file);
    met.fileExisted = there == FileKind::Regular;
    if (there != FileKind::Nothing && there != FileKind::Regular) {
        // The write would rename over it: a FIFO or a device, even /dev/null, would be gone.
        met.inTheWay = there;
        return {};
    }
    return file;
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, MissingFolder folders)
    : file_(FileToWrite(path, folders, failure_))
{
    if (file_.empty()) {
        return;
    }
    RemoveStaleTemporaries(file_);
    number_ = StartLiveWrite();
    for (unsigned attempt = 0; attempt < kMaxAttempts && fd_ < 0; ++attempt) {
        temp_ = TempName(file_, number_, attempt);
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ < 0 && errno != EEXIST && errno != EINTR) {
            break;
        }
    }
    if (fd_ < 0) {
        temp_.clear();
        Fail();
        return;
    }
    // A replaced file keeps its permissions.
    struct stat old
    {
    };
    if (::stat(file_.c_str(), &old) == 0) {
        (void)::fchmod(fd_, old.st_mode & 07777);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
    RemoveTemporary();
    if (!file_.empty()) {
        TheLiveWrites().Remove(number_);
    }
}

void AtomicFileWriter::RemoveTemporary()
{
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
    }
    temp_.clear();
}

void AtomicFileWriter::Fail()
{
    const int err = errno;
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    RemoveTemporary();
    failure_.reason = std::system_category().message(err);
}

bool AtomicFileWriter::Write(std::string_view piece)
{
    if (fd_ < 0) {
        return false;
    }
    if (!WriteAll(fd_, piece)) {
        Fail();
        return false;
    }
    return true;
}

bool AtomicFileWriter::Commit()
{
    if (fd_ < 0) {
        return false;
    }
    if (::fsync(fd_) != 0) {
        Fail();
        return false;
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0 || ::rename(temp_.c_str(), file_.c_str()) != 0) {
        Fail();
        return false;
    }
    temp_.clear();
    // Makes the rename itself durable; the data is already safe, so a failure here is not one.
    const int dir = ::open(FolderOf(file_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        (void)::fsync(dir);
        ::close(dir);
    }
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         FileSaveFailure* failure, MissingFolder folders)
{
    AtomicFileWriter file(path, folders);
    if (file.Write(contents) && file.Commit()) {
        return true;
    }
    if (failure != nullptr) {
        *failure = file.Failure();
    }
    return false;
}

bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error)
{
    FileSaveFailure failure;
    const bool written = WriteFileAtomically(path, contents, &failure);
    if (error != nullptr) {
        *error = written ? std::string() : std::move(failure.reason);
        if (failure.inTheWay != FileKind::Nothing) {
            *error = std::system_category().message(failure.inTheWay == FileKind::Folder ? EISDIR
                                                                                         : EPERM);
        }
    }
    return written;
}

bool LookBeforeSaving(const std::string& path, FileSaveFailure& failure)
{
    failure = {};
    return !FileToWrite(path, MissingFolder::Fail, failure).empty();
}

} // namespace lumo
