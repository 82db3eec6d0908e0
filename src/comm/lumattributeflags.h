#pragma once
// A selection of attributes, one boolean word per device attribute or group and per channel
// attribute and channel: what has pending changes, what the user chose to copy, paste or send,
// and the saved paste-special defaults.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumo {

class CLUMDevice;
class Profile;

class CLUMAttributeFlags
{
public:
    static constexpr std::size_t kDeviceWords = 16;
    static constexpr std::size_t kChannels = 16;
    static constexpr std::size_t kChannelAttributes = 10;
    static constexpr std::size_t kWordCount = kDeviceWords + kChannels * kChannelAttributes;

    // Word numbers; a channel attribute's word is its base plus the channel.
    enum Word : std::size_t
    {
        kIPAddress = 0,
        kNetmask = 1,
        kGateway = 2,
        kDescription = 3,
        kPTIPAddress = 4, // + port
        kPTDestPort = 6,  // + port
        kPTBaudRate = 8,  // + port
        kGPIOMode = 10,
        kGPIOIPAddress = 11,
        kGPIOKeypanel = 12,
        kEthernetState = 13,
        kSNMPConfiguration = 14,
        kAuthenticationTable = 15,
        kDestIPAddress = 16,
        kDestType = 32,
        kDestChannel = 48,
        kCodingProfile = 64,
        kVADThreshold = 80,
        kInputGain = 96,
        kOutputGain = 112,
        kChannelDescription = 128,
        kKeypanelPollingID = 144,
        kKeypanelPollingBaud = 160,
    };

    CLUMAttributeFlags() { Reset(); }

    void Reset() { words_.fill(0); }
    void Assign(const CLUMAttributeFlags& other);

    // A negative value inverts each word; otherwise each word becomes value != 0.
    void SetDevice(int value);
    // The channel words of channels 0 to count - 1 (at most 16).
    void SetChannels(int value, std::size_t count);
    void SetAll(int value);

    // Each word 1 where this set and other differ.
    void Diff(const CLUMAttributeFlags& other);
    // Each word 1 where both sets have it.
    void Intersect(const CLUMAttributeFlags& other);
    void IntersectWith(const CLUMAttributeFlags& other) { Intersect(other); }

    // The device's pending changes: ports below its port count, channels below its visible
    // channel count (hideKeypanelAux: the program's "HideLUMOWrenAuxChannel").
    void FromDevice(const CLUMDevice& device, bool hideKeypanelAux);
    void FromRecord(const CLUMDevice& device, bool hideKeypanelAux)
    {
        FromDevice(device, hideKeypanelAux);
    }
    // Clears every change flag of the device, then marks exactly what this set names (same
    // bounds as FromDevice).
    void ToDevice(CLUMDevice& device, bool hideKeypanelAux) const;
    void ApplyToChangeFlags(CLUMDevice& device, bool hideKeypanelAux) const
    {
        ToDevice(device, hideKeypanelAux);
    }

    // base: a section prefix ending in a backslash ("Settings\PasteSpecial\"); count: the
    // channels to write or read. Missing device and port values read as 0, missing channel
    // values as channelDefault.
    bool SaveToProfile(Profile& profile, std::string_view base, std::size_t count) const;
    void LoadFromProfile(const Profile& profile, std::string_view base, std::size_t count,
                         bool channelDefault = true);

    // One word by number; false past the set.
    bool GetWord(std::size_t word) const { return word < kWordCount && words_[word] != 0; }
    // Compare-and-set of one word: true when it changed. Out-of-range words are refused.
    bool SetWord(std::size_t word, bool value);

    bool operator==(const CLUMAttributeFlags&) const = default;
    bool Any() const;

