#pragma once
// After a send: the changes a device confirmed lose their change flags on the listed device;
// every other pending change stays pending, also one the send could not include (a channel the
// program hides, for one).
#include <cstdint>

namespace lumo {

class CLUMAttributeFlags;
class CLUMDevice;
class CLUMDeviceList;

// Clears exactly the change flags that `sent` names and leaves every other flag as it is. The
// SNMP word stands for every SNMP field, the authentication word for all five user entries.
void ClearSentChanges(CLUMDevice& device, const CLUMAttributeFlags& sent);

// Under the list's lock: the device with that address gets ClearSentChanges and empty undo and
// redo lists (its snapshots hold values the device no longer has). False when it is not listed.
bool MergeSentChanges(CLUMDeviceList& list, std::uint32_t address, const CLUMAttributeFlags& sent);

} // namespace lumo
