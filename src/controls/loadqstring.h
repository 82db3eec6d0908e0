#pragma once
// A string-table text as a toolkit string.
#include <cstdint>

#include <QString>

namespace lumo {

QString LoadQString(std::uint32_t id);

} // namespace lumo
