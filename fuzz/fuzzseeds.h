#pragma once
// The shared part of the seed generators: each one defines WriteSeeds and calls Seed for every
// input it makes; main takes the directory to write them to.
#include <cstdint>
#include <string_view>
#include <vector>

namespace lumo::fuzzseeds {

// Writes one seed file into the directory given on the command line.
void Seed(std::string_view name, const std::vector<std::uint8_t>& bytes);
void Seed(std::string_view name, std::string_view text);

} // namespace lumo::fuzzseeds

// Defined by each generator.
void WriteSeeds();
