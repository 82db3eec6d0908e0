/*
 * Runs a session on its own thread, turning wake-ups into calls of Resume, OnReadable or
 * OnTimeout. Other threads queue commands and set an event; the loop then resumes the session and,
 * after each handled wake-up, signals those waiting for the logout. Shutdown asks for a logout
 * before it stops the thread, while Stop skips that.
 */
#include "comm/sessiondriver.h"

#include <chrono>

#include "comm/lumsession.h"
#include "platform/wait.h"

namespace lumo {

CSessionThread::CSessionThread(CLUMSession& session) : session_(session) {}

CSessionThread::~CSessionThread()
{
    Stop();
}

bool CSessionThread::Start()
{
    return thread_.Start([this] { Run(); });
}

void CSessionThread::QueueCommand(const EngineCommand& command)
{
    // The command is queued before the event is set, so the woken thread finds it.
    session_.QueueCommand(command);
    command_.Set();
}

void CSessionThread::Shutdown(int logoutWaitMs)
{
    if (thread_.IsRunning() && session_.IsLoggedIn()) {
        QueueCommand(EngineCommand{kSessionDisconnect, 0, 0, std::nullopt});
        WaitLoggedOutAndIdle(logoutWaitMs);
    }
    Stop();
}

void CSessionThread::Stop()
{
    thread_.Stop();
    // The socket is closed only after the join, as the loop waits on it until then.
    session_.CloseSocket();
    passDone_.notify_all();
}

bool CSessionThread::WaitLoggedOutAndIdle(int timeoutMs)
{
    std::unique_lock hold(passMutex_);
    return passDone_.wait_for(hold, std::chrono::milliseconds(timeoutMs), [this] {
        return session_.IsLoggedOutAndIdle() || !thread_.IsRunning();
    });
}

void CSessionThread::Run()
{
    session_.OpenSessionSocket(FD_READ);
    while (!thread_.StopRequested()) {
        const int timeout = session_.GetTimeToNextTick();
        // Index 0 is the stop wake event, index 1 the command event.
        const WaitResult woke =
            WaitForObjects({&thread_.WakeEvent(), &command_}, {session_.GetSocket()}, timeout);
        if (thread_.StopRequested())
            break;
        switch (woke.status) {
        case WaitStatus::Event:
            if (woke.index == 1)
                session_.Resume();
            break;
        case WaitStatus::Socket:
            session_.OnReadable();
            break;
        case WaitStatus::Timeout:
            session_.OnTimeout();
            break;
        case WaitStatus::Failed:
            if (TimeoutAfterFailedWait(timeout))
                session_.OnTimeout();
            break;
        }
        {
            // Taking and releasing the mutex keeps the notification from falling between a
            // waiter's check of its condition and its going to sleep, where it would be lost.
            std::lock_guard hold(passMutex_);
        }
        passDone_.notify_all();
    }
}

} // namespace lumo
