#include "platform/folders.h"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/atomicfile.h"
#include "platform/linktarget.h"

namespace lumo {

bool MakeFolders(const std::string& folder, std::string* error)
{
    std::error_code result;
    if (folder.empty()) {
        result = std::make_error_code(std::errc::no_such_file_or_directory);
    } else if (!std::filesystem::create_directories(folder, result) && !result &&
               !std::filesystem::is_directory(folder, result) && !result) {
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
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool SaveFileMakingFolder(const std::string& path, std::string_view contents,
                          FileSaveFailure* failure)
{
    FileSaveFailure met;
    const std::string file = FileToReplace(path, &met.reason);
    if (file != path)
        met.linkedFile = file;
    if (file.empty()) {
        // A chain of links that never ends: there is nothing to write.
    } else if (!MakeFolders(FolderOf(file), &met.reason)) {
        // Without its folder the write would only say that no file could be made in it.
        met.folderFailed = true;
    } else {
        const FileKind there = KindOfFile(file);
        met.fileExisted = there == FileKind::Regular;
        if (there != FileKind::Nothing && there != FileKind::Regular)
            met.inTheWay = there;
        else if (WriteFileAtomically(file, contents, &met.reason))
            return true;
    }
    if (failure != nullptr)
        *failure = std::move(met);
    return false;
}

} // namespace lumo
