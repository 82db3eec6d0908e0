#pragma once
// Waiting on the event loop of a widget test for what threads, timers and posted events bring.
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/waitlimits.h"

namespace lumo::test {

// Runs the event loop until done() holds; false after timeoutMs.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs = kEventWaitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// Delivers what is posted, deferred deletions included, a few rounds deep (a handler may post).
inline void Settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace lumo::test
