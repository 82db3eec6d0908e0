#pragma once
// How long a test waits for what must come: a fake device's answer, a worker's post, a timer's
// tick. Generous, so that a loaded machine (sanitizers, other test programs side by side) still
// gets there; only a fault waits this long. A test that shows something does NOT happen waits
// a quiet time of its own instead.
#include <chrono>

namespace lumo::test {

inline constexpr int kEventWaitMs = 20000;
inline constexpr std::chrono::milliseconds kEventWait{kEventWaitMs};

} // namespace lumo::test
