/*
 * Runs a thread that wakes about every 250 ms and compares times stamped by the user-interface
 * thread with three limits. BeginStep, EndStep, SetClosing and SetPhase write those times and the
 * report's text under mutex_, and Run reads them under the same mutex. The first limit passed ends
 * the process through Fail, which prints the context and then signals the hung thread so that it
 * prints its own stack. Start has to run on the thread to be watched, since it stores the caller
 * as the signal's target.
 */
#include "watchdog.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <execinfo.h>
#include <unistd.h>

// Built with the address sanitizer, its runtime prints symbolised stacks and reports deaths.
#if defined(__SANITIZE_ADDRESS__)
#define LUMO_ROBUST_SANITIZER_STACK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define LUMO_ROBUST_SANITIZER_STACK 1
#endif
#endif
#ifdef LUMO_ROBUST_SANITIZER_STACK
#include <sanitizer/common_interface_defs.h>
#endif

namespace lumo::robust {
namespace {

constexpr std::size_t kRecentSteps = 16;
constexpr auto kPollInterval = std::chrono::milliseconds(250);
constexpr unsigned kStackWaitSeconds = 10;

// The sanitizer's death callback takes no argument, so it finds the watchdog here. Start sets it
// and Fail clears it.
const Watchdog* activeWatchdog = nullptr;

// Runs on the user-interface thread, interrupted wherever it hangs.
void PrintStackAndAbort(int)
{
    static const char heading[] = "lumo_robust: stack of the user-interface thread:\n";
    ::write(STDERR_FILENO, heading, sizeof heading - 1);
#ifdef LUMO_ROBUST_SANITIZER_STACK
    __sanitizer_print_stack_trace();
#else
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, count, STDERR_FILENO);
#endif
    // Aborting here ends the process while Fail is still sleeping on the watchdog thread.
    std::abort();
}

#ifdef LUMO_ROBUST_SANITIZER_STACK
// A sanitizer report ends the run: name the seed and step it happened at.
void OnSanitizerDeath()
{
    if (activeWatchdog)
        activeWatchdog->PrintContext("lumo_robust: FAILED by a sanitizer report or a crash");
}
#endif

} // namespace

Watchdog::Watchdog(std::uint32_t seed, WatchdogLimits limits) : seed_(seed), limits_(limits) {}

Watchdog::~Watchdog()
{
    Stop();
}

void Watchdog::Start()
{
    uiThread_ = ::pthread_self();
    std::signal(SIGUSR2, PrintStackAndAbort);
    activeWatchdog = this;
#ifdef LUMO_ROBUST_SANITIZER_STACK
    __sanitizer_set_death_callback(OnSanitizerDeath);
#endif
    {
        // The time between construction and Start must not count towards the stall limit.
        std::lock_guard lock(mutex_);
        lastActivity_ = Clock::now();
    }
    // Started last, so that a failure finds the signal handler and uiThread_ already set.
    thread_ = std::thread([this] { Run(); });
}

void Watchdog::Stop()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    // A second Stop, such as the destructor's after an explicit one, finds nothing to join.
    if (thread_.joinable())
        thread_.join();
}

void Watchdog::BeginStep(std::uint64_t step, int depth, const std::string& what)
{
    std::lock_guard lock(mutex_);
    lastActivity_ = Clock::now();
    step_ = step;
    // Nested steps renew lastActivity_ but not outerBegin_, so an outermost step that keeps
    // starting nested ones still runs into its own limit.
    if (depth == 1) {
        outerBegin_ = lastActivity_;
        outerOpen_ = true;
    }
    recent_.push_back(std::to_string(step) + " (depth " + std::to_string(depth) + "): " + what);
    if (recent_.size() > kRecentSteps)
        recent_.pop_front();
}

void Watchdog::EndStep(int depth)
{
    std::lock_guard lock(mutex_);
    lastActivity_ = Clock::now();
    if (depth == 1)
        outerOpen_ = false;
}

void Watchdog::SetClosing(bool closing)
{
    std::lock_guard lock(mutex_);
    // Only the change from false to true sets the time; repeating true does not extend the limit.
    if (closing && !closing_)
        closingSince_ = Clock::now();
    closing_ = closing;
}

void Watchdog::SetPhase(const char* phase)
{
    std::lock_guard lock(mutex_);
    // Only the pointer is kept, so the text must outlive the watchdog, as a literal does.
    phase_ = phase;
    lastActivity_ = Clock::now();
}

void Watchdog::PrintContext(const char* heading) const
{
    // A crash may come while this thread holds the lock: then the steps stay unnamed.
    std::unique_lock lock(mutex_, std::try_to_lock);
    if (!lock.owns_lock()) {
        std::fprintf(stderr, "%s\nlumo_robust: seed %u\n", heading, seed_);
    } else {
        std::fprintf(stderr, "%s\nlumo_robust: seed %u, step %llu, phase %s; the last steps:\n",
                     heading, seed_, static_cast<unsigned long long>(step_), phase_);
        for (const std::string& line : recent_)
            std::fprintf(stderr, "  %s\n", line.c_str());
    }
    std::fprintf(stderr, "lumo_robust: repeat with: scripts/robustness.sh --seed %u ...\n", seed_);
    std::fflush(stderr);
}

void Watchdog::Run()
{
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // The wait releases the mutex, which lets the step calls in. An early wake-up does no
        // harm, as the times are compared afresh.
        wake_.wait_for(lock, kPollInterval);
        if (stop_)
            break;
        const Clock::time_point now = Clock::now();
        std::string reason;
        if (now - lastActivity_ > limits_.stall)
            reason = "HANG: no step began or ended for " +
                     std::to_string(limits_.stall.count() / 1000) + " s";
        else if (closing_ && now - closingSince_ > limits_.closing)
            reason = "HANG: a modal window stayed open " +
                     std::to_string(limits_.closing.count() / 1000) + " s after being closed";
        else if (outerOpen_ && now - outerBegin_ > limits_.outerStep)
            reason = "HANG: a step did not return within " +
                     std::to_string(limits_.outerStep.count() / 1000) + " s";
        if (!reason.empty()) {
            // PrintContext tries to take this mutex again, so it must be free by then.
            lock.unlock();
            Fail(reason);
        }
    }
}

void Watchdog::Fail(const std::string& reason)
{
    PrintContext(("lumo_robust: " + reason).c_str());
    // The context is already printed; this keeps OnSanitizerDeath from printing it again.
    activeWatchdog = nullptr;
    ::pthread_kill(uiThread_, SIGUSR2);
    ::sleep(kStackWaitSeconds);
    // Reached only when the signalled thread has not ended the process within the wait.
    std::abort();
}

} // namespace lumo::robust
