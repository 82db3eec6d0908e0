#pragma once
// The application's help call for a context identifier, shared by the part windows of the
// grid; the program installs it, and tests record what arrives. Without a handler nothing
// happens.
#include <cstdint>
#include <functional>

namespace lumo {

using GridHelpHandler = std::function<void(std::uint32_t contextId)>;
void SetGridHelpHandler(GridHelpHandler handler);
void GridShowHelp(std::uint32_t contextId);

} // namespace lumo
