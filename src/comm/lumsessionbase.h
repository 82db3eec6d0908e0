#pragma once
// The UDP protocol object without session logic: one socket, the request being sent, the
// reply last received, and posting of activity to the window that owns it. Used alone by the
// presence poller and discovery, and as the base of CLUMSession.
#include <cstdint>
#include <span>

#include "comm/udpreply.h"
#include "comm/udprequest.h"
#include "platform/autolock.h"
#include "platform/messagesink.h"
#include "platform/socket.h"

namespace lumo {

class CFrameList;
class CLUMDiscoveryInfo;

// The address discovery broadcasts go to: 255.255.255.255 unless a test set another (a fake
// device on 127.0.0.x hears 127.255.255.255 only). Only with 255.255.255.255 does discovery
// also reach every interface's own broadcast address.
std::uint32_t GetDiscoveryBroadcastAddress();
void SetDiscoveryBroadcastAddress(std::uint32_t address);

enum TransferActivity : std::uint32_t
{
    kActivitySent = 0,
    kActivityGoodReply = 1,
    kActivitySendFailed = 2,
    kActivityBadReply = 3,
};

class CLUMSessionBase
{
public:
    CLUMSessionBase();
    ~CLUMSessionBase();
    CLUMSessionBase(const CLUMSessionBase&) = delete;
    CLUMSessionBase& operator=(const CLUMSessionBase&) = delete;

    // A broadcast-capable socket whose readiness the owner watches on GetSocketFd(). False
    // when a socket is already open or a step failed (then no socket is left open).
    bool OpenDiscoverySocket();
    // A socket whose network events (FD_READ) the owning thread waits on through GetSocket().
    bool OpenSessionSocket(std::uint32_t events = FD_READ);
    void CloseSocket();
    bool IsSocketOpen() const;
    // For the wait of the one thread that owns the socket.
    Socket* GetSocket() { return &socket_; }
    int GetSocketFd() const;

    // Frames the request with the current session byte. The caller holds the lock.
    bool BuildRequest(const UdpRequest& request);
    // Sends the framed request to address:2100. The caller holds the lock.
    bool Send(std::uint32_t address);
    // Identify without time-out or resend; no part A when sent to a broadcast address.
    void SendIdentify(std::uint32_t address);
    // The broadcast identify to the discovery broadcast address and, when that is
    // 255.255.255.255, to the broadcast address of every interface as well.
    void SendDiscovery();

    // One datagram from the socket, checked against the last request built. Only the thread
    // that owns the socket calls it.
    ReplyOutcome ReceiveReply(std::uint32_t* sender);
    const ReplyHeader& GetReplyHeader() const { return replyHeader_; }
    std::span<const std::uint8_t> GetReplyData() const { return replyHeader_.partB; }
    std::int32_t GetBytesReceived() const { return bytesReceived_; }
    // Receives one identify reply into the record: status 0, echo 0 and 92 bytes at least.
    bool ParseIdentifyInto(CLUMDiscoveryInfo* record);

    // Where this object's messages go: its own window, and the list of every main window.
    // Null (the default) posts nothing.
    void SetNotifySink(MessageSink* sink);
    void SetFrameList(CFrameList* frames);

    CCriticalSection& GetLock() const { return lock_; }

protected:
    void PostActivity(std::uint32_t kind);
    void PostToOwnWindow(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    void PostToAllFrames(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    void PostSessionStatus(std::uint32_t status, std::uint32_t value);

    std::uint16_t LastCommand() const { return sendCommand_; }
    std::uint8_t sessionByte_ = 0;

    mutable CCriticalSection lock_;

private:
    void SendIdentifyTo(std::uint32_t address, bool broadcast);

    Socket socket_;
    UdpDatagram sendBuffer_;
    std::uint16_t sendCommand_ = 0;
    UdpDatagram replyBuffer_;
    ReplyHeader replyHeader_;
    std::int32_t bytesReceived_ = 0;
    MessageSink* notify_ = nullptr;
    CFrameList* frames_ = nullptr;
};

} // namespace lumo
