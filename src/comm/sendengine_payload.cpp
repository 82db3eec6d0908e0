// The payloads of the change-sending messages, built from the change flags of a device.
#include <algorithm>
#include <string>
#include <string_view>

#include "comm/sendengine.h"
#include "model/lumdevice.h"
#include "model/scramble.h"
#include "platform/textcodec.h"

namespace lumo {
namespace {

class Payload
{
public:
    void U8(std::uint8_t v) { bytes_.push_back(v); }
    void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v >> 8));
        U8(static_cast<std::uint8_t>(v));
    }
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v >> 16));
        U16(static_cast<std::uint16_t>(v));
    }
    // The 8-bit form of a UTF-8 text in a zero-padded field of `width` bytes, cut to
    // `width` - 1 characters so a terminator always remains.
    void Text(const std::string& utf8, std::size_t width)
    {
        const std::string text8 = Utf8ToCp1252(utf8);
        const std::size_t length = std::min(text8.size(), width - 1);
        bytes_.insert(bytes_.end(), text8.begin(), text8.begin() + length);
        bytes_.insert(bytes_.end(), width - length, 0);
    }
    void Append(const Payload& other)
    {
        bytes_.insert(bytes_.end(), other.bytes_.begin(), other.bytes_.end());
    }
    std::vector<std::uint8_t>& Bytes() { return bytes_; }
    bool Empty() const { return bytes_.empty(); }

private:
    std::vector<std::uint8_t> bytes_;
};

// A text field of a user entry: `limit` bytes of random filler with the text (zero
// terminated when shorter) over them, and a final 0.
void FilledText(Payload& out, const std::string& utf8, std::size_t limit)
{
    std::string text8 = Utf8ToCp1252(utf8);
    if (text8.size() > limit)
        text8.resize(limit);
    std::vector<std::uint8_t> field(limit + 1);
    FillRandom(field);
    std::copy(text8.begin(), text8.end(), field.begin());
    if (text8.size() < limit)
        field[text8.size()] = 0;
    field[limit] = 0;
    for (std::uint8_t b : field)
        out.U8(b);
}

std::vector<std::uint8_t> LoginPayload(const CLUMDevice& device)
{
    const CLoginEntry& login = *device.GetLogin();
    if (login.IsPasswordEncoded())
        return {};
    Payload p;
    for (std::uint8_t b : login.GetUserRaw())
        p.U8(b);
    p.U8(0);
    const auto password = login.GetPasswordRaw();
    for (std::size_t i = 0; i < CAuthEntry::kUserSize; ++i)
        p.U8(password[i]);
    p.U8(0);
    return std::move(p.Bytes());
}

std::vector<std::uint8_t> DevicePayload(const CLUMDevice& device)
{
    std::uint16_t mask = 0;
    Payload body;
    if (device.IsConfigIPAddressChanged() || device.IsNetmaskChanged() ||
        device.IsGatewayChanged()) {
        mask |= 0x01;
        body.U32(device.GetConfigIPAddress());
        body.U32(device.GetNetmask());
        body.U32(device.GetGateway());
    }
    const bool multiplePT = device.SupportsMultiplePT();
    if (!multiplePT && (device.IsPTIPAddressChanged(0) || device.IsPTBaudRateChanged(0))) {
        mask |= 0x02;
        body.U32(device.GetPTIPAddress(0));
        body.U32(device.GetPTBaudRate(0));
    }
    if (device.IsDescriptionChanged()) {
        mask |= 0x04;
        body.Text(device.GetDescription(), CSendEngine::kTextFieldSize);
    }
    if (device.IsGPIOModeChanged() || device.IsGPIOKeypanelChanged() ||
        device.IsGPIOIPAddressChanged()) {
        mask |= 0x08;
        body.U8(device.GetGPIOMode());
        body.U8(device.GetGPIOKeypanel());
        body.U32(device.GetGPIOIPAddress());
    }
    if (device.IsEthernetStateChanged()) {
        mask |= 0x10;
        body.U8(device.GetEthernetState());
    }
    if (multiplePT) {
        const std::size_t ports = std::min<std::size_t>(device.GetPortCount(), 2);
        std::uint16_t portMask = 0;
        Payload section;
        for (std::size_t port = 0; port < ports; ++port) {
            if (!device.IsPTIPAddressChanged(port) && !device.IsPTDestPortChanged(port) &&
                !device.IsPTBaudRateChanged(port))
                continue;
            portMask = static_cast<std::uint16_t>(portMask | (1u << port));
            section.U32(device.GetPTIPAddress(port));
            section.U16(device.GetPTDestPort(port));
            section.U32(device.GetPTBaudRate(port));
        }
        if (portMask != 0) {
            mask |= 0x20;
            body.U16(portMask);
            body.Append(section);
        }
    }
    if (mask == 0)
        return {};
    Payload p;
    p.U16(mask);
    p.Append(body);
    return std::move(p.Bytes());
}

