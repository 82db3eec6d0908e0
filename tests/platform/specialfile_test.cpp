// Files are opened for reading only when they are regular files, and never by waiting: a FIFO
// is refused without waiting for a writer, a folder, socket or device as well; the whole-file
// reader refuses them all. A path handed on to another program is asked about unopened.
#include "platform/readfile.h"
#include "platform/specialfile.h"
#include "support/scratchdirectory.h"
#include "support/watchedfifo.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace lumo {
namespace {

namespace fs = std::filesystem;

class SpecialFile : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    // A listening-free socket bound to a name in the directory; closed with the test.
    std::string BindSocket(const std::string& name)
    {
        const std::string path = (dir_ / name).string();
        socket_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        return path;
    }
    void TearDown() override
    {
        if (socket_ >= 0)
            ::close(socket_);
    }

    test::ScratchDirectory temp_{"lumo_special"};
    fs::path dir_ = temp_.Path();
    int socket_ = -1;
};

TEST_F(SpecialFile, OnlyRegularFilesAreOpenedAndNothingWaits)
{
    const std::string regular = (dir_ / "regular").string();
    std::ofstream(regular) << "x";
    test::WatchedFifo fifo((dir_ / "fifo").string());
    ASSERT_TRUE(fifo.Made());
    const std::string socket = BindSocket("socket");
    fs::create_symlink(fifo.Path(), dir_ / "to-fifo");
    fs::create_symlink(regular, dir_ / "to-regular");
    fs::create_symlink(dir_ / "loop", dir_ / "loop");

    struct Case
    {
        std::string path;
        OpenFileResult opened;
        bool special; // for paths handed on unopened
    };
    const Case cases[] = {
        {regular, OpenFileResult::Opened, false},
        {(dir_ / "to-regular").string(), OpenFileResult::Opened, false},
        {dir_.string(), OpenFileResult::NotRegular, false},
        {(dir_ / "missing").string(), OpenFileResult::Missing, false},
        {(dir_ / "regular" / "below-a-file").string(), OpenFileResult::Missing, false},
        {(dir_ / "loop").string(), OpenFileResult::Failed, false},
        {fifo.Path(), OpenFileResult::NotRegular, true},
        {(dir_ / "to-fifo").string(), OpenFileResult::NotRegular, true},
        {socket, OpenFileResult::NotRegular, true},
        {"/dev/null", OpenFileResult::NotRegular, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileDescriptor file(::dup(0));
        std::string error;
        EXPECT_EQ(OpenRegularFile(c.path, file, &error), c.opened);
        EXPECT_EQ(file.IsOpen(), c.opened == OpenFileResult::Opened) << "kept only when opened";
        if (c.opened == OpenFileResult::Failed) {
            EXPECT_EQ(error, std::system_category().message(ELOOP));
        }
        EXPECT_EQ(IsSpecialFile(c.path), c.special);
    }
    EXPECT_FALSE(fifo.ReaderWaited());

    // What was opened reads as a plain, blocking file.
    FileDescriptor file;
    ASSERT_EQ(OpenRegularFile(regular, file), OpenFileResult::Opened);
    EXPECT_EQ(::fcntl(file.Get(), F_GETFL) & O_NONBLOCK, 0);
    char byte = 0;
    EXPECT_EQ(::read(file.Get(), &byte, 1), 1);
    EXPECT_EQ(byte, 'x');
}

TEST_F(SpecialFile, TheWholeFileReaderRefusesWhatIsNotARegularFile)
{
    test::WatchedFifo fifo((dir_ / "Catalog.lmc").string());
    ASSERT_TRUE(fifo.Made());
    for (const std::string& path : {fifo.Path(), dir_.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        std::string contents = "stale";
        EXPECT_EQ(ReadWholeFile(path, 1024, contents), ReadFileResult::Special);
        EXPECT_EQ(contents, "");
    }
    EXPECT_FALSE(fifo.ReaderWaited()) << "the reader waited for a writer";
}

} // namespace
} // namespace lumo
