#pragma once
// Folders the program keeps its files in: made, with every missing folder above them, before a
// file goes in, so that a failure names the folder that could not be made rather than the file
// that could not be opened in it.
#include <string>
#include <string_view>

#include "platform/specialfile.h"

namespace lumo {

// True when folder is a folder now. False, with the system's reason in error when given, when
// it or a folder above it cannot be made, or when something other than a folder stands there.
bool MakeFolders(const std::string& folder, std::string* error = nullptr);

// The folder part of path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path);

// Why a save wrote nothing, as the user is told it.
struct FileSaveFailure
{
    std::string reason;        // the system's reason
    bool folderFailed = false; // the file's folder could not be made, so nothing was tried
    bool fileExisted = false;  // there was a file before, and it keeps what it held
    // Something other than a file stands at the path (a folder, a pipe ...) and was left as it
    // is; Nothing when a file or nothing stood there.
    FileKind inTheWay = FileKind::Nothing;
    // The file the save was to write where that is not the path saved to: the end of the
    // path's symbolic links.
    std::string linkedFile{};

    bool operator==(const FileSaveFailure&) const = default;
};

// Makes the file's folder when it is missing and writes the file through a temporary, as
// WriteFileAtomically does; where path is a symbolic link, the folder made and the file written
// are those of the file the link leads to. What is not a regular file is never written over.
// False when nothing was written, with what failed in failure when given.
bool SaveFileMakingFolder(const std::string& path, std::string_view contents,
                          FileSaveFailure* failure = nullptr);

} // namespace lumo
