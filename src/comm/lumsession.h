#pragma once
// The UDP session with one device at a time: takes commands from a queue, logs in, polls the
// device on a fixed schedule while logged in (identifies it once a second while not), resends
// unanswered requests, reacts to the device's status codes and reports to the main windows by
// posted messages. Driven by one session thread (sessiondriver.h): only that thread calls
// Resume, OnTimeout and OnReadable; other threads queue commands and read the login state.
//
// Each accepted reply is applied by the session thread itself to the listed device of that
// address, under the device-list lock, and no record pointer leaves the thread. Posts:
//   own window:    UWM_TRANSFER_ACTIVITY (kind, 0), UWM_INFO_RECORD (device key, command of
//                  the applied reply), UWM_SESSION_STATUS (7 or 8, 0), UWM_LOGGED_OUT (device
//                  key, reason text id);
//   every window:  UWM_LOGGED_IN (device key, rights), UWM_DEVICE_CHANGED (device key,
//                  DeviceChangeMask), UWM_DEVICE_REFRESH (device key, 0).
// Lock order: the device-list lock before the session lock; the session thread never holds
// the session lock while it takes the device-list lock.
#include <array>
#include <cstdint>
#include <deque>

#include "comm/enginecommand.h"
#include "comm/lumauthtableinfo.h"
#include "comm/lumchannelconfiginfo.h"
#include "comm/lumchannelstatusinfo.h"
#include "comm/lumdeviceconfiginfo.h"
#include "comm/lumdevicestatusinfo.h"
#include "comm/lumdiscoveryinfo.h"
#include "comm/lumsessionbase.h"
#include "comm/lumsnmpconfiginfo.h"
#include "model/devicelogin.h"
#include "platform/clock.h"

namespace lumo {

class CLUMDeviceList;
class CLumSettings;

class CLUMSession : public CLUMSessionBase
{
public:
    static constexpr TickMs kReplyTimeout = 2000;
    static constexpr TickMs kShortReplyTimeout = 1000; // identify and logout
    static constexpr std::int32_t kResends = 5;
    static constexpr TickMs kFastPoll = 1000;   // identify, device status, channel status
    static constexpr TickMs kConfigPoll = 5000; // device and channel configuration
    static constexpr TickMs kSlowPoll = 10000;  // SNMP, authentication table, firmware version
    static constexpr TickMs kIdleRecheck = 10000;
    static constexpr TickMs kHorizon = 20000;
    // A device that keeps refusing logins is asked again after these pauses, not at once.
    static constexpr TickMs kFirstLoginRetry = 1000;
    static constexpr TickMs kLastLoginRetry = 10000;

    // Poll slots, in the order the scheduler prefers them on equal due ticks.
    enum PollSlot : std::uint32_t
    {
        kPollIdentify,
        kPollDeviceStatus,
        kPollChannelStatus,
        kPollDeviceConfig,
        kPollChannelConfig,
        kPollSnmpConfig,
        kPollAuthTable,
        kPollSlotCount,
    };

    // devices: where replies are applied; settings: where "AutoConnect" is read. Both must
    // outlive the session.
    CLUMSession(CLUMDeviceList& devices, const CLumSettings& settings);

    // Any thread: appends a copy of the command under the session lock. The caller then
    // signals the session thread's command event.
    void QueueCommand(const EngineCommand& command);

    // Session thread only.
    void Resume();
    int GetTimeToNextTick() const;
    void OnTimeout();
    void OnReadable();

    void SetDeadline(TickMs ms);
    void ResetPollTimers();

    // Any thread.
    bool IsLoggedIn() const;
    CDeviceLogin GetLogin() const;
    std::uint32_t GetDeviceKey() const;
    bool IsPaused() const;
    bool IsAwaitingReply() const;
    // Logged out, nothing queued and no logout waiting for its answer: what closing waits for.
    bool IsLoggedOutAndIdle() const;

private:
    struct Applied
    {
        CLUMInfo* record = nullptr;
        std::uint16_t command = 0;
    };

    void ExecuteCommand();
    void RunPollScheduler();
    Applied HandleReply();
    Applied ParseDataReply(std::uint16_t command);
    void OnLoginReply();
    void OnStatusReply(std::uint8_t status, std::uint16_t command);
    void FailedAttempt();
    void NoteLoginFailure();
    void ApplyRecord(const Applied& applied);

    // Requests: each sends only when the login holds its right; otherwise the next step
    // follows at once.
    void SendRequest(const UdpRequest& request, bool allowed);
    void RequestDeviceConfig(std::uint16_t sections);
    void RequestChannelConfig(std::uint32_t channels, std::uint16_t sections);
    void RequestAuthTable();
    void RequestDeviceStatus(std::uint16_t sections);
    void RequestChannelStatus(std::uint32_t channels, std::uint16_t sections);
    void ClearStatistics(std::uint32_t channels, std::uint16_t statistics);
    void RebootDevice();
    void TearDownChannels(std::uint32_t channels);
    void RequestSNMPConfig();
    void ClearPTCounters(std::uint32_t port);
    void SendLogin();
    void SendIdentifyPoll();
    void SendLogout();
    void ResendRequest();

    void SetLoginState(bool loggedIn, std::uint32_t value);
    void PostDeviceChanged(std::uint16_t groups);
    void PostDeviceRefresh();
    bool AutoConnect() const;
    bool EndsSession() const;

    CLUMDeviceList* devices_;
    const CLumSettings* settings_;

    std::uint32_t deviceKey_ = 0;
    std::uint32_t capabilities_ = 0;
    std::uint8_t deviceType_ = 0xFF;
    std::uint16_t channelCount_ = 0;
    std::uint32_t requestTarget_ = 0;
    std::uint32_t replySender_ = 0;
    bool paused_ = false;
    bool awaiting_ = false;
    bool loginWanted_ = false;
    bool reconnect_ = false;
    std::int32_t resendsLeft_ = kResends;
    TickMs deadline_;
    std::deque<EngineCommand> queue_;
    std::array<TickMs, kPollSlotCount> due_{};
    TickMs firmwareDue_ = 0;
    std::uint32_t nextPoll_ = kPollIdentify;
    TickMs nextPollDue_ = 0;
    std::uint32_t loginFailures_ = 0;
    TickMs loginRetryAt_ = 0;
    CDeviceLogin login_;

    // This session's records: filled and applied on the session thread only, so no pointer
    // to them ever travels to another thread.
    CLUMDiscoveryInfo identify_;
    CLUMDeviceConfigInfo deviceConfig_;
    CLUMChannelConfigInfo channelConfig_;
    CLUMAuthTableInfo authTable_;
    CLUMDeviceStatusInfo deviceStatus_;
    CLUMChannelStatusInfo channelStatus_;
    CLUMSNMPConfigInfo snmpConfig_;
};

} // namespace lumo
