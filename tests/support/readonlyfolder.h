#pragma once
// A folder that takes no new file while this lives, the files in it kept as they are, for writes
// from the calling thread. For anyone but root the folder's permissions say so. Root ignores
// them, so for root the folder is bound read-only onto itself in a mount namespace of the calling
// thread's own: nothing else on the machine sees that mount, and it goes with the holder (or
// with the process). Where neither works (root without the right to mount), Applied() is false.
#include <cerrno>
#include <filesystem>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace lumo::test {

class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder))
    {
        if (::geteuid() != 0) {
            std::error_code failed;
            std::filesystem::permissions(
                folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec,
                failed);
            applied_ = !failed;
            error_ = EACCES;
            return;
        }
        const char* path = folder_.c_str();
        // Private first, so that the mount made next cannot reach the machine's namespace.
        applied_ = ::unshare(CLONE_NEWNS) == 0 &&
                   ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(path, path, nullptr, MS_BIND, nullptr) == 0;
        mounted_ = applied_;
        applied_ = applied_ &&
                   ::mount(nullptr, path, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
        error_ = EROFS;
    }
    ~ReadOnlyFolder()
    {
        if (mounted_) {
            ::umount2(folder_.c_str(), MNT_DETACH);
        } else if (::geteuid() != 0) {
            std::error_code ignored;
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_all, ignored);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool Applied() const { return applied_; }
    // What a new file in the folder fails with.
    int Error() const { return error_; }

private:
    std::filesystem::path folder_;
    bool applied_ = false;
    bool mounted_ = false;
    int error_ = 0;
};

} // namespace lumo::test
