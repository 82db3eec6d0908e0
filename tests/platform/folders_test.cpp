// Folders are made with every missing folder above them; what stands in the way is told with
// the system's reason.
#include "platform/folders.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include <gtest/gtest.h>

#include "support/scratchdirectory.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

TEST(Folders, MadeWithTheirParentsOrToldWhyNot)
{
    test::ScratchDirectory scratch("folders_test");
    const fs::path plain = scratch.Path() / "plain";
    std::ofstream(plain) << "x";

    struct Case
    {
        fs::path folder;
        bool made;
        int reason;
    };
    const Case cases[] = {
        {scratch.Path() / "a" / "b" / "c", true, 0},
        {scratch.Path() / "a" / "b", true, 0}, // already there
        {plain, false, ENOTDIR},
        {plain / "below", false, ENOTDIR},
        {fs::path(), false, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        std::string error = "untouched";
        EXPECT_EQ(MakeFolders(c.folder.string(), &error), c.made);
        EXPECT_EQ(error, c.made ? "untouched" : std::system_category().message(c.reason));
        if (c.made) {
            EXPECT_TRUE(fs::is_directory(c.folder));
        }
    }
}

TEST(Folders, TheFolderOfAPath)
{
    EXPECT_EQ(FolderOf("/a/b/file"), "/a/b");
    EXPECT_EQ(FolderOf("/file"), "/");
    EXPECT_EQ(FolderOf("file"), ".");
}

} // namespace
} // namespace lumo
