#pragma once
// Watches the user-interface thread from a thread of its own. The run is hung when no step of
// random input began or ended for the stall limit (the event loop is blocked), when a modal
// window the run asked to close is still open after the closing limit, or when an outermost
// step has not returned within the step limit. A hang, like a crash or a sanitizer report,
// prints the seed, the step and the last steps, then the user-interface thread's stack, and
// aborts.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include <pthread.h>

namespace lumo::robust {

struct WatchdogLimits
{
    std::chrono::milliseconds stall{20000};
    std::chrono::milliseconds closing{90000};
    std::chrono::milliseconds outerStep{150000};
};

class Watchdog
{
public:
    Watchdog(std::uint32_t seed, WatchdogLimits limits);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Called on the user-interface thread, which becomes the thread whose stack a hang shows.
    void Start();
    void Stop();

    void BeginStep(std::uint64_t step, int depth, const std::string& what);
    void EndStep(int depth);
    // A modal window the run asked to close is open (true) or none is (false).
    void SetClosing(bool closing);

    // Prints what a failure report needs: the seed, the step and the last steps.
    void PrintContext(const char* heading) const;
    // Also printed on failure: "what" is the phase (start, random input, closing).
    void SetPhase(const char* phase);

private:
    using Clock = std::chrono::steady_clock;

    void Run();
    [[noreturn]] void Fail(const std::string& reason);

    const std::uint32_t seed_;
    const WatchdogLimits limits_;
    pthread_t uiThread_{};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    Clock::time_point lastActivity_ = Clock::now();
    Clock::time_point outerBegin_{};
    bool outerOpen_ = false;
    Clock::time_point closingSince_{};
    bool closing_ = false;
    std::uint64_t step_ = 0;
    std::deque<std::string> recent_;
    const char* phase_ = "start";
};

} // namespace lumo::robust
