/*
 * Builds, copies and updates the in-memory record of one device. Construction fills the status
 * with the defaults of the new-device type and registers each change flag, channel and user entry
 * with the change-flag base, which then holds pointers into this same object. Replies enter
 * through ApplyIdentity, which passes each field to its setter and reports whether any of them
 * changed something; CopyIdentityTo goes the other way. MarkPolled and MarkSeen share the
 * missed-poll counter, from which presence and the device picture are derived.
 */
#include "model/lumdevice.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>

namespace lumo {
namespace {

// A new device counts as polled and seen this long ago, so it is due for a poll at once.
constexpr TickMs kNewDeviceAge = 10000;

} // namespace

CLUMDevice::CLUMDevice()
{
    // These four assignments bypass the clamping setters, so the defaults themselves must fit 16
    // channels, 32 GPIO lines and 2 ports.
    status_.capabilities = GetDefaultCapabilities(kNewDeviceType);
    status_.channelCount = static_cast<std::uint16_t>(GetDefaultChannelCount(kNewDeviceType));
    status_.gpioCount = static_cast<std::uint16_t>(GetDefaultGPIOCount(kNewDeviceType));
    status_.portCount = static_cast<std::uint16_t>(GetDefaultPortCount(kNewDeviceType));
    // Unsigned arithmetic: "now - age" plus the age is now again, even right after boot.
    const TickMs now = GetTickCount64();
    lastPolled_ = now - kNewDeviceAge;
    lastSeen_ = now - kNewDeviceAge;
    // The missed-poll counter starts at 5, above the absent limit of 3, so the first cached
    // picture is the absent one.
    imageIndex_ = GetDeviceImageIndex(status_.type, IsPresent());
    RegisterFlags();
}

// Delegating first gives the copy flag pointers to its own members; the assignment then brings in
// the values. The copy starts absent, with an empty history and default progress.
CLUMDevice::CLUMDevice(const CLUMDevice& other) : CLUMDevice()
{
    *this = other;
}

CLUMDevice::~CLUMDevice() = default;

void CLUMDevice::RegisterFlags()
{
    constexpr std::size_t kSingleFlags = 15; // the flags of one field each, below
    // With the present array sizes this reserves 15 + 2 + 2 + 2 + 5 + 5 = 31 flags and 16 + 5 = 21
    // children. A new single flag must be counted in kSingleFlags as well as added below.
    Reserve(kSingleFlags + std::size(config_.ptIPAddressChanged) +
                std::size(config_.ptDestPortChanged) + std::size(config_.ptBaudRateChanged) +
                std::size(snmp_.validHostChanged) + std::size(snmp_.trapTargetChanged),
            channels_.size() + users_.size());
    AddFlag(&config_.ipAddressChanged);
    AddFlag(&config_.netmaskChanged);
    AddFlag(&config_.gatewayChanged);
    AddFlag(&config_.descriptionChanged);
    for (std::uint32_t& flag : config_.ptIPAddressChanged)
        AddFlag(&flag);
    for (std::uint32_t& flag : config_.ptDestPortChanged)
        AddFlag(&flag);
    for (std::uint32_t& flag : config_.ptBaudRateChanged)
        AddFlag(&flag);
    AddFlag(&config_.gpioModeChanged);
    AddFlag(&config_.gpioIPAddressChanged);
    AddFlag(&config_.gpioKeypanelChanged);
    AddFlag(&config_.ethernetStateChanged);

    AddFlag(&snmp_.sysNameChanged);
    AddFlag(&snmp_.sysLocationChanged);
    AddFlag(&snmp_.contactInfoChanged);
    AddFlag(&snmp_.readCommunityChanged);
    AddFlag(&snmp_.writeCommunityChanged);
    AddFlag(&snmp_.trapCommunityChanged);
    AddFlag(&snmp_.useHostListChanged);
    for (std::uint32_t& flag : snmp_.validHostChanged)
        AddFlag(&flag);
    for (std::uint32_t& flag : snmp_.trapTargetChanged)
        AddFlag(&flag);

    for (CLUMChannel& channel : channels_)
        AddChild(&channel);
    for (CAuthEntry& user : users_)
        AddChild(&user.GetChangeFlags());
}

// The CChangeFlags base is deliberately not assigned: its registered pointers must keep referring
// to this object's fields. The flag values still arrive, because they are stored inside the copied
// groups.
CLUMDevice& CLUMDevice::operator=(const CLUMDevice& other)
{
    if (this == &other)
        return *this;
    config_ = other.config_;
    for (std::size_t i = 0; i < kChannelCount; ++i)
        channels_[i] = other.channels_[i];
    for (std::size_t i = 0; i < kUserCount; ++i)
        users_[i] = other.users_[i];
    snmp_ = other.snmp_;
    status_ = other.status_;
    // The source's picture may not match the target's presence, which is kept; GetImageIndex works
    // it out again.
    imageIndex_ = other.imageIndex_;
    login_ = other.login_;
    loginStatusText_ = other.loginStatusText_;
    return *this;
}

// Covers 7 single flags and two arrays of 5, 17 in all. IsSnmpChanged tests the same set, so a new
// SNMP field belongs in both, and in RegisterFlags.
void CLUMDevice::SetSnmpChanged(bool changed)
{
    SetFlag(snmp_.sysNameChanged, changed);
    SetFlag(snmp_.sysLocationChanged, changed);
    SetFlag(snmp_.contactInfoChanged, changed);
    SetFlag(snmp_.readCommunityChanged, changed);
    SetFlag(snmp_.writeCommunityChanged, changed);
    SetFlag(snmp_.trapCommunityChanged, changed);
    SetFlag(snmp_.useHostListChanged, changed);
    for (std::uint32_t& flag : snmp_.validHostChanged)
        SetFlag(flag, changed);
    for (std::uint32_t& flag : snmp_.trapTargetChanged)
        SetFlag(flag, changed);
}

bool CLUMDevice::IsSnmpChanged() const
{
    const auto any = [](const auto& flags) {
        return std::any_of(flags.begin(), flags.end(), [](std::uint32_t f) { return f != 0; });
    };
    return snmp_.sysNameChanged != 0 || snmp_.sysLocationChanged != 0 ||
           snmp_.contactInfoChanged != 0 || snmp_.readCommunityChanged != 0 ||
           snmp_.writeCommunityChanged != 0 || snmp_.trapCommunityChanged != 0 ||
           snmp_.useHostListChanged != 0 || any(snmp_.validHostChanged) ||
           any(snmp_.trapTargetChanged);
}

bool CLUMDevice::SetChannelCount(std::uint32_t count)
{
    // Clamping comes before narrowing: 65537 cut to 16 bits first would become 1, while here it
    // becomes 16.
    const auto bounded = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, kChannelCount));
    return SetStatusField(status_.channelCount, bounded);
}

