#pragma once
// A file the program replaces may be a symbolic link, as dotfile managers lay out settings and
// catalogs: the link is the user's, and the file it leads to takes the new contents. A write
// that renamed its temporary over the link itself would leave a plain copy where the link was,
// and every later change would go to the copy.
#include <string>

namespace lumo {

// Where a write to path puts its contents: path itself when it is no link (or nothing is there),
// else the file at the end of its chain of links, which need not exist yet. The end of a chain
// is named in its own folder's full form where that folder exists. Empty, with the system's
// reason in error when given, when the chain never ends or a link cannot be read.
std::string FileToReplace(const std::string& path, std::string* error = nullptr);

} // namespace lumo
