/*
 * Starts and stops one thread, pairing its stop flag with a wake event.
 */
#include "platform/workerthread.h"

#include <system_error>

namespace lumo {

bool WorkerThread::Start(std::function<void()> body)
{
    // A body that has returned still blocks a new start until Stop() joins it.
    if (thread_.joinable() || !body) {
        return false;
    }
    // Cleared before the thread exists, so the new body does not see an earlier stop.
    stop_.store(false, std::memory_order_release);
    wake_.Reset();
    try {
        thread_ = std::thread(std::move(body));
    } catch (const std::system_error&) {
        return false;
    }
    return true;
}

void WorkerThread::Stop()
{
    stop_.store(true, std::memory_order_release);
    wake_.Set();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) {
        thread_.join();
    }
}

} // namespace lumo
