#pragma once
// Every file the program writes goes through here: the contents go to a temporary file in the
// same directory, which is flushed and renamed over the target. Any failed write, flush, close
// or rename is reported, and the old file survives it. Where the path is a symbolic link, the
// target is the file at the end of its links (linktarget.h), which keeps its permissions; the
// links stay as they are.
//
// The temporary is named <target>.tmp<pid>_<n>_<m> (n counts the writes of the process, m the
// attempts of one write). A writer killed before its rename leaves one behind; each later save
// of the same target removes every such file of that target whose writing process has ended,
// and nothing else.
#include <string>
#include <string_view>

namespace lumo {

// error, when given, receives the system's reason for a failure (for example "No space left
// on device") and is cleared after a success.
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::string* error = nullptr);

} // namespace lumo
