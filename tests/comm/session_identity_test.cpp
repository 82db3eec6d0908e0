// Devices whose identify replies are unusual but sound: a session connects to them and stays
// logged in instead of losing them and logging in again and again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "comm/udpprotocol.h"
#include "session_fixture.h"
#include "sim/simwire.h"

namespace lumo::test {
namespace {

using SessionIdentity = SessionTest;

struct OddDevice
{
    const char* name;
    std::function<void(sim::SimDeviceState&)> make;
    std::uint32_t channelMask; // what the channel polls ask for; 0: none are sent
};

TEST_F(SessionIdentity, OddButSoundDevicesStayLoggedIn)
{
    const OddDevice cases[] = {
        {"name and firmware fill their fields",
         [](sim::SimDeviceState& s) {
             s.name = std::string(64, 'N');
             s.firmwareVersion = std::string(125, 'F');
             s.identifyTextsFillFields = true;
         },
         0xFF},
        {"unknown type without channels",
         [](sim::SimDeviceState& s) {
             s.type = 9;
             s.channelCount = 0;
         },
         0},
    };
    for (const OddDevice& c : cases) {
        SCOPED_TRACE(c.name);
        device.Modify(c.make);
        Connect();
        own.Clear(); // the login's own "changing device"
        const TickMs start = clock.Now();
        RunUntil(start + 12000);

        EXPECT_TRUE(session.IsLoggedIn());
        EXPECT_EQ(own.Count(UWM_LOGGED_OUT), 0u);
        std::size_t logins = 0;
        std::size_t channelPolls = 0;
        for (const Sent& s : NewRequests()) {
            logins += s.command == kCmdLogin;
            if (s.command != kCmdChannelStatus && s.command != kCmdChannelConfig)
                continue;
            ++channelPolls;
            ASSERT_GE(s.partB.size(), 4u);
            EXPECT_EQ(sim::ReadBE32(s.partB, 0), c.channelMask) << "command " << s.command;
        }
        EXPECT_EQ(logins, 1u);
        EXPECT_EQ(channelPolls != 0, c.channelMask != 0);

        Queue(Command(kSessionDisconnect));
        Settle();
        device.SetState(sim::MakeSampleState());
    }
}

} // namespace
} // namespace lumo::test
