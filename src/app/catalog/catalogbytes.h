#pragma once
// The bytes of a catalog document a piece at a time, for a pass over it that keeps no copy of
// the file: from the file on disk, opened and bounded as the catalog's reader reads it (never
// waiting on a FIFO, nothing beyond catalogfile::kMaxFileSize), or from a document in memory.
// The document ends at its first NUL byte, where the XML reader stops too.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/specialfile.h"

namespace lumo {

class CatalogBytes
{
public:
    // The most bytes Have may ask for at once.
    static constexpr std::size_t kPieceSize = 64 * 1024;

    // Over a document in memory (refused, as the reader refuses it, when larger than a file).
    explicit CatalogBytes(std::string_view text);
    // Over nothing until Open.
    CatalogBytes() = default;

    // False for a file the reader would not read: none there, not a regular file, not opened,
    // or larger than the reader takes.
    bool Open(const std::string& path);

    // Whether n bytes (at most kPieceSize) of the document lie ahead, reading on where needed.
    bool Have(std::size_t n) { return Ahead() >= n || Fill(n); }
    const char* Next() const { return next_; }
    std::size_t Ahead() const { return static_cast<std::size_t>(end_ - next_); }
    void Skip(std::size_t n) { next_ += n; }

    // Reads what is left of the file past where the pass stopped (a NUL, or an end the XML
    // reader comes to early), for the reader refuses the whole file where that makes it too
    // large; false when the file could not be read to its end or is larger than the reader
    // takes. Nothing of the document lies ahead afterwards.
    bool ReadToEnd();

private:
    bool Fill(std::size_t n);
    // Reads up to room bytes of the file to at: how many, 0 at its end or on a failure.
    std::size_t ReadInto(char* at, std::size_t room);

    FileDescriptor file_;
    std::vector<char> buffer_;
    const char* next_ = nullptr;
    const char* end_ = nullptr;
    std::size_t fileBytes_ = 0; // read from the file so far
    bool documentEnded_ = true; // nothing more of the document comes
    bool fileEnded_ = true;     // nothing more of the file comes
    bool failed_ = false;       // not read to its end, or larger than the reader takes
};

} // namespace lumo
