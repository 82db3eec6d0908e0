// The protocol object: its socket, the checks of a received reply, identify parsing and the
// discovery broadcast address.
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "comm/lumdiscoveryinfo.h"
#include "comm/lumsessionbase.h"
#include "comm/udpprotocol.h"
#include "platform/socket.h"
#include "platform/wait.h"
#include "sim/simdevice.h"
#include "sim/simreplies.h"
#include "sim/simwire.h"
#include "support/loopbacklease.h"
#include "support/recordingsink.h"
#include "support/waitlimits.h"

namespace lumo::test {
namespace {

// A device played by hand: it takes the request and answers with any bytes at all.
class HandPeer
{
public:
    // On a leased address.
    HandPeer()
    {
        lease_ = AllocateLoopbackAddress([this](std::uint32_t address) {
            return socket_.Create(Socket::Type::Udp) && socket_.Bind(address, kDevicePort);
        });
        address_ = lease_.Address();
        ok_ = static_cast<bool>(lease_);
        socket_.SelectEvents(FD_READ);
    }
    // On an address shared with other listeners (a broadcast address).
    explicit HandPeer(std::uint32_t shared) : address_(shared)
    {
        ok_ = socket_.Create(Socket::Type::Udp) && socket_.SetReuseAddress(true) &&
              socket_.Bind(shared, kDevicePort);
        socket_.SelectEvents(FD_READ);
    }
    bool Ok() const { return ok_; }
    std::uint32_t Address() const { return address_; }

    // The next request, and where it came from.
    bool Take(std::vector<std::uint8_t>* request, std::uint32_t* from, std::uint16_t* port)
    {
        if (WaitForObjects({}, {&socket_}, kEventWaitMs).status != WaitStatus::Socket)
            return false;
        socket_.EnumNetworkEvents();
        request->resize(kMaxDatagram);
        const auto got = socket_.ReceiveFrom(request->data(), request->size(), from, port);
        if (got < 0)
            return false;
        request->resize(static_cast<std::size_t>(got));
        return true;
    }
    bool Answer(const std::vector<std::uint8_t>& bytes, std::uint32_t to, std::uint16_t port)
    {
        return socket_.SendTo(bytes.data(), bytes.size(), to, port) ==
               static_cast<std::ptrdiff_t>(bytes.size());
    }

private:
    LoopbackLease lease_;
    Socket socket_;
    std::uint32_t address_ = 0;
    bool ok_ = false;
};

class SessionBaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(peer.Ok());
        base.SetNotifySink(&own);
        ASSERT_TRUE(base.OpenSessionSocket());
    }

    // Sends an identify to the peer and lets it answer with `reply`.
    void AskAndAnswer(const std::vector<std::uint8_t>& reply)
    {
        base.SendIdentify(peer.Address());
        std::vector<std::uint8_t> request;
        std::uint32_t from = 0;
        std::uint16_t port = 0;
        ASSERT_TRUE(peer.Take(&request, &from, &port));
        ASSERT_TRUE(peer.Answer(reply, from, port));
        ASSERT_EQ(WaitForObjects({}, {base.GetSocket()}, kEventWaitMs).status, WaitStatus::Socket);
    }

    HandPeer peer;
    RecordingSink own;
    CLUMSessionBase base;
};

TEST_F(SessionBaseTest, OneSocketAtATime)
{
    EXPECT_FALSE(base.OpenSessionSocket());
    EXPECT_FALSE(base.OpenDiscoverySocket());
    EXPECT_TRUE(base.IsSocketOpen());
    base.CloseSocket();
    EXPECT_FALSE(base.IsSocketOpen());
    EXPECT_TRUE(base.OpenDiscoverySocket());
    EXPECT_GE(base.GetSocketFd(), 0);
}

struct OutcomeCase
{
    const char* name;
    std::vector<std::uint8_t> reply;
    ReplyOutcome outcome;
    std::uint32_t activity;
};

TEST_F(SessionBaseTest, ReceivedRepliesAreCheckedBeforeUse)
{
    const auto identify = sim::IdentifyPartB(sim::MakeSampleState());
    auto longer = sim::MakeSimReply(0, 0, kCmdIdentify, identify);
    longer.push_back(0);
    auto shorter = sim::MakeSimReply(0, 0, kCmdIdentify, identify);
    shorter.pop_back();
    const std::vector<OutcomeCase> cases{
        {"good", sim::MakeSimReply(0, 0, kCmdIdentify, identify), kReplyGood, kActivityGoodReply},
        {"status", sim::MakeSimReply(13, 0, kCmdIdentify, {}), kReplyStatus, kActivityBadReply},
        {"other command", sim::MakeSimReply(0, 0, kCmdLogin, {}), kReplyOtherCommand,
         kActivityBadReply},
        {"one byte more", longer, kReplyBadFrame, kActivityBadReply},
        {"one byte less", shorter, kReplyBadFrame, kActivityBadReply},
        {"header only", {0, 0, 0}, kReplyBadFrame, kActivityBadReply},
        {"oversized", std::vector<std::uint8_t>(kMaxDatagram + 1, 0), kReplyOtherCommand,
         kActivityBadReply},
    };
    for (const OutcomeCase& c : cases) {
        own.Clear();
        AskAndAnswer(c.reply);
        std::uint32_t sender = 0;
        EXPECT_EQ(base.ReceiveReply(&sender), c.outcome) << c.name;
        if (c.outcome != kReplyOtherCommand || c.reply.size() <= kMaxDatagram) {
            EXPECT_EQ(sender, peer.Address()) << c.name;
        }
        EXPECT_EQ(own.Messages(),
                  (std::vector<PostedMessage>{{UWM_TRANSFER_ACTIVITY, kActivitySent, 0},
                                              {UWM_TRANSFER_ACTIVITY, c.activity, 0}}))
            << c.name;
    }
}

