/*
 * Posts are appended in arrival order to one vector under a mutex, and the queries and waits read
 * it under that same mutex. A wait tests the whole record before it blocks, so an earlier post can
 * satisfy it; call Clear first to wait for new posts only.
 */
#include "recordingsink.h"

#include <algorithm>

namespace lumo::test {

bool RecordingSink::PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard hold(mutex_);
        messages_.push_back({message, wParam, lParam});
    }
    // Wakes all waiters, since each may wait for a different condition; the lock is already
    // released, so they can take it.
    posted_.notify_all();
    return true;
}

std::vector<PostedMessage> RecordingSink::Messages() const
{
    std::lock_guard hold(mutex_);
    return messages_;
}

std::vector<PostedMessage> RecordingSink::Messages(std::uint32_t message) const
{
    std::lock_guard hold(mutex_);
    std::vector<PostedMessage> found;
    std::copy_if(messages_.begin(), messages_.end(), std::back_inserter(found),
                 [&](const PostedMessage& m) { return m.message == message; });
    return found;
}

std::size_t RecordingSink::Count(std::uint32_t message) const
{
    // Takes no lock here: Messages locks the mutex, which is not recursive.
    return Messages(message).size();
}

void RecordingSink::Clear()
{
    std::lock_guard hold(mutex_);
    messages_.clear();
}

bool RecordingSink::WaitFor(const std::function<bool(const PostedMessage&)>& match,
                            std::chrono::milliseconds timeout) const
{
    std::unique_lock hold(mutex_);
    // match runs with the mutex held, so it must not call back into this sink.
    return posted_.wait_for(hold, timeout,
                            [&] { return std::any_of(messages_.begin(), messages_.end(), match); });
}

bool RecordingSink::WaitFor(std::uint32_t message, std::chrono::milliseconds timeout) const
{
    return WaitFor([&](const PostedMessage& m) { return m.message == message; }, timeout);
}

bool RecordingSink::WaitFor(std::uint32_t message, WPARAM wParam, LPARAM lParam,
                            std::chrono::milliseconds timeout) const
{
    const PostedMessage wanted{message, wParam, lParam};
    return WaitFor([&](const PostedMessage& m) { return m == wanted; }, timeout);
}

bool RecordingSink::WaitForTotal(std::size_t count, std::chrono::milliseconds timeout) const
{
    std::unique_lock hold(mutex_);
    return posted_.wait_for(hold, timeout, [&] { return messages_.size() >= count; });
}

bool RecordingSink::WaitForCount(std::uint32_t message, std::size_t count,
                                 std::chrono::milliseconds timeout) const
{
    std::unique_lock hold(mutex_);
    // Counts afresh at each wake: with count 2 and one matching post recorded, the next one ends
    // the wait; count 0 succeeds at once.
    return posted_.wait_for(hold, timeout, [&] {
        return static_cast<std::size_t>(
                   std::count_if(messages_.begin(), messages_.end(), [&](const PostedMessage& m) {
                       return m.message == message;
                   })) >= count;
    });
}

} // namespace lumo::test
