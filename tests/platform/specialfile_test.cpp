// Paths a reader must not open (a FIFO waits for a writer, a device may act) are told from
// everything else without being opened, and the whole-file reader refuses them.
#include "platform/readfile.h"
#include "platform/specialfile.h"
#include "support/scratchdirectory.h"
#include "support/watchedfifo.h"

#include <filesystem>
#include <fstream>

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

TEST_F(SpecialFile, OnlyFifosSocketsAndDevicesAreSpecial)
{
    const std::string regular = (dir_ / "regular").string();
    std::ofstream(regular) << "x";
    test::WatchedFifo fifo((dir_ / "fifo").string());
    ASSERT_TRUE(fifo.Made());
    const std::string socket = BindSocket("socket");
    fs::create_symlink(fifo.Path(), dir_ / "to-fifo");
    fs::create_symlink(regular, dir_ / "to-regular");

    struct Case
    {
        std::string path;
        bool special;
    };
    const Case cases[] = {
        {regular, false},
        {dir_.string(), false},
        {(dir_ / "missing").string(), false},
        {(dir_ / "regular" / "below-a-file").string(), false},
        {(dir_ / "to-regular").string(), false},
        {fifo.Path(), true},
        {(dir_ / "to-fifo").string(), true},
        {socket, true},
        {"/dev/null", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSpecialFile(c.path), c.special) << c.path;
    EXPECT_FALSE(fifo.WasOpened());
}

TEST_F(SpecialFile, TheWholeFileReaderRefusesAFifoUnopened)
{
    test::WatchedFifo fifo((dir_ / "Catalog.lmc").string());
    ASSERT_TRUE(fifo.Made());
    std::string contents = "stale";
    EXPECT_EQ(ReadWholeFile(fifo.Path(), 1024, contents), ReadFileResult::Special);
    EXPECT_EQ(contents, "");
    EXPECT_FALSE(fifo.WasOpened()) << "the reader waited for a writer";
}

} // namespace
} // namespace lumo
