// Reading a whole file under a bound: the bound holds to the byte, whether the file announces
// its size or not.
#include "platform/readfile.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "support/scratchdirectory.h"

namespace lumo {
namespace {

constexpr std::size_t kBound = 100000; // more than one read's worth past the first

// Letters repeat every 26 bytes, so a block that is lost, doubled or out of place shifts the text
// and shows up in the comparison, unless its size is a multiple of 26.
std::string Pattern(std::size_t size)
{
    std::string text(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

TEST(ReadWholeFile, TheBoundHoldsToTheByte)
{
    test::ScratchDirectory scratch("readfile_test");
    // With an empty path the file below would be created in the current directory, so the test
    // stops here.
    ASSERT_FALSE(scratch.Path().empty());
    const std::string path = (scratch.Path() / "file").string();
    struct Case
    {
        std::size_t size;
        ReadFileResult result;
    };
    // The bound itself is still allowed: 100000 bytes are read, 100001 are too many.
    const Case cases[] = {
        {0, ReadFileResult::Done},
        {1, ReadFileResult::Done},
        {kBound - 1, ReadFileResult::Done},
        {kBound, ReadFileResult::Done},
        {kBound + 1, ReadFileResult::TooLarge},
        {kBound * 3, ReadFileResult::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::string written = Pattern(c.size);
        // The temporary stream closes at the end of this statement, so all bytes are in the file
        // before it is read. Truncating removes the previous case's content.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << written;
        // Old content shows that the output is replaced on success and emptied on refusal.
        std::string contents = "left over";
        EXPECT_EQ(ReadWholeFile(path, kBound, contents), c.result);
        EXPECT_EQ(contents, c.result == ReadFileResult::Done ? written : std::string());
    }
}

TEST(ReadWholeFile, FilesWithoutASizeMissingAndUnreadable)
{
    // Kernel files announce no size and still have content; the bound applies all the same.
    std::string contents;
    EXPECT_EQ(ReadWholeFile("/proc/self/status", kBound, contents), ReadFileResult::Done);
    EXPECT_NE(contents.find("Name:"), std::string::npos);
    // The text from the read before is still in the string and must be gone after the refusal.
    EXPECT_EQ(ReadWholeFile("/proc/self/status", 10, contents), ReadFileResult::TooLarge);
    EXPECT_TRUE(contents.empty());

    test::ScratchDirectory scratch("readfile_test");
    EXPECT_EQ(ReadWholeFile((scratch.Path() / "none").string(), kBound, contents),
              ReadFileResult::Missing);
    std::string error;
    // A missing folder on the way counts as a missing file, not as a failure.
    EXPECT_EQ(ReadWholeFile((scratch.Path() / "none" / "below").string(), kBound, contents, &error),
              ReadFileResult::Missing);
    const std::string file = (scratch.Path() / "file").string();
    std::ofstream(file) << "x";
    EXPECT_EQ(ReadWholeFile(file + "/below", kBound, contents, &error), ReadFileResult::Missing)
        << "no file below a plain file either";
    const std::filesystem::path loop = scratch.Path() / "loop";
    // The link points to itself, so resolving it ends in ELOOP: the name exists but can never be
    // opened.
    std::filesystem::create_symlink(loop, loop);
    EXPECT_EQ(ReadWholeFile(loop.string(), kBound, contents, &error), ReadFileResult::Failed);
    EXPECT_EQ(error, std::system_category().message(ELOOP));
}

} // namespace
} // namespace lumo
