#pragma once
// A file the program replaces may be a symbolic link, as dotfile managers lay out settings and
// catalogs: the link is the user's, and the file it leads to takes the new contents. A write
// that renamed its temporary over the link itself would leave a plain copy where the link was,
// and every later change would go to the copy.
//
// The links are followed here, by hand, so the system's own guard does not apply to them: a link
// in a sticky folder that anyone may write to (like /tmp) is followed only where the user or the
// folder's owner made it, as the system follows such links (its protected_symlinks rule).
#include <string>

#include "platform/atomicfile.h"

namespace lumo {

// Where a write to path puts its contents: path itself when it is no link (or nothing is there),
// else the file at the end of its chain of links, which need not exist yet. The end of a chain
// is named in its own folder's full form, without links or "..": as far as that folder exists,
// and the rest as written. Empty, with why in failure when given (the system's reason, and
// unfollowedLink or namesFolder where those are the cause), when the chain never ends, a link
// cannot be read or may not be followed, or the path or its end names a folder.
std::string FileToReplace(const std::string& path, FileSaveFailure* failure = nullptr);

} // namespace lumo