TEST_F(SessionBaseTest, IdentifyRepliesNeedTheirWholeLength)
{
    sim::SimDeviceState state = sim::MakeSampleState();
    state.identifyVersion = 0;
    const auto partB = sim::IdentifyPartB(state);
    ASSERT_EQ(partB.size(), 90u);

    CLUMDiscoveryInfo record;
    AskAndAnswer(sim::MakeSimReply(0, 0, kCmdIdentify, std::span(partB).first(83)));
    EXPECT_FALSE(base.ParseIdentifyInto(&record)) << "91 bytes in all";
    EXPECT_EQ(record.GetResponderAddress(), 0xFFFFFFFFu);

    AskAndAnswer(sim::MakeSimReply(0, 0, kCmdIdentify, partB, std::vector<std::uint8_t>{1}));
    EXPECT_TRUE(base.ParseIdentifyInto(&record));
    EXPECT_EQ(record.GetResponderAddress(), peer.Address());
    EXPECT_EQ(record.GetData().firstPart, 1u);
    EXPECT_EQ(record.GetData().name, state.name);
}

TEST(SessionBaseNoWindow, UnicastIdentifyCarriesPartA)
{
    HandPeer peer;
    ASSERT_TRUE(peer.Ok());
    CLUMSessionBase base;
    ASSERT_TRUE(base.OpenSessionSocket());
    base.SendIdentify(peer.Address());
    std::vector<std::uint8_t> request;
    std::uint32_t from = 0;
    std::uint16_t port = 0;
    ASSERT_TRUE(peer.Take(&request, &from, &port));
    // A unicast identify carries part A, the single byte 1.
    EXPECT_EQ(request, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 1, 1, 0, 0}));
}

// Fake devices on 127.0.0.x hear a broadcast to 127.255.255.255 on a socket bound to that
// address; the program sends there once a test has set it.
TEST(SessionBaseDiscovery, BroadcastGoesToTheAddressTestsSet)
{
    SetDiscoveryBroadcastAddress(kLoopbackBroadcast);
    HandPeer first(kLoopbackBroadcast);
    HandPeer second(kLoopbackBroadcast);
    ASSERT_TRUE(first.Ok());
    ASSERT_TRUE(second.Ok());
    CLUMSessionBase base;
    ASSERT_TRUE(base.OpenDiscoverySocket());
    base.SendDiscovery();
    // The socket took its port with the first send.
    std::uint32_t ownAddress = 0;
    std::uint16_t ownPort = 0;
    ASSERT_TRUE(base.GetSocket()->GetLocalAddress(ownAddress, ownPort));
    for (HandPeer* peer : {&first, &second}) {
        // Test programs running beside this one broadcast to the same address: only this
        // socket's broadcast is looked at.
        std::vector<std::uint8_t> request;
        std::uint32_t from = 0;
        std::uint16_t port = 0;
        do
            ASSERT_TRUE(peer->Take(&request, &from, &port));
        while (port != ownPort);
        EXPECT_EQ(request, (std::vector<std::uint8_t>{0, 0, 0, 0, 0, 0, 0, 0}))
            << "a broadcast identify has no part A";
    }
    SetDiscoveryBroadcastAddress(kBroadcastAddress);
    EXPECT_EQ(GetDiscoveryBroadcastAddress(), kBroadcastAddress);
}

// A fake device told the loopback broadcast address answers a discovery broadcast from its own
// address; one that was not told never hears it.
TEST(SessionBaseDiscovery, FakeDevicesAnswerTheLoopbackBroadcastFromTheirOwnAddress)
{
    SetDiscoveryBroadcastAddress(kLoopbackBroadcast);
    sim::SimDevice first;
    sim::SimDevice second;
    sim::SimDevice deaf;
    first.SetBroadcastAddress(kLoopbackBroadcast);
    second.SetBroadcastAddress(kLoopbackBroadcast);
    const LoopbackLease firstLease = StartOnLoopback(first);
    const LoopbackLease secondLease = StartOnLoopback(second);
    const LoopbackLease deafLease = StartOnLoopback(deaf);
    ASSERT_TRUE(firstLease && secondLease && deafLease);

    CLUMSessionBase base;
    ASSERT_TRUE(base.OpenDiscoverySocket());
    base.SendDiscovery();
    std::set<std::uint32_t> answered;
    // Devices of other test programs on the same broadcast address may answer as well.
    while (answered.count(first.Address()) == 0 || answered.count(second.Address()) == 0) {
        ASSERT_EQ(WaitForObjects({}, {base.GetSocket()}, kEventWaitMs).status, WaitStatus::Socket);
        CLUMDiscoveryInfo record;
        if (base.ParseIdentifyInto(&record))
            answered.insert(record.GetResponderAddress());
    }
    EXPECT_EQ(answered.count(deaf.Address()), 0u);
    EXPECT_TRUE(deaf.Received().empty());
    SetDiscoveryBroadcastAddress(kBroadcastAddress);
}

} // namespace
} // namespace lumo::test
