/*
 * Wraps one QTimer so that it can run a first interval and then a different repeat interval. Setup
 * stores the settings, Start arms the first interval, and OnTimeout tells the target and the
 * procedure before it stops a one-shot timer or switches to the repeat interval.
 */
#include "controls/wndtimer.h"

#include <atomic>

namespace lumo {
namespace {

int NextDefaultIdentifier()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

} // namespace

CWndTimer::CWndTimer(QObject* parent) : QObject(parent), defaultIdentifier_(NextDefaultIdentifier())
{
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CWndTimer::OnTimeout);
}

CWndTimer::~CWndTimer()
{
    Stop();
}

void CWndTimer::Setup(QObject* target, int firstMs, int repeatMs, int identifier, bool start,
                      bool oneShot, Procedure procedure)
{
    Stop();
    created_ = true;
    target_ = target;
    firstMs_ = firstMs;
    repeatMs_ = repeatMs < 0 ? firstMs : repeatMs;
    identifier_ = identifier <= 0 ? defaultIdentifier_ : identifier;
    oneShot_ = oneShot;
    procedure_ = std::move(procedure);
    if (start)
        Start();
}

bool CWndTimer::Start()
{
    if (!created_)
        return false;
    Stop();
    if (firstMs_ < 0)
        return false;
    // Counted before arming, so OnTimeout can notice that a receiver started the timer again.
    ++starts_;
    timer_.start(firstMs_);
    running_ = timer_.isActive();
    // With 500 and 100 the timer is armed at 500 and the first tick changes it to 100; with equal
    // intervals the QTimer simply goes on repeating.
    firstTickPending_ = running_ && firstMs_ != repeatMs_;
    return running_;
}

void CWndTimer::Stop()
{
    if (!running_)
        return;
    timer_.stop();
    running_ = false;
}

void CWndTimer::SetIntervals(int firstMs, int repeatMs)
{
    // A running timer begins again with its new first interval; a stopped one stays stopped.
    const bool wasRunning = running_;
    Stop();
    firstMs_ = firstMs;
    repeatMs_ = repeatMs < 0 ? firstMs : repeatMs;
    if (wasRunning)
        Start();
}

void CWndTimer::SetProcedure(Procedure procedure)
{
    const bool wasRunning = running_;
    Stop();
    procedure_ = std::move(procedure);
    if (wasRunning)
        Start();
}

void CWndTimer::OnTimeout()
{
    // A receiver that restarts the timer from its tick keeps that new start.
    const unsigned startsBefore = starts_;
    if (target_)
        emit Tick(identifier_);
    if (procedure_)
        procedure_(identifier_);
    if (starts_ != startsBefore)
        return;
    if (oneShot_) {
        Stop();
    } else if (firstTickPending_ && running_) {
        // Reached only while still running, so a receiver that stopped the timer during the tick
        // does not see it armed again.
        firstTickPending_ = false;
        timer_.start(repeatMs_);
    }
}

} // namespace lumo
