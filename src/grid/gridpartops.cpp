/*
 * Keeps one process-wide help handler and passes context identifiers to it; installing an empty
 * handler turns help off.
 */
#include "grid/gridpartops.h"

#include <utility>

namespace lumo {
namespace {

GridHelpHandler& HelpHandler()
{
    static GridHelpHandler handler;
    return handler;
}

} // namespace

void SetGridHelpHandler(GridHelpHandler handler)
{
    HelpHandler() = std::move(handler);
}

void GridShowHelp(std::uint32_t contextId)
{
    if (HelpHandler())
        HelpHandler()(contextId);
}

} // namespace lumo
