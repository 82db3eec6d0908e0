#include "platform/linktarget.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"

namespace lumo {
namespace {

// As many links as the system itself follows in one path before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;

// What the link says, read whole however long it is; false with errno set when it cannot be.
bool ReadLink(const std::string& link, std::string& text)
{
    std::size_t room = PATH_MAX;
    for (;;) {
        text.resize(room);
        const ssize_t n = ::readlink(link.c_str(), text.data(), room);
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) < room) {
            text.resize(static_cast<std::size_t>(n));
            return true;
        }
        room *= 2;
    }
}

// A link's text is read from the folder the link stands in.
std::string Resolved(const std::string& link, const std::string& text)
{
    if (!text.empty() && text.front() == '/')
        return text;
    const std::string folder = FolderOf(link);
    return folder == "/" ? folder + text : folder + '/' + text;
}

// The system's rule for links in sticky folders that anyone may write to: such a link is
// followed only where its owner is the one who follows it or the folder's owner.
bool MayFollow(const std::string& link, const struct stat& linkInfo)
{
    struct stat folder
    {
    };
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return true;
    const bool openToAll = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !openToAll || linkInfo.st_uid == ::geteuid() || linkInfo.st_uid == folder.st_uid;
}

// "dir/", "dir/.", "..": a name that can only be a folder's.
bool NamesFolder(std::string_view path)
{
    const std::string_view name = path.substr(path.rfind('/') + 1);
    return name.empty() || name == "." || name == "..";
}

// The path as the user finds it: its folder without the links and ".." on the way, as far as
// that folder exists (and the system lets it be reached), the rest as written but without "..";
// the name is kept, since the file itself may not exist yet.
std::string InFullFolder(const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path folder = FolderOf(path);
    std::error_code error;
    fs::path full = fs::weakly_canonical(folder, error);
    if (error)
        full = fs::absolute(folder, error).lexically_normal();
    return (full / path.substr(path.rfind('/') + 1)).string();
}

void Report(FileSaveFailure* failure, int reason)
{
    if (failure != nullptr)
        failure->reason = std::system_category().message(reason);
}

} // namespace

std::string FileToReplace(const std::string& path, FileSaveFailure* failure)
{
    if (path.empty()) {
        Report(failure, ENOENT);
        return {};
    }
    std::string current = path;
    struct stat info
    {
    };
    for (int followed = 0; ::lstat(current.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
         ++followed) {
        if (!MayFollow(current, info)) {
            // What the system says when it refuses to follow such a link.
            Report(failure, EACCES);
            if (failure != nullptr)
                failure->unfollowedLink = current;
            return {};
        }
        std::string text;
        if (followed == kMaxLinksFollowed) {
            errno = ELOOP;
        } else if (ReadLink(current, text)) {
            current = Resolved(current, text);
            continue;
        }
        Report(failure, errno);
        return {};
    }
    // Checked at the end of the links, before any folder is made for the name: a link "dir/"
    // whose folder is not there names no file either.
    if (NamesFolder(current)) {
        Report(failure, EISDIR);
        if (failure != nullptr)
            failure->namesFolder = true;
        return {};
    }
    return current == path ? current : InFullFolder(current);
}

} // namespace lumo
