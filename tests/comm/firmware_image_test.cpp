/*
 * Builds small firmware images in memory, writes them to a scratch directory and checks how they
 * are validated, loaded in pieces, given a CRC and announced to a device. Loading follows one
 * order: set the path, open, read pieces until nothing is left, then prepare, and a refusal id
 * from one of these steps ends the load. The format cases go through both the in-memory validator
 * and this file route, so the two must agree. The remaining tests need no files: they pin the
 * header bytes, the target path, the piece sizes and the texts for answer words.
 */
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "comm/firmwaredownloader.h"
#include "comm/firmwareimage.h"
#include "model/byteorder.h"
#include "model/crc16.h"
#include "sim/simimage.h"
#include "support/scratchdirectory.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// A block whose check word makes it sum to 0.
Bytes Block(const Bytes& data, std::uint32_t word = 0x01020304)
{
    return sim::MakeImageBlock(data, word);
}

// Check words are computed while the image is built, so a test that wants a damaged image must
// change bytes after this call; the sums then no longer match.
Bytes Image(std::initializer_list<Bytes> blocks, std::uint32_t magic = kFirmwareMagic)
{
    return sim::MakeFirmwareImage(blocks, magic);
}

// Neighbouring bytes differ and the pattern repeats only after 256 bytes, because 31 is odd: seed
// 7 gives 7, 38, 69 and so on. Shifted or swapped data therefore shows up in a comparison.
Bytes Filled(std::size_t size, std::uint8_t seed = 7)
{
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i)
        out[i] = static_cast<std::uint8_t>(seed + i * 31);
    return out;
}

// A valid image of exactly `size` bytes (size >= 16): one block filling it.
Bytes ValidImageOfSize(std::size_t size)
{
    // The 16 bytes are 4 of magic plus 12 that a block needs besides its data. A smaller size
    // would wrap the unsigned subtraction to a huge number.
    return Image({Block(Filled(size - 16))});
}

class FirmwareImageFiles : public ::testing::Test
{
protected:
    // A fatal assertion here makes the test framework skip the test body, so nothing is written
    // without a directory.
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const fs::path path = dir_ / name;
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it. Binary mode keeps bytes that look like line ends
        // unchanged.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    // Loads the way the engine does, step by step; returns 0 or the refusal id.
    static std::uint32_t Load(CFirmwareImage& image, int* steps = nullptr)
    {
        if (const std::uint32_t refusal = image.Open())
            return refusal;
        int count = 0;
        // The loop relies on each successful read moving forward. The cap of 300 lies above the
        // 200 pieces the tests allow, so a reader that makes no progress fails the test instead of
        // hanging it.
        while (!image.IsFullyRead()) {
            if (const std::uint32_t refusal = image.ReadPiece())
                return refusal;
            if (++count > 300)
                return 0xFFFFFFFF; // never finishes
        }
        // Written only once all pieces are read; after an earlier refusal the caller's value stays
        // as it was.
        if (steps)
            *steps = count;
        return image.Prepare();
    }

    // Must be declared before dir_, whose initializer asks it for the path; members are
    // initialized in order of declaration.
    test::ScratchDirectory temp_{"lumo-fw"};
    fs::path dir_ = temp_.Path();
};

struct ImageCase
{
    const char* name;
    Bytes bytes;
    // The refusal id, or 0 when the image must be accepted.
    std::uint32_t expected;
};

