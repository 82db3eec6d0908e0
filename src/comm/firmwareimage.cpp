/*
 * Loads a firmware file in small steps, checks it and appends a CRC-16, so that a caller can show
 * progress between steps. The order is Open, then ReadPiece until IsFullyRead, then Prepare;
 * ReadPiece and Prepare rely on the file, size and buffer that Open left behind. A refusal leaves
 * that state in place until Release, the next Open or the destructor clears it.
 */
#include "comm/firmwareimage.h"

#include <cstdio>
#include <new>
#include <span>

#include "model/crc16.h"
#include "platform/specialfile.h"

namespace lumo {
namespace {

std::uint32_t GetU32LE(const std::uint8_t* position)
{
    return std::uint32_t{position[0]} | (std::uint32_t{position[1]} << 8) |
           (std::uint32_t{position[2]} << 16) | (std::uint32_t{position[3]} << 24);
}

} // namespace

std::uint32_t ValidateFirmwareImage(const std::uint8_t* buffer, std::size_t size)
{
    // 16 is the 4-byte magic plus the smallest block of 12 bytes, so a file that gets past here
    // has at least one block checked.
    if (!buffer || size < 16)
        return kImageTooSmall;
    const std::uint32_t magic = GetU32LE(buffer);
    if (magic == kFirmwareOtherMagic)
        return kImageWrongType;
    if (magic != kFirmwareMagic)
        return kImageUnknownType;

    const std::uint8_t* position = buffer + 4;
    std::size_t remaining = size - 4;
    while (remaining >= 12) {
        const std::uint32_t length = GetU32LE(position);
        const std::uint32_t word = GetU32LE(position + 4);
        // In 64 bits: a length near 2^32 must not wrap past the room check.
        if (std::uint64_t{length} + 12 > remaining)
            return kImageInvalidFormat;
        // Unsigned wrap-around is intended: length 2, word 0 and data 01 02 sum to 5, so the check
        // word must be 0xFFFFFFFB to bring the sum to 0.
        std::uint32_t sum = length + word;
        const std::uint8_t* data = position + 8;
        for (std::uint32_t i = 0; i < length; ++i)
            sum += data[i];
        sum += GetU32LE(data + length);
        if (sum != 0)
            return kImageBadChecksum;
        position = data + length + 4;
        remaining -= std::size_t{length} + 12;
    }
    return 0;
}

std::uint32_t FirmwarePieceSize(std::uint32_t total, std::uint32_t done)
{
    if (done >= total)
        return 0;
    const std::uint32_t rest = total - done;
    // A total of 250 gives pieces of 2 bytes; a total of 1050 gives 10, hence 105 steps rather
    // than 100. Below 100 the division yields 0, which would never advance, so the whole total is
    // taken.
    std::uint32_t piece = total / 100;
    if (piece == 0)
        piece = total;
    return piece < rest ? piece : rest;
}

bool CFirmwareImage::SetPath(const std::string& path)
{
    if (path == path_)
        return false;
    path_ = path;
    // Only the loaded mark is dropped here; the old buffer and file stay until Open releases them.
    loaded_ = 0;
    return true;
}

std::uint32_t CFirmwareImage::Open()
{
    Release();
    // A FIFO would hold the check or the load until some writer came; a directory or a
    // device is no image either.
    FileDescriptor opened;
    switch (OpenRegularFile(path_, opened)) {
    case OpenFileResult::Opened:
        break;
    case OpenFileResult::NotRegular:
        return kImageSpecialFile;
    case OpenFileResult::Missing:
    case OpenFileResult::Failed:
        return kImageCannotOpen;
    }
    file_ = ::fdopen(opened.Get(), "rb");
    if (!file_)
        return kImageCannotOpen;
    // The stream owns the descriptor once fdopen succeeds, so the wrapper must let go of it or it
    // would be closed twice.
    opened.Release();
    if (std::fseek(file_, 0, SEEK_END) != 0)
        return kImageCannotOpen;
    const long end = std::ftell(file_);
    if (end < 0)
        return kImageCannotOpen;
    // The limit also guarantees that the narrowing to 32 bits below loses nothing.
    if (static_cast<unsigned long>(end) > kFirmwareMaxFileSize)
        return kImageTooBig;
    if (std::fseek(file_, 0, SEEK_SET) != 0)
        return kImageCannotOpen;
    size_ = static_cast<std::uint32_t>(end);
    // Zeroed, so the bytes behind the image are never uninitialised.
    buffer_.reset(new (std::nothrow) std::uint8_t[std::size_t{size_} + 3]());
    if (!buffer_)
        return kImageOutOfMemory;
    return 0;
}

std::uint32_t CFirmwareImage::ReadPiece()
{
    const std::uint32_t piece = FirmwarePieceSize(size_, bytesLoaded_);
    if (piece == 0)
        return 0;
    // A short read is a refusal and leaves bytesLoaded_ unchanged.
    if (std::fread(buffer_.get() + bytesLoaded_, 1, piece, file_) != piece)
        return kImageCannotLoad;
    bytesLoaded_ += piece;
    return 0;
}

std::uint32_t CFirmwareImage::Prepare()
{
    if (const std::uint32_t refusal = ValidateFirmwareImage(buffer_.get(), size_))
        return refusal;
    const std::span<std::uint8_t> room(buffer_.get(), std::size_t{size_} + 3);
    const std::int32_t crc = Crc16Check(room, size_, true);
    if (crc < 0)
        return kImageCannotAddCrc;
    if (crc == 0) {
        // The image already checks to 0; its register bytes, appended, are 00 00.
        room[size_] = 0;
        room[size_ + 1] = 0;
    }
    // From here the size covers the CRC, and with bytesLoaded_ back at 0 IsFullyRead is false
    // again; IsLoaded tells that the image is ready.
    size_ += 2;
    loaded_ = 1;
    bytesLoaded_ = 0;
    CloseFile();
    return 0;
}

void CFirmwareImage::Release()
{
    loaded_ = 0;
    size_ = 0;
    bytesLoaded_ = 0;
    CloseFile();
    buffer_.reset();
}

void CFirmwareImage::CloseFile()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

} // namespace lumo
