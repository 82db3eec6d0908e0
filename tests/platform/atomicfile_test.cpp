#include "platform/atomicfile.h"
#include "support/filesizelimit.h"
#include "support/readonlyfolder.h"
#include "support/scratchdirectory.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

// A save whose contents come in pieces as they are made: the file takes them all at the commit
// and not before; a save dropped without it, or whose write failed, leaves the old file and
// nothing beside it.
TEST_F(AtomicFile, ASaveInPiecesReplacesTheFileOnlyWhenCommitted)
{
    const std::string path = (dir_ / "a.ini").string();
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    {
        AtomicFileWriter file(path);
        ASSERT_TRUE(file.Ok());
        EXPECT_TRUE(file.Write("new "));
        EXPECT_TRUE(file.Write(""));
        EXPECT_TRUE(file.Write("pieces"));
        EXPECT_EQ(Read(path), "old") << "not before the commit";
    }
    EXPECT_EQ(Read(path), "old") << "dropped";
    EXPECT_EQ(EntryCount(), 1u) << "nothing left beside";
    {
        AtomicFileWriter file(path);
        EXPECT_TRUE(file.Write("new "));
        EXPECT_TRUE(file.Write("pieces"));
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(Read(path), "new pieces");
    EXPECT_EQ(EntryCount(), 1u);
    {
        const test::FileSizeLimit full(64);
        ASSERT_TRUE(full.Applied());
        AtomicFileWriter file(path);
        EXPECT_TRUE(file.Write(std::string(32, 'n')));
        EXPECT_FALSE(file.Write(std::string(64, 'n')));
        EXPECT_FALSE(file.Write("n")) << "nothing more once a write failed";
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.Failure().reason, std::system_category().message(EFBIG));
        EXPECT_TRUE(file.Failure().fileExisted);
        EXPECT_EQ(EntryCount(), 1u) << "the failed write's temporary is gone at once";
    }
    EXPECT_EQ(Read(path), "new pieces");
    EXPECT_EQ(EntryCount(), 1u);
}

TEST_F(AtomicFile, TheLeftoverOfAKilledSaveGoesWithTheNextSaveInItsFolder)
{
    const int ended = KillWriterMidWay((dir_ / "a.xml").string(), std::string(4096, 'x'));
    ASSERT_TRUE(WIFSIGNALED(ended) && WTERMSIG(ended) == SIGXFSZ);
    const std::set<std::string> left = Entries();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.begin()->rfind("a.xml.tmp", 0), 0u) << *left.begin();

    // The leftover is the killed save's own: another file's save leaves it alone.
    ASSERT_TRUE(WriteFileAtomically((dir_ / "b.xml").string(), "new"));
    EXPECT_EQ(Entries(), (std::set<std::string>{*left.begin(), "b.xml"}));
    ASSERT_TRUE(WriteFileAtomically((dir_ / "a.xml").string(), "new"));
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.xml", "b.xml"}));
}

// Only the leftovers of the file being written whose writer ended: any other name of the
// pattern may be some other program's, whatever it says.
TEST_F(AtomicFile, OnlyLeftoversOfTheSameFileWhoseWriterEndedAreRemoved)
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
        {"a.xml.tmp" + ended + "_12_3", true},
        {"other.lmn.tmp" + ended + "_12_3", false},
        {"b.a.xml.tmp" + ended + "_0_0", false},
        {"a.xm.tmp" + ended + "_0_0", false},
        {"a.xml.tmp.tmp" + ended + "_0_0", false},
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
    const std::string folder = "a.xml.tmp" + ended + "_1_0";
    const std::string link = "a.xml.tmp" + ended + "_2_0";
    fs::create_directory(dir_ / folder);
    fs::create_symlink(dir_ / "notes.txt", dir_ / link);

    ASSERT_TRUE(WriteFileAtomically((dir_ / "a.xml").string(), "new"));
    const std::set<std::string> left = Entries();
    for (const Case& c : files)
        EXPECT_EQ(left.count(c.name) == 0, c.removed) << c.name;
    EXPECT_EQ(left.count(folder), 1u);
    EXPECT_EQ(left.count(link), 1u);
    EXPECT_EQ(Read(dir_ / "a.xml"), "new");
}

