#pragma once
// Readers of the program's files ask here before they open a path. Opening a FIFO for reading
// waits until some process opens it for writing, which would hold the window (or a worker) for
// as long as nobody does, and opening a device may act on the device; stat() asks without
// opening, so such a path is refused before it is touched.
#include <string>

namespace lumo {

// Whether path names a FIFO, a socket or a device (links followed). A regular file, a
// directory, or a path that does not lead anywhere is not special: opening it cannot block,
// and its own open or read reports what is wrong with it.
bool IsSpecialFile(const std::string& path);

} // namespace lumo
