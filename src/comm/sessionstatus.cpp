/*
 * Finds a status text by offset, so the twelve string identifiers must stay consecutive and in
 * enum order.
 */
#include "comm/sessionstatus.h"

#include "res/stringtable.h"

namespace lumo {

std::uint32_t SessionStatusTextId(std::uint32_t status)
{
    // Status 8 gives kIdsStatusFirst + 7; 0 and kStatusBusy (13) lie outside the range.
    if (status >= kStatusSessionInvalid && status <= kStatusReceiveFailed)
        return kIdsStatusFirst + status - 1;
    return kIdsUnknown;
}

std::string_view SessionStatusText(std::uint32_t status)
{
    return LoadStr(SessionStatusTextId(status));
}

} // namespace lumo
