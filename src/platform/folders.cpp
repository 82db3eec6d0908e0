/*
 * Makes folders and finds a file's folder by text alone, while a save leaves the making of its
 * folder to the atomic writer.
 */
#include "platform/folders.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace lumo {

bool MakeFolders(const std::string& folder, std::string* error)
{
    std::error_code result;
    if (folder.empty()) {
        result = std::make_error_code(std::errc::no_such_file_or_directory);
    } else if (!std::filesystem::create_directories(folder, result) && !result &&
               !std::filesystem::is_directory(folder, result) && !result) {
        // create_directories also returns false without an error when the folder already exists,
        // so is_directory decides.
        result = std::make_error_code(std::errc::not_a_directory);
    }
    if (!result)
        return true;
    if (error != nullptr)
        *error = result.message();
    return false;
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // "/a/b" gives "/a"; for "/a" the cut would be empty, so the root is returned.
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SaveFileMakingFolder(const std::string& path, std::string_view contents,
                          FileSaveFailure* failure)
{
    return WriteFileAtomically(path, contents, failure, MissingFolder::Make);
}

} // namespace lumo
