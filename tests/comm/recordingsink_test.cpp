/*
 * Runs the shared message sink suite against RecordingSink, through a harness that turns its
 * recorded messages into the suite's delivered form.
 */
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/messagesink_suite.h"
#include "support/recordingsink.h"

namespace lumo::testing {
namespace {

// The tests' sink: a message is taken when a test reads what was recorded.
class RecordingHarness final : public MessageSinkHarness
{
public:
    MessageSink& Sink() override { return sink_; }
    // The wait's result is dropped on purpose: after a timeout the messages recorded so far are
    // returned. The thread id is that of the caller, since reading counts as delivery here.
    std::vector<DeliveredMessage> Deliver(std::size_t count) override
    {
        (void)sink_.WaitForTotal(count, test::kEventWait);
        std::vector<DeliveredMessage> got;
        for (const test::PostedMessage& m : sink_.Messages())
            got.push_back({m.message, m.wParam, m.lParam, std::this_thread::get_id()});
        return got;
    }

private:
    test::RecordingSink sink_;
};

INSTANTIATE_TEST_SUITE_P(
    Recording, MessageSinkSuite,
    ::testing::Values(MessageSinkImpl{
        "Recording",
        [] { return std::unique_ptr<MessageSinkHarness>(std::make_unique<RecordingHarness>()); }}),
    MessageSinkImplName);

} // namespace
} // namespace lumo::testing
