#pragma once
// A MessageSink for tests: records every post and lets a test wait for a message without
// sleeping.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "platform/messagesink.h"
#include "support/waitlimits.h"

namespace lumo::test {

struct PostedMessage
{
    std::uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;

    bool operator==(const PostedMessage&) const = default;
};

class RecordingSink : public MessageSink
{
public:
    bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override;

    std::vector<PostedMessage> Messages() const;
    // Only the posts of one message.
    std::vector<PostedMessage> Messages(std::uint32_t message) const;
    std::size_t Count(std::uint32_t message) const;
    void Clear();

    // Waits until a post matches (those already recorded count); false after the time-out.
    bool WaitFor(const std::function<bool(const PostedMessage&)>& match,
                 std::chrono::milliseconds timeout = kEventWait) const;
    bool WaitFor(std::uint32_t message, std::chrono::milliseconds timeout = kEventWait) const;
    bool WaitFor(std::uint32_t message, WPARAM wParam, LPARAM lParam,
                 std::chrono::milliseconds timeout = kEventWait) const;
    // Waits until `count` posts of any message were recorded.
    bool WaitForTotal(std::size_t count, std::chrono::milliseconds timeout = kEventWait) const;
    // Waits until `count` posts of the message were recorded.
    bool WaitForCount(std::uint32_t message, std::size_t count,
                      std::chrono::milliseconds timeout = kEventWait) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable posted_;
    std::vector<PostedMessage> messages_;
};

} // namespace lumo::test
