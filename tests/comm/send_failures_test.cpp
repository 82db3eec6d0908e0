// Every way a change send can end, against the fake device, on a fake clock: the end state, the
// progress text and result word, and whether the device adopted anything.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/lumsettings.h"
#include "send_testutil.h"
#include "support/casename.h"

namespace lumo {
namespace {

using sim::SimSendFault;
using test::Drive;
using test::MakeSendDevice;
using test::SendSim;

// Plays one fault or one abort into a change send and checks how it ends. Cases builds the table,
// and the test takes one row by index, sets up the fake device and the engine, and lets Drive tick
// the engine on the fake clock. The step callback runs along with the ticks and places the aborts
// by looking at the engine's state and the frames received so far. Common checks follow, then
// timing and sequence checks picked by the row's name, so renaming such a row silently drops them.
// The last test leaves the table aside and feeds the engine network events directly.
enum class Abort
{
    None,
    BeforeCommit, // request and command once the Device message is answered
    RequestOnly,  // only the request, mid-way; the Commit refuses to go out
    AfterCommit,  // requested once the device has committed: refused
};

// Rows are filled by position and the last three fields have defaults, so a row that names another
// user must also give quietMs, as in 0, 50, "reader", "look".
struct FailureCase
{
    const char* name;
    std::function<void(sim::SimTcpSend&)> faults; // null: nothing listens
    Abort abort;
    SendEngineState end;
    std::string text;
    std::uint32_t result;
    // How often the device committed. It can be 1 on a failed send: when only the Finish goes
    // wrong, the device has already adopted the changes.
    std::uint32_t commits;
    int quietMs = 50;
    const char* user = "admin";
    const char* password = "secret";
};

std::vector<FailureCase> Cases()
{
    // Not the same as nullptr: this starts the fake device and adds no fault, while nullptr leaves
    // it unstarted and the connect fails.
    const auto none = [](sim::SimTcpSend&) {};
    // Failures reported by the device share the result kIdsDeviceStatus, so only the text tells
    // them apart: status 4 gives "invalid message parameter", 6 "insufficient access rights", and
    // 14 falls through to "Unknown".
    return {
        {"no listener", nullptr, Abort::None, kSendFailed, "Failed: could not connect to device",
         kIdsCouldNotConnect, 0},
        {"closed after the login",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::CloseAfter, sim::kAnyType, -1, 1); },
         Abort::None, kSendFailed, "Failed: connection terminated", kIdsConnectionTerminated, 0},
        {"NAK with a status",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Status, kSendDevice, -1, 4); },
         Abort::None, kSendFailed, "Failed: invalid message parameter", kIdsDeviceStatus, 0},
        {"status 6 from the device's own login check", none, Abort::None, kSendFailed,
         "Failed: insufficient access rights", kIdsDeviceStatus, 0, 50, "reader", "look"},
        {"wrong password", none, Abort::None, kSendFailed, "Failed: authentication failed",
         kIdsDeviceStatus, 0, 50, "admin", "guess"},
        {"status beyond the known texts",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Status, kSendFinish, -1, 14); },
         Abort::None, kSendFailed, "Failed: Unknown", kIdsDeviceStatus, 1},
        {"wrong sequence echo",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::WrongSequence, kSendDevice); },
         Abort::None, kSendFailed, "Failed: failed waiting for acknowledgement",
         kIdsFailedWaitingForAck, 0},
        {"no greeting", [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::NoGreeting); },
         Abort::None, kSendFailed, "Failed: failed waiting for acknowledgement",
         kIdsFailedWaitingForAck, 0, 5},
        {"no answer", [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Silent, kSendDevice); },
         Abort::None, kSendFailed, "Failed: failed waiting for acknowledgement",
         kIdsFailedWaitingForAck, 0, 5},
        {"busy Finish for ever",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Busy, kSendFinish); }, Abort::None,
         kSendFailed, "Failed: failed waiting for acknowledgement", kIdsFailedWaitingForAck, 1, 20},
        {"stray bytes after an answer",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Stray, kSendLogin, 1, 5); }, Abort::None,
         kSendFailed, "Failed: failed waiting for acknowledgement", kIdsFailedWaitingForAck, 0},
        {"abort before the Commit", none, Abort::BeforeCommit, kSendFailed,
         "Failed: aborted by user", kIdsAbortedByUser, 0},
        {"abort requested, the Commit refuses to go", none, Abort::RequestOnly, kSendFailed,
         "Failed: aborted by user", kIdsAbortedByUser, 0},
        {"abort after the Commit is refused", none, Abort::AfterCommit, kSendComplete, "Complete",
         0, 1},
        {"busy to other messages counts as acknowledged",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Busy, sim::kAnyType, 3); }, Abort::None,
         kSendComplete, "Complete", 0, 1},
        {"NAK with status 0 is an acknowledgement",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::NakText); }, Abort::None, kSendComplete,
         "Complete", 0, 1},
        {"answers in pieces",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Split, sim::kAnyType, -1, 5); },
         Abort::None, kSendComplete, "Complete", 0, 1},
        {"busy Finish a few times, then done",
         [](sim::SimTcpSend& t) { t.AddFault(SimSendFault::Busy, kSendFinish, 3); }, Abort::None,
         kSendComplete, "Complete", 0, 1, 2},
    };
}

