// Knowing what a file holds without keeping its text: the system's look at it vouches that it
// is unchanged only once its times are past, and its fingerprint tells texts apart by every
// byte, whether taken of the text or read from the file.
#include "qtplatform/filestamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/specialfile.h"
#include "qtplatform/filefingerprint.h"
#include "support/scratchdirectory.h"
#include "support/waitlimits.h"

namespace lumo::testing {
namespace {

namespace fs = std::filesystem;

void Put(const fs::path& path, std::string_view contents)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

void SetWritten(const fs::path& path, timespec written)
{
    const timespec times[] = {{0, UTIME_OMIT}, written};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

FileStamp SettledLook(const fs::path& path)
{
    const auto deadline = std::chrono::steady_clock::now() + test::kEventWait;
    for (;;) {
        const FileStamp look = FileStamp::At(path.string()).value();
        if (look.Settled() || std::chrono::steady_clock::now() > deadline)
            return look;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class FileStampTest : public ::testing::Test
{
protected:
    fs::path File(const char* name = "file") const { return dir_.Path() / name; }

    test::ScratchDirectory dir_{"file-stamp"};
};

// A settled look vouches for the file until anything writes it, however much the writer keeps
// of what the file showed: its size, its time of writing to the nanosecond, the text itself.
TEST_F(FileStampTest, ASettledLookVouchesForTheFileUntilItIsWritten)
{
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> write; // keeps the size and the time of writing
        bool vouched;
    };
    const auto keepingTheTime = [](std::string text, bool inPlace) {
        return [text, inPlace](const fs::path& path) {
            struct stat before = {};
            ASSERT_EQ(::stat(path.c_str(), &before), 0);
            const fs::path written = inPlace ? path : fs::path(path.string() + ".new");
            Put(written, text);
            SetWritten(written, before.st_mtim);
            if (!inPlace)
                fs::rename(written, path);
        };
    };
    const Case cases[] = {
        {"nothing", [](const fs::path&) {}, true},
        {"other text in place", keepingTheTime("text 2", true), false},
        {"the same text in place", keepingTheTime("text 1", true), false},
        {"other text renamed over it", keepingTheTime("text 2", false), false},
        {"only its time of writing set again",
         [](const fs::path& path) {
             struct stat before = {};
             ASSERT_EQ(::stat(path.c_str(), &before), 0);
             SetWritten(path, before.st_mtim);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(File(), "text 1");
        const FileStamp look = SettledLook(File());
        ASSERT_TRUE(look.Settled());
        ASSERT_NO_FATAL_FAILURE(c.write(File()));
        const FileStamp later = FileStamp::At(File().string()).value();
        EXPECT_EQ(look.VouchesFor(later), c.vouched);
        EXPECT_EQ(later.Size(), 6u);
    }
}

// A look whose file shows a time the clock has not passed by its step vouches for nothing: a
// time of writing set in the future, and times in whole seconds, as file systems that keep no
// finer ones show them, until two seconds are past.
TEST_F(FileStampTest, ALookBeforeTheFilesTimesArePastVouchesForNothing)
{
    timespec now{};
    ASSERT_EQ(::clock_gettime(CLOCK_REALTIME, &now), 0);
    constexpr std::time_t kHour = 3600;
    const timespec cases[] = {
        {now.tv_sec + kHour, now.tv_nsec},
        {now.tv_sec - kHour, 0},
    };
    for (const timespec& written : cases) {
        SCOPED_TRACE(written.tv_sec - now.tv_sec);
        Put(File(), "text");
        ASSERT_NO_FATAL_FAILURE(SetWritten(File(), written));
        const FileStamp look = FileStamp::At(File().string()).value();
        EXPECT_FALSE(look.Settled());
        EXPECT_FALSE(look.VouchesFor(FileStamp::At(File().string()).value()));
    }
}

TEST_F(FileStampTest, NoLookAtWhatIsNoRegularFile)
{
    EXPECT_FALSE(FileStamp::At(File("missing").string()));
    EXPECT_FALSE(FileStamp::At(dir_.Path().string()));
}

// Texts of the same size told apart by one byte; the fingerprint read from a file, in pieces,
// is that of its text; a file past the size asked for, or one that cannot be read, is told.
TEST(FileFingerprintTest, TellsTextsApartByEveryByte)
{
    EXPECT_EQ(FileFingerprint::Of("[A]\nb=1\n"), FileFingerprint::Of("[A]\nb=1\n"));
    EXPECT_NE(FileFingerprint::Of("[A]\nb=1\n"), FileFingerprint::Of("[A]\nb=2\n"));
    EXPECT_NE(FileFingerprint::Of(""), FileFingerprint::Of(std::string(1, '\0')));
    EXPECT_EQ(FileFingerprint::Of("abc").size, 3u);

    const test::ScratchDirectory dir{"file-fingerprint"};
    const fs::path file = dir.Path() / "file";
    std::string text;
    for (int i = 0; text.size() < 300000; ++i)
        text += "k" + std::to_string(i) + "=v\n";
    Put(file, text);
    const auto fromFile = [&file](std::size_t maxSize, FileFingerprint& fingerprint) {
        FileDescriptor fd;
        EXPECT_EQ(OpenRegularFile(file.string(), fd), OpenFileResult::Opened);
        return FingerprintOfFile(fd.Get(), maxSize, fingerprint);
    };
    FileFingerprint read;
    ASSERT_EQ(fromFile(text.size(), read), ReadFileResult::Done);
    EXPECT_EQ(read, FileFingerprint::Of(text));
    EXPECT_EQ(fromFile(text.size() - 1, read), ReadFileResult::TooLarge);

    const FileDescriptor folder(::open(dir.Path().c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(folder.IsOpen());
    std::string reason;
    EXPECT_EQ(FingerprintOfFile(folder.Get(), text.size(), read, &reason), ReadFileResult::Failed);
    EXPECT_FALSE(reason.empty());
}

} // namespace
} // namespace lumo::testing
