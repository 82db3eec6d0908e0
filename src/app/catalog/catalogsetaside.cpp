/*
 * Renames a file to the first free name beside it, after FileToReplace has resolved the given path
 * to the file that is to move.
 */
#include "app/catalog/catalogsetaside.h"

#include <filesystem>
#include <system_error>

#include "platform/linktarget.h"

namespace lumo {
namespace {

constexpr int kMaxSetAsideCopies = 99;

} // namespace

std::string SetAsideCatalogFile(const std::string& named, std::string* error)
{
    namespace fs = std::filesystem;
    FileSaveFailure failure;
    const std::string path = FileToReplace(named, &failure);
    if (path.empty()) {
        // A loop of links, say: there is no file to put aside.
        if (error != nullptr)
            *error = failure.reason;
        return {};
    }
    std::error_code result;
    for (int copy = 1; copy <= kMaxSetAsideCopies; ++copy) {
        const std::string target = path + ".bad" + (copy == 1 ? "" : std::to_string(copy));
        // A name that exists, or whose check fails, is passed over; a failed check leaves its
        // error in result.
        if (fs::exists(target, result) || result)
            continue;
        fs::rename(path, target, result);
        if (!result)
            return target;
        // A failed rename ends the search with its error still in result.
        break;
    }
    if (!result)
        result = std::make_error_code(std::errc::file_exists); // every name taken
    if (error != nullptr)
        *error = result.message();
    return {};
}

} // namespace lumo
