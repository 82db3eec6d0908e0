#pragma once
// A catalog file that could not be read is renamed aside before a fresh catalog is saved over
// its name, so what it held is never lost.
#include <string>

namespace lumo {

// Renames path to path + ".bad" (or ".bad2" to ".bad99" when those exist already) and returns
// the new name; an empty text when the file could not be renamed. Where path is a symbolic link,
// the file it leads to is the one set aside, beside itself: the link stays, and the fresh catalog
// is saved through it. error, when given, receives the system's reason for a failure.
std::string SetAsideCatalogFile(const std::string& path, std::string* error = nullptr);

} // namespace lumo
