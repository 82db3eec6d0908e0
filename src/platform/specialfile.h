#pragma once
// Readers of the program's files open them here. Opening a FIFO for reading waits until some
// process opens it for writing, which would hold the window (or a worker) for as long as nobody
// does, and a directory or a device is no file of ours either. So a file is opened without
// waiting and then asked what it is: a path swapped for a FIFO after any earlier look is still
// refused, since the question is put to what was opened.
#include <string>

namespace lumo {

enum class OpenFileResult
{
    Opened,
    Missing,    // no such file (nor the folder it would be in)
    Failed,     // it exists but could not be opened
    NotRegular, // a directory, FIFO, socket or device: closed again at once
};

// An open descriptor, closed with its holder.
class FileDescriptor
{
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(FileDescriptor&& other) noexcept;
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }
    // Hands the descriptor over (to fdopen, say); the holder forgets it.
    int Release();

private:
    int fd_ = -1;
};

// Opens path for reading if it is a regular file (links followed). error, when given, receives
// the system's reason for Failed.
OpenFileResult OpenRegularFile(const std::string& path, FileDescriptor& file,
                               std::string* error = nullptr);

// Whether path names a FIFO, a socket or a device (links followed), asked without opening it:
// for paths the program hands to another program rather than opening them itself.
bool IsSpecialFile(const std::string& path);

// What stands at a path (links followed), so that a user can be told what is in a file's way.
enum class FileKind
{
    Nothing, // nothing there, or nothing that can be asked
    Regular,
    Folder,
    Pipe,
    Socket,
    Device,
};
FileKind KindOfFile(const std::string& path);

} // namespace lumo
