#pragma once
// What a file held, known without keeping its text: its size and a strong hash of its bytes.
// Two texts with the same fingerprint are taken as the same; a text many megabytes long is thus
// remembered in a few bytes, and a file is compared with it by reading it once, in pieces.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <QCryptographicHash>

#include "platform/readfile.h"

namespace lumo {

struct FileFingerprint
{
    static constexpr std::size_t kHashSize = 32;

    std::uint64_t size = 0;
    std::array<std::uint8_t, kHashSize> hash{};

    static FileFingerprint Of(std::string_view contents);
    bool operator==(const FileFingerprint&) const = default;
};

// The fingerprint of a text that comes in pieces, taken as they come.
class FingerprintBuilder
{
public:
    FingerprintBuilder();
    void Add(std::string_view piece);
    FileFingerprint Result() const;

private:
    QCryptographicHash hash_;
    std::uint64_t size_ = 0;
};

// The fingerprint of what fd reads from where it stands to its end: Done, TooLarge where that is
// more than maxSize bytes, Failed with the system's reason in error (when given).
ReadFileResult FingerprintOfFile(int fd, std::size_t maxSize, FileFingerprint& fingerprint,
                                 std::string* error = nullptr);

} // namespace lumo