TEST_F(FirmwareImageFiles, ChecksEachFileAsTheDeviceExpects)
{
    // Byte 20 lies inside the 40 data bytes, so the lengths stay right and the sum alone is wrong.
    Bytes badSum = Image({Block(Filled(40))});
    badSum[20] ^= 0x01;
    Bytes hugeLength = Image({Block(Filled(8))});
    // 0xFFFFFFF8 + 12 wraps to 4 in 32 bits, which would pass a 32-bit room check.
    hugeLength[4] = 0xF8, hugeLength[5] = 0xFF, hugeLength[6] = 0xFF, hugeLength[7] = 0xFF;
    // After the magic 20 bytes remain, while 10 claimed bytes plus 12 of overhead need 22. The
    // expected refusal is for the format, not the checksum.
    Bytes intoCheckWord = Image({Block(Filled(8))});
    intoCheckWord[4] = 10; // 8 data bytes, but 10 claimed: reaches into the check word
    // A block takes at least 12 bytes, so 11 left over cannot be one and are ignored. With 12, the
    // first four are read as the length 0x55555555, far beyond the end of the file.
    Bytes trailing11 = Image({Block(Filled(20))});
    trailing11.insert(trailing11.end(), 11, 0x55);
    Bytes trailing12 = Image({Block(Filled(20))});
    trailing12.insert(trailing12.end(), 12, 0x55);
    // The first block stays valid and the damage is in the last byte of the second, so checking
    // must go on past the first block.
    Bytes twoBlocksSecondBad = Image({Block(Filled(20)), Block(Filled(5))});
    twoBlocksSecondBad.back() ^= 0x80;

    // One byte short of the smallest valid image, with its magic intact, so size is the reason for
    // the refusal.
    Bytes fifteen = Image({Block({})});
    fifteen.pop_back();

    const std::vector<ImageCase> cases = {
        {"empty", {}, kImageTooSmall},
        {"fifteen bytes", fifteen, kImageTooSmall},
        {"smallest valid", Image({Block({}, 0x12345678)}), 0},
        {"other maker's magic", Image({Block(Filled(4))}, kFirmwareOtherMagic), kImageWrongType},
        {"unknown magic", Image({Block(Filled(4))}, 0x42BEADDE), kImageUnknownType},
        {"magic off by one", Image({Block(Filled(4))}, kFirmwareMagic + 1), kImageUnknownType},
        {"length near 2^32", hugeLength, kImageInvalidFormat},
        {"length into check word", intoCheckWord, kImageInvalidFormat},
        {"bad sum", badSum, kImageBadChecksum},
        {"second block bad sum", twoBlocksSecondBad, kImageBadChecksum},
        {"11 trailing bytes ignored", trailing11, 0},
        {"12 trailing bytes read as a block", trailing12, kImageInvalidFormat},
        {"several blocks", Image({Block(Filled(300)), Block({}), Block(Filled(1), 0)}), 0},
        {"under 100 bytes", ValidImageOfSize(57), 0},
    };
    int index = 0;
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ValidateFirmwareImage(c.bytes.data(), c.bytes.size()), c.expected);
        CFirmwareImage image;
        image.SetPath(Write("case" + std::to_string(index++) + ".bib", c.bytes));
        EXPECT_EQ(Load(image), c.expected);
        EXPECT_EQ(image.IsLoaded(), c.expected == 0);
    }
}

TEST_F(FirmwareImageFiles, RefusesFilesAboveTheLargestSizeAndAcceptsThatSize)
{
    CFirmwareImage largest;
    largest.SetPath(Write("largest.bib", ValidImageOfSize(kFirmwareMaxFileSize)));
    int steps = 0;
    EXPECT_EQ(Load(largest, &steps), 0u);
    // The size limit applies to the file; the two CRC bytes come on top of it.
    EXPECT_EQ(largest.GetSize(), kFirmwareMaxFileSize + 2);
    EXPECT_LE(steps, 200);

    // A single trailing byte would be ignored by the format, so this image can be refused for its
    // size alone.
    Bytes tooBig = ValidImageOfSize(kFirmwareMaxFileSize);
    tooBig.push_back(0);
    CFirmwareImage image;
    image.SetPath(Write("toobig.bib", tooBig));
    EXPECT_EQ(Load(image), kImageTooBig);
}

TEST_F(FirmwareImageFiles, MissingFilesCannotBeOpenedAndFoldersAreNoImages)
{
    CFirmwareImage image;
    image.SetPath((dir_ / "none.bib").string());
    EXPECT_EQ(image.Open(), kImageCannotOpen);
    image.SetPath(dir_.string());
    EXPECT_EQ(image.Open(), kImageSpecialFile);
    EXPECT_FALSE(image.IsOpen());
}