class SendFailures : public ::testing::TestWithParam<int>
{
};

TEST_P(SendFailures, EndStateTextAndResult)
{
    const FailureCase c = Cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);
    // Built even when it is not started, because the checks below read its frames and commit count
    // in either case; both are then empty.
    SendSim sim(0);
    // Declared out here so that the lease lasts for the whole test and the address stays reserved
    // while the engine tries it.
    test::LoopbackLease nobody; // without faults to play, nothing listens there
    std::uint32_t address = 0;
    if (c.faults) {
        address = sim.Start();
        // Faults go in after the start but before the engine connects, which NoGreeting needs as
        // it acts first in the conversation.
        c.faults(sim.tcp);
    } else {
        nobody = test::AllocateLoopbackAddress();
        address = nobody.Address();
    }
    ASSERT_NE(address, 0u);
    auto device = MakeSendDevice(address, 0);
    device->GetLogin()->SetUser(c.user, false);
    device->GetLogin()->SetPassword(c.password, false);
    // One change means one Device message, so an undisturbed send is login 1, Device 2, Commit 3
    // and Finish 4. The frame count and the sequence numbers below rely on this.
    device->SetDescription("changed", true);

    FakeClock clock;
    ScopedClock useClock(clock);
    CLUMProgressInfo progress;
    CLumSettings settings;
    CSendEngine engine(&progress, settings);
    ASSERT_TRUE(engine.SetDevice(device.get(), 3));
    engine.PostCommand({kEngineStart});
    // Makes the step act once; a further RequestAbort would return false and break the
    // expectations.
    bool aborted = false;
    const auto step = [&] {
        if (aborted)
            return;
        const auto frames = sim.tcp.Frames();
        // No abort command is posted, so the conversation runs on until the Commit is due and the
        // request alone must hold it back.
        if (c.abort == Abort::RequestOnly && engine.GetState() == kSendSending) {
            EXPECT_TRUE(engine.RequestAbort());
            aborted = true;
        }
        // Two frames are the login and the Device message. The request bars the Commit and the
        // command then ends the send.
        if (c.abort == Abort::BeforeCommit && frames.size() >= 2 &&
            engine.GetState() == kSendSending) {
            EXPECT_TRUE(engine.RequestAbort());
            EXPECT_FALSE(engine.RequestAbort()); // once
            engine.PostCommand({kEngineAbort});
            aborted = true;
        }
        // Goes by the device's own count, so the request is known to come after the Commit took
        // effect. The refusal must not disturb the send, which still ends in "Complete".
        if (c.abort == Abort::AfterCommit && sim.tcp.Commits() >= 1) {
            EXPECT_FALSE(engine.RequestAbort());
            aborted = true;
        }
    };
    const TickMs started = clock.Now();
    EXPECT_EQ(Drive(engine, clock, step, c.quietMs), c.end);
    const ProgressData data = progress.GetData();
    EXPECT_EQ(data.text, c.text);
    EXPECT_EQ(data.value3, c.result);
    // State, value2 and the row are the same for good and bad ends; only the text and value3 tell
    // the outcome.
    EXPECT_EQ(data.state, 0u);
    EXPECT_EQ(data.value2, 0xFFFFFFFFu);
    EXPECT_EQ(data.deviceIndex, 3u);
    EXPECT_EQ(sim.tcp.Commits(), c.commits);
    // A commit count of 0 would also fit a Commit that was sent but not carried out, so the frames
    // themselves are searched. AfterCommit is left out since its Commit rightly went.
    if (c.abort != Abort::None && c.abort != Abort::AfterCommit) {
        for (const auto& frame : sim.tcp.Frames()) {
            EXPECT_NE(frame.type, kSendCommit);
        }
    }
    if (c.end == kSendFailed) {
        EXPECT_EQ(engine.GetSocket()->IsOpen(), false);
        EXPECT_EQ(engine.GetPhase(), EnginePhase::Failed);
    }

    const TickMs elapsed = clock.Now() - started;
    // A std::string is needed for the comparisons below; == on two const char pointers would
    // compare addresses.
    const std::string name = c.name;
    if (name == "no greeting" || name == "no answer") {
        // Within a tick of the limit (the first tick after the connect comes at once).
        EXPECT_GE(elapsed, 29900u);
        EXPECT_LE(elapsed, 31000u);
    }
    if (name == "busy Finish for ever") {
        // Finish is sent again every second with the next sequence number, then given up.
        EXPECT_GE(elapsed, CSendEngine::kFinishBusyLimitMs);
        EXPECT_LE(elapsed, CSendEngine::kFinishBusyLimitMs + 3000);
        std::uint16_t sequence = 0;
        int finishes = 0;
        for (const auto& frame : sim.tcp.Frames()) {
            if (frame.type != kSendFinish)
                continue;
            // The first Finish has nothing to be compared with and only sets the starting number.
            if (finishes++ > 0) {
                EXPECT_EQ(frame.sequence, sequence + 1);
            }
            sequence = frame.sequence;
        }
        EXPECT_GE(finishes, 20);
    }
    if (name == "busy Finish a few times, then done") {
        std::vector<std::uint16_t> sequences;
        for (const auto& frame : sim.tcp.Frames())
            if (frame.type == kSendFinish)
                sequences.push_back(frame.sequence);
        // Login, Device and Commit use 1 to 3. Finish goes out as 4, 5 and 6, each answered busy,
        // and 7 is accepted.
        EXPECT_EQ(sequences, (std::vector<std::uint16_t>{4, 5, 6, 7}));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPath, SendFailures,
                         ::testing::Range(0, static_cast<int>(Cases().size())), [](const auto& p) {
                             // The test framework wants unique names of letters, digits and
                             // underscores, so two rows must still differ after CaseName.
                             return test::CaseName(Cases()[static_cast<std::size_t>(p.param)].name);
                         });

TEST(SendFailureTexts, InvalidStateCarriesItsCode)
{
    EXPECT_EQ(FormatEngineFailure(FormatInvalidState(663)), "Failed: invalid state: 663");

    // Network events with no socket at all.
    FakeClock clock;
    ScopedClock useClock(clock);
    CLUMProgressInfo progress;
    CLumSettings settings;
    CSendEngine engine(&progress, settings);
    const test::LoopbackLease absent = test::AllocateLoopbackAddress();
    auto device = MakeSendDevice(absent.Address(), 0);
    ASSERT_TRUE(engine.SetDevice(device.get(), 0));
    // With the event set, the send cannot fail for want of one, so the failure checked below comes
    // from the network events.
    engine.SetSocketEvent(kEngineSocketEvents);
    engine.PostCommand({kEngineStart});
    // One tick only: the engine is starting and has not begun to connect, so the events that
    // follow find no socket.
    engine.OnTick(); // takes the start
    engine.OnNetworkEvents();
    EXPECT_EQ(engine.GetState(), kSendFailed);
    EXPECT_EQ(progress.GetData().text, "Failed: invalid state: 632");
    EXPECT_EQ(progress.GetData().value3, kIdsInvalidState);
}

} // namespace
} // namespace lumo
