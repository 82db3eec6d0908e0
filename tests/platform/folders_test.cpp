// Folders are made with every missing folder above them; what stands in the way is told with
// the system's reason. Saves make the folder of the file they write, through links too.
#include "platform/folders.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>
#include <utility>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "support/readonlyfolder.h"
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

// A save through a link makes the folder of the file the link leads to and names that file when
// it fails; what stands in a file's place and is no file is named and never written over.
TEST(Folders, ASaveThroughALinkMakesAndNamesTheFileItLeadsTo)
{
    test::ScratchDirectory scratch("folders_test");
    const fs::path dots = fs::canonical(scratch.Path()) / "dots";
    const fs::path link = scratch.Path() / "LUMOedit.ini";
    fs::create_symlink("dots/config/LUMOedit.ini", link);

    FileSaveFailure failure;
    ASSERT_TRUE(SaveFileMakingFolder(link.string(), "first", &failure)) << failure.reason;
    EXPECT_TRUE(fs::is_symlink(link));
    std::ifstream in(dots / "config" / "LUMOedit.ini");
    std::string read;
    std::getline(in, read);
    EXPECT_EQ(read, "first");

    const test::ReadOnlyFolder readOnly(dots / "config");
    if (!readOnly.Applied()) {
        std::cout << "no read-only folder here\n";
        return;
    }
    EXPECT_FALSE(SaveFileMakingFolder(link.string(), "second", &failure));
    const FileSaveFailure expected{.reason = std::system_category().message(readOnly.Error()),
                                   .fileExisted = true,
                                   .linkedFile = (dots / "config" / "LUMOedit.ini").string()};
    EXPECT_EQ(failure, expected);
}

TEST(Folders, WhatIsNoFileIsNamedAndNeverWrittenOver)
{
    test::ScratchDirectory scratch("folders_test");
    const fs::path folder = scratch.Path() / "folder";
    const fs::path pipe = scratch.Path() / "pipe";
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<fs::path, FileKind> cases[] = {{folder, FileKind::Folder},
                                                   {pipe, FileKind::Pipe}};
    for (const auto& [path, kind] : cases) {
        SCOPED_TRACE(path.string());
        FileSaveFailure failure;
        EXPECT_FALSE(SaveFileMakingFolder(path.string(), "x", &failure));
        EXPECT_EQ(failure.inTheWay, kind);
        EXPECT_FALSE(failure.folderFailed);
        EXPECT_EQ(KindOfFile(path.string()), kind) << "left as it was";
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path()), {}), 2);
}

TEST(Folders, TheFolderOfAPath)
{
    EXPECT_EQ(FolderOf("/a/b/file"), "/a/b");
    EXPECT_EQ(FolderOf("/file"), "/");
    EXPECT_EQ(FolderOf("file"), ".");
}

} // namespace
} // namespace lumo
