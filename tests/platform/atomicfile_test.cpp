#include "platform/atomicfile.h"
#include "support/filesizelimit.h"
#include "support/scratchdirectory.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }

    test::ScratchDirectory temp_{"lumo_atomic"};
    fs::path dir_ = temp_.Path();
};

// The id of a process that has ended (and been reaped).
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A save killed mid-way: a child process writes path and is ended by SIGXFSZ when its file
// passes a small size, before anything was renamed. Returns how it ended.
int KillWriterMidWay(const std::string& path, std::string_view contents)
{
    constexpr rlim_t kGrowsTo = 16;
    const pid_t child = ::fork();
    if (child == 0) {
        rlimit none{0, 0};
        ::setrlimit(RLIMIT_CORE, &none);
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit size{};
        ::getrlimit(RLIMIT_FSIZE, &size);
        size.rlim_cur = kGrowsTo;
        ::setrlimit(RLIMIT_FSIZE, &size);
        WriteFileAtomically(path, contents);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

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

TEST_F(AtomicFile, AWriteThatFailsMidWayKeepsTheOldFileAndSaysWhy)
{
    const std::string path = (dir_ / "a.xml").string();
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    std::string error;
    {
        const test::FileSizeLimit full(64);
        ASSERT_TRUE(full.Applied());
        EXPECT_FALSE(WriteFileAtomically(path, std::string(4096, 'n'), &error));
    }
    EXPECT_EQ(error, std::system_category().message(EFBIG)) << "the system's reason alone";
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFile, TheLeftoverOfAKilledSaveGoesWithTheNextSaveInItsFolder)
{
    const int ended = KillWriterMidWay((dir_ / "a.xml").string(), std::string(4096, 'x'));
    ASSERT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGXFSZ);
    const std::set<std::string> left = Entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->rfind("a.xml.tmp", 0), 0u) << *left.begin();

    ASSERT_TRUE(WriteFileAtomically((dir_ / "b.xml").string(), "new"));
    EXPECT_EQ(Entries(), std::set<std::string>{"b.xml"});
}

TEST_F(AtomicFile, OnlyFilesOfThePatternWhoseWriterEndedAreRemoved)
{
    const std::string ended = std::to_string(EndedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    struct Case
    {
        std::string name;
        bool removed;
    };
    const Case files[] = {
        {"a.xml.tmp" + ended + "_0_0", true},
        {"other.lmn.tmp" + ended + "_12_3", true},
        // This process's id, but none of its writes: a process before it had the same id.
        {"a.xml.tmp" + self + "_987654321_0", true},
        {"a.xml.tmp" + alive + "_0_0", false},
        {"a.xml.tmp" + ended + "_0", false},
        {"a.xml.tmp" + ended + "_0_0_0", false},
        {"a.xml.tmp" + ended + "_0_0.bad", false},
        {"a.xml.tmp" + ended + "_x_0", false},
        {"a.xml.tmp" + ended + "_01_0", false},
        {"a.xml.tmp" + ended + "_0_100", false},
        {"a.xml.tmp_" + ended + "_0_0", false},
        {".tmp" + ended + "_0_0", false},
        {"a.xml.tmp0_0_0", false},
        {"a.xml.tmp-" + ended + "_0_0", false},
        {"a.xml.TMP" + ended + "_0_0", false},
        {"notes.txt", false},
    };
    for (const Case& c : files)
        std::ofstream(dir_ / c.name) << "left";
    // Such names on anything but a plain file stay too.
    fs::create_directory(dir_ / ("folder.tmp" + ended + "_0_0"));
    fs::create_symlink(dir_ / "notes.txt", dir_ / ("link.tmp" + ended + "_0_0"));

    ASSERT_TRUE(WriteFileAtomically((dir_ / "a.xml").string(), "new"));
    const std::set<std::string> left = Entries();
    for (const Case& c : files)
        EXPECT_EQ(left.count(c.name) == 0, c.removed) << c.name;
    EXPECT_EQ(left.count("folder.tmp" + ended + "_0_0"), 1u);
    EXPECT_EQ(left.count("link.tmp" + ended + "_0_0"), 1u);
    EXPECT_EQ(Read(dir_ / "a.xml"), "new");
}

TEST_F(AtomicFile, WritesOfOtherThreadsInTheFolderAreLeftAlone)
{
    constexpr int kThreads = 4;
    constexpr int kWrites = 25;
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([this, t, &failures] {
            const std::string path = (dir_ / ("f" + std::to_string(t))).string();
            for (int i = 0; i < kWrites; ++i)
                failures[t] += WriteFileAtomically(path, std::string(4096, 'a' + t)) ? 0 : 1;
        });
    }
    for (std::thread& writer : writers)
        writer.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(failures[t], 0) << "writer " << t;
    EXPECT_EQ(EntryCount(), static_cast<std::size_t>(kThreads));
}

} // namespace
} // namespace lumo