// Settings and catalogs kept as links into another folder (as dotfile managers lay them out):
// the links stay as they are, and the file at the end of them takes the contents, keeps its
// permissions, and gets no temporary left beside it.
TEST_F(AtomicFile, ALinkStaysAndTheFileItLeadsToTakesTheContents)
{
    struct Link
    {
        const char* path; // below the home folder
        const char* text; // what it says: relative to its folder, or "/" for below the dots
    };
    struct Case
    {
        const char* what;
        std::vector<Link> links; // the first is written to
        const char* target;      // below the dots folder
        bool existed;
    };
    const Case cases[] = {
        {"a link to a file in another folder", {{"a.ini", "/a.ini"}}, "a.ini", true},
        {"a chain of two links", {{"b.ini", "b-link"}, {"b-link", "../dots/b.ini"}}, "b.ini", true},
        {"a link whose file is not there yet", {{"c.ini", "../dots/c.ini"}}, "c.ini", false},
    };
    const fs::path home = dir_ / "home";
    const fs::path dots = dir_ / "dots";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(home);
        fs::remove_all(dots);
        fs::create_directory(home);
        fs::create_directory(dots);
        for (const Link& link : c.links) {
            const std::string text = link.text;
            fs::create_symlink(text.front() == '/' ? (dots / text.substr(1)).string() : text,
                               home / link.path);
        }
        const fs::path target = dots / c.target;
        if (c.existed) {
            std::ofstream(target) << "old";
            fs::permissions(target,
                            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
        const fs::path written = home / c.links.front().path;
        std::string error = "stale";
        ASSERT_TRUE(WriteFileAtomically(written.string(), "new", &error)) << error;
        EXPECT_EQ(error, "");
        EXPECT_EQ(Read(target), "new");
        EXPECT_EQ(Read(written), "new") << "read through the links";
        for (const Link& link : c.links)
            EXPECT_TRUE(fs::is_symlink(home / link.path)) << link.path;
        EXPECT_EQ(std::distance(fs::directory_iterator(home), {}),
                  static_cast<std::ptrdiff_t>(c.links.size()));
        EXPECT_EQ(std::distance(fs::directory_iterator(dots), {}), 1) << "no temporary left";
        if (c.existed) {
            EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        }
    }
}

// A link whose file cannot be written is told with the system's reason, and the file it leads
// to keeps what it held; a chain of links that never ends writes nothing anywhere.
TEST_F(AtomicFile, ALinkWhoseFileCannotBeWrittenIsToldAndItsFileStays)
{
    const fs::path dots = dir_ / "dots";
    fs::create_directory(dots);
    std::ofstream(dots / "a.ini") << "old";
    fs::create_symlink(dots / "a.ini", dir_ / "a.ini");
    {
        const test::ReadOnlyFolder readOnly(dots);
        if (readOnly.Applied()) {
            std::string error;
            EXPECT_FALSE(WriteFileAtomically((dir_ / "a.ini").string(), "new", &error));
            EXPECT_EQ(error, std::system_category().message(readOnly.Error()));
        } else {
            std::cout << "no read-only folder here\n";
        }
    }
    EXPECT_EQ(Read(dots / "a.ini"), "old");
    EXPECT_TRUE(fs::is_symlink(dir_ / "a.ini"));

    fs::create_symlink("loop-b", dir_ / "loop-a");
    fs::create_symlink("loop-a", dir_ / "loop-b");
    std::string error;
    EXPECT_FALSE(WriteFileAtomically((dir_ / "loop-a").string(), "new", &error));
    EXPECT_EQ(error, std::system_category().message(ELOOP));
    EXPECT_TRUE(fs::is_symlink(dir_ / "loop-a"));
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.ini", "dots", "loop-a", "loop-b"}));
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

// Every save looks at what it would replace before it makes anything: what is no regular file,
// at the path or at the end of its links, is named and left as it is. A rename over /dev/null
// would put a plain file in the place of the system's device, which every program writes to.
TEST_F(AtomicFile, EverySaveRefusesWhatIsNoFileAtThePathOrTheEndOfItsLinks)
{
    const fs::path folder = dir_ / "folder";
    const fs::path pipe = dir_ / "pipe";
    const fs::path device = dir_ / "null";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A device node of the test's own, where it may make one: a save that was not refused would
    // replace it, not the system's.
    const bool ownDevice = ::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0;
    struct Case
    {
        fs::path path;
        fs::path target; // what stands at the end of its links
        FileKind kind;
    };
    std::vector<Case> cases = {
        {pipe, pipe, FileKind::Pipe},
        {dir_ / "to-pipe", pipe, FileKind::Pipe},
        {dir_ / "to-folder", folder, FileKind::Folder},
        {dir_ / "to-dev-null", "/dev/null", FileKind::Device},
    };
    fs::create_symlink(pipe, dir_ / "to-pipe");
    fs::create_symlink("folder", dir_ / "to-folder");
    fs::create_symlink("/dev/null", dir_ / "to-dev-null");
    if (ownDevice) {
        cases.push_back({device, device, FileKind::Device});
        fs::create_symlink("null", dir_ / "to-null");
        cases.push_back({dir_ / "to-null", device, FileKind::Device});
    } else {
        std::cout << "no device node of our own here\n";
    }
    for (const MissingFolder folders : {MissingFolder::Fail, MissingFolder::Make}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.path.string());
            FileSaveFailure failure;
            // Looked at first, so that no save is tried where it would not be refused.
            ASSERT_FALSE(LookBeforeSaving(c.path.string(), failure));
            ASSERT_EQ(failure.inTheWay, c.kind);
            failure = {};
            EXPECT_FALSE(WriteFileAtomically(c.path.string(), "new", &failure, folders));
            EXPECT_EQ(failure.inTheWay, c.kind);
            EXPECT_EQ(failure.linkedFile, c.path == c.target ? "" : c.target.string());
            EXPECT_FALSE(failure.fileExisted);
            EXPECT_EQ(KindOfFile(c.target.string()), c.kind) << "left as it was";
        }
    }
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(pipe.string(), "new", &error));
    EXPECT_EQ(error, std::system_category().message(EPERM)) << "a reason for those who want one";
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(EntryCount(), ownDevice ? 7u : 5u) << "no temporary left anywhere";
}

