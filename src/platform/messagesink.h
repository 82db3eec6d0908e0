#pragma once
// Where worker threads and core objects post application messages. Posting never blocks and
// never runs the receiver's handler on the poster's thread; the receiver reads shared data
// under the lock that guards it.
#include "platform/uwm.h"

namespace lumo {

class MessageSink
{
public:
    virtual ~MessageSink() = default;
    // Queues (message, wParam, lParam) for the receiver; safe from any thread. Returns false
    // when the receiver is gone.
    virtual bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) = 0;
};

} // namespace lumo
