/*
 * Decodes the "CMD" frames of the change-sending connection and builds the short answers to them.
 * SimFrameSize finds where a frame ends in a growing input buffer, ReadSimFrame splits off its
 * sequence and type, and the function for that type then decodes the payload. The settings
 * decoders write into the caller's state while they read, so a refusal can leave earlier fields
 * already changed. Reader does the bounds checks for variable layouts; fixed layouts are first
 * checked by their total size.
 */
#include "simsendframes.h"

#include <algorithm>
#include <cstring>

#include "model/scramble.h"
#include "simwire.h"

namespace lumo::sim {
namespace {

// Reads big-endian values from a payload, refusing to read past it.
class Reader
{
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool U8(std::uint8_t* v)
    {
        // A refused read leaves both at_ and *v as they were.
        if (!Has(1))
            return false;
        *v = bytes_[at_++];
        return true;
    }
    bool U16(std::uint16_t* v)
    {
        if (!Has(2))
            return false;
        *v = ReadBE16(bytes_, at_);
        at_ += 2;
        return true;
    }
    bool U32(std::uint32_t* v)
    {
        if (!Has(4))
            return false;
        *v = ReadBE32(bytes_, at_);
        at_ += 4;
        return true;
    }
    // The width on the wire follows from the size of T: one byte for a one-byte type, otherwise
    // two. The cast brings back the sign, so 0xFD read into an 8-bit field becomes -3.
    template <typename T> bool Signed(T* v)
    {
        if constexpr (sizeof(T) == 1) {
            std::uint8_t u = 0;
            if (!U8(&u))
                return false;
            *v = static_cast<T>(u);
        } else {
            std::uint16_t u = 0;
            if (!U16(&u))
                return false;
            *v = static_cast<T>(u);
        }
        return true;
    }
    // A zero-terminated text in a field of `width` bytes.
    bool Text(std::size_t width, std::string* text)
    {
        if (!Has(width))
            return false;
        const auto field = bytes_.subspan(at_, width);
        // The terminator must lie inside the field, so a 64-byte field holds at most 63
        // characters. Bytes after the zero are skipped along with the field.
        const auto end = std::find(field.begin(), field.end(), 0);
        if (end == field.end())
            return false;
        text->assign(field.begin(), end);
        at_ += width;
        return true;
    }
    bool AtEnd() const { return at_ == bytes_.size(); }

private:
    // The subtraction cannot wrap, because at_ advances only after this check has passed.
    bool Has(std::size_t n) const { return bytes_.size() - at_ >= n; }

    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
};

// The key index starts at 0 for each field, so two fields must be passed separately. The end is
// looked for after the XOR, since a scrambled byte may be zero in mid-text; without a zero the
// whole field is the text.
std::string Unscrambled(std::span<const std::uint8_t> field)
{
    const auto key = ScrambleKey();
    std::string text;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = static_cast<char>(field[i] ^ key[i % 4]);
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

} // namespace

int SimFrameSize(std::span<const std::uint8_t> bytes, std::size_t maxPayload)
{
    if (bytes.empty())
        return 0;
    const std::size_t have = std::min<std::size_t>(bytes.size(), 5);
    // Compares only the bytes that have arrived: "CM" still waits for more, while "CX" is refused
    // at once.
    if (std::memcmp(bytes.data(), "CMD", std::min<std::size_t>(have, 3)) != 0)
        return -1;
    if (bytes.size() < 5)
        return 0;
    const std::uint16_t length = ReadBE16(bytes, 3);
    // The length counts the sequence and type, four bytes, plus the payload, but not the "CMD" and
    // the length field itself. A length of 6 therefore makes a frame of 11 bytes.
    if (length < 4 || length > maxPayload + 4)
        return -1;
    const std::size_t total = std::size_t{length} + 5;
    return bytes.size() >= total ? static_cast<int>(total) : 0;
}

SimFrame ReadSimFrame(std::span<const std::uint8_t> frame)
{
    // Needs a whole frame as measured by SimFrameSize; its minimum length of 4 guarantees the nine
    // header bytes read here.
    SimFrame f;
    f.sequence = ReadBE16(frame, 5);
    f.type = ReadBE16(frame, 7);
    f.payload.assign(frame.begin() + 9, frame.end());
    return f;
}

std::vector<std::uint8_t> MakeSimAck(std::uint16_t sequence, std::uint16_t type,
                                     std::uint16_t status, bool nak)
{
    SimBytes b;
    for (char c : std::string_view(nak ? "NAK" : "ACK"))
        b.U8(static_cast<std::uint8_t>(c));
    b.U16(6);
    b.U16(sequence);
    b.U16(type);
    b.U16(status);
    return b.Take();
}

bool ReadSimLogin(std::span<const std::uint8_t> payload, std::string* user, std::string* password)
{
    // Two fields of 40 scrambled bytes, each followed by an unscrambled zero at offsets 40 and 81.
    if (payload.size() != 82 || payload[40] != 0 || payload[81] != 0)
        return false;
    *user = Unscrambled(payload.subspan(0, 40));
    *password = Unscrambled(payload.subspan(41, 40));
    return true;
}

bool ApplySimDevicePayload(std::span<const std::uint8_t> payload, SimDeviceState& s)
{
    Reader r(payload);
    std::uint16_t mask = 0;
    // At least one section must be present and no bit above 0x20. Sections follow in bit order
    // without gaps: mask 0x0011 means 2 + 12 + 1 = 15 bytes.
    if (!r.U16(&mask) || mask == 0 || (mask & ~0x3F) != 0)
        return false;
    if (mask & 0x01) {
        if (!r.U32(&s.configIPAddress) || !r.U32(&s.netmask) || !r.U32(&s.gateway))
            return false;
    }
    if (mask & 0x02) {
        if (!r.U32(&s.ports[0].ipAddress) || !r.U32(&s.ports[0].baudRate))
            return false;
    }
    if (mask & 0x04) {
        if (!r.Text(64, &s.description))
            return false;
        // The identify reply names the device by its description.
        s.name = s.description;
    }
    if (mask & 0x08) {
        if (!r.U8(&s.gpioMode) || !r.U8(&s.gpioKeypanel) || !r.U32(&s.gpioIPAddress))
            return false;
    }
    if ((mask & 0x10) && !r.U8(&s.ethernetState))
        return false;
    if (mask & 0x20) {
        std::uint16_t ports = 0;
        if (!r.U16(&ports) || ports == 0 || (ports & ~0x3) != 0)
            return false;
        // Only the ports named in the mask take up space, ten bytes each. With ports = 2 the first
        // port is passed over and the next bytes belong to the second. These values also replace
        // what section 0x02 wrote to the first port.
        for (int p = 0; p < 2; ++p) {
            if (!(ports & (1 << p)))
                continue;
            SimPort& port = s.ports[static_cast<std::size_t>(p)];
            if (!r.U32(&port.ipAddress) || !r.U16(&port.destPort) || !r.U32(&port.baudRate))
                return false;
        }
    }
    // Surplus bytes make the message malformed even though its values have been written by now.
    return r.AtEnd();
}

bool ApplySimChannelsPayload(std::span<const std::uint8_t> payload, SimDeviceState& s)
{
    Reader r(payload);
    std::uint32_t channels = 0;
    if (!r.U32(&channels) || channels == 0 || (channels & ~0xFFFFu) != 0)
        return false;
    // Each selected channel brings its own section mask. Channels 0x5 with sections 0x02 for both
    // means 4 + 2 * (2 + 1) = 10 bytes, for channels 0 and 2.
    for (std::size_t ch = 0; ch < 16; ++ch) {
        if (!(channels & (1u << ch)))
            continue;
        SimChannel& c = s.channels[ch];
        std::uint16_t sections = 0;
        if (!r.U16(&sections) || sections == 0 || (sections & ~0x3F) != 0)
            return false;
        if (sections & 0x01) {
            if (!r.U32(&c.destIPAddress) || !r.U8(&c.destType) || !r.U8(&c.destChannel))
                return false;
        }
        if ((sections & 0x02) && !r.U8(&c.codingProfile))
            return false;
        if (sections & 0x04) {
            if (!r.Signed(&c.inputGain) || !r.Signed(&c.outputGain))
                return false;
        }
        if ((sections & 0x08) && !r.Text(64, &c.description))
            return false;
        if (sections & 0x10) {
            if (!r.U8(&c.pollingID) || !r.U32(&c.pollingBaud))
                return false;
        }
        if ((sections & 0x20) && !r.Signed(&c.vadThreshold))
            return false;
    }
    return r.AtEnd();
}

bool ApplySimAuthTablePayload(std::span<const std::uint8_t> payload, SimDeviceState& s)
{
    // Five entries of 125 bytes: rights (2), encoded flag (1), user (40), zero, password (80),
    // zero.
    if (payload.size() != 625)
        return false;
    // Scramble works in place, so it gets a copy of the read-only payload.
    std::vector<std::uint8_t> plain(payload.begin(), payload.end());
    Scramble(plain);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::span<const std::uint8_t> entry(plain.data() + i * 125, 125);
        Reader r(entry);
        SimAccount& account = s.accounts[i];
        std::uint8_t encoded = 0;
        if (!r.U16(&account.rights) || !r.U8(&encoded) || encoded > 1)
            return false;
        if (entry[43] != 0 || entry[124] != 0)
            return false;
        const auto user = entry.subspan(3, 40);
        account.user.assign(user.begin(), std::find(user.begin(), user.end(), 0));
        const auto password = entry.subspan(44, 80);
        if (encoded) {
            // The device keeps its encoded form; a login with it is not possible here.
            std::copy(password.begin(), password.end(), account.key.begin());
        } else {
            // A plain password needs its zero within the 80 bytes, whereas a user name may fill
            // all 40.
            const auto end = std::find(password.begin(), password.end(), 0);
            if (end == password.end())
                return false;
            account.password.assign(password.begin(), end);
        }
    }
    return true;
}

bool ApplySimSnmpPayload(std::span<const std::uint8_t> payload, SimDeviceState& s)
{
    // Three texts of 101 bytes, three of 65 and the flag take 499 bytes, which leaves 40 for ten
    // addresses.
    if (payload.size() != 539)
        return false;
    Reader r(payload);
    std::uint8_t useHostList = 0;
    if (!r.Text(101, &s.sysName) || !r.Text(101, &s.sysLocation) || !r.Text(101, &s.contactInfo) ||
        !r.Text(65, &s.readCommunity) || !r.Text(65, &s.writeCommunity) ||
        !r.Text(65, &s.trapCommunity) || !r.U8(&useHostList) || useHostList > 1)
        return false;
    s.useHostList = useHostList;
    for (std::uint32_t& host : s.validHosts)
        if (!r.U32(&host))
            return false;
    for (std::uint32_t& host : s.trapTargets)
        if (!r.U32(&host))
            return false;
    return r.AtEnd();
}

} // namespace lumo::sim
