#pragma once
// The session thread of a device form view: waits on its command event and the session's
// socket until the session's next deadline and calls Resume, OnReadable or OnTimeout. It is
// always stopped by its flag and wake event and joined, never abandoned: stop it before the
// session goes, and not while holding the device-list lock (the thread may be waiting for it).
#include <condition_variable>
#include <mutex>

#include "comm/enginecommand.h"
#include "platform/event.h"
#include "platform/workerthread.h"

namespace lumo {

class CLUMSession;

class CSessionThread
{
public:
    static constexpr int kLogoutWaitMs = 1000;

    explicit CSessionThread(CLUMSession& session);
    ~CSessionThread();
    CSessionThread(const CSessionThread&) = delete;
    CSessionThread& operator=(const CSessionThread&) = delete;

    // The thread opens the session's socket and runs until stopped. The session's sinks must
    // be set before.
    bool Start();
    bool IsRunning() const { return thread_.IsRunning(); }

    // Any thread: queues a copy of the command and wakes the thread.
    void QueueCommand(const EngineCommand& command);

    // Closing a view: when logged in, Disconnect is queued and the logout given at most
    // logoutWaitMs to be answered; then the thread is stopped and the socket closed.
    void Shutdown(int logoutWaitMs = kLogoutWaitMs);
    // Stops and joins the thread at once; the session's socket is closed.
    void Stop();

    // Waits until the session is logged out and idle (tests, closing); false after timeoutMs.
    bool WaitLoggedOutAndIdle(int timeoutMs);

private:
    void Run();

    CLUMSession& session_;
    Event command_{false};
    WorkerThread thread_;
    std::mutex passMutex_;
    std::condition_variable passDone_;
};

} // namespace lumo
