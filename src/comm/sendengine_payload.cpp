// The payloads of the change-sending messages, built from the change flags of a device.
#include <algorithm>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "comm/sendengine.h"
#include "model/lumdevice.h"
#include "model/scramble.h"
#include "platform/textcodec.h"

namespace lumo {
namespace {

// The payload under construction. Masks that name the sections after them are written as
// placeholders and filled in once the sections are known, so each message is built in one
// buffer without a buffer per section.
class Payload
{
public:
    // Reserves room for the largest payload a frame can carry beside its header, so appending up
    // to that size never reallocates.
    Payload() { bytes_.reserve(CSendEngine::kFrameBufferSize - CSendEngine::kHeaderSize); }

    void U8(std::uint8_t v) { bytes_.push_back(v); }
    // Signed values go out as their two's complement byte: -3 is written as 0xFD.
    void I8(std::int8_t v) { U8(static_cast<std::uint8_t>(v)); }
    // Multi-byte numbers are written high byte first, whatever the host's byte order: 0x1234
    // becomes 0x12, 0x34. U32 builds on this by writing its high half first.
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
    void Raw(std::span<const std::uint8_t> bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    }
    // The 8-bit form of a UTF-8 text in a zero-padded field of `width` bytes, cut to
    // `width` - 1 characters so a terminator always remains.
    void Text(const std::string& utf8, std::size_t width)
    {
        // Converting before cutting makes the limit count single-byte characters, so the cut
        // cannot split a UTF-8 sequence. With a width of 65, a text of 70 characters keeps 64 and
        // gets one 0, and one of 10 gets 55 zeros. The width must be at least 1, or width - 1
        // wraps around.
        const std::string text8 = Utf8ToCp1252(utf8);
        const std::size_t length = std::min(text8.size(), width - 1);
        bytes_.insert(bytes_.end(), text8.begin(), text8.begin() + length);
        bytes_.insert(bytes_.end(), width - length, 0);
    }
    // A text field of a user entry: `limit` bytes of random filler with the text (zero
    // terminated when shorter) over them, and a final 0.
    void FilledText(const std::string& utf8, std::size_t limit)
    {
        const std::string text8 = Utf8ToCp1252(utf8);
        const std::size_t length = std::min(text8.size(), limit);
        const std::size_t at = bytes_.size();
        // The field grows to its full size before the span is made, because growing may move the
        // buffer and would leave an earlier span dangling.
        bytes_.resize(at + limit + 1);
        const std::span<std::uint8_t> field(bytes_.data() + at, limit + 1);
        // The filler goes in first and the text over it. With a limit of 8, "abc" gives a, b, c,
        // 0, four random bytes and the final 0. A text of 8 characters or more fills all 8 places
        // and relies on the final 0 alone.
        FillRandom(field.first(limit));
        std::copy_n(text8.begin(), length, field.begin());
        if (length < limit)
            field[length] = 0;
        field[limit] = 0;
    }

