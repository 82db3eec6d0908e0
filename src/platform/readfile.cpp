#include "platform/readfile.h"

#include <cerrno>
#include <cstdio>
#include <memory>

namespace lumo {

ReadFileResult ReadWholeFile(const std::string& path, std::size_t maxSize, std::string& contents)
{
    contents.clear();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return errno == ENOENT ? ReadFileResult::Missing : ReadFileResult::Failed;
    char buffer[16384];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (got == 0)
            break;
        if (contents.size() + got > maxSize) {
            contents.clear();
            return ReadFileResult::TooLarge;
        }
        contents.append(buffer, got);
    }
    return std::ferror(file.get()) == 0 ? ReadFileResult::Done : ReadFileResult::Failed;
}

} // namespace lumo
