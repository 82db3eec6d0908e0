#pragma once
// Counts how often a file is replaced whole, as the program's saves replace it: each finished
// save renames its temporary over the file. The kernel queues the renames as they happen, so a
// count taken after a call has returned holds every save that call made, without waiting.
#include <filesystem>

#include "support/fileevents.h"

namespace lumo::test {

class FileReplacements final : public FileEvents
{
public:
    // The kernel merges an event into the one queued before it when both are alike, cookie
    // aside: two renames onto the file in a row would count once. Each rename's own
    // IN_MOVED_FROM stands between them.
    explicit FileReplacements(const std::filesystem::path& file)
        : FileEvents(file, IN_MOVED_TO, IN_MOVED_FROM)
    {
    }
};

} // namespace lumo::test