    // A place for a mask that is written later with Put16 or Put32.
    std::size_t Placeholder(std::size_t size)
    {
        // An offset is handed out instead of a pointer, since later appends may move the buffer.
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        return at;
    }
    // Overwrites two bytes that already exist and does not check the range: `at` must come from a
    // Placeholder that has not been cut away since.
    void Put16(std::size_t at, std::uint16_t v)
    {
        bytes_[at] = static_cast<std::uint8_t>(v >> 8);
        bytes_[at + 1] = static_cast<std::uint8_t>(v);
    }
    void Put32(std::size_t at, std::uint32_t v)
    {
        Put16(at, static_cast<std::uint16_t>(v >> 16));
        Put16(at + 2, static_cast<std::uint16_t>(v));
    }
    std::size_t Size() const { return bytes_.size(); }
    // Drops what was written from `at` on.
    void CutBack(std::size_t at) { bytes_.resize(at); }
    // Moves the buffer out, so a payload is finished after this call and nothing more should be
    // written to it.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Writes the raw user bytes and the raw password bytes, each closed by a 0. An entry whose
// password is in encoded form gives an empty result instead of a message.
std::vector<std::uint8_t> LoginPayload(const CLUMDevice& device)
{
    const CLoginEntry& login = *device.GetLogin();
    if (login.IsPasswordEncoded())
        return {};
    Payload p;
    p.Raw(login.GetUserRaw());
    p.U8(0);
    // The password field is as wide as the user field here: only the first kUserSize bytes of the
    // raw password are sent.
    p.Raw(login.GetPasswordRaw().first<CAuthEntry::kUserSize>());
    p.U8(0);
    return p.Take();
}

// Each section is written whole when one of its values has changed, and its bit is set in the
// leading mask. Sections follow in rising bit order, which is how a reader finds them. A changed
// description and Ethernet state, for instance, give mask 0x14, then kTextFieldSize bytes of text
// and one state byte.
std::vector<std::uint8_t> DevicePayload(const CLUMDevice& device)
{
    std::uint16_t mask = 0;
    Payload p;
    const std::size_t maskAt = p.Placeholder(sizeof mask);
    // One change sends all three addresses, because a single mask bit covers them and leaves no
    // way to tell which are present.
    if (device.IsConfigIPAddressChanged() || device.IsNetmaskChanged() ||
        device.IsGatewayChanged()) {
        mask |= 0x01;
        p.U32(device.GetConfigIPAddress());
        p.U32(device.GetNetmask());
        p.U32(device.GetGateway());
    }
    const bool multiplePT = device.SupportsMultiplePT();
    // Section 0x02 serves devices with a single pass-through port, section 0x20 those that support
    // several. The two exclude each other, so port 0 is never sent twice.
    if (!multiplePT && (device.IsPTIPAddressChanged(0) || device.IsPTBaudRateChanged(0))) {
        mask |= 0x02;
        p.U32(device.GetPTIPAddress(0));
        p.U32(device.GetPTBaudRate(0));
    }
    if (device.IsDescriptionChanged()) {
        mask |= 0x04;
        p.Text(device.GetDescription(), CSendEngine::kTextFieldSize);
    }
    if (device.IsGPIOModeChanged() || device.IsGPIOKeypanelChanged() ||
        device.IsGPIOIPAddressChanged()) {
        mask |= 0x08;
        p.U8(device.GetGPIOMode());
        p.U8(device.GetGPIOKeypanel());
        p.U32(device.GetGPIOIPAddress());
    }
    if (device.IsEthernetStateChanged()) {
        mask |= 0x10;
        p.U8(device.GetEthernetState());
    }
    if (multiplePT) {
        // At most two ports are sent, even when the device reports a higher port count.
        const std::size_t ports = std::min<std::size_t>(device.GetPortCount(), 2);
        std::uint16_t portMask = 0;
        const std::size_t portMaskAt = p.Placeholder(sizeof portMask);
        for (std::size_t port = 0; port < ports; ++port) {
            if (!device.IsPTIPAddressChanged(port) && !device.IsPTDestPortChanged(port) &&
                !device.IsPTBaudRateChanged(port))
                continue;
            // The port mask has a bit for each port that follows. If only port 1 has changed, the
            // device mask gains 0x20, the port mask is 0x02 and one block of 10 bytes comes after
            // it: address, destination port, baud rate.
            portMask = static_cast<std::uint16_t>(portMask | (1u << port));
            p.U32(device.GetPTIPAddress(port));
            p.U16(device.GetPTDestPort(port));
            p.U32(device.GetPTBaudRate(port));
        }
        if (portMask != 0) {
            mask |= 0x20;
            p.Put16(portMaskAt, portMask);
        } else {
            // No port has changed, so the two reserved bytes are removed; left in place, they
            // would be read as part of the message without a mask bit announcing them.
            p.CutBack(portMaskAt);
        }
    }
    // With no section written the buffer holds only the empty mask, and an empty vector is
    // returned instead of those two bytes.
    if (mask == 0)
        return {};
    p.Put16(maskAt, mask);
    return p.Take();
}

// Writes a 32-bit channel mask, then for each channel named in it a 16-bit section mask and that
// channel's changed sections. Changes on channels 0 and 3 give channel mask 0x09 and two blocks,
// channel 0 first.
std::vector<std::uint8_t> ChannelsPayload(const CLUMDevice& device, bool hideKeypanelAux)
{
    if (!device.AnyChannelChanged())
        return {};
    // Channels past the visible count are left out even when they have changed. The cap at
    // kChannelCount also keeps the channel index and the mask shift within range.
    const std::size_t count = std::min<std::size_t>(device.GetVisibleChannelCount(hideKeypanelAux),
                                                    CLUMDevice::kChannelCount);
    std::uint32_t channelMask = 0;
    Payload p;
    const std::size_t channelMaskAt = p.Placeholder(sizeof channelMask);
    for (std::size_t ch = 0; ch < count; ++ch) {
        const CLUMChannel& c = *device.GetChannel(ch);
        if (!c.IsAnyChanged())
            continue;
        std::uint16_t sections = 0;
        // Each channel has its own section mask, so different channels can send different sections
        // in one message.
        const std::size_t sectionsAt = p.Placeholder(sizeof sections);
        if (c.IsDestIPAddressChanged() || c.IsDestTypeChanged() || c.IsDestChannelChanged()) {
            sections |= 0x01;
            p.U32(c.GetDestIPAddress());
            p.U8(c.GetDestType());
            p.U8(c.GetDestChannel());
        }
        if (c.IsCodingProfileChanged()) {
            sections |= 0x02;
            p.U8(c.GetCodingProfile());
        }
        if (c.IsInputGainChanged() || c.IsOutputGainChanged()) {
            sections |= 0x04;
            p.I8(c.GetInputGain());
            p.I8(c.GetOutputGain());
        }
        if (c.IsDescriptionChanged()) {
            sections |= 0x08;
            p.Text(c.GetDescription(), CSendEngine::kTextFieldSize);
        }
        if (c.IsKeypanelPollingIDChanged() || c.IsKeypanelPollingBaudChanged()) {
            sections |= 0x10;
            p.U8(c.GetKeypanelPollingID());
            p.U32(c.GetKeypanelPollingBaud());
        }
        if (c.IsVADThresholdChanged()) {
            sections |= 0x20;
            p.I16(c.GetVADThreshold());
        }
        // The channel reports a change that belongs to none of the sections above. Its reserved
        // mask is dropped and its channel bit stays clear, so the next channel's block starts
        // where this one would have.
        if (sections == 0) {
            p.CutBack(sectionsAt);
            continue;
        }
        channelMask |= 1u << ch;
        p.Put16(sectionsAt, sections);
    }
    // This happens although AnyChannelChanged was true, for example when only a channel beyond the
    // visible count has changed.
    if (channelMask == 0)
        return {};
    p.Put32(channelMaskAt, channelMask);
    return p.Take();
}

// One changed entry sends the whole table: the entries carry no index or mask, so their position
// alone tells which user they belong to. All kUserCount entries must therefore be written, in
// order.
std::vector<std::uint8_t> AuthTablePayload(const CLUMDevice& device)
{
    if (!device.AnyAuthEntryChanged())
        return {};
    Payload p;
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        const CAuthEntry& entry = *device.GetAuthEntry(i);
        p.U16(entry.GetRights());
        // This byte goes before the password and tells which of the two forms below follows.
        p.U8(entry.IsPasswordEncoded() ? 1 : 0);
        p.FilledText(entry.GetUser(), CAuthEntry::kUserSize);
        if (entry.IsPasswordEncoded()) {
            // An encoded password is copied as it is, with neither text conversion nor filler, and
            // only the closing 0 is added.
            p.Raw(entry.GetPasswordRaw());
            p.U8(0);
        } else {
            p.FilledText(entry.GetPassword(), CAuthEntry::kPasswordSize);
        }
    }
    std::vector<std::uint8_t> bytes = p.Take();
    // Runs in place over the finished table, rights and flag bytes included, so nothing can be
    // appended afterwards.
    Scramble(bytes);
    return bytes;
}

// All fields are sent when any SNMP setting has changed, with no mask. The field order matches the
// one ParseSnmpConfig reads. Texts and flag take 3 * 101 + 3 * 65 + 1 = 499 bytes, followed by 4
// bytes for each host of the two lists.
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
    // Any nonzero setting is sent as 1.
    p.U8(device.GetUseHostList() != 0 ? 1 : 0);
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i)
        p.U32(device.GetValidHost(i));
    for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i)
        p.U32(device.GetTrapTarget(i));
    return p.Take();
}

} // namespace

// Picks the builder for a message type. An empty result stands for an unknown type as well as for
// a builder that found nothing to send. The change flags are only read here, so building the same
// message twice is possible until they are cleared elsewhere.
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