bool CLUMDevice::SetGPIOCount(std::uint32_t count)
{
    const auto bounded = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, kMaxGPIOCount));
    return SetStatusField(status_.gpioCount, bounded);
}

bool CLUMDevice::SetPortCount(std::uint32_t count)
{
    const auto bounded = static_cast<std::uint16_t>(std::min<std::uint32_t>(count, kPortCount));
    return SetStatusField(status_.portCount, bounded);
}

std::uint32_t CLUMDevice::GetPTStatus(std::size_t port, std::size_t which) const
{
    if (port >= kPortCount || which >= PT_STATUS_VALUE_COUNT)
        return 0;
    return status_.ptStatus[port][which];
}

bool CLUMDevice::SetPTStatus(std::size_t port, std::size_t which, std::uint32_t value)
{
    // False here means refused, so a caller can't tell a bad index from a setter that returned
    // false.
    if (port >= kPortCount || which >= PT_STATUS_VALUE_COUNT)
        return false;
    return SetStatusField(status_.ptStatus[port][which], value);
}

std::uint16_t CLUMDevice::GetVisibleChannelCount(bool hideKeypanelAux) const
{
    // The lumo:: prefix is required, as the member's own name hides the free function.
    return static_cast<std::uint16_t>(
        lumo::GetVisibleChannelCount(status_.channelCount, status_.type, hideKeypanelAux));
}

// Not const because it refreshes the cache. MarkPolled and MarkSeen leave the cache alone, so it
// can lag behind presence until this is called.
std::uint32_t CLUMDevice::GetImageIndex()
{
    imageIndex_ = GetDeviceImageIndex(status_.type, IsPresent());
    return imageIndex_;
}

// The limit is the array size, not the reported channel count: on an 8-channel device index 15
// still yields a channel. The pointer is into this object and ends with it.
CLUMChannel* CLUMDevice::GetChannel(std::size_t index)
{
    return index < kChannelCount ? &channels_[index] : nullptr;
}

