/*
 * Checks that messages posted through a sink, from whichever thread, queue up as Qt events and
 * reach the handler on the thread that runs the receiver's events. The tests post first, then let
 * events run and compare what the handler recorded. Others destroy the receiver or the sink first,
 * since either may outlive the other. At the end a harness puts the same receiver through the
 * shared suite for message sinks.
 */
#include "qtplatform/qtmessagesink.h"

#include <atomic>
#include <thread>
#include <vector>

#include <QCoreApplication>

#include <gtest/gtest.h>

#include "platform/messagesink_suite.h"
#include "support/eventwait.h"

namespace lumo {
namespace {

struct Received
{
    std::uint32_t message;
    WPARAM wParam;
    LPARAM lParam;
};

TEST(QtMessageSink, MessagesArriveOnTheReceiversThreadWithTheirValues)
{
    // No lock guards these: the handler is expected on this thread alone, which also reads them.
    std::vector<Received> got;
    const auto uiThread = std::this_thread::get_id();
    bool wrongThread = false;
    MessageReceiver receiver([&](std::uint32_t m, WPARAM w, LPARAM l) {
        wrongThread = wrongThread || std::this_thread::get_id() != uiThread;
        got.push_back({m, w, l});
    });

    // Posting never runs the handler directly.
    EXPECT_TRUE(receiver.Sink().PostMessage(UWM_SESSION_STATUS, ~WPARAM(0), -1));
    EXPECT_TRUE(got.empty());

    constexpr int kThreads = 4;
    constexpr int kEach = 200;
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i) {
                // The values name the poster and its count, so that order can be checked for each
                // poster however their messages interleave.
                receiver.Sink().PostMessage(UWM_ENGINE_PROGRESS, static_cast<WPARAM>(t), i);
            }
        });
    }
    // Joining runs no events, so every message is still queued when the wait below begins: 1 + 4 *
    // 200 = 801.
    for (auto& p : posters) {
        p.join();
    }
    ASSERT_TRUE(test::WaitUntil([&] { return got.size() == 1 + kThreads * kEach; }));
    EXPECT_FALSE(wrongThread);
    EXPECT_EQ(got[0].message, UWM_SESSION_STATUS);
    EXPECT_EQ(got[0].wParam, ~WPARAM(0));
    EXPECT_EQ(got[0].lParam, -1);
    // Each poster's messages keep their order.
    std::vector<LPARAM> next(kThreads, 0);
    for (std::size_t k = 1; k < got.size(); ++k) {
        // Stops the test before a damaged value could index past the end of next.
        ASSERT_LT(got[k].wParam, static_cast<WPARAM>(kThreads));
        // Poster 2's messages must carry 0, 1, 2 and so on, whatever arrives between them.
        EXPECT_EQ(got[k].lParam, next[got[k].wParam]++);
    }
}

TEST(QtMessageSink, PostingToADestroyedReceiverIsRefused)
{
    auto* target = new QObject;
    QtMessageSink sink(target);
    EXPECT_TRUE(sink.PostMessage(UWM_GRID_REFRESH, 0, 0));
    delete target; // drops the queued event
    EXPECT_FALSE(sink.PostMessage(UWM_GRID_REFRESH, 0, 0));
    QCoreApplication::processEvents();

    QtMessageSink none(nullptr);
    EXPECT_FALSE(none.PostMessage(UWM_GRID_REFRESH, 0, 0));
}

TEST(QtMessageSink, ReceiverDestroyedWhilePostersRun)
{
    // Repeated so that the deletion falls at different moments of a post.
    for (int round = 0; round < 20; ++round) {
        std::atomic<int> handled{0};
        auto* receiver = new MessageReceiver([&](std::uint32_t, WPARAM, LPARAM) { ++handled; });
        QtMessageSink sink(receiver);
        std::atomic<bool> refused{false};
        std::thread poster([&] {
            // Only a refusal ends this loop; if posts were still taken after the deletion, the
            // join below would never return.
            while (sink.PostMessage(UWM_TRANSFER_ACTIVITY, 1, 2)) {
            }
            refused = true;
        });
        // Makes sure that messages are flowing before the receiver goes.
        ASSERT_TRUE(test::WaitUntil([&] { return handled.load() > 0; }));
        delete receiver;
        poster.join();
        EXPECT_TRUE(refused.load());
        QCoreApplication::processEvents();
    }
}

TEST(QtMessageSink, SinkMayDieBeforeItsReceiver)
{
    int calls = 0;
    auto* receiver = new MessageReceiver([&](std::uint32_t, WPARAM, LPARAM) { ++calls; });
    {
        QtMessageSink sink(receiver);
        EXPECT_TRUE(sink.PostMessage(UWM_DEVICE_ADDED, 3, 4));
    }
    // What was posted is still delivered, and the receiver's end touches no dead sink.
    QCoreApplication::sendPostedEvents(receiver);
    EXPECT_EQ(calls, 1);
    delete receiver;
}

TEST(QtMessageSink, DispatchIgnoresOtherEvents)
{
    QEvent other(QEvent::User);
    int calls = 0;
    const MessageHandler handler = [&](std::uint32_t, WPARAM, LPARAM) { ++calls; };
    EXPECT_FALSE(DispatchMessageEvent(&other, handler));
    MessageEvent mine(UWM_PREFS_CHANGED, 1, 2);
    EXPECT_TRUE(DispatchMessageEvent(&mine, handler));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mine.Message(), static_cast<std::uint32_t>(UWM_PREFS_CHANGED));
}

// The program's sink: a message is taken when the receiver's event loop runs.
class PostedEventHarness final : public testing::MessageSinkHarness
{
public:
    PostedEventHarness()
        : receiver_([this](std::uint32_t m, WPARAM w, LPARAM l) {
              got_.push_back({m, w, l, std::this_thread::get_id()});
          })
    {
    }
    MessageSink& Sink() override { return receiver_.Sink(); }
    // Returns everything received since construction, not just count messages; when the wait runs
    // out, that may be fewer.
    std::vector<testing::DeliveredMessage> Deliver(std::size_t count) override
    {
        (void)test::WaitUntil([&] { return got_.size() >= count; });
        return got_;
    }

private:
    // Declared before receiver_, whose handler appends to it, so that it is built first and
    // destroyed last.
    std::vector<testing::DeliveredMessage> got_;
    MessageReceiver receiver_;
};

using testing::MessageSinkSuite;

INSTANTIATE_TEST_SUITE_P(PostedEvent, MessageSinkSuite,
                         ::testing::Values(testing::MessageSinkImpl{
                             "PostedEvent",
                             [] {
                                 // Each call builds a new harness, so no messages carry over from
                                 // one to another.
                                 return std::unique_ptr<testing::MessageSinkHarness>(
                                     std::make_unique<PostedEventHarness>());
                             }}),
                         testing::MessageSinkImplName);

} // namespace
} // namespace lumo
