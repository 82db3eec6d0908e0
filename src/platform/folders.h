#pragma once
// Folders the program keeps its files in: made, with every missing folder above them, before a
// file goes in, so that a failure names the folder that could not be made rather than the file
// that could not be opened in it.
#include <string>
#include <string_view>

#include "platform/atomicfile.h"

namespace lumo {

// True when folder is a folder now. False, with the system's reason in error when given, when
// it or a folder above it cannot be made, or when something other than a folder stands there.
bool MakeFolders(const std::string& folder, std::string* error = nullptr);

// The folder part of path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path);

// Makes the file's folder when it is missing and writes the file through a temporary: the same
// as WriteFileAtomically with MissingFolder::Make. Where path is a symbolic link, the folder
// made and the file written are those of the file the link leads to.
bool SaveFileMakingFolder(const std::string& path, std::string_view contents,
                          FileSaveFailure* failure = nullptr);

} // namespace lumo
