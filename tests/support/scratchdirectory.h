#pragma once
// A fresh directory of a test's own under the system's temporary directory, removed with all it
// holds when the test ends; side-by-side test programs never share one.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace lumo::test {

class ScratchDirectory
{
public:
    explicit ScratchDirectory(const std::string& prefix = "lumo-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            path_ = pattern;
    }
    ~ScratchDirectory()
    {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    // Empty when the directory could not be made.
    const std::filesystem::path& Path() const { return path_; }
    std::string String() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

} // namespace lumo::test
