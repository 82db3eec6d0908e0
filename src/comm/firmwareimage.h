#pragma once
// A firmware image file read into memory in pieces, checked and given its CRC-16, kept for
// every further device of a download while the path stays the same.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "res/stringids.h"

namespace lumo {

// Refusals, as string ids.
enum FirmwareImageError : std::uint32_t
{
    kImageOutOfMemory = IDS_OUT_OF_MEMORY,
    kImageCannotOpen = IDS_COULD_NOT_OPEN_FILE,
    kImageTooSmall = IDS_FILE_TOO_SMALL,
    kImageTooBig = IDS_FILE_TOO_BIG,
    kImageCannotLoad = IDS_COULD_NOT_LOAD_FILE,
    kImageCannotAddCrc = IDS_COULD_NOT_ADD_CRC,
    kImageWrongType = IDS_WRONG_FILE_TYPE,
    kImageUnknownType = IDS_UNKNOWN_FILE_TYPE,
    kImageInvalidFormat = IDS_INVALID_FILE_FORMAT,
    kImageBadChecksum = IDS_BAD_FILE_CHECKSUM,
    kImageSpecialFile = IDS_NOT_A_REGULAR_FILE, // a directory, FIFO, socket or device
};

inline constexpr std::uint32_t kFirmwareMagic = 0xDEADBE42;
inline constexpr std::uint32_t kFirmwareOtherMagic = 0xFEEDFA42; // a known format, not ours
inline constexpr std::uint32_t kFirmwareMaxFileSize = 0x3FFFFD;
inline constexpr std::uint16_t kFirmwareTypeCode = 0xAAAA;

// 0 when buffer holds a valid image file (little-endian magic, then blocks of length, word,
// data and a check word that sum to 0 modulo 2^32; fewer than 12 trailing bytes are ignored),
// else the refusal's string id.
std::uint32_t ValidateFirmwareImage(const std::uint8_t* buffer, std::size_t size);

// The bytes taken per loading or sending step: a hundredth of the total, the whole total
// when that is less than 100, and never more than what remains.
std::uint32_t FirmwarePieceSize(std::uint32_t total, std::uint32_t done);

class CFirmwareImage
{
public:
    CFirmwareImage() = default;
    ~CFirmwareImage() { Release(); }
    CFirmwareImage(const CFirmwareImage&) = delete;
    CFirmwareImage& operator=(const CFirmwareImage&) = delete;

    // A path that differs (case-sensitive) from the stored one is stored and makes the image
    // not loaded; returns whether it differed.
    bool SetPath(const std::string& path);
    const std::string& GetPath() const { return path_; }

    bool IsLoaded() const { return loaded_ != 0; }
    std::uint16_t GetTypeCode() const { return kFirmwareTypeCode; }
    // The file's size while loading; after preparation it includes the 2 CRC bytes.
    std::uint32_t GetSize() const { return size_; }
    std::uint32_t GetBytesLoaded() const { return bytesLoaded_; }
    const std::uint8_t* GetData() const { return buffer_.get(); }
    bool IsOpen() const { return file_ != nullptr; }
    bool HasBuffer() const { return buffer_ != nullptr; }

    // Opens the file, takes its size and allocates the buffer; 0 or a refusal id.
    std::uint32_t Open();
    // Reads the next piece; 0 or a refusal id. Done when GetBytesLoaded() == GetSize().
    std::uint32_t ReadPiece();
    bool IsFullyRead() const { return bytesLoaded_ >= size_; }
    // Validates, appends the CRC, closes the file and marks the image loaded; 0 or a refusal.
    std::uint32_t Prepare();
    // Forgets the image (the path stays) and frees the file and the buffer.
    void Release();

private:
    void CloseFile();

    std::string path_;
    std::uint32_t loaded_ = 0;
    std::uint32_t size_ = 0;
    std::uint32_t bytesLoaded_ = 0;
    std::FILE* file_ = nullptr;
    std::unique_ptr<std::uint8_t[]> buffer_;
};

} // namespace lumo
