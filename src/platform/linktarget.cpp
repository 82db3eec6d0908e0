#include "platform/linktarget.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/folders.h"

namespace lumo {
namespace {

// As many links as the system itself follows in one path before it gives up with ELOOP.
constexpr int kMaxLinksFollowed = 40;

bool IsLink(const std::string& path)
{
    struct stat info
    {
    };
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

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

// The path as the user finds it: its folder without the links and ".." on the way, where that
// folder exists; the name is kept, since the file itself may not exist yet.
std::string InFullFolder(const std::string& path)
{
    const std::unique_ptr<char, decltype(&std::free)> folder(
        ::realpath(FolderOf(path).c_str(), nullptr), &std::free);
    if (!folder)
        return path;
    const std::string name = path.substr(path.rfind('/') + 1);
    const std::string full(folder.get());
    return full == "/" ? full + name : full + '/' + name;
}

} // namespace

std::string FileToReplace(const std::string& path, std::string* error)
{
    std::string current = path;
    for (int followed = 0; IsLink(current); ++followed) {
        std::string text;
        if (followed == kMaxLinksFollowed) {
            errno = ELOOP;
        } else if (ReadLink(current, text)) {
            current = Resolved(current, text);
            continue;
        }
        if (error != nullptr)
            *error = std::system_category().message(errno);
        return {};
    }
    return current == path ? current : InFullFolder(current);
}

} // namespace lumo
