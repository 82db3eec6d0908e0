/*
 * Serves a document as a window between next_ and end_ that a single forward pass consumes. Text
 * in memory is one window from the start, and documentEnded_ keeps its default of true, so Fill
 * never reads. For a file, Fill tops up a fixed buffer through ReadInto, which counts each byte
 * against the size limit. ReadToEnd drains the rest through the same count.
 */
#include "app/catalog/catalogbytes.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "app/catalog/catalogformat.h"

namespace lumo {
namespace {

namespace cf = catalogfile;

// Where the document stops: its first NUL, else its end.
const char* DocumentEnd(const char* from, std::size_t size)
{
    const void* nul = std::memchr(from, 0, size);
    return nul ? static_cast<const char*>(nul) : from + size;
}

} // namespace

CatalogBytes::CatalogBytes(std::string_view text)
{
    if (text.size() > cf::kMaxFileSize) {
        failed_ = true;
        return;
    }
    next_ = text.data();
    end_ = DocumentEnd(text.data(), text.size());
}

bool CatalogBytes::Open(const std::string& path)
{
    if (OpenRegularFile(path, file_) != OpenFileResult::Opened)
        return false;
    struct stat status
    {
    };
    // An early refusal only: ReadInto counts what really arrives, which also covers a file that
    // grows after this.
    if (::fstat(file_.Get(), &status) == 0 && status.st_size > 0 &&
        static_cast<unsigned long long>(status.st_size) > cf::kMaxFileSize)
        return false;
    buffer_.resize(kPieceSize);
    next_ = end_ = buffer_.data();
    fileBytes_ = 0;
    documentEnded_ = fileEnded_ = failed_ = false;
    return true;
}

// Refilling moves the bytes, so a pointer taken from Next before the call no longer holds. With 3
// bytes ahead and n = 9, those 3 go to offset 0 and the read lands at offset 3.
bool CatalogBytes::Fill(std::size_t n)
{
    while (!documentEnded_ && Ahead() < n) {
        // What is still ahead moves to the front, and the next piece goes behind it.
        const std::size_t ahead = Ahead();
        std::memmove(buffer_.data(), next_, ahead);
        char* fresh = buffer_.data() + ahead;
        next_ = buffer_.data();
        end_ = fresh;
        const std::size_t got = ReadInto(fresh, buffer_.size() - ahead);
        // Only the fresh piece is searched, since the bytes kept were searched when they arrived.
        end_ = DocumentEnd(fresh, got);
        documentEnded_ = got == 0 || end_ != fresh + got;
    }
    return Ahead() >= n;
}

std::size_t CatalogBytes::ReadInto(char* at, std::size_t room)
{
    if (fileEnded_ || failed_)
        return 0;
    ssize_t got = 0;
    do {
        got = ::read(file_.Get(), at, room);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) {
        failed_ = got < 0;
        fileEnded_ = true;
        return 0;
    }
    fileBytes_ += static_cast<std::size_t>(got);
    // The piece that crosses the limit is dropped whole, and failed_ stops further reads.
    if (fileBytes_ > cf::kMaxFileSize) {
        failed_ = true;
        return 0;
    }
    return static_cast<std::size_t>(got);
}

bool CatalogBytes::ReadToEnd()
{
    if (file_.IsOpen()) {
        documentEnded_ = true;
        // The window is emptied first because the buffer now serves as scratch space.
        next_ = end_ = buffer_.data();
        while (ReadInto(buffer_.data(), buffer_.size()) != 0) {
        }
    }
    return !failed_;
}

} // namespace lumo