    // Device words.
    bool GetIPAddress() const { return GetWord(kIPAddress); }
    bool GetNetmask() const { return GetWord(kNetmask); }
    bool GetGateway() const { return GetWord(kGateway); }
    bool GetDescription() const { return GetWord(kDescription); }
    bool GetPTIPAddress(std::size_t port) const { return GetPort(kPTIPAddress, port); }
    bool GetPTDestPort(std::size_t port) const { return GetPort(kPTDestPort, port); }
    bool GetPTBaudRate(std::size_t port) const { return GetPort(kPTBaudRate, port); }
    bool GetGPIOMode() const { return GetWord(kGPIOMode); }
    bool GetGPIOIPAddress() const { return GetWord(kGPIOIPAddress); }
    bool GetGPIOKeypanel() const { return GetWord(kGPIOKeypanel); }
    bool GetEthernetState() const { return GetWord(kEthernetState); }
    bool GetSNMPConfiguration() const { return GetWord(kSNMPConfiguration); }
    bool GetAuthenticationTable() const { return GetWord(kAuthenticationTable); }

    bool SetGroup0(bool b) { return SetWord(kIPAddress, b); }
    bool SetGroup1(bool b) { return SetWord(kNetmask, b); }
    bool SetGroup2(bool b) { return SetWord(kGateway, b); }
    bool SetGroup3(bool b) { return SetWord(kDescription, b); }
    bool SetPortGroupA(std::size_t port, bool b) { return SetPort(kPTIPAddress, port, b); }
    bool SetPortGroupB(std::size_t port, bool b) { return SetPort(kPTDestPort, port, b); }
    bool SetPortGroupC(std::size_t port, bool b) { return SetPort(kPTBaudRate, port, b); }
    bool SetGroup10(bool b) { return SetWord(kGPIOMode, b); }
    bool SetGroup11(bool b) { return SetWord(kGPIOIPAddress, b); }
    bool SetGroup12(bool b) { return SetWord(kGPIOKeypanel, b); }
    bool SetGroup13(bool b) { return SetWord(kEthernetState, b); }
    bool SetSNMP(bool b) { return SetWord(kSNMPConfiguration, b); }
    bool SetAuthTable(bool b) { return SetWord(kAuthenticationTable, b); }

    // Channel words; a channel of 16 or more reads false and is refused.
#define LUMO_ATTRIBUTE_CHANNEL_WORD(Name, base)                                                    \
    bool Get##Name(std::size_t ch) const                                                           \
    {                                                                                              \
        return GetChannelWord(base, ch);                                                           \
    }                                                                                              \
    bool Set##Name(std::size_t ch, bool b)                                                         \
    {                                                                                              \
        return SetChannelWord(base, ch, b);                                                        \
    }
    LUMO_ATTRIBUTE_CHANNEL_WORD(DestIPAddress, kDestIPAddress)
    LUMO_ATTRIBUTE_CHANNEL_WORD(DestType, kDestType)
    LUMO_ATTRIBUTE_CHANNEL_WORD(DestChannel, kDestChannel)
    LUMO_ATTRIBUTE_CHANNEL_WORD(CodingProfile, kCodingProfile)
    LUMO_ATTRIBUTE_CHANNEL_WORD(VADThreshold, kVADThreshold)
    LUMO_ATTRIBUTE_CHANNEL_WORD(InputGain, kInputGain)
    LUMO_ATTRIBUTE_CHANNEL_WORD(OutputGain, kOutputGain)
    LUMO_ATTRIBUTE_CHANNEL_WORD(ChannelDescription, kChannelDescription)
    LUMO_ATTRIBUTE_CHANNEL_WORD(KeypanelPollingID, kKeypanelPollingID)
    LUMO_ATTRIBUTE_CHANNEL_WORD(KeypanelPollingBaud, kKeypanelPollingBaud)
#undef LUMO_ATTRIBUTE_CHANNEL_WORD

private:
    bool GetPort(std::size_t base, std::size_t port) const
    {
        return port < 2 && GetWord(base + port);
    }
    bool SetPort(std::size_t base, std::size_t port, bool b)
    {
        return port < 2 && SetWord(base + port, b);
    }
    bool GetChannelWord(std::size_t base, std::size_t ch) const
    {
        return ch < kChannels && GetWord(base + ch);
    }
    bool SetChannelWord(std::size_t base, std::size_t ch, bool b)
    {
        return ch < kChannels && SetWord(base + ch, b);
    }

    std::array<std::uint32_t, kWordCount> words_{};
};

} // namespace lumo
