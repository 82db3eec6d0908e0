// A firmware image that is a FIFO (or a socket or device) is refused before it is opened: the
// download dialog's check and the engine's loading would otherwise wait for a writer.
#include <gtest/gtest.h>

#include "comm/firmwareimage.h"
#include "support/scratchdirectory.h"
#include "support/watchedfifo.h"

namespace lumo {
namespace {

TEST(FirmwareImageSpecialFile, AFifoIsRefusedUnopened)
{
    test::ScratchDirectory temp{"lumo-fw-special"};
    test::WatchedFifo fifo((temp.Path() / "image.bib").string());
    ASSERT_TRUE(fifo.Made());
    CFirmwareImage image;
    image.SetPath(fifo.Path());
    EXPECT_EQ(image.Open(), kImageSpecialFile);
    EXPECT_FALSE(image.IsOpen());
    EXPECT_FALSE(image.IsLoaded());
    EXPECT_FALSE(fifo.ReaderWaited()) << "the image waited for a writer";
}

} // namespace
} // namespace lumo
