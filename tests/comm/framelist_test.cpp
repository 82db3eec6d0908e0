/*
 * Checks a list of windows for slot reuse, choice of the main frame, posting and sending to all,
 * closing order, and unregistering while other threads post. The list is handed plain pointers to
 * sinks owned by the tests. RecordingSink shows which posts arrived, while TestFrame also makes
 * sends, close requests and enabling visible. Where order matters, several TestFrames write their
 * ids into one shared vector.
 */
#include "comm/framelist.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/recordingsink.h"

namespace lumo {
namespace {

using test::RecordingSink;

// A main window as the user-interface thread sees it; its send handler may run code of the
// test (for instance closing another window).
class TestFrame : public FrameSink
{
public:
    explicit TestFrame(std::vector<int>* log = nullptr, int id = 0) : log_(log), id_(id) {}
    bool PostMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam) override
    {
        return posts.PostMessage(message, wParam, lParam);
    }
    LPARAM SendMessage(std::uint32_t message, WPARAM, LPARAM) override
    {
        // The id goes in before onSend runs, so the log keeps the order in which sends began even
        // when a handler does further work.
        if (log_)
            log_->push_back(id_);
        if (onSend)
            onSend();
        return message;
    }
    void EnableFrame(bool enable) override { enabled = enable; }
    // Only logs the request. The frame stays registered, so later calls on the list still reach
    // it.
    void PostCloseRequest() override
    {
        if (log_)
            log_->push_back(id_);
    }

