// The engine's own rules around its conversation: who may change the device, what a start or
// abort does in each state, and what a reset keeps.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/lumsettings.h"
#include "send_testutil.h"

namespace lumo {
namespace {

using test::Drive;
using test::MakeSendDevice;
using test::SendSim;

class SendEngineRules : public ::testing::Test
{
protected:
    FakeClock clock;
    ScopedClock useClock{clock};
    CLUMProgressInfo progress;
    CLumSettings settings;
    CSendEngine engine{&progress, settings};
};

TEST_F(SendEngineRules, SetDeviceIsRefusedWhileASendIsUnderWay)
{
    SendSim sim(0);
    const std::uint32_t address = sim.Start();
    ASSERT_NE(address, 0u);
    const test::LoopbackLease secondAddress = test::AllocateLoopbackAddress();
    auto first = MakeSendDevice(address, 0);
    first->SetDescription("first", true);
    auto second = MakeSendDevice(secondAddress.Address(), 0);
    second->SetDescription("second", true);
    second->SetNetmask(0xFF000000, true);

    ASSERT_TRUE(engine.SetDevice(first.get(), 4));
    engine.PostCommand({kEngineStart});
    int refused = 0;
    const auto step = [&] {
        if (engine.GetState() != kSendIdle && !engine.SetDevice(second.get(), 5))
            ++refused;
    };
    ASSERT_EQ(Drive(engine, clock, step), kSendComplete);
    EXPECT_GT(refused, 0);
    EXPECT_EQ(progress.GetDeviceId(), address);
    EXPECT_EQ(progress.GetData().deviceIndex, 4u);
    EXPECT_EQ(engine.GetTarget().row, 4u);
    EXPECT_FALSE(engine.SetDevice(second.get(), 5)); // complete is not idle either

    // Only the first device's changes went out.
    const auto frames = sim.tcp.Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[1].payload[1], 0x04); // description only, no network section
    EXPECT_EQ(sim.device.GetState().description, "first");

    engine.Reset();
    EXPECT_EQ(engine.GetState(), kSendIdle);
    EXPECT_TRUE(engine.SetDevice(second.get(), 5));
    EXPECT_EQ(progress.GetDeviceId(), secondAddress.Address());
    EXPECT_EQ(progress.GetData().deviceIndex, 5u);
}

TEST_F(SendEngineRules, CommandsByState)
{
    const test::LoopbackLease absent = test::AllocateLoopbackAddress();
    auto device = MakeSendDevice(absent.Address(), 0);
    engine.SetSocketEvent(kEngineSocketEvents);

    // A start without a device, and an abort while idle, change nothing.
    engine.PostCommand({kEngineStart});
    engine.OnTick();
    EXPECT_EQ(engine.GetState(), kSendIdle);
    engine.PostCommand({kEngineAbort});
    engine.OnTick();
    EXPECT_EQ(engine.GetState(), kSendIdle);
    EXPECT_FALSE(progress.TakeUpdate(nullptr));
    // Unknown commands are dropped; an idle engine ticks again in 10 s.
    engine.PostCommand({kSessionRefresh});
    engine.OnTick();
    engine.OnTick();
    EXPECT_EQ(engine.GetTimeToNextTick(), 10000u);
    engine.Resume();
    EXPECT_EQ(engine.GetTimeToNextTick(), 0u);

    // A second start while starting is ignored; the abort then ends the send.
    ASSERT_TRUE(engine.SetDevice(device.get(), 0));
    engine.PostCommand({kEngineStart});
    engine.PostCommand({kEngineStart});
    engine.OnTick();
    EXPECT_EQ(engine.GetState(), kSendStarting);
    engine.OnTick();
    EXPECT_EQ(engine.GetState(), kSendStarting);
    EXPECT_TRUE(engine.RequestAbort());
    EXPECT_FALSE(engine.RequestAbort());
    engine.PostCommand({kEngineAbort});
    engine.OnTick();
    EXPECT_EQ(engine.GetState(), kSendFailed);
    EXPECT_EQ(progress.GetData().text, "Failed: aborted by user");
}

TEST_F(SendEngineRules, ResetKeepsTheCommitRuleUntilTheNextStart)
{
    SendSim sim(0);
    const std::uint32_t address = sim.Start();
    ASSERT_NE(address, 0u);
    auto device = MakeSendDevice(address, 0);
    ASSERT_TRUE(engine.SetDevice(device.get(), 0));
    engine.PostCommand({kEngineStart});
    ASSERT_EQ(Drive(engine, clock), kSendComplete);
    EXPECT_EQ(engine.GetPhase(), EnginePhase::Complete);
    ASSERT_TRUE(progress.TakeUpdate(nullptr));
    progress.Report(0, "Complete", 0, 0xFFFFFFFF, 0, 0);

    engine.Reset();
    EXPECT_FALSE(progress.TakeUpdate(nullptr));     // the reset clears the updated flag
    EXPECT_EQ(progress.GetData().text, "Complete"); // and leaves the text for the dialog
    EXPECT_FALSE(engine.GetSocket()->IsOpen());
    EXPECT_FALSE(engine.RequestAbort()); // the Commit of the last device still counts

    ASSERT_TRUE(engine.SetDevice(device.get(), 1));
    engine.PostCommand({kEngineStart});
    engine.OnTick();
    EXPECT_TRUE(engine.RequestAbort()); // a start clears it
}

TEST_F(SendEngineRules, WithoutSocketEventsNothingConnects)
{
    const test::LoopbackLease absent = test::AllocateLoopbackAddress();
    auto device = MakeSendDevice(absent.Address(), 0);
    ASSERT_TRUE(engine.SetDevice(device.get(), 0));
    engine.PostCommand({kEngineStart});
    engine.OnTick(); // start
    engine.OnTick(); // starting -> connecting
    engine.OnTick(); // connect step
    EXPECT_EQ(engine.GetState(), kSendFailed);
    EXPECT_EQ(progress.GetData().text, "Failed: could not connect to device");
}

TEST_F(SendEngineRules, ProgressReportsAlongTheWay)
{
    SendSim sim(0);
    const std::uint32_t address = sim.Start();
    ASSERT_NE(address, 0u);
    auto device = MakeSendDevice(address, 0);
    ASSERT_TRUE(engine.SetDevice(device.get(), 2));
    engine.PostCommand({kEngineStart});
    std::vector<std::string> texts;
    const auto step = [&] {
        ProgressData data;
        if (progress.TakeUpdate(&data) && (texts.empty() || texts.back() != data.text)) {
            texts.push_back(data.text);
            EXPECT_EQ(data.deviceIndex, 2u);
        }
    };
    ASSERT_EQ(Drive(engine, clock, step), kSendComplete);
    step();
    // A frame's "Authenticating..." and "Finishing..." come in one tick; the reader sees the
    // latest.
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts.front(), "Connecting...");
    EXPECT_EQ(texts[1], "Finishing...");
    EXPECT_EQ(texts.back(), "Complete");
}

} // namespace
} // namespace lumo
