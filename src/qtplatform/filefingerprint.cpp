/*
 * Computes a text's size and hash, from memory or from a descriptor. Both ways feed
 * FingerprintBuilder, so the same bytes give equal fingerprints however they were read.
 */
#include "qtplatform/filefingerprint.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <unistd.h>

#include <QByteArrayView>
#include <QCryptographicHash>

namespace lumo {
namespace {

// BLAKE2b is as strong as SHA-256 and, as Qt computes them, more than twice as fast: a save of
// settings many megabytes long hashes them.
constexpr QCryptographicHash::Algorithm kAlgorithm = QCryptographicHash::Blake2b_256;
constexpr std::size_t kChunkSize = 65536;

} // namespace

FingerprintBuilder::FingerprintBuilder() : hash_(kAlgorithm) {}

// Where the pieces are cut does not matter: "ab" then "c" gives the same result as "abc".
void FingerprintBuilder::Add(std::string_view piece)
{
    hash_.addData(QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
    size_ += piece.size();
}

FileFingerprint FingerprintBuilder::Result() const
{
    FileFingerprint fingerprint;
    fingerprint.size = size_;
    const QByteArrayView result = hash_.resultView();
    // Bounded by both sizes; the 256-bit hash fills all 32 bytes.
    std::memcpy(fingerprint.hash.data(), result.data(),
                std::min(fingerprint.hash.size(), static_cast<std::size_t>(result.size())));
    return fingerprint;
}

FileFingerprint FileFingerprint::Of(std::string_view contents)
{
    FingerprintBuilder fingerprint;
    fingerprint.Add(contents);
    return fingerprint.Result();
}

// Moves the descriptor's read position. fingerprint is assigned only on Done, and error only on
// Failed.
ReadFileResult FingerprintOfFile(int fd, std::size_t maxSize, FileFingerprint& fingerprint,
                                 std::string* error)
{
    FingerprintBuilder builder;
    std::vector<char> chunk(kChunkSize);
    std::uint64_t size = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        // A signal interrupted the read before it got any data, so it is simply repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            if (error != nullptr)
                *error = std::system_category().message(errno);
            return ReadFileResult::Failed;
        }
        if (got == 0)
            break;
        size += static_cast<std::uint64_t>(got);
        // Exactly maxSize bytes still pass. Checking inside the loop stops an oversized file
        // early, without reading it to the end.
        if (size > maxSize)
            return ReadFileResult::TooLarge;
        builder.Add(std::string_view(chunk.data(), static_cast<std::size_t>(got)));
    }
    fingerprint = builder.Result();
    return ReadFileResult::Done;
}

} // namespace lumo