TEST_F(FirmwareImageFiles, LoadsInBoundedPiecesAndAppendsAWorkingCrc)
{
    // 99, 100 and 101 surround the size at which loading changes from one piece to hundredths. For
    // example, 12345 bytes go in pieces of 123, giving 100 full pieces and a last one of 45.
    for (std::size_t size : {16u, 17u, 57u, 99u, 100u, 101u, 4096u, 12345u}) {
        SCOPED_TRACE(size);
        const Bytes file = ValidImageOfSize(size);
        CFirmwareImage image;
        image.SetPath(Write("img" + std::to_string(size) + ".bib", file));
        int steps = 0;
        ASSERT_EQ(Load(image, &steps), 0u);
        // Never a piece of 0 bytes: small files load at once, others in pieces of a
        // hundredth (at most 200 of them when the division leaves a large rest).
        EXPECT_GE(steps, 1);
        EXPECT_LE(steps, size < 100 ? 1 : 200);
        ASSERT_EQ(image.GetSize(), size + 2);
        EXPECT_TRUE(std::equal(file.begin(), file.end(), image.GetData()));
        // The check takes a span of writable bytes, so it gets a copy rather than the image's own
        // buffer.
        Bytes withCrc(image.GetData(), image.GetData() + image.GetSize());
        EXPECT_EQ(Crc16Check(std::span<std::uint8_t>(withCrc), withCrc.size(), false), 0);
        EXPECT_FALSE(image.IsOpen());
    }
}

TEST_F(FirmwareImageFiles, AnImageWhoseCrcIsAlreadyZeroGetsTwoZeroBytes)
{
    // Two trailing bytes (ignored by the format) holding the CRC of what precedes them make
    // the register over the whole file end at 0.
    Bytes file = Image({Block(Filled(30))});
    // The low byte goes first; in that order the register over data plus CRC ends at 0.
    const std::uint16_t reg = Crc16Register(file.data(), file.size());
    file.push_back(static_cast<std::uint8_t>(reg));
    file.push_back(static_cast<std::uint8_t>(reg >> 8));
    ASSERT_EQ(Crc16Register(file.data(), file.size()), 0);

    CFirmwareImage image;
    image.SetPath(Write("zero.bib", file));
    ASSERT_EQ(Load(image), 0u);
    ASSERT_EQ(image.GetSize(), file.size() + 2);
    EXPECT_EQ(image.GetData()[file.size()], 0);
    EXPECT_EQ(image.GetData()[file.size() + 1], 0);
    EXPECT_EQ(Crc16Register(image.GetData(), image.GetSize()), 0);
}

TEST(FirmwareImagePath, OnlyADifferentPathForgetsTheImage)
{
    CFirmwareImage image;
    EXPECT_TRUE(image.SetPath("/fw/Lumo.bib"));
    EXPECT_FALSE(image.SetPath("/fw/Lumo.bib"));
    EXPECT_TRUE(image.SetPath("/fw/lumo.bib")); // case counts
    EXPECT_EQ(image.GetTypeCode(), kFirmwareTypeCode);
    // Releasing the image must leave the type code in place, since a later download still puts it
    // in its header.
    image.Release();
    EXPECT_EQ(image.GetTypeCode(), 0xAAAA);
}

// The arguments are the total size and the amount already done. A total of 250 gives pieces of 250
// / 100 = 2, cut to 1 when 249 are done and to 0 at the end. Below 100 the division would give 0,
// so everything goes at once.
TEST(FirmwarePieces, NeverZeroAndNeverBeyondTheRest)
{
    EXPECT_EQ(FirmwarePieceSize(0, 0), 0u);
    EXPECT_EQ(FirmwarePieceSize(16, 0), 16u);
    EXPECT_EQ(FirmwarePieceSize(99, 0), 99u);
    EXPECT_EQ(FirmwarePieceSize(100, 0), 1u);
    EXPECT_EQ(FirmwarePieceSize(250, 0), 2u);
    EXPECT_EQ(FirmwarePieceSize(250, 249), 1u);
    EXPECT_EQ(FirmwarePieceSize(250, 250), 0u);
}

