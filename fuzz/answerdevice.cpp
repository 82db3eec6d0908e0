#include "answerdevice.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "answerscript.h"
#include "comm/lumprogressinfo.h"
#include "platform/wait.h"

namespace lumo::fuzz {
namespace {

// More rounds than any download of the targets' small images takes; an engine still busy
// after them keeps scheduling work for itself without end.
constexpr int kMostRounds = 20000;
// Real time given to a connect or to room for sending before the clock is moved on.
constexpr int kNetworkWaitMs = 20;
// Ticks this far apart are the engine waiting for the network rather than pacing itself.
constexpr std::uint32_t kNetworkTickMs = 100;

[[noreturn]] void Finding(const char* what)
{
    std::fprintf(stderr, "answer fuzz finding: %s\n", what);
    std::abort();
}

} // namespace

AnswerDevice::AnswerDevice(std::uint16_t port)
{
    lease_ = test::AllocateLoopbackAddress([&](std::uint32_t address) {
        return listener_.Create(Socket::Type::Tcp) && listener_.SetReuseAddress(true) &&
               listener_.Bind(address, port) && listener_.Listen();
    });
    if (!lease_) {
        std::fprintf(stderr, "no loopback address to listen on\n");
        std::exit(1);
    }
    listener_.SelectEvents(FD_ACCEPT);
}

void AnswerDevice::AcceptWaiting()
{
    for (;;) {
        Socket accepted;
        if (!listener_.Accept(accepted))
            return;
        // A device answers at once; Nagle's algorithm would hold the second piece of a split
        // answer back until the engine's delayed acknowledgement.
        const int on = 1;
        (void)::setsockopt(accepted.Fd(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        connection_ = std::move(accepted);
    }
}

void AnswerDevice::Drain()
{
    if (!connection_.IsOpen())
        return;
    std::array<std::uint8_t, 4096> sink{};
    while (connection_.Receive(sink.data(), sink.size()) > 0) {
    }
}

void AnswerDevice::Judge(const EngineUnderTest& subject)
{
    const EnginePhase phase = subject.engine.GetPhase();
    if (phase != EnginePhase::Complete && phase != EnginePhase::Failed)
        return;
    const ProgressData end = subject.progress.GetData();
    if (end.state != 0)
        Finding("the end report still says busy");
    if (phase == EnginePhase::Failed) {
        if (subject.engine.GetSocket()->IsOpen())
            Finding("a failed engine keeps its connection");
        if (end.text.rfind("Failed: ", 0) != 0)
            Finding("a failure reported without its failure text");
    } else if (end.value3 != 0) {
        Finding("a completed engine reports a result");
    }
    subject.engine.Reset();
}

void AnswerDevice::Settle(const EngineUnderTest& subject)
{
    IEngine& engine = subject.engine;
    for (int round = 0; round < kMostRounds; ++round) {
        AcceptWaiting();
        Drain();
        Judge(subject);
        if (WaitForObjects({}, {engine.GetSocket()}, 0).status == WaitStatus::Socket) {
            engine.OnNetworkEvents();
            continue;
        }
        const std::uint32_t due = engine.GetTimeToNextTick();
        if (due == 0) {
            engine.OnTick();
            continue;
        }
        if (!subject.ownPace())
            return;
        if (due >= kNetworkTickMs &&
            WaitForObjects({}, {engine.GetSocket(), &listener_}, kNetworkWaitMs).status ==
                WaitStatus::Socket)
            continue;
        clock_.Advance(due);
    }
    Finding("the engine never waits for the device");
}

void AnswerDevice::PassTime(const EngineUnderTest& subject, TickMs ms)
{
    // Tick by tick, as the worker's waits would end: the engines count their time-outs in
    // ticks.
    const TickMs until = clock_.Now() + ms;
    while (clock_.Now() < until) {
        const TickMs due = std::max<TickMs>(subject.engine.GetTimeToNextTick(), 1);
        clock_.Advance(std::min<TickMs>(due, until - clock_.Now()));
        Settle(subject);
    }
}

void AnswerDevice::Play(const EngineUnderTest& subject, std::span<const std::uint8_t> script)
{
    // Connections of earlier runs that were never taken are no part of this one.
    AcceptWaiting();
    connection_.Close();

    subject.engine.SetSocketEvent(kEngineSocketEvents);
    subject.start();
    Settle(subject);
    std::size_t at = 0;
    while (at < script.size()) {
        const std::uint8_t step = script[at++];
        // Set when something is on its way to the engine's end, which has it in a moment.
        bool sent = false;
        if (step <= kStepLargestSend) {
            const std::size_t n = std::min<std::size_t>(step, script.size() - at);
            // Loopback takes a few bytes at once; what a full buffer refuses is dropped.
            if (connection_.IsOpen() && n > 0)
                sent = connection_.Send(script.data() + at, n) > 0;
            at += n;
        } else if (step <= kStepLastWait) {
            PassTime(subject, static_cast<TickMs>(step - kStepFirstWait + 1) * kWaitUnitMs);
        } else if (step == kStepAbort) {
            subject.abort();
        } else if (step == kStepNextDevice) {
            subject.start();
        } else if (step == kStepClose) {
            sent = connection_.IsOpen();
            connection_.Close();
        }
        if (sent && subject.engine.GetSocket()->IsOpen())
            (void)WaitForObjects({}, {subject.engine.GetSocket()}, kNetworkWaitMs);
        Settle(subject);
    }
    subject.engine.Reset();
    subject.engine.Close();
    connection_.Close();
}

} // namespace lumo::fuzz
