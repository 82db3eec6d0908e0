#pragma once
// Every file the program writes goes through here: the contents go to a temporary file in the
// same directory, which is flushed and renamed over the target. Any failed write, flush, close
// or rename is reported, and the old file survives it. Where the path is a symbolic link, the
// target is the file at the end of its links (linktarget.h), which keeps its permissions; the
// links stay as they are.
//
// Before anything is made, every save looks once at what it would replace: the links are
// followed (never one that someone else may have laid in a folder open to all, like /tmp), and
// whatever stands at their end that is no regular file (a folder, a pipe, a device such as
// /dev/null) is named and left as it is.
//
// The temporary is named <target>.tmp<pid>_<n>_<m> (n counts the writes of the process, m the
// attempts of one write). A writer killed before its rename leaves one behind; each later save
// of the same target removes every such file of that target whose writing process has ended,
// and nothing else.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/specialfile.h"

namespace lumo {

// Why a save wrote nothing, as the user is told it.
struct FileSaveFailure
{
    std::string reason{};      // the system's reason
    bool folderFailed = false; // the file's folder could not be made, so nothing was tried
    bool fileExisted = false;  // there was a file before, and it keeps what it held
    // Something other than a file stands at the path (a folder, a pipe ...) and was left as it
    // is; Nothing when a file or nothing stood there.
    FileKind inTheWay = FileKind::Nothing;
    // The file the save was to write where that is not the path saved to: the end of the
    // path's symbolic links.
    std::string linkedFile{};
    // A link on the way that was not followed: it lies in a folder that anyone may write to and
    // that keeps each one's files to them (like /tmp), and neither the user nor the folder's
    // owner made it. The system refuses to follow such links itself, since another user may
    // have laid one to make the program write where that user cannot.
    std::string unfollowedLink{};
    // The path, or the end of its links, names a folder ("dir/", "dir/."): no file is named, and
    // nothing was made.
    bool namesFolder = false;
    // The contents were never made: written out, they would pass sizeLimit, the size the program
    // reads back. tooLargeSection, when known, names the section (as the file names it) whose
    // lines take the most of that size.
    std::size_t sizeLimit = 0;
    std::string tooLargeSection{};
    // No one section makes the contents too large: without the lines of any one of them, they
    // would still pass sizeLimit. No section is named then.
    bool tooManyKeys = false;
    // The save held changes that the file lacks; set by the kinds of file that tell it.
    bool changesLost = false;

    bool operator==(const FileSaveFailure&) const = default;
};

// What a save does where a folder on the way to the file is missing.
enum class MissingFolder
{
    Fail, // the write fails, as the system says
    Make, // the folders are made first; one that cannot be made is the failure told
};

// A save whose contents come in pieces, as they are made, so that they are never held whole:
// the look before saving, the folder and the temporary are those of WriteFileAtomically, made
// when the writer is; each piece goes to the temporary; Commit flushes it and renames it over
// the file. A writer that goes without Commit, or whose write failed, removes its temporary and
// leaves the file as it was.
class AtomicFileWriter
{
public:
    explicit AtomicFileWriter(const std::string& path, MissingFolder folders = MissingFolder::Fail);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Pieces go on to the temporary: nothing has failed, and it is not committed yet.
    bool Ok() const { return fd_ >= 0; }
    // False once anything has failed; later pieces are then dropped.
    bool Write(std::string_view piece);
    // The file holds what was written; false when nothing was written.
    bool Commit();
    // What failed, as WriteFileAtomically tells it; as the look before saving found the path
    // while nothing has failed.
    const FileSaveFailure& Failure() const { return failure_; }

private:
    // Takes errno's reason; the temporary goes.
    void Fail();
    void RemoveTemporary();

    FileSaveFailure failure_; // before file_, which the look before saving fills it with
    std::string file_;        // at the end of the path's links
    std::string temp_;
    unsigned long long number_ = 0; // of this process's writes
    int fd_ = -1;
};

// False when nothing was written, with what failed in failure when given (and failure left as
// it was after a success).
bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         FileSaveFailure* failure = nullptr,
                         MissingFolder folders = MissingFolder::Fail);
// The same, with only the reason; error is cleared after a success.
bool WriteFileAtomically(const std::string& path, std::string_view contents, std::string* error);

// What a save of path would meet, found as every save finds it before it writes, without
// writing or making anything: true where a regular file or nothing stands at the end of the
// path's links (failure.fileExisted tells which, failure.linkedFile names the end); false where a
// save would refuse, with failure filled as that save fills it.
bool LookBeforeSaving(const std::string& path, FileSaveFailure& failure);

} // namespace lumo
