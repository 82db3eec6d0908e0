#pragma once
// What the user reads of a save of one of the program's files that wrote nothing: the path, the
// step that failed and the system's reason, and what became of the file: an old file keeps
// what it held; where there was none, or not even its folder, nothing was written; what stands
// in the file's place (a folder, a pipe) is named and left as it is. A path that is a symbolic
// link is named by the file it leads to, which is the one not written.
#include <cstdint>
#include <string>

#include <QString>

#include "platform/folders.h"

namespace lumo {

// String ids of one kind of file's messages: "%1" the path and "%2" the reason; the folder's
// message has "%2" the folder and "%3" the reason; the message of something in the way has
// "%2" what it is.
struct SaveFailureTexts
{
    std::uint32_t oldFileKept;
    std::uint32_t nothingWritten;
    std::uint32_t folderNotMade;
    std::uint32_t inTheWay;
};

QString SaveFailureText(const std::string& path, const FileSaveFailure& failure,
                        const SaveFailureTexts& texts);

// "a folder", "a pipe" ... as a message names what stands in a file's place.
QString FileKindText(FileKind kind);

} // namespace lumo