// Links are followed by hand, so the system's guard against links laid by others in folders
// open to all (like /tmp) must be kept here: such a link is followed only where the user or
// the folder's owner made it.
TEST_F(AtomicFile, ALinkInAFolderOpenToAllIsFollowedOnlyWhereItsOwnerMayBeTrusted)
{
    constexpr uid_t kOther = 12345;
    const fs::path open = dir_ / "open";
    const fs::path victim = dir_ / "victim";
    fs::create_directory(open);
    ASSERT_EQ(::chmod(open.c_str(), 01777), 0);
    struct Case
    {
        const char* what;
        uid_t linkOwner;
        uid_t folderOwner;
        bool followed;
    };
    const uid_t self = ::geteuid();
    const Case cases[] = {
        {"another user's link", kOther, self, false},
        {"the user's own link", self, self, true},
        {"the folder owner's link", kOther, kOther, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(victim) << "old";
        const fs::path link = open / "setup.lmn";
        fs::remove(link);
        fs::create_symlink(victim, link);
        if (::lchown(link.c_str(), c.linkOwner, static_cast<gid_t>(-1)) != 0 ||
            ::chown(open.c_str(), c.folderOwner, static_cast<gid_t>(-1)) != 0) {
            GTEST_SKIP() << "files of another user cannot be made here";
        }
        FileSaveFailure failure;
        EXPECT_EQ(WriteFileAtomically(link.string(), "new", &failure), c.followed);
        EXPECT_EQ(Read(victim), c.followed ? "new" : "old");
        EXPECT_TRUE(fs::is_symlink(link));
        if (!c.followed) {
            EXPECT_EQ(failure.unfollowedLink, link.string());
            EXPECT_EQ(failure.reason, std::system_category().message(EACCES));
            EXPECT_EQ(EntryCount(), 2u) << "nothing made";
            EXPECT_EQ(std::distance(fs::directory_iterator(open), {}), 1);
        }
    }
    // The same for a link further down a chain.
    ASSERT_EQ(::chown(open.c_str(), self, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::lchown((open / "setup.lmn").c_str(), kOther, static_cast<gid_t>(-1)), 0);
    fs::create_symlink(open / "setup.lmn", dir_ / "mine.lmn");
    std::ofstream(victim) << "old";
    FileSaveFailure failure;
    EXPECT_FALSE(WriteFileAtomically((dir_ / "mine.lmn").string(), "new", &failure));
    EXPECT_EQ(failure.unfollowedLink, (open / "setup.lmn").string());
    EXPECT_EQ(Read(victim), "old");
}

// A link whose text ends in "/" names a folder: no folder is made for it, and the save says the
// name is a folder's rather than blaming a folder it made itself. A failure through a link whose
// folder is not there names the file without the ".." of the link's text.
TEST_F(AtomicFile, TheEndOfALinkIsNamedAsTheSystemWouldReachIt)
{
    fs::create_symlink("made/", dir_ / "slash.lmn");
    for (const MissingFolder folders : {MissingFolder::Fail, MissingFolder::Make}) {
        FileSaveFailure failure;
        EXPECT_FALSE(WriteFileAtomically((dir_ / "slash.lmn").string(), "new", &failure, folders));
        EXPECT_TRUE(failure.namesFolder);
        EXPECT_FALSE(failure.folderFailed);
        EXPECT_EQ(failure.inTheWay, FileKind::Nothing);
        EXPECT_EQ(failure.reason, std::system_category().message(EISDIR));
        EXPECT_FALSE(fs::exists(dir_ / "made")) << "nothing made";
    }

    const fs::path home = dir_ / "home";
    fs::create_directory(home);
    fs::create_directory(dir_ / "dots");
    fs::create_symlink("../dots/missing/../gone/a.lmn", home / "a.lmn");
    FileSaveFailure failure;
    EXPECT_FALSE(WriteFileAtomically((home / "a.lmn").string(), "new", &failure));
    EXPECT_EQ(failure.reason, std::system_category().message(ENOENT));
    EXPECT_EQ(failure.linkedFile, (fs::canonical(dir_) / "dots" / "gone" / "a.lmn").string());
    EXPECT_EQ(EntryCount(), 3u);
}

} // namespace
} // namespace lumo
