#include "platform/atomicfile.h"
#include "support/scratchdirectory.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;

class AtomicFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    static std::string Read(const fs::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir_), {}));
    }

    test::ScratchDirectory temp_{"lumo_atomic"};
    fs::path dir_ = temp_.Path();
};

TEST_F(AtomicFile, WritesAndReplaces)
{
    const std::string path = (dir_ / "a.xml").string();
    std::string error = "stale";
    ASSERT_TRUE(WriteFileAtomically(path, std::string("first\0x", 7), &error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Read(path), std::string("first\0x", 7));
    ASSERT_TRUE(WriteFileAtomically(path, "second"));
    EXPECT_EQ(Read(path), "second");
    ASSERT_TRUE(WriteFileAtomically(path, ""));
    EXPECT_EQ(Read(path), "");
    EXPECT_EQ(EntryCount(), 1u); // no temporary left behind
}

TEST_F(AtomicFile, KeepsThePermissionsOfTheReplacedFile)
{
    const std::string path = (dir_ / "p").string();
    ASSERT_TRUE(WriteFileAtomically(path, "x"));
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomically(path, "y"));
    struct stat st
    {
    };
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(AtomicFile, FailuresAreReportedAndTheOldFileSurvives)
{
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((dir_ / "missing" / "a.xml").string(), "x", &error));
    EXPECT_NE(error, "");
    EXPECT_FALSE(WriteFileAtomically("", "x"));
    EXPECT_FALSE(WriteFileAtomically((dir_ / "").string(), "x"));

    // The target is a directory: the rename fails after the data was written.
    const fs::path sub = dir_ / "sub";
    fs::create_directory(sub);
    fs::path keep = sub / "keep";
    ASSERT_TRUE(WriteFileAtomically(keep.string(), "old"));
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(sub.string(), "new", &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(Read(keep), "old");
    EXPECT_EQ(EntryCount(), 1u); // only "sub": the temporary was removed
}

TEST_F(AtomicFile, ADirectoryThatTakesNoFileIsAFailure)
{
    // A regular file where the directory should be takes no temporary from anyone, root
    // included.
    const fs::path plain = dir_ / "plain";
    ASSERT_TRUE(WriteFileAtomically(plain.string(), "old"));
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((plain / "a").string(), "new", &error));
    EXPECT_NE(error, "");
    EXPECT_EQ(Read(plain), "old");
    EXPECT_EQ(EntryCount(), 1u);

    // A read-only directory holding the old file; root ignores directory permissions.
    if (::geteuid() == 0)
        return;
    const std::string path = (dir_ / "a").string();
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    error.clear();
    EXPECT_FALSE(WriteFileAtomically(path, "new", &error));
    EXPECT_NE(error, "");
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(Read(path), "old");
}

} // namespace
} // namespace lumo
