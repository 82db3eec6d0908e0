#pragma once
// The device end of a TCP engine's connection for the answer fuzz targets: a listener on a
// leased loopback address that takes the engine's connection and plays a script
// (answerscript.h) against it, while it drives the engine the way the dialog's worker does,
// on a fake clock so that time-outs cost nothing. After every step it checks what must hold
// whatever a device sends, and stops the process (a finding) when it does not.
#include <cstdint>
#include <functional>
#include <span>

#include "comm/enginecommand.h"
#include "comm/engineworker.h"
#include "platform/clock.h"
#include "platform/socket.h"
#include "support/loopbacklease.h"

namespace lumo {
class CLUMProgressInfo;
}

namespace lumo::fuzz {

// One engine as the target sets it up.
struct EngineUnderTest
{
    IEngine& engine;
    CLUMProgressInfo& progress;
    // Gives the engine its device and queues the start command, as the dialog does.
    std::function<void()> start;
    // The dialog's Stop.
    std::function<void()> abort;
    // True while the engine gets on by its own ticks (starting, loading, connecting, sending),
    // false while it waits for the device or is idle.
    std::function<bool()> ownPace;
};

// The dialog's Stop: an abort command when the engine takes one, and the command event that
// makes the worker resume the engine.
template <typename Engine> std::function<void()> StopAsTheDialogDoes(Engine& engine)
{
    return [&engine] {
        if (engine.RequestAbort())
            engine.PostCommand(EngineCommand(kEngineAbort));
        engine.Resume();
    };
}

class AnswerDevice
{
public:
    // Listens on port of a leased loopback address; ends the process when none can be had.
    explicit AnswerDevice(std::uint16_t port);
    AnswerDevice(const AnswerDevice&) = delete;
    AnswerDevice& operator=(const AnswerDevice&) = delete;

    std::uint32_t Address() const { return lease_.Address(); }

    // Starts the engine, plays the script, and leaves the engine closed.
    void Play(const EngineUnderTest& subject, std::span<const std::uint8_t> script);

private:
    // Runs the engine until it waits for the device; a finding when it never does.
    void Settle(const EngineUnderTest& subject);
    // What the worker does after each wake: checks an ended download and resets the engine.
    void Judge(const EngineUnderTest& subject);
    // Moves the clock on by ms, letting the engine take every tick that falls due meanwhile.
    void PassTime(const EngineUnderTest& subject, TickMs ms);
    void AcceptWaiting();
    void Drain();

    FakeClock clock_;
    ScopedClock useClock_{clock_};
    test::LoopbackLease lease_;
    Socket listener_;
    Socket connection_;
};

} // namespace lumo::fuzz
