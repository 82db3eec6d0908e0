#pragma once
// A worker thread that is always joined: Stop() raises the stop flag, sets the wake event
// (manual-reset, so every wait of the worker returns at once) and joins. The body waits on
// WakeEvent() together with its own events and checks StopRequested().
#include <atomic>
#include <functional>
#include <thread>

#include "platform/event.h"

namespace lumo {

class WorkerThread
{
public:
    WorkerThread() = default;
    ~WorkerThread() { Stop(); }
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // False when it is already running or the thread could not start.
    bool Start(std::function<void()> body);
    // Idempotent. Must not be called by the worker itself (it cannot join itself); from there
    // it only raises the flag.
    void Stop();
    bool IsRunning() const { return thread_.joinable(); }
    bool StopRequested() const { return stop_.load(std::memory_order_acquire); }
    Event& WakeEvent() { return wake_; }

private:
    std::atomic<bool> stop_{false};
    Event wake_{true};
    std::thread thread_;
};

} // namespace lumo