    RecordingSink posts;
    std::function<void()> onSend;
    bool enabled = true;

private:
    std::vector<int>* log_;
    int id_;
};

TEST(FrameListTest, IndicesReuseTheLowestFreeSlot)
{
    CFrameList list;
    RecordingSink a, b, c, d, e;
    EXPECT_EQ(list.RegisterFrame(&a), 0u);
    EXPECT_EQ(list.RegisterFrame(&b), 1u);
    EXPECT_EQ(list.RegisterFrame(&c), 2u);
    EXPECT_EQ(list.RegisterFrame(&b), 1u) << "registering twice keeps the index";

    list.UnregisterFrame(&b);
    EXPECT_EQ(list.GetFrameCount(), 2u);
    // Slots 0 and 2 are still taken, so d fills the gap at 1 instead of being appended at 3.
    EXPECT_EQ(list.RegisterFrame(&d), 1u);

    list.UnregisterFrame(&a);
    EXPECT_EQ(list.RegisterFrame(&e), 0u) << "the first free slot names \"Windows\\\"";
    // The order is by slot, not by time of registration: e came last but took slot 0, so it is
    // first.
    EXPECT_EQ(list.GetFrames(), (std::vector<MessageSink*>{&e, &d, &c}));
    EXPECT_EQ(list.RegisterFrame(nullptr), CFrameList::kNoIndex);
    EXPECT_EQ(list.GetFrameIndex(&a), CFrameList::kNoIndex);
}

TEST(FrameListTest, MainFrameFollowsActivationAndClosing)
{
    CFrameList list;
    RecordingSink a, b, c, stranger;
    list.RegisterFrame(&a);
    list.RegisterFrame(&b);
    list.RegisterFrame(&c);
    EXPECT_EQ(list.GetMainFrame(), &a);

    list.SetMainFrame(&c);
    EXPECT_EQ(list.GetMainFrame(), &c);
    list.SetMainFrame(&stranger);
    EXPECT_EQ(list.GetMainFrame(), &c) << "an unregistered frame never becomes main";

    list.ReplaceMainFrame(&b);
    EXPECT_EQ(list.GetMainFrame(), &c) << "only the main frame hands over";
    list.ReplaceMainFrame(&c);
    // With c giving up the role, a and b remain as candidates, and a in slot 0 gets it.
    EXPECT_EQ(list.GetMainFrame(), &a);

    list.UnregisterFrame(&a);
    EXPECT_EQ(list.GetMainFrame(), &b) << "the main-frame pointer never dangles";
    list.UnregisterFrame(&b);
    list.UnregisterFrame(&c);
    EXPECT_EQ(list.GetMainFrame(), nullptr);
}

TEST(FrameListTest, PostReachesOnlyRegisteredFrames)
{
    CFrameList list;
    RecordingSink a, b, late;
    list.RegisterFrame(&a);
    list.RegisterFrame(&b);
    list.UnregisterFrame(&b);
    list.PostToAllFrames(UWM_DEVICE_REFRESH, 0x7F000002, 0);
    list.RegisterFrame(&late);

    EXPECT_EQ(a.Messages(),
              (std::vector<test::PostedMessage>{{UWM_DEVICE_REFRESH, 0x7F000002, 0}}));
    EXPECT_TRUE(b.Messages().empty());
    EXPECT_TRUE(late.Messages().empty());
}

TEST(FrameListTest, SendRunsHandlersWithoutTheLockAndSkipsFramesClosedMeanwhile)
{
    CFrameList list;
    std::vector<int> order;
    TestFrame first(&order, 1), second(&order, 2), third(&order, 3);
    RecordingSink postOnly;
    list.RegisterFrame(&first);
    list.RegisterFrame(&postOnly);
    list.RegisterFrame(&second);
    list.RegisterFrame(&third);

    // The first handler closes the second window and posts to all from another thread, which
    // would block for ever if the lock were held while handlers run.
    first.onSend = [&] {
        // The send to all is already under way here, so second must be dropped from a pass that
        // began while it was registered.
        list.UnregisterFrame(&second);
        std::thread poster([&] { list.PostToAllFrames(UWM_LOGGED_IN, 1, 2); });
        // Joining inside the handler makes the post finish before the send goes on to the next
        // frame.
        poster.join();
    };
    list.SendToAllFrames(UWM_PREFS_CHANGED, 1, 0);

    EXPECT_EQ(order, (std::vector<int>{1, 3}));
    EXPECT_EQ(postOnly.Count(UWM_LOGGED_IN), 1u);
    EXPECT_EQ(third.posts.Count(UWM_LOGGED_IN), 1u);
    EXPECT_EQ(second.posts.Count(UWM_LOGGED_IN), 0u);
}

TEST(FrameListTest, CloseAllFramesClosesTheMainFrameLast)
{
    CFrameList list;
    std::vector<int> order;
    TestFrame a(&order, 1), b(&order, 2), c(&order, 3);
    list.RegisterFrame(&a);
    list.RegisterFrame(&b);
    list.RegisterFrame(&c);
    list.SetMainFrame(&b);
    int dispatched = 0;
    list.CloseAllFrames([&] { ++dispatched; });
    // b is main although registered second, so a and c (1, 3) are asked first and b (2) last.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 2}));
    // Three frames are closed but the callback runs only twice.
    EXPECT_EQ(dispatched, 2);

    list.EnableAllFrames(false);
    EXPECT_FALSE(a.enabled);
    EXPECT_FALSE(c.enabled);
}

// Posting threads and a window that comes and goes: a post never reaches a frame after its
// unregistration returned (run under the thread sanitizer, this also shows data races).
TEST(FrameListTest, UnregisterWaitsForPostsInFlight)
{
    CFrameList list;
    RecordingSink steady;
    list.RegisterFrame(&steady);
    std::atomic<bool> stop{false};
    std::vector<std::thread> posters;
    for (int i = 0; i < 3; ++i) {
        posters.emplace_back([&] {
            while (!stop.load())
                list.PostToAllFrames(UWM_DEVICE_CHANGED, 1, 2);
        });
    }
    for (int round = 0; round < 200; ++round) {
        auto transient = std::make_unique<RecordingSink>();
        list.RegisterFrame(transient.get());
        // The sink is destroyed at the end of this round, so a post still using it after this call
        // returned would touch freed memory.
        list.UnregisterFrame(transient.get());
    }
    // The rounds may end before the posters get going, so this waits until 100 posts have really
    // arrived. It must not be a fatal assertion: returning early would destroy joinable threads
    // and end the process.
    EXPECT_TRUE(steady.WaitForCount(UWM_DEVICE_CHANGED, 100));
    stop.store(true);
    for (auto& poster : posters)
        poster.join();
}

} // namespace
} // namespace lumo