const CLUMChannel* CLUMDevice::GetChannel(std::size_t index) const
{
    return index < kChannelCount ? &channels_[index] : nullptr;
}

CAuthEntry* CLUMDevice::GetAuthEntry(std::size_t index)
{
    return index < kUserCount ? &users_[index] : nullptr;
}

const CAuthEntry* CLUMDevice::GetAuthEntry(std::size_t index) const
{
    return index < kUserCount ? &users_[index] : nullptr;
}

bool CLUMDevice::AnyChannelChanged() const
{
    return std::any_of(channels_.begin(), channels_.end(),
                       [](const CLUMChannel& channel) { return channel.IsAnyChanged(); });
}

bool CLUMDevice::AnyAuthEntryChanged() const
{
    return std::any_of(users_.begin(), users_.end(),
                       [](const CAuthEntry& user) { return user.GetChangeFlags().IsAnyChanged(); });
}

bool CLUMDevice::ApplyIdentity(const DeviceIdentity& record)
{
    // The |= form runs each setter even after one has reported a change; a chain of || would stop
    // at the first.
    bool changed = false;
    changed |= SetIPAddress(record.responderAddress);
    changed |= SetConfigIPAddress(record.responderAddress, false);
    changed |= SetDescription(record.name, false);
    changed |= SetAvailableSessions(record.availableSessions);
    changed |= SetTotalSessions(record.totalSessions);
    changed |= SetCapabilities(record.capabilities);
    changed |= SetType(record.deviceType);
    changed |= SetLocalMode(record.modeByte);
    changed |= SetChannelCount(record.channelCount);
    changed |= SetGPIOCount(record.gpioCount);
    changed |= SetIndicatorMask1(record.indicatorMask1);
    changed |= SetIndicatorMask2(record.indicatorMask2);
    changed |= SetIndicatorMask3(record.indicatorMask3);
    // A record below these versions leaves the stored firmware text or port count as it was.
    if (record.version >= kIdentityWithFirmware)
        changed |= SetFirmwareVersion(record.firmwareVersion);
    if (record.version >= kIdentityWithPorts)
        changed |= SetPortCount(record.portCount);
    return changed;
}

bool CLUMDevice::CopyIdentityTo(DeviceIdentity& record) const
{
    // Kept so the result tells whether filling in the record altered it.
    const DeviceIdentity before = record;
    record.responderAddress = status_.ipAddress;
    record.name = config_.description;
    record.totalSessions = status_.totalSessions;
    record.availableSessions = status_.availableSessions;
    record.capabilities = status_.capabilities;
    record.deviceType = status_.type;
    record.modeByte = status_.modeByte;
    record.channelCount = status_.channelCount;
    record.gpioCount = status_.gpioCount;
    record.indicatorMask1 = status_.indicatorMask1;
    record.indicatorMask2 = status_.indicatorMask2;
    record.indicatorMask3 = status_.indicatorMask3;
    record.firmwareVersion = status_.firmwareVersion;
    record.portCount = status_.portCount;
    // The record now carries every field: applying it must not skip the last two.
    record.version = std::max(record.version, kIdentityWithPorts);
    return !(record == before);
}

void CLUMDevice::SetDownloadProgress(const std::string& text, std::uint32_t state,
                                     std::uint32_t value1, std::uint32_t value2,
                                     std::uint32_t value3)
{
    progressText_ = text;
    progressState_ = state;
    progressValue1_ = value1;
    progressValue2_ = value2;
    progressValue3_ = value3;
}

// Counts the poll as missed on sending. From 0, two unanswered polls give 2, still present;
// sending the third gives 3, so the device turns absent and this returns true. The counter stops
// at 5.
bool CLUMDevice::MarkPolled(TickMs tick)
{
    if (missedPolls_ < kMaxMissedPolls)
        ++missedPolls_;
    lastPolled_ = tick;
    const std::uint32_t present = IsPresent() ? 1 : 0;
    if (present == present_)
        return false;
    present_ = present;
    return true;
}

bool CLUMDevice::MarkSeen(TickMs tick)
{
    // Counter and time are updated even when the device was already present; otherwise answered
    // polls would add up to an absence.
    missedPolls_ = 0;
    lastSeen_ = tick;
    if (present_ == 1)
        return false;
    present_ = 1;
    return true;
}

} // namespace lumo
