#pragma once
// Reading a whole file that the program keeps (catalog, setup files) with a bound on its
// size, so a huge or endless file is refused instead of filling memory.
#include <cstddef>
#include <string>

namespace lumo {

enum class ReadFileResult
{
    Done,
    Missing,  // no such file
    Failed,   // it exists but could not be opened or read
    TooLarge, // more than maxSize bytes
    Special,  // a directory, FIFO, socket or device: refused without reading or waiting
};

// error, when given, receives the system's reason for Failed.
ReadFileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& contents,
                             std::string* error = nullptr);

} // namespace lumo
