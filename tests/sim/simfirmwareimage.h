#pragma once
// Firmware image files for the download tests and benchmarks: the magic, one block and a check
// word that makes the block's words sum to 0, as the program and the fake device expect.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lumo::sim {

// A valid image of exactly `size` bytes (at least 16); seed varies the contents.
std::vector<std::uint8_t> MakeFirmwareImage(std::size_t size, std::uint8_t seed = 3);

// Writes bytes to path; false when it could not.
bool WriteFirmwareFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace lumo::sim
