#pragma once
// Folders the program keeps its files in: made, with every missing folder above them, before a
// file goes in, so that a failure names the folder that could not be made rather than the file
// that could not be opened in it.
#include <string>

namespace lumo {

// True when folder is a folder now. False, with the system's reason in error when given, when
// it or a folder above it cannot be made, or when something other than a folder stands there.
bool MakeFolders(const std::string& folder, std::string* error = nullptr);

// The folder part of path ("." for a bare name, "/" for a name in the root).
std::string FolderOf(const std::string& path);

} // namespace lumo
