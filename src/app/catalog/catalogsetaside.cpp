#include "app/catalog/catalogsetaside.h"

#include <filesystem>
#include <system_error>

namespace lumo {
namespace {

constexpr int kMaxSetAsideCopies = 99;

} // namespace

std::string SetAsideCatalogFile(const std::string& path)
{
    namespace fs = std::filesystem;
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
