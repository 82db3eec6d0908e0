/*
 * Holds one 0-or-1 word per device, port and channel attribute, and moves the set between a
 * device's change flags and a profile. The words lie in one flat array: device and port words
 * first, then a run of kChannels words for each channel attribute, so an attribute's constant plus
 * a port or channel index finds its word. Sets can be combined with one another, or set, cleared
 * and inverted in bulk. Both profile directions walk the same name tables, which keeps saved and
 * loaded keys matched.
 */
#include "comm/lumattributeflags.h"

#include <algorithm>
#include <string>

#include "model/lumdevice.h"
#include "platform/profile.h"

namespace lumo {
namespace {

// A negative value inverts the word, 0 clears it and a positive value sets it. The result is 0 or
// 1 whatever nonzero value the word held.
std::uint32_t Apply(std::uint32_t word, int value)
{
    if (value < 0)
        return word != 0 ? 0 : 1;
    return value != 0 ? 1 : 0;
}

// Pairs a profile key with a word index. For ports and channels the index is that of the first
// one, and the caller adds the offset.
struct NamedWord
{
    std::string_view name;
    std::size_t word;
};

// Order of the values as written.
constexpr NamedWord kDeviceValuesFirst[] = {
    {"IPAddress", CLUMAttributeFlags::kIPAddress},
    {"Netmask", CLUMAttributeFlags::kNetmask},
    {"Gateway", CLUMAttributeFlags::kGateway},
    {"Description", CLUMAttributeFlags::kDescription},
    {"EthernetState", CLUMAttributeFlags::kEthernetState},
};
constexpr NamedWord kPortValues[] = {
    {"PTIPAddress", CLUMAttributeFlags::kPTIPAddress},
    {"PTDestPort", CLUMAttributeFlags::kPTDestPort},
    {"PTBaudRate", CLUMAttributeFlags::kPTBaudRate},
};
// These go to the same section as the first device group but are written after the ports, which is
// why the device values are split over two tables.
constexpr NamedWord kDeviceValuesSecond[] = {
    {"GPIOMode", CLUMAttributeFlags::kGPIOMode},
    {"GPIOKeypanel", CLUMAttributeFlags::kGPIOKeypanel},
    {"GPIOIPAddress", CLUMAttributeFlags::kGPIOIPAddress},
    {"SNMPConfiguration", CLUMAttributeFlags::kSNMPConfiguration},
    {"AuthenticationTable", CLUMAttributeFlags::kAuthenticationTable},
};
// The key "Description" is also used for the device; the two do not clash because they are stored
// in different sections.
constexpr NamedWord kChannelValues[] = {
    {"Description", CLUMAttributeFlags::kChannelDescription},
    {"DestinationType", CLUMAttributeFlags::kDestType},
    {"DestinationIPAddress", CLUMAttributeFlags::kDestIPAddress},
    {"DestinationChannel", CLUMAttributeFlags::kDestChannel},
    {"CodingProfile", CLUMAttributeFlags::kCodingProfile},
    {"VADThreshold", CLUMAttributeFlags::kVADThreshold},
    {"InputGain", CLUMAttributeFlags::kInputGain},
    {"OutputGain", CLUMAttributeFlags::kOutputGain},
    {"KeypanelPollingID", CLUMAttributeFlags::kKeypanelPollingID},
    {"KeypanelPollingBaud", CLUMAttributeFlags::kKeypanelPollingBaud},
};

// Nothing is put between the parts: base "Mask" and suffix "Device" give "MaskDevice", so a
// separator has to be part of the base.
std::string Section(std::string_view base, std::string_view suffix)
{
    std::string section(base);
    section += suffix;
    return section;
}

// Callers pass the zero-based index plus one, so base "Mask" and port index 0 give
// "MaskPassThroughPort 1".
std::string Numbered(std::string_view base, std::string_view suffix, std::size_t number)
{
    return Section(base, suffix) + " " + std::to_string(number);
}

// Caps the count the device reports, so that a port index cannot run past the words kept for one
// port attribute into those of another.
std::size_t PortCount(const CLUMDevice& device)
{
    return std::min<std::size_t>(device.GetPortCount(), CLUMDevice::kPortCount);
}

// Besides the cap, the count depends on hideKeypanelAux: channels beyond the visible ones take no
// part in the copies to and from a device.
std::size_t ChannelCount(const CLUMDevice& device, bool hideKeypanelAux)
{
    return std::min<std::size_t>(device.GetVisibleChannelCount(hideKeypanelAux),
                                 CLUMDevice::kChannelCount);
}

} // namespace

// Copies truth rather than value, so any nonzero word arrives as 1.
void CLUMAttributeFlags::Assign(const CLUMAttributeFlags& other)
{
    for (std::size_t i = 0; i < kWordCount; ++i)
        words_[i] = other.words_[i] != 0 ? 1 : 0;
}

// Returns true only when the stored word changed. False therefore means either that it already had
// this value or that the index was out of range, in which case nothing is written.
bool CLUMAttributeFlags::SetWord(std::size_t word, bool value)
{
    if (word >= kWordCount)
        return false;
    const std::uint32_t stored = value ? 1 : 0;
    if (words_[word] == stored)
        return false;
    words_[word] = stored;
    return true;
}

bool CLUMAttributeFlags::Any() const
{
    return std::any_of(words_.begin(), words_.end(), [](std::uint32_t w) { return w != 0; });
}

void CLUMAttributeFlags::SetDevice(int value)
{
    for (std::size_t i = 0; i < kDeviceWords; ++i)
        words_[i] = Apply(words_[i], value);
}

// Applies the value to the first count channels and leaves the words of later channels as they
// are.
void CLUMAttributeFlags::SetChannels(int value, std::size_t count)
{
    count = std::min(count, kChannels);
    for (std::size_t attribute = 0; attribute < kChannelAttributes; ++attribute) {
        // Words are grouped by attribute, not by channel: attribute 2 of channel 3 is at
        // kDeviceWords + 2 * kChannels + 3. Going through one channel thus means jumping kChannels
        // words at a time.
        const std::size_t base = kDeviceWords + attribute * kChannels;
        for (std::size_t ch = 0; ch < count; ++ch)
            words_[base + ch] = Apply(words_[base + ch], value);
    }
}

// With a negative value each word is inverted on its own, so a mixed set stays mixed.
void CLUMAttributeFlags::SetAll(int value)
{
    SetDevice(value);
    SetChannels(value, kChannels);
}

// Leaves 1 where exactly one of the two sets has the flag: 1 and 0 give 1, while 1 and 1 give 0.
// Comparing set with itself clears it.
void CLUMAttributeFlags::Diff(const CLUMAttributeFlags& other)
{
    for (std::size_t i = 0; i < kWordCount; ++i)
        words_[i] = (words_[i] != 0) != (other.words_[i] != 0) ? 1 : 0;
}

// Keeps a flag only where both sets have it, for instance to limit changed attributes to a chosen
// selection.
void CLUMAttributeFlags::Intersect(const CLUMAttributeFlags& other)
{
    for (std::size_t i = 0; i < kWordCount; ++i)
        words_[i] = words_[i] != 0 && other.words_[i] != 0 ? 1 : 0;
}

void CLUMAttributeFlags::FromDevice(const CLUMDevice& device, bool hideKeypanelAux)
{
    // Ports and channels beyond the device's counts are not visited below, so without this reset
    // they would keep flags from an earlier device.
    Reset();
    SetWord(kIPAddress, device.IsConfigIPAddressChanged());
    SetWord(kNetmask, device.IsNetmaskChanged());
    SetWord(kGateway, device.IsGatewayChanged());
    SetWord(kDescription, device.IsDescriptionChanged());
    for (std::size_t port = 0; port < PortCount(device); ++port) {
        SetWord(kPTIPAddress + port, device.IsPTIPAddressChanged(port));
        SetWord(kPTDestPort + port, device.IsPTDestPortChanged(port));
        SetWord(kPTBaudRate + port, device.IsPTBaudRateChanged(port));
    }
    SetWord(kGPIOMode, device.IsGPIOModeChanged());
    SetWord(kGPIOIPAddress, device.IsGPIOIPAddressChanged());
    SetWord(kGPIOKeypanel, device.IsGPIOKeypanelChanged());
    SetWord(kEthernetState, device.IsEthernetStateChanged());
    SetWord(kSNMPConfiguration, device.IsSnmpChanged());
    // The whole authentication table shares one word, which is set as soon as one entry has
    // changed; which entry it was is not kept.
    SetWord(kAuthenticationTable, device.AnyAuthEntryChanged());
    for (std::size_t ch = 0; ch < ChannelCount(device, hideKeypanelAux); ++ch) {
        const CLUMChannel* channel = device.GetChannel(ch);
        SetWord(kDestIPAddress + ch, channel->IsDestIPAddressChanged());
        SetWord(kDestType + ch, channel->IsDestTypeChanged());
        SetWord(kDestChannel + ch, channel->IsDestChannelChanged());
        SetWord(kCodingProfile + ch, channel->IsCodingProfileChanged());
        SetWord(kVADThreshold + ch, channel->IsVADThresholdChanged());
        SetWord(kInputGain + ch, channel->IsInputGainChanged());
        SetWord(kOutputGain + ch, channel->IsOutputGainChanged());
        SetWord(kChannelDescription + ch, channel->IsDescriptionChanged());
        SetWord(kKeypanelPollingID + ch, channel->IsKeypanelPollingIDChanged());
        SetWord(kKeypanelPollingBaud + ch, channel->IsKeypanelPollingBaudChanged());
    }
}

void CLUMAttributeFlags::ToDevice(CLUMDevice& device, bool hideKeypanelAux) const
{
    // The clearing has to come first, since after the setters it would undo them. It also covers
    // ports and channels that the loops below do not reach.
    device.SetAll(0);
    device.SetConfigIPAddressChanged(GetWord(kIPAddress));
    device.SetNetmaskChanged(GetWord(kNetmask));
    device.SetGatewayChanged(GetWord(kGateway));
    device.SetDescriptionChanged(GetWord(kDescription));
    for (std::size_t port = 0; port < PortCount(device); ++port) {
        device.SetPTIPAddressChanged(port, GetWord(kPTIPAddress + port));
        device.SetPTDestPortChanged(port, GetWord(kPTDestPort + port));
        device.SetPTBaudRateChanged(port, GetWord(kPTBaudRate + port));
    }
    device.SetGPIOModeChanged(GetWord(kGPIOMode));
    device.SetGPIOIPAddressChanged(GetWord(kGPIOIPAddress));
    device.SetGPIOKeypanelChanged(GetWord(kGPIOKeypanel));
    device.SetEthernetStateChanged(GetWord(kEthernetState));
    device.SetSnmpChanged(GetWord(kSNMPConfiguration));
    // The single word is spread over every user, so a round trip through FromDevice widens the
    // mark: one changed entry comes back as all entries changed.
    for (std::size_t user = 0; user < CLUMDevice::kUserCount; ++user)
        device.GetAuthEntry(user)->GetChangeFlags().SetAll(GetWord(kAuthenticationTable));
    for (std::size_t ch = 0; ch < ChannelCount(device, hideKeypanelAux); ++ch) {
        CLUMChannel* channel = device.GetChannel(ch);
        channel->SetDestIPAddressChanged(GetWord(kDestIPAddress + ch));
        channel->SetDestTypeChanged(GetWord(kDestType + ch));
        channel->SetDestChannelChanged(GetWord(kDestChannel + ch));
        channel->SetCodingProfileChanged(GetWord(kCodingProfile + ch));
        channel->SetVADThresholdChanged(GetWord(kVADThreshold + ch));
        channel->SetInputGainChanged(GetWord(kInputGain + ch));
        channel->SetOutputGainChanged(GetWord(kOutputGain + ch));
        channel->SetDescriptionChanged(GetWord(kChannelDescription + ch));
        channel->SetKeypanelPollingIDChanged(GetWord(kKeypanelPollingID + ch));
        channel->SetKeypanelPollingBaudChanged(GetWord(kKeypanelPollingBaud + ch));
    }
}

// Writes every port up to kPortCount, as no device is at hand to give a count, but only the first
// count channels. Sections of later channels are not touched.
bool CLUMAttributeFlags::SaveToProfile(Profile& profile, std::string_view base,
                                       std::size_t count) const
{
    bool ok = true;
    auto write = [&](const std::string& section, const NamedWord& value, std::size_t offset) {
        // The write stands before "&& ok" so that it still runs after an earlier failure; the
        // other way round, the first failure would skip all remaining values.
        ok = profile.WriteInt(section, value.name, GetWord(value.word + offset) ? 1 : 0) && ok;
    };
    const std::string device = Section(base, "Device");
    for (const NamedWord& value : kDeviceValuesFirst)
        write(device, value, 0);
    for (std::size_t port = 0; port < CLUMDevice::kPortCount; ++port) {
        const std::string section = Numbered(base, "PassThroughPort", port + 1);
        for (const NamedWord& value : kPortValues)
            write(section, value, port);
    }
    for (const NamedWord& value : kDeviceValuesSecond)
        write(device, value, 0);
    // Index kChannels would already be channel 0 of the next attribute, so a larger count must be
    // cut down.
    count = std::min(count, kChannels);
    for (std::size_t ch = 0; ch < count; ++ch) {
        const std::string section = Numbered(base, "Channel", ch + 1);
        for (const NamedWord& value : kChannelValues)
            write(section, value, ch);
    }
    return ok;
}

// There is no reset here: channels from count upwards keep the words they had. A missing channel
// key reads as channelDefault, whereas missing device and port keys read as clear.
void CLUMAttributeFlags::LoadFromProfile(const Profile& profile, std::string_view base,
                                         std::size_t count, bool channelDefault)
{
    auto read = [&](const std::string& section, const NamedWord& value, std::size_t offset,
                    int fallback) {
        // Only values above 0 count as set, so a stored -1 loads as 0 and does not act as the
        // inverting value it would be in SetAll.
        words_[value.word + offset] = profile.GetInt(section, value.name, fallback) > 0 ? 1 : 0;
    };
    const std::string device = Section(base, "Device");
    for (const NamedWord& value : kDeviceValuesFirst)
        read(device, value, 0, 0);
    for (std::size_t port = 0; port < CLUMDevice::kPortCount; ++port) {
        const std::string section = Numbered(base, "PassThroughPort", port + 1);
        for (const NamedWord& value : kPortValues)
            read(section, value, port, 0);
    }
    for (const NamedWord& value : kDeviceValuesSecond)
        read(device, value, 0, 0);
    count = std::min(count, kChannels);
    for (std::size_t ch = 0; ch < count; ++ch) {
        const std::string section = Numbered(base, "Channel", ch + 1);
        for (const NamedWord& value : kChannelValues)
            read(section, value, ch, channelDefault ? 1 : 0);
    }
}

} // namespace lumo