TEST(FirmwareHeader, CarriesTypeModelCredentialsSizeAndTarget)
{
    std::uint8_t header[kFirmwareHeaderSize] = {};
    // Starts as true to show that a successful build clears it.
    bool tooLong = true;
    const std::size_t length =
        BuildFirmwareHeader(header, 2, 0x0012A4F6, "admin", "secret", "/bin/x.bib", &tooLong);
    // Twelve fixed bytes come first: type code, model code, the lengths of user, password and
    // target, a zero byte, and the size with its high byte first. The three strings follow without
    // terminators, 5 + 6 + 10 bytes here, 33 in all.
    const Bytes expected = {0xAA, 0xAA, 0x45, 0x25, 5,   6,   10,  0,   0x00, 0x12, 0xA4,
                            0xF6, 'a',  'd',  'm',  'i', 'n', 's', 'e', 'c',  'r',  'e',
                            't',  '/',  'b',  'i',  'n', '/', 'x', '.', 'b',  'i',  'b'};
    ASSERT_EQ(length, expected.size());
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(Bytes(header, header + length), expected);

    const std::uint16_t codes[] = {0x0112, 0x3501, 0x4525, 0x5013, 0x2354};
    for (std::uint32_t type = 0; type < 5; ++type) {
        ASSERT_EQ(BuildFirmwareHeader(header, type, 0, "", "", "/bin/a", nullptr), 18u);
        EXPECT_EQ(GetU16BE(header), 0xAAAA);
        EXPECT_EQ(GetU16BE(header + 2), codes[type]);
    }
    // Both an unknown type and an oversized string return length 0; the flag tells them apart.
    // Each length has one byte, so 255 characters fit and 256 do not.
    EXPECT_EQ(BuildFirmwareHeader(header, 5, 0, "", "", "/bin/a", &tooLong), 0u);
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(BuildFirmwareHeader(header, 0, 0, "", "", std::string(256, 'f'), &tooLong), 0u);
    EXPECT_TRUE(tooLong);
    EXPECT_EQ(BuildFirmwareHeader(header, 0, 0, std::string(255, 'u'), std::string(255, 'p'),
                                  std::string(255, 'f'), &tooLong),
              12u + 3 * 255);
}

TEST(FirmwareHeader, TargetIsTheFileNameUnderBin)
{
    EXPECT_EQ(GetFirmwareTargetPath("/home/me/fw/lumoheron.bib"), "/bin/lumoheron.bib");
    EXPECT_EQ(GetFirmwareTargetPath("plain.bib"), "/bin/plain.bib");
    // The two UTF-8 bytes C3 A9 become the single byte E9 in the target name.
    EXPECT_EQ(GetFirmwareTargetPath("/fw/caf\xC3\xA9.bib"), "/bin/caf\xE9.bib");
}

TEST(FirmwareAnswers, EachRefusalWordHasItsText)
{
    // Gaps among the known refusal words read "unexpected reason", while words outside that range
    // read "reason unknown". Both append the word in lowercase hex without leading zeros, so 0
    // prints as a single digit.
    const std::vector<std::pair<std::uint32_t, std::string>> cases = {
        {0xDEAD0000, "header not received correctly"},
        {0xDEAD0001, "wrong device type"},
        {0xDEAD0002, "unexpected reason:dead0002"},
        {0xDEAD0003, "unexpected reason:dead0003"},
        {0xDEAD0004, "file size is too big"},
        {0xDEAD0005, "file not received correctly"},
        {0xDEAD0006, "bad file CRC"},
        {0xDEAD0007, "error creating target file"},
        {0xDEAD0008, "error writing target file"},
        {0xDEAD0009, "target file system full"},
        {0xDEAD000A, "unexpected reason:dead000a"},
        {0xDEAD000B, "target is a virtual keypanel"},
        {0xDEAD000C, "username not received correctly"},
        {0xDEAD000D, "password not received correctly"},
        {0xDEAD000E, "filename not received correctly"},
        {0xDEAD000F, "invalid username or password"},
        {0xDEAD0010, "reason unknown:dead0010"},
        {0xACED0001, "reason unknown:aced0001"},
        {0x00000000, "reason unknown:0"},
    };
    for (const auto& [word, text] : cases)
        EXPECT_EQ(GetFirmwareReasonText(word), text) << std::hex << word;
}

} // namespace
} // namespace lumo
