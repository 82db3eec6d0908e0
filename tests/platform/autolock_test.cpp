/*
 * Tries the lock from a second thread, because the lock is recursive and a TryLock on the holder's
 * own thread would succeed even while it is held.
 */
#include "platform/autolock.h"

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace lumo {
namespace {

TEST(AutoLock, TheHolderMayTakeItAgainOthersMayNot)
{
    CCriticalSection section;
    CAutoLock outer(section);
    {
        CAutoLock inner(section); // recursive: no deadlock
        // Starts as true, so the check below passes only if the thread ran and was refused.
        bool otherGotIt = true;
        std::thread other([&] {
            otherGotIt = section.TryLock();
            if (otherGotIt) {
                section.Unlock();
            }
        });
        other.join();
        EXPECT_FALSE(otherGotIt);
    }
}

TEST(AutoLock, ReleasedOnScopeExit)
{
    CCriticalSection section;
    {
        CAutoLock hold(section);
    }
    std::atomic<bool> got{false};
    std::thread other([&] {
        got = section.TryLock();
        if (got) {
            section.Unlock();
        }
    });
    other.join();
    EXPECT_TRUE(got.load());
}

} // namespace
} // namespace lumo
