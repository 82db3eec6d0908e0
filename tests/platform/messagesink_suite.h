#pragma once
// What every MessageSink promises its posters: each test program instantiates this suite with
// its own harnesses (INSTANTIATE_TEST_SUITE_P(Name, MessageSinkSuite, Values(...))).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/messagesink.h"

namespace lumo::testing {

struct DeliveredMessage
{
    std::uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::thread::id thread; // where the receiver took it
};

class MessageSinkHarness
{
public:
    virtual ~MessageSinkHarness() = default;
    virtual MessageSink& Sink() = 0;
    // Lets the receiver take what was posted until `count` messages have arrived or a generous
    // limit passed (called on the receiver's thread); everything taken so far, in order.
    virtual std::vector<DeliveredMessage> Deliver(std::size_t count) = 0;
};

struct MessageSinkImpl
{
    const char* name;
    std::unique_ptr<MessageSinkHarness> (*make)();
};

inline std::string MessageSinkImplName(const ::testing::TestParamInfo<MessageSinkImpl>& info)
{
    return info.param.name;
}

class MessageSinkSuite : public ::testing::TestWithParam<MessageSinkImpl>
{
protected:
    void SetUp() override { harness_ = GetParam().make(); }

    std::unique_ptr<MessageSinkHarness> harness_;
};

TEST_P(MessageSinkSuite, ValuesArriveAsPosted)
{
    const WPARAM widest = std::numeric_limits<WPARAM>::max();
    const LPARAM lowest = std::numeric_limits<LPARAM>::min();
    MessageSink& sink = harness_->Sink();
    ASSERT_TRUE(sink.PostMessage(UWM_SESSION_STATUS, widest, -1));
    ASSERT_TRUE(sink.PostMessage(UWM_DEVICE_CHANGED, 0, lowest));
    const auto got = harness_->Deliver(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, UWM_SESSION_STATUS);
    EXPECT_EQ(got[0].wParam, widest);
    EXPECT_EQ(got[0].lParam, -1);
    EXPECT_EQ(got[1].message, UWM_DEVICE_CHANGED);
    EXPECT_EQ(got[1].wParam, 0u);
    EXPECT_EQ(got[1].lParam, lowest);
}

// Workers post side by side; the receiver sees everything, each poster's messages in the order
// posted, and takes them on its own thread.
TEST_P(MessageSinkSuite, PostsFromSeveralThreadsArriveInEachPostersOrder)
{
    constexpr std::size_t kThreads = 4;
    constexpr LPARAM kEach = 200;
    MessageSink& sink = harness_->Sink();
    std::vector<std::thread> posters;
    for (std::size_t t = 0; t < kThreads; ++t) {
        posters.emplace_back([&sink, t] {
            for (LPARAM i = 0; i < kEach; ++i)
                sink.PostMessage(UWM_ENGINE_PROGRESS, static_cast<WPARAM>(t), i);
        });
    }
    std::vector<std::thread::id> posterIds;
    for (auto& poster : posters) {
        posterIds.push_back(poster.get_id());
        poster.join();
    }
    const auto got = harness_->Deliver(kThreads * kEach);
    ASSERT_EQ(got.size(), kThreads * kEach);
    std::vector<LPARAM> next(kThreads, 0);
    for (const DeliveredMessage& m : got) {
        ASSERT_LT(m.wParam, kThreads);
        EXPECT_EQ(m.lParam, next[m.wParam]++);
        EXPECT_EQ(m.thread, std::this_thread::get_id());
    }
}

} // namespace lumo::testing
