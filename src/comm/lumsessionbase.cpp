/*
 * Owns the UDP socket, one send buffer and one reply buffer, and posts messages for the classes
 * built on it. BuildRequest frames a request and remembers its command; Send transmits the buffer
 * and may be repeated for a resend. ReceiveReply reads one datagram and checks it against the
 * remembered command. Methods lock lock_ again from inside one another, so it must be recursive.
 */
#include "comm/lumsessionbase.h"

#include <atomic>

#include "comm/framelist.h"
#include "comm/interfacebroadcasts.h"
#include "comm/lumdiscoveryinfo.h"
#include "comm/udpprotocol.h"

namespace lumo {
namespace {

// Shared by all sessions and outside any session's lock, hence atomic.
std::atomic<std::uint32_t> discoveryBroadcast{kBroadcastAddress};

bool IsBroadcast(std::uint32_t address)
{
    return address == kBroadcastAddress || address == GetDiscoveryBroadcastAddress();
}

} // namespace

std::uint32_t GetDiscoveryBroadcastAddress()
{
    return discoveryBroadcast.load();
}

void SetDiscoveryBroadcastAddress(std::uint32_t address)
{
    discoveryBroadcast.store(address);
}

CLUMSessionBase::CLUMSessionBase() = default;

CLUMSessionBase::~CLUMSessionBase()
{
    CloseSocket();
}

bool CLUMSessionBase::OpenDiscoverySocket()
{
    CAutoLock hold(lock_);
    // An open socket is left untouched and reported as failure, so callers close it first.
    if (socket_.IsOpen())
        return false;
    if (!socket_.Create(Socket::Type::Udp) || !socket_.SetBroadcast(true)) {
        socket_.Close();
        return false;
    }
    socket_.SelectEvents(FD_READ);
    return true;
}

bool CLUMSessionBase::OpenSessionSocket(std::uint32_t events)
{
    CAutoLock hold(lock_);
    if (socket_.IsOpen())
        return false;
    if (!socket_.Create(Socket::Type::Udp)) {
        socket_.Close();
        return false;
    }
    socket_.SelectEvents(events);
    return true;
}

void CLUMSessionBase::CloseSocket()
{
    CAutoLock hold(lock_);
    socket_.Close();
}

bool CLUMSessionBase::IsSocketOpen() const
{
    CAutoLock hold(lock_);
    return socket_.IsOpen();
}

int CLUMSessionBase::GetSocketFd() const
{
    CAutoLock hold(lock_);
    return socket_.Fd();
}

// sendCommand_ is set even if framing fails, and ReceiveReply then matches replies against it.
bool CLUMSessionBase::BuildRequest(const UdpRequest& request)
{
    CAutoLock hold(lock_);
    sendCommand_ = request.command;
    return FrameRequest(sessionByte_, request, &sendBuffer_);
}

// False covers a closed socket, an empty buffer and a failed send alike.
bool CLUMSessionBase::Send(std::uint32_t address)
{
    CAutoLock hold(lock_);
    const bool sent =
        socket_.IsOpen() && sendBuffer_.length > 0 &&
        socket_.SendTo(sendBuffer_.bytes.data(), sendBuffer_.length, address, kDevicePort) > 0;
    PostActivity(sent ? kActivitySent : kActivitySendFailed);
    return sent;
}

void CLUMSessionBase::SendIdentify(std::uint32_t address)
{
    SendIdentifyTo(address, IsBroadcast(address));
}

void CLUMSessionBase::SendDiscovery()
{
    const std::uint32_t broadcast = GetDiscoveryBroadcastAddress();
    SendIdentifyTo(broadcast, true);
    // A configured address gets a single datagram. With the default one, each interface's own
    // broadcast address is asked too.
    if (broadcast != kBroadcastAddress)
        return;
    for (const std::uint32_t address : GetInterfaceBroadcastAddresses())
        SendIdentifyTo(address, true);
}

void CLUMSessionBase::SendIdentifyTo(std::uint32_t address, bool broadcast)
{
    // Held across both calls so that another thread cannot replace the buffer between building and
    // sending.
    CAutoLock hold(lock_);
    BuildRequest(MakeIdentifyRequest(broadcast));
    Send(address);
}

// Takes no lock itself; its callers hold lock_. The header is cleared first, so a failed read
// leaves no values of an earlier reply.
ReplyOutcome CLUMSessionBase::ReceiveReply(std::uint32_t* sender)
{
    replyHeader_ = ReplyHeader{};
    if (!socket_.IsOpen()) {
        bytesReceived_ = 0;
        PostActivity(kActivityBadReply);
        return kReplyBadFrame;
    }
    socket_.EnumNetworkEvents();
    std::uint32_t from = 0;
    const auto got =
        socket_.ReceiveFrom(replyBuffer_.bytes.data(), replyBuffer_.bytes.size(), &from);
    // Reported as another command's reply, so the session keeps waiting instead of spending a
    // resend.
    if (got <= 0) {
        bytesReceived_ = 0;
        replyBuffer_.length = 0;
        PostActivity(kActivityBadReply);
        return kReplyOtherCommand;
    }
    bytesReceived_ = static_cast<std::int32_t>(got);
    replyBuffer_.length = static_cast<std::uint32_t>(got);
    if (sender != nullptr)
        *sender = from;
    const ReplyOutcome outcome = CheckReply(replyBuffer_.View(), sendCommand_, &replyHeader_);
    PostActivity(outcome == kReplyGood ? kActivityGoodReply : kActivityBadReply);
    return outcome;
}

bool CLUMSessionBase::ParseIdentifyInto(CLUMDiscoveryInfo* record)
{
    CAutoLock hold(lock_);
    std::uint32_t sender = 0;
    // ReceiveReply must stay first in the condition: it fills the size and header tested after it,
    // and takes the datagram off the socket even without a record.
    if (ReceiveReply(&sender) != kReplyGood || bytesReceived_ < 92 ||
        replyHeader_.commandEcho != kCmdIdentify || record == nullptr)
        return false;
    return record->ParseFrom(replyHeader_.partB, sender, replyHeader_.lenA > 0);
}

void CLUMSessionBase::SetNotifySink(MessageSink* sink)
{
    CAutoLock hold(lock_);
    notify_ = sink;
}

void CLUMSessionBase::SetFrameList(CFrameList* frames)
{
    CAutoLock hold(lock_);
    frames_ = frames;
}

void CLUMSessionBase::PostActivity(std::uint32_t kind)
{
    PostToOwnWindow(UWM_TRANSFER_ACTIVITY, kind, 0);
}

void CLUMSessionBase::PostToOwnWindow(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // Held while posting, so the sink cannot be exchanged in the middle. Without a sink the
    // message is dropped.
    CAutoLock hold(lock_);
    if (notify_ != nullptr)
        notify_->PostMessage(message, wParam, lParam);
}

void CLUMSessionBase::PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    CAutoLock hold(lock_);
    if (frames_ != nullptr)
        frames_->PostToAllFrames(message, wParam, lParam);
}

void CLUMSessionBase::PostSessionStatus(std::uint32_t status, std::uint32_t value)
{
    PostToOwnWindow(UWM_SESSION_STATUS, status, static_cast<LPARAM>(value));
}

} // namespace lumo
