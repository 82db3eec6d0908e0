#pragma once
// Faults a real network shows, switched on per fake device.
#include <cstdint>

namespace lumo::sim {

enum class SimFault
{
    DropReply,    // the request is taken but no reply goes out
    Status,       // the reply carries status `value` and no data
    WrongEcho,    // the reply echoes command + `value` (1 when 0)
    Truncate,     // the reply datagram loses its last `value` bytes (1 when 0)
    OtherAddress, // the reply comes from the device's other address
};

constexpr int kAnyCommand = -1;
constexpr int kAlways = -1;

struct SimFaultRule
{
    SimFault kind = SimFault::DropReply;
    int command = kAnyCommand;
    int times = kAlways; // replies still to affect; kAlways for every one
    std::uint32_t value = 0;
};

} // namespace lumo::sim
