#pragma once
// Every file the program writes goes through here: the contents go to a temporary file in the
// same directory, which is flushed and renamed over the target. Any failed write, flush, close
// or rename is reported, and the old file survives it.
#include <string>
#include <string_view>

namespace lumo {

bool WriteFileAtomically(const std::string& path, std::string_view contents,
                         std::string* error = nullptr);

} // namespace lumo
