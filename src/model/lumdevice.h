#pragma once
// The program's whole picture of one device: identity, editable configuration with change
// flags, 16 channels, pass-through ports, GPIO, SNMP block, user table, reported status, the
// login used for it, presence and the undo and redo history. No lock of its own: shared
// devices are guarded by the device-list lock.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/authentry.h"
#include "model/changeflags.h"
#include "model/devicetypes.h"
#include "model/loginentry.h"
#include "model/lumchannel.h"
#include "model/lumdevice_identity.h"
#include "model/setters.h"
#include "platform/clock.h"

namespace lumo {

#define LUMO_DEVICE_CONFIG(Type, Name, group, member)                                              \
    LUMO_CONFIG_ACCESSORS(Type, Name, group, member)
#define LUMO_DEVICE_TEXT(Name, group, member)                                                      \
    LUMO_CONFIG_ACCESSORS(std::string, Name, group, member)

#define LUMO_DEVICE_INDEXED(Type, Name, group, member)                                             \
    Type Get##Name(std::size_t index) const                                                        \
    {                                                                                              \
        return GetIndexed(group.member, index);                                                    \
    }                                                                                              \
    bool Set##Name(std::size_t index, Type value, bool mark)                                       \
    {                                                                                              \
        return SetIndexedConfigField(group.member, group.member##Changed, index, value, mark);     \
    }                                                                                              \
    bool Is##Name##Changed(std::size_t index) const                                                \
    {                                                                                              \
        return IsIndexedFlagSet(group.member##Changed, index);                                     \
    }                                                                                              \
    void Set##Name##Changed(std::size_t index, bool changed)                                       \
    {                                                                                              \
        SetIndexedFlag(group.member##Changed, index, changed);                                     \
    }

#define LUMO_DEVICE_STATUS(Type, Name, member) LUMO_STATUS_ACCESSORS(Type, Name, status_, member)

#define LUMO_DEVICE_PT_STATUS(Name, which)                                                         \
    std::uint32_t Get##Name(std::size_t port) const                                                \
    {                                                                                              \
        return GetPTStatus(port, which);                                                           \
    }                                                                                              \
    bool Set##Name(std::size_t port, std::uint32_t value)                                          \
    {                                                                                              \
        return SetPTStatus(port, which, value);                                                    \
    }

class CLUMDevice : public CChangeFlags
{
public:
    static constexpr std::size_t kChannelCount = 16;
    static constexpr std::size_t kUserCount = 5;
    static constexpr std::size_t kPortCount = 2;
    static constexpr std::size_t kHostCount = 5;
    // GPIO lines are bits of the 32-bit input and output state words.
    static constexpr std::uint16_t kMaxGPIOCount = 32;
    static constexpr std::uint32_t kMissedPollsAbsent = 3;
    static constexpr std::uint32_t kMaxMissedPolls = 5;
    // Bits of the Ethernet state; a new device has all three.
    static constexpr std::uint8_t kEthAutoNegotiate = 0x01;
    static constexpr std::uint8_t kEthFullDuplex = 0x02;
    static constexpr std::uint8_t kEthSpeed100 = 0x04;
    static constexpr std::uint8_t kEthAll = kEthAutoNegotiate | kEthFullDuplex | kEthSpeed100;
    // The baud rate of a pass-through port until the device or a file says otherwise.
    static constexpr std::uint32_t kDefaultPTBaudRate = 38400;

    // The eleven pass-through status values of a port, in the order of the status reply.
    enum PTStatusValue : std::size_t
    {
        PT_STATUS_WORD1,
        PT_RX_BYTES_TRANSFERRED, // Ethernet to serial
        PT_STATUS_WORD2,
        PT_TX_BYTES_TRANSFERRED, // serial to Ethernet
        PT_RX_ERRORS,
        PT_TX_ERRORS,
        PT_RX_UNEXPECTED_BYTES,
        PT_RX_IP_ADDRESS,
        PT_RX_DEST_PORT,
        PT_RX_BYTES_LOST,
        PT_TX_BYTES_LOST,
        PT_STATUS_VALUE_COUNT
    };

    CLUMDevice();
    CLUMDevice(const CLUMDevice& other);
    // Copies configuration, flags, channels, users, SNMP, identity and status, GPIO states, the
    // cached image index and the login; keeps the target's presence, progress and history.
    CLUMDevice& operator=(const CLUMDevice& other);
    virtual ~CLUMDevice();

    // Configuration.
    LUMO_DEVICE_CONFIG(std::uint32_t, ConfigIPAddress, config_, ipAddress)
    LUMO_DEVICE_CONFIG(std::uint32_t, Netmask, config_, netmask)
    LUMO_DEVICE_CONFIG(std::uint32_t, Gateway, config_, gateway)
    LUMO_DEVICE_TEXT(Description, config_, description)
    LUMO_DEVICE_INDEXED(std::uint32_t, PTIPAddress, config_, ptIPAddress)
    LUMO_DEVICE_INDEXED(std::uint16_t, PTDestPort, config_, ptDestPort)
    LUMO_DEVICE_INDEXED(std::uint32_t, PTBaudRate, config_, ptBaudRate)
    LUMO_DEVICE_CONFIG(std::uint8_t, GPIOMode, config_, gpioMode)
    LUMO_DEVICE_CONFIG(std::uint32_t, GPIOIPAddress, config_, gpioIPAddress)
    LUMO_DEVICE_CONFIG(std::uint8_t, GPIOKeypanel, config_, gpioKeypanel)
    LUMO_DEVICE_CONFIG(std::uint8_t, EthernetState, config_, ethernetState)

    // SNMP block.
    LUMO_DEVICE_TEXT(SysName, snmp_, sysName)
    LUMO_DEVICE_TEXT(SysLocation, snmp_, sysLocation)
    LUMO_DEVICE_TEXT(ContactInfo, snmp_, contactInfo)
    LUMO_DEVICE_TEXT(ReadCommunity, snmp_, readCommunity)
    LUMO_DEVICE_TEXT(WriteCommunity, snmp_, writeCommunity)
    LUMO_DEVICE_TEXT(TrapCommunity, snmp_, trapCommunity)
    LUMO_DEVICE_CONFIG(std::uint32_t, UseHostList, snmp_, useHostList)
    LUMO_DEVICE_INDEXED(std::uint32_t, ValidHost, snmp_, validHost)
    LUMO_DEVICE_INDEXED(std::uint32_t, TrapTarget, snmp_, trapTarget)
    // Every SNMP flag at once; the SNMP message is sent only while one is set.
    void SetSnmpChanged(bool changed);
    bool IsSnmpChanged() const;

    // Identity and reported status.
    LUMO_DEVICE_STATUS(std::uint32_t, IPAddress, ipAddress)
    DeviceType GetType() const { return status_.type; }
    // A reported type of 5 or more is held as unknown (255).
    bool SetType(unsigned type) { return SetStatusField(status_.type, ToDeviceType(type)); }
    bool IsType2() const { return status_.type == 2; }
    std::uint8_t IsLocalMode() const { return status_.modeByte; }
    bool SetLocalMode(std::uint8_t mode) { return SetStatusField(status_.modeByte, mode); }
    std::string GetFirmwareVersion() const { return status_.firmwareVersion; }
    bool SetFirmwareVersion(const std::string& text)
    {
        return SetStatusField(status_.firmwareVersion, text);
    }
    LUMO_DEVICE_STATUS(std::uint8_t, TotalSessions, totalSessions)
    LUMO_DEVICE_STATUS(std::uint8_t, AvailableSessions, availableSessions)
    LUMO_DEVICE_STATUS(std::uint32_t, Capabilities, capabilities)
    LUMO_DEVICE_STATUS(std::uint32_t, IndicatorMask1, indicatorMask1)
    LUMO_DEVICE_STATUS(std::uint32_t, IndicatorMask2, indicatorMask2)
    LUMO_DEVICE_STATUS(std::uint32_t, IndicatorMask3, indicatorMask3)
    LUMO_DEVICE_STATUS(std::uint32_t, GPIOInputs, gpioInputs)
    LUMO_DEVICE_STATUS(std::uint32_t, GPIOOutputs, gpioOutputs)
    // Counts reported by devices and files index fixed arrays: they are held clamped to them
    // (16 channels, 2 pass-through ports, 32 GPIO lines).
    std::uint16_t GetChannelCount() const { return status_.channelCount; }
    bool SetChannelCount(std::uint32_t count);
    std::uint16_t GetGPIOCount() const { return status_.gpioCount; }
    bool SetGPIOCount(std::uint32_t count);
    std::uint16_t GetPortCount() const { return status_.portCount; }
    bool SetPortCount(std::uint32_t count);

    // Pass-through status of a port; a port or value index out of range reads 0 and is
    // refused.
    std::uint32_t GetPTStatus(std::size_t port, std::size_t which) const;
    bool SetPTStatus(std::size_t port, std::size_t which, std::uint32_t value);
    LUMO_DEVICE_PT_STATUS(PTStatusWord1, PT_STATUS_WORD1)
    LUMO_DEVICE_PT_STATUS(PTRxBytesTransferred, PT_RX_BYTES_TRANSFERRED)
    LUMO_DEVICE_PT_STATUS(PTStatusWord2, PT_STATUS_WORD2)
    LUMO_DEVICE_PT_STATUS(PTTxBytesTransferred, PT_TX_BYTES_TRANSFERRED)
    LUMO_DEVICE_PT_STATUS(PTRxErrors, PT_RX_ERRORS)
    LUMO_DEVICE_PT_STATUS(PTTxErrors, PT_TX_ERRORS)
    LUMO_DEVICE_PT_STATUS(PTRxUnexpectedBytes, PT_RX_UNEXPECTED_BYTES)
    LUMO_DEVICE_PT_STATUS(PTRxIPAddress, PT_RX_IP_ADDRESS)
    LUMO_DEVICE_PT_STATUS(PTRxDestPort, PT_RX_DEST_PORT)
    LUMO_DEVICE_PT_STATUS(PTRxBytesLost, PT_RX_BYTES_LOST)
    LUMO_DEVICE_PT_STATUS(PTTxBytesLost, PT_TX_BYTES_LOST)

    // Capability tests.
    bool HasPassThrough() const { return lumo::HasPassThrough(status_.capabilities); }
    bool CanAdjustGains() const { return lumo::CanAdjustGains(status_.capabilities); }
    bool HasGPIO() const { return lumo::HasGPIO(status_.capabilities); }
    bool SupportsSNMP() const { return lumo::SupportsSNMP(status_.capabilities); }
    bool SupportsMultiplePT() const { return lumo::SupportsMultiplePT(status_.capabilities); }

    // The channels the grids, files and paste code show: one less for a keypanel whose
    // auxiliary channel the caller hides; never below 0. The choice is a program setting that
    // the caller's owner hands down, so the record itself reads no settings.
    std::uint16_t GetVisibleChannelCount(bool hideKeypanelAux) const;
    // The type's picture, 8 further on while absent; also cached for the download list.
    std::uint32_t GetImageIndex();
    std::uint32_t GetCachedImageIndex() const { return imageIndex_; }

    // Channels and user table: null past the arrays.
    CLUMChannel* GetChannel(std::size_t index);
    const CLUMChannel* GetChannel(std::size_t index) const;
    CAuthEntry* GetAuthEntry(std::size_t index);
    const CAuthEntry* GetAuthEntry(std::size_t index) const;
    bool AnyChannelChanged() const;
    bool AnyAuthEntryChanged() const;

    // The login used for this device.
    CLoginEntry* GetLogin() { return &login_; }
    const CLoginEntry* GetLogin() const { return &login_; }
    bool CanLoginWrite() const { return (login_.GetRights() & ACCESS_ANY_WRITE) != 0; }
    bool IsLoginAdmin() const { return (login_.GetRights() & ACCESS_ADMIN) != 0; }
    const std::string& GetLoginStatusText() const { return loginStatusText_; }
    void SetLoginStatusText(const std::string& text) { loginStatusText_ = text; }

    // Identify and discovery replies: applied in reply order with refreshes (mark off).
    bool ApplyIdentity(const DeviceIdentity& record);
    bool CopyIdentityTo(DeviceIdentity& record) const;

    // Firmware download progress: value1 the position, value2 the range, value3 the result.
    void SetDownloadProgress(const std::string& text, std::uint32_t state, std::uint32_t value1,
                             std::uint32_t value2, std::uint32_t value3);
    const std::string& GetDownloadText() const { return progressText_; }
    std::uint32_t GetDownloadState() const { return progressState_; }
    std::uint32_t GetDownloadPosition() const { return progressValue1_; }
    std::uint32_t GetDownloadRange() const { return progressValue2_; }
    std::uint32_t GetDownloadResult() const { return progressValue3_; }

    // Presence: a poll counts as missed when sent, a reply takes it back. Both return true
    // when the present flag changed.
    bool MarkPolled(TickMs tick);
    bool MarkSeen(TickMs tick);
    bool IsPresent() const { return missedPolls_ < kMissedPollsAbsent; }
    TickMs GetLastPolled() const { return lastPolled_; }
    TickMs GetLastSeen() const { return lastSeen_; }
    std::uint32_t GetMissedPolls() const { return missedPolls_; }

    // History of whole-device snapshots.
    void PushUndo(const CLUMDevice* state);
    bool Undo();
    bool Redo();
    void DiscardChanges();
    void ClearUndoList();
    void ClearRedoList();
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }

private:
    using Snapshots = std::vector<std::unique_ptr<CLUMDevice>>;

    struct Config
    {
        std::uint32_t ipAddress = 0;
        std::uint32_t ipAddressChanged = 0;
        std::uint32_t netmask = 0;
        std::uint32_t netmaskChanged = 0;
        std::uint32_t gateway = 0;
        std::uint32_t gatewayChanged = 0;
        std::string description;
        std::uint32_t descriptionChanged = 0;
        std::array<std::uint32_t, kPortCount> ptIPAddress{};
        std::array<std::uint32_t, kPortCount> ptIPAddressChanged{};
        std::array<std::uint16_t, kPortCount> ptDestPort{};
        std::array<std::uint32_t, kPortCount> ptDestPortChanged{};
        std::array<std::uint32_t, kPortCount> ptBaudRate{kDefaultPTBaudRate, kDefaultPTBaudRate};
        std::array<std::uint32_t, kPortCount> ptBaudRateChanged{};
        std::uint8_t gpioMode = 0;
        std::uint32_t gpioModeChanged = 0;
        std::uint32_t gpioIPAddress = 0;
        std::uint32_t gpioIPAddressChanged = 0;
        std::uint8_t gpioKeypanel = 0;
        std::uint32_t gpioKeypanelChanged = 0;
        std::uint8_t ethernetState = kEthAll;
        std::uint32_t ethernetStateChanged = 0;
    };

    struct Snmp
    {
        std::string sysName;
        std::uint32_t sysNameChanged = 0;
        std::string sysLocation;
        std::uint32_t sysLocationChanged = 0;
        std::string contactInfo;
        std::uint32_t contactInfoChanged = 0;
        std::string readCommunity;
        std::uint32_t readCommunityChanged = 0;
        std::string writeCommunity;
        std::uint32_t writeCommunityChanged = 0;
        std::string trapCommunity;
        std::uint32_t trapCommunityChanged = 0;
        std::uint32_t useHostList = 0;
        std::uint32_t useHostListChanged = 0;
        std::array<std::uint32_t, kHostCount> validHost{};
        std::array<std::uint32_t, kHostCount> validHostChanged{};
        std::array<std::uint32_t, kHostCount> trapTarget{};
        std::array<std::uint32_t, kHostCount> trapTargetChanged{};
    };

    struct Status
    {
        std::uint32_t ipAddress = 0;
        DeviceType type = kNewDeviceType;
        std::uint8_t modeByte = 0;
        std::string firmwareVersion;
        std::uint8_t totalSessions = 0;
        std::uint8_t availableSessions = 0;
        std::uint32_t capabilities = 0;
        std::uint16_t channelCount = 0;
        std::uint16_t gpioCount = 0;
        std::uint32_t indicatorMask1 = 0;
        std::uint32_t indicatorMask2 = 0;
        std::uint32_t indicatorMask3 = 0;
        std::uint16_t portCount = 0;
        std::array<std::array<std::uint32_t, PT_STATUS_VALUE_COUNT>, kPortCount> ptStatus{};
        std::uint32_t gpioInputs = 0;
        std::uint32_t gpioOutputs = 0;
    };

    void RegisterFlags();
    static bool TakeTop(Snapshots& list, std::unique_ptr<CLUMDevice>& taken);

    Config config_;
    std::array<CLUMChannel, kChannelCount> channels_;
    std::array<CAuthEntry, kUserCount> users_;
    Snmp snmp_;
    Status status_;
    CLoginEntry login_;
    std::string loginStatusText_;

    std::uint32_t present_ = 0;
    TickMs lastPolled_ = 0;
    TickMs lastSeen_ = 0;
    std::uint32_t missedPolls_ = kMaxMissedPolls;

    std::uint32_t progressState_ = 0;
    std::string progressText_;
    std::uint32_t progressValue1_ = 0;
    std::uint32_t progressValue2_ = 0xFFFFFFFF;
    std::uint32_t progressValue3_ = 0;

    std::uint32_t imageIndex_ = 0;

    Snapshots undo_;
    Snapshots redo_;
};

#undef LUMO_DEVICE_CONFIG
#undef LUMO_DEVICE_TEXT
#undef LUMO_DEVICE_INDEXED
#undef LUMO_DEVICE_STATUS
#undef LUMO_DEVICE_PT_STATUS

} // namespace lumo
