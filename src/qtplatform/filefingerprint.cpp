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

FileFingerprint Finish(std::uint64_t size, const QCryptographicHash& hash)
{
    FileFingerprint fingerprint;
    fingerprint.size = size;
    const QByteArrayView result = hash.resultView();
    std::memcpy(fingerprint.hash.data(), result.data(),
                std::min(fingerprint.hash.size(), static_cast<std::size_t>(result.size())));
    return fingerprint;
}

} // namespace

FileFingerprint FileFingerprint::Of(std::string_view contents)
{
    QCryptographicHash hash(kAlgorithm);
    hash.addData(QByteArrayView(contents.data(), static_cast<qsizetype>(contents.size())));
    return Finish(contents.size(), hash);
}

ReadFileResult FingerprintOfFile(int fd, std::size_t maxSize, FileFingerprint& fingerprint,
                                 std::string* error)
{
    QCryptographicHash hash(kAlgorithm);
    std::vector<char> chunk(kChunkSize);
    std::uint64_t size = 0;
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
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
        if (size > maxSize)
            return ReadFileResult::TooLarge;
        hash.addData(QByteArrayView(chunk.data(), static_cast<qsizetype>(got)));
    }
    fingerprint = Finish(size, hash);
    return ReadFileResult::Done;
}

} // namespace lumo
