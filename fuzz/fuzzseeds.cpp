/*
 * Takes the seed directory from the command line, has the generator's WriteSeeds create the files
 * and reports how many there are. The directory is set and created before WriteSeeds runs, because
 * Seed joins every name to it.
 */
#include "fuzzseeds.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace lumo::fuzzseeds {
namespace {

std::filesystem::path g_directory;
int g_written = 0;

} // namespace

void Seed(std::string_view name, const std::vector<std::uint8_t>& bytes)
{
    // The explicit string_view selects the overload below, which does the writing and counting for
    // both.
    Seed(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

void Seed(std::string_view name, std::string_view text)
{
    std::ofstream out(g_directory / std::string(name), std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write seed %.*s\n", static_cast<int>(name.size()),
                     name.data());
        std::exit(1);
    }
    ++g_written;
}

} // namespace lumo::fuzzseeds

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed directory>\n", argv[0]);
        return 2;
    }
    lumo::fuzzseeds::g_directory = argv[1];
    std::filesystem::create_directories(lumo::fuzzseeds::g_directory);
    WriteSeeds();
    std::printf("%d seeds\n", lumo::fuzzseeds::g_written);
    // A generator that wrote nothing counts as a failure.
    return lumo::fuzzseeds::g_written > 0 ? 0 : 1;
}
