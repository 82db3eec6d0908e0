#include "app/catalog/catalogsetaside.h"

#include <filesystem>
#include <system_error>

#include "platform/linktarget.h"

namespace lumo {
namespace {

constexpr int kMaxSetAsideCopies = 99;

} // namespace

std::string SetAsideCatalogFile(const std::string& named)
{
    namespace fs = std::filesystem;
    const std::string path = FileToReplace(named);
    if (path.empty())
        return {};
    std::error_code error;
    for (int copy = 1; copy <= kMaxSetAsideCopies; ++copy) {
        const std::string target = path + ".bad" + (copy == 1 ? "" : std::to_string(copy));
        if (fs::exists(target, error) || error)
            continue;
        fs::rename(path, target, error);
        return error ? std::string() : target;
    }
    return {};
}

} // namespace lumo