std::vector<std::uint8_t> ChannelsPayload(const CLUMDevice& device, bool hideKeypanelAux)
{
    if (!device.AnyChannelChanged())
        return {};
    const std::size_t count = std::min<std::size_t>(device.GetVisibleChannelCount(hideKeypanelAux),
                                                    CLUMDevice::kChannelCount);
    std::uint32_t channelMask = 0;
    Payload body;
    for (std::size_t ch = 0; ch < count; ++ch) {
        const CLUMChannel& c = *device.GetChannel(ch);
        if (!c.IsAnyChanged())
            continue;
        std::uint16_t sections = 0;
        Payload s;
        if (c.IsDestIPAddressChanged() || c.IsDestTypeChanged() || c.IsDestChannelChanged()) {
            sections |= 0x01;
            s.U32(c.GetDestIPAddress());
            s.U8(c.GetDestType());
            s.U8(c.GetDestChannel());
        }
        if (c.IsCodingProfileChanged()) {
            sections |= 0x02;
            s.U8(c.GetCodingProfile());
        }
        if (c.IsInputGainChanged() || c.IsOutputGainChanged()) {
            sections |= 0x04;
            s.I8(c.GetInputGain());
            s.I8(c.GetOutputGain());
        }
        if (c.IsDescriptionChanged()) {
            sections |= 0x08;
            s.Text(c.GetDescription(), CSendEngine::kTextFieldSize);
        }
        if (c.IsKeypanelPollingIDChanged() || c.IsKeypanelPollingBaudChanged()) {
            sections |= 0x10;
            s.U8(c.GetKeypanelPollingID());
            s.U32(c.GetKeypanelPollingBaud());
        }
        if (c.IsVADThresholdChanged()) {
            sections |= 0x20;
            s.I16(c.GetVADThreshold());
        }
        if (sections == 0)
            continue;
        channelMask |= 1u << ch;
        body.U16(sections);
        body.Append(s);
    }
    if (channelMask == 0)
        return {};
    Payload p;
    p.U32(channelMask);
    p.Append(body);
    return std::move(p.Bytes());
}

std::vector<std::uint8_t> AuthTablePayload(const CLUMDevice& device)
{
    if (!device.AnyAuthEntryChanged())
        return {};
    Payload p;
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        const CAuthEntry& entry = *device.GetAuthEntry(i);
        p.U16(entry.GetRights());
        p.U8(entry.IsPasswordEncoded() ? 1 : 0);
        FilledText(p, entry.GetUser(), CAuthEntry::kUserSize);
        if (entry.IsPasswordEncoded()) {
            for (std::uint8_t b : entry.GetPasswordRaw())
                p.U8(b);
            p.U8(0);
        } else {
            FilledText(p, entry.GetPassword(), CAuthEntry::kPasswordSize);
        }
    }
    Scramble(p.Bytes());
    return std::move(p.Bytes());
}

std::vector<std::uint8_t> SnmpPayload(const CLUMDevice& device)
{
    if (!device.IsSnmpChanged())
        return {};
    Payload p;
    p.Text(device.GetSysName(), 101);
    p.Text(device.GetSysLocation(), 101);
    p.Text(device.GetContactInfo(), 101);
    p.Text(device.GetReadCommunity(), 65);
    p.Text(device.GetWriteCommunity(), 65);
    p.Text(device.GetTrapCommunity(), 65);
    p.U8(device.GetUseHostList() != 0 ? 1 : 0);
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i)
        p.U32(device.GetValidHost(i));
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i)
        p.U32(device.GetTrapTarget(i));
    return std::move(p.Bytes());
}

} // namespace

std::vector<std::uint8_t> CSendEngine::BuildPayload(const CLUMDevice& device, std::uint16_t type,
                                                    bool hideKeypanelAux)
{
    switch (type) {
    case kSendLogin:
        return LoginPayload(device);
    case kSendDevice:
        return DevicePayload(device);
    case kSendChannels:
        return ChannelsPayload(device, hideKeypanelAux);
    case kSendAuthTable:
        return AuthTablePayload(device);
    case kSendSnmp:
        return SnmpPayload(device);
    default:
        return {};
    }
}

} // namespace lumo
