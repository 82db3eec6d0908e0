/*
 * Turns setup file XML into changes on a CLUMDevice by walking the parsed tree against constant
 * tag tables. ReadSetupText parses the text, copies the device and runs a SetupReader over the
 * document; the copy replaces the device once a DEVICE element has been seen. ReadXmlNode looks up
 * an element's name in the table for its level, calls the row's handler and hands port, slot and
 * channel choices down to the children in a SetupReadContext. Section handlers run before their
 * children, so they can clear or select what the value handlers then fill. A refused value is
 * skipped and does not fail the load.
 */
#include "model/setupfilereader.h"

#include <cstring>
#include <vector>

#include <tinyxml2.h>

#include "model/authentry.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumchannel.h"
#include "model/lumdevice.h"
#include "model/setupfileformat.h"
#include "model/textlimits.h"
#include "platform/numtext.h"
#include "platform/readfile.h"
#include "platform/textcodec.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

namespace sf = setupfile;

// The context, the handler type and the table row refer to one another, so these names must be
// known before any of them is defined.
class SetupReader;
struct SetupTagEntry;

// What travels down the walk. Each level works on its own copy, so what a handler changes
// reaches the children of its element and never the element's siblings.
struct SetupReadContext
{
    // Null until the document node installs kRootTable; an element met while it is null is skipped
    // with its whole subtree.
    const SetupTagEntry* table = nullptr;
    // Chosen by OnChannel from the ID attribute. It stays null when there is no valid ID, and the
    // OnCh handlers then return without touching the device.
    CLUMChannel* channel = nullptr;
    const SetupTagEntry* entry = nullptr; // row of the nearest enclosing handler
    // Set together with entry. Section handlers read the ID attribute from it, and OnCapability
    // reads the element name.
    const tinyxml2::XMLElement* element = nullptr;
    // A view into the parsed document, not a copy, so it must not be kept beyond the document's
    // lifetime.
    std::string_view text;
    // The caller's choice whether loaded values are flagged as changed; handlers pass it on to the
    // model's Changed setters.
    bool mark = false;
    // Zero-based port under PASS_THROUGH, or user slot under USER. A value of -1 means none was
    // chosen, and the child handlers then do nothing.
    int index = -1;
};

using SetupHandler = void (SetupReader::*)(SetupReadContext&);

// A section handler acts once, on entering its element; a value handler runs on entering
// (with empty text) and again for each text inside the element.
enum class HandlerKind
{
    Section,
    Value,
};

struct SetupTagEntry
{
    const char* name; // null ends the table
    // Table for the element's children. Null keeps the current table, so an element nested in a
    // value element is still looked up among that element's siblings.
    const SetupTagEntry* next;
    // Null for an element that merely switches tables; context.entry then stays on the enclosing
    // row.
    SetupHandler handler;
    HandlerKind kind;
};

// Holds the state of one read. It keeps references to the device and the options, so both must
// outlive it, and sawDevice_ is not reset, so each document needs a new reader.
class SetupReader
{
public:
    SetupReader(CLUMDevice& device, const SetupFileOptions& options)
        : device_(device), options_(options)
    {
    }

    // True when the document held a DEVICE element.
    bool Read(const tinyxml2::XMLDocument& document, bool mark);

    // The handlers are public because the tables below, outside the class, take their addresses.
    // They share one signature so that a single pointer type can reach them all.
    void OnDevice(SetupReadContext& context);
    void OnDevType(SetupReadContext& context);
    void OnDescription(SetupReadContext& context);
    void OnIpAddress(SetupReadContext& context);
    void OnNetmask(SetupReadContext& context);
    void OnGateway(SetupReadContext& context);
    void OnAutoNegotiate(SetupReadContext& context);
    void OnEthernetSpeed(SetupReadContext& context);
    void OnEthernetDuplex(SetupReadContext& context);
    void OnNumChannels(SetupReadContext& context);
    void OnNumGpio(SetupReadContext& context);
    void OnNumPassThroughPorts(SetupReadContext& context);
    void OnPassThrough(SetupReadContext& context);
    void OnCapabilities(SetupReadContext& context);
    void OnChannel(SetupReadContext& context);
    void OnAuthentication(SetupReadContext& context);
    void OnSnmpConfig(SetupReadContext& context);

    void OnPTIpAddress(SetupReadContext& context);
    void OnPTDestPort(SetupReadContext& context);
    void OnPTBaudRate(SetupReadContext& context);

    void OnGpioMode(SetupReadContext& context);
    void OnGpioIpAddress(SetupReadContext& context);
    void OnGpioKeypanel(SetupReadContext& context);

    void OnCapability(SetupReadContext& context);

    void OnChDescription(SetupReadContext& context);
    void OnChDestIpAddress(SetupReadContext& context);
    void OnChDestType(SetupReadContext& context);
    void OnChDestChannel(SetupReadContext& context);
    void OnChCodingProfile(SetupReadContext& context);
    void OnChVadThreshold(SetupReadContext& context);
    void OnChInputGain(SetupReadContext& context);
    void OnChOutputGain(SetupReadContext& context);
    void OnChPollingId(SetupReadContext& context);
    void OnChPollingBaudRate(SetupReadContext& context);

    void OnUser(SetupReadContext& context);
    void OnKey(SetupReadContext& context);

    void OnSysName(SetupReadContext& context);
    void OnSysLocation(SetupReadContext& context);
    void OnContactInfo(SetupReadContext& context);
    void OnReadCommunity(SetupReadContext& context);
    void OnWriteCommunity(SetupReadContext& context);
    void OnTrapCommunity(SetupReadContext& context);
    void OnUseHostList(SetupReadContext& context);
    void OnValidHost(SetupReadContext& context);
    void OnTrapTarget(SetupReadContext& context);

private:
    // Takes the context by value on purpose: that copy is what keeps one element's choices away
    // from its siblings.
    void ReadXmlNode(const tinyxml2::XMLNode* node, SetupReadContext context);
    // Tested again in the child handlers, because the walk still descends into AUTHENTICATION
    // after OnAuthentication has returned early.
    bool AuthAllowed() const { return !options_.hideAuthTable && device_.IsLoginAdmin(); }
    bool SnmpAllowed() const { return !options_.hideSnmpConfig && device_.IsLoginAdmin(); }

    CLUMDevice& device_;
    const SetupFileOptions& options_;
    bool sawDevice_ = false;
};

constexpr HandlerKind kValue = HandlerKind::Value;
constexpr HandlerKind kSection = HandlerKind::Section;

// Tables are written innermost first, since a row can point only to a table already declared. The
// closing null row is what stops FindTag, so it must stay last.
constexpr SetupTagEntry kPassThroughTable[] = {
    {sf::kIpAddress, nullptr, &SetupReader::OnPTIpAddress, kValue},
    {sf::kDestPort, nullptr, &SetupReader::OnPTDestPort, kValue},
    {sf::kBaudRate, nullptr, &SetupReader::OnPTBaudRate, kValue},
    {nullptr, nullptr, nullptr, kValue},
};

// IPADDRESS also appears in the device and pass-through tables; the table in force decides which
// handler, and so which field, the same name reaches.
constexpr SetupTagEntry kGpioTable[] = {
    {sf::kMode, nullptr, &SetupReader::OnGpioMode, kValue},
    {sf::kIpAddress, nullptr, &SetupReader::OnGpioIpAddress, kValue},
    {sf::kKeypanel, nullptr, &SetupReader::OnGpioKeypanel, kValue},
    {nullptr, nullptr, nullptr, kValue},
};

// One handler serves all these rows and tells them apart by element name. A further entry in
// CapabilityNames needs its own row here to be read.
constexpr SetupTagEntry kCapabilityTable[] = {
    {CapabilityNames[0].name, nullptr, &SetupReader::OnCapability, kValue},
    {CapabilityNames[1].name, nullptr, &SetupReader::OnCapability, kValue},
    {CapabilityNames[2].name, nullptr, &SetupReader::OnCapability, kValue},
    {CapabilityNames[3].name, nullptr, &SetupReader::OnCapability, kValue},
    {CapabilityNames[4].name, nullptr, &SetupReader::OnCapability, kValue},
    {nullptr, nullptr, nullptr, kValue},
};

constexpr SetupTagEntry kChannelTable[] = {
    {sf::kDescription, nullptr, &SetupReader::OnChDescription, kValue},
    {sf::kDestIpAddress, nullptr, &SetupReader::OnChDestIpAddress, kValue},
    {sf::kDestType, nullptr, &SetupReader::OnChDestType, kValue},
    {sf::kDestChannel, nullptr, &SetupReader::OnChDestChannel, kValue},
    {sf::kCodingProfile, nullptr, &SetupReader::OnChCodingProfile, kValue},
    {sf::kVadThreshold, nullptr, &SetupReader::OnChVadThreshold, kValue},
    {sf::kInputGain, nullptr, &SetupReader::OnChInputGain, kValue},
    {sf::kOutputGain, nullptr, &SetupReader::OnChOutputGain, kValue},
    {sf::kPollingId, nullptr, &SetupReader::OnChPollingId, kValue},
    {sf::kPollingBaudRate, nullptr, &SetupReader::OnChPollingBaudRate, kValue},
    {nullptr, nullptr, nullptr, kValue},
};

constexpr SetupTagEntry kUserTable[] = {
    {sf::kKey, nullptr, &SetupReader::OnKey, kValue},
    {nullptr, nullptr, nullptr, kValue},
};

// USER is a section, so the slot OnUser picks is in the context before KEY is read.
constexpr SetupTagEntry kUserListTable[] = {
    {sf::kUser, kUserTable, &SetupReader::OnUser, kSection},
    {nullptr, nullptr, nullptr, kValue},
};

constexpr SetupTagEntry kSnmpTable[] = {
    {sf::kSysName, nullptr, &SetupReader::OnSysName, kValue},
    {sf::kSysLocation, nullptr, &SetupReader::OnSysLocation, kValue},
    {sf::kContactInfo, nullptr, &SetupReader::OnContactInfo, kValue},
    {sf::kReadCommunity, nullptr, &SetupReader::OnReadCommunity, kValue},
    {sf::kWriteCommunity, nullptr, &SetupReader::OnWriteCommunity, kValue},
    {sf::kTrapCommunity, nullptr, &SetupReader::OnTrapCommunity, kValue},
    {sf::kUseHostList, nullptr, &SetupReader::OnUseHostList, kValue},
    {sf::kValidHost, nullptr, &SetupReader::OnValidHost, kValue},
    {sf::kTrapTarget, nullptr, &SetupReader::OnTrapTarget, kValue},
    {nullptr, nullptr, nullptr, kValue},
};

// Elements are found by name, so the order of the rows does not matter, but a name may appear
// once: FindTag returns the first match. GPIO has no handler because it has nothing to select or
// clear before its children.
constexpr SetupTagEntry kDeviceTable[] = {
    {sf::kDevType, nullptr, &SetupReader::OnDevType, kValue},
    {sf::kDescription, nullptr, &SetupReader::OnDescription, kValue},
    {sf::kIpAddress, nullptr, &SetupReader::OnIpAddress, kValue},
    {sf::kNetmask, nullptr, &SetupReader::OnNetmask, kValue},
    {sf::kGateway, nullptr, &SetupReader::OnGateway, kValue},
    {sf::kAutoNegotiate, nullptr, &SetupReader::OnAutoNegotiate, kValue},
    {sf::kEthernetSpeed, nullptr, &SetupReader::OnEthernetSpeed, kValue},
    {sf::kEthernetDuplex, nullptr, &SetupReader::OnEthernetDuplex, kValue},
    {sf::kNumChannels, nullptr, &SetupReader::OnNumChannels, kValue},
    {sf::kNumGpio, nullptr, &SetupReader::OnNumGpio, kValue},
    {sf::kNumPassThroughPorts, nullptr, &SetupReader::OnNumPassThroughPorts, kValue},
    {sf::kPassThrough, kPassThroughTable, &SetupReader::OnPassThrough, kSection},
    {sf::kGpio, kGpioTable, nullptr, kSection},
    {sf::kCapabilities, kCapabilityTable, &SetupReader::OnCapabilities, kSection},
    {sf::kChannel, kChannelTable, &SetupReader::OnChannel, kSection},
    {sf::kAuthentication, kUserListTable, &SetupReader::OnAuthentication, kSection},
    {sf::kSnmpConfig, kSnmpTable, &SetupReader::OnSnmpConfig, kSection},
    {nullptr, nullptr, nullptr, kValue},
};

// DEVICE counts as a setup only at the top level; under any other root element it is not reached,
// and Read returns false.
constexpr SetupTagEntry kRootTable[] = {
    {sf::kDevice, kDeviceTable, &SetupReader::OnDevice, kSection},
    {nullptr, nullptr, nullptr, kValue},
};

// Exact, case-sensitive match. The table must be non-null and end with a null name, as nothing
// else bounds the loop.
const SetupTagEntry* FindTag(const SetupTagEntry* table, const char* name)
{
    for (; table->name != nullptr; ++table) {
        if (std::strcmp(table->name, name) == 0)
            return table;
    }
    return nullptr;
}

// The C runtime's text-to-integer reading: blanks, a sign, digits; no digits gives 0.
long long Number(std::string_view text)
{
    return TextToInt64(text);
}

// An unsigned reading: a negative number is a very large one and fails every upper bound.
bool UnsignedAtMost(std::string_view text, long long bound, long long& value)
{
    // value is written even when the test fails, so callers must check the result before using it.
    // With a bound of 15, "15" passes while "16" and "-1" are refused.
    value = Number(text);
    return value >= 0 && value <= bound;
}

// For ranges that may include negative numbers. As above, value holds the number read even when it
// is out of range.
bool SignedWithin(std::string_view text, long long low, long long high, long long& value)
{
    value = Number(text);
    return value >= low && value <= high;
}

// The empty text and 255.255.255.255 are refused like any text that is no address.
bool Address(std::string_view text, std::uint32_t& address)
{
    // Value handlers are first called with empty text. Refusing it here means that entering an
    // address element leaves the stored address as it is.
    if (text.empty())
        return false;
    address = ParseIPAddress(text);
    return address != kInvalidIPAddress;
}

// Compares with the names in the string table, so changing one of those texts changes which files
// are recognized. A name that matches none gives kUnknownDeviceType and is not treated as an
// error.
DeviceType TypeFromName(std::string_view text)
{
    for (unsigned type = 0; type < kDeviceTypeCount; ++type) {
        if (LoadStr(DeviceTypeTable[type].nameId) == text)
            return static_cast<DeviceType>(type);
    }
    return kUnknownDeviceType;
}

bool LengthAtMost(std::string_view text, std::size_t limit)
{
    // Measured with Utf8Length, not text.size(), which counts bytes: "Süd" takes 4 bytes in UTF-8
    // for 3 characters.
    return Utf8Length(text) <= limit;
}

// The result depends on DEVICE alone; values refused along the way do not change it.
bool SetupReader::Read(const tinyxml2::XMLDocument& document, bool mark)
{
    SetupReadContext context;
    context.mark = mark;
    ReadXmlNode(&document, context);
    return sawDevice_;
}

// Walks depth first. For a CHANNEL with ID="2" holding INPUT_GAIN 3, OnChannel puts GetChannel(1)
// in this level's copy, then OnChInputGain runs with empty text on entry and with "3" at the text
// node.
void SetupReader::ReadXmlNode(const tinyxml2::XMLNode* node, SetupReadContext context)
{
    if (node == nullptr)
        return;
    // Tested first because the walk starts at the document node, which is neither an element nor
    // text but has children to visit.
    if (node->ToDocument() != nullptr) {
        context.table = kRootTable;
    } else if (const tinyxml2::XMLElement* element = node->ToElement()) {
        if (context.table == nullptr)
            return;
        const SetupTagEntry* row = FindTag(context.table, element->Name());
        // An unknown element is dropped with everything inside it, so a file with additional
        // elements still loads.
        if (row == nullptr)
            return;
        if (row->handler != nullptr) {
            // Both are set before the call because the handler may read the element, and the text
            // nodes below find their handler through entry.
            context.element = element;
            context.entry = row;
            (this->*row->handler)(context);
        }
        // Switched after the handler has run, so it affects the children's lookup and not the
        // element itself.
        if (row->next != nullptr)
            context.table = row->next;
    } else if (const tinyxml2::XMLText* text = node->ToText()) {
        // Text directly inside a section is ignored. Text split by a comment or nested element
        // arrives as several nodes, each a separate call, so the last accepted piece wins.
        if (context.entry != nullptr && context.entry->kind == HandlerKind::Value) {
            const char* value = text->Value();
            context.text = value != nullptr ? std::string_view(value) : std::string_view();
            (this->*context.entry->handler)(context);
        }
        return;
    } else {
        // Comments, the XML declaration and unknown nodes carry no settings.
        return;
    }
    for (const tinyxml2::XMLNode* child = node->FirstChild(); child != nullptr;
         child = child->NextSibling())
        ReadXmlNode(child, context);
}

void SetupReader::OnDevice(SetupReadContext&)
{
    sawDevice_ = true;
}

void SetupReader::OnDevType(SetupReadContext& context)
{
    // Unlike most values, an unrecognized text is applied too, as the unknown type.
    device_.SetType(TypeFromName(context.text));
}

void SetupReader::OnDescription(SetupReadContext& context)
{
    // The call on entering has already set an empty description, so a text over the limit leaves
    // it empty and does not bring back the previous one.
    if (!LengthAtMost(context.text, kMaxDescriptionLength))
        return;
    device_.SetDescription(std::string(context.text), true);
    // The flag is written after the value, so it ends up as mark says whatever the setter did to
    // it. The other handlers keep the same order.
    device_.SetDescriptionChanged(context.mark);
}

void SetupReader::OnIpAddress(SetupReadContext& context)
{
    std::uint32_t address = 0;
    if (!Address(context.text, address))
        return;
    // The file has one address, which becomes both the device's address and its configured one;
    // the changed flag set here belongs to the latter.
    device_.SetIPAddress(address);
    device_.SetConfigIPAddress(address, true);
    device_.SetConfigIPAddressChanged(context.mark);
}

void SetupReader::OnNetmask(SetupReadContext& context)
{
    std::uint32_t address = 0;
    if (!Address(context.text, address))
        return;
    device_.SetNetmask(address, true);
    device_.SetNetmaskChanged(context.mark);
}

void SetupReader::OnGateway(SetupReadContext& context)
{
    std::uint32_t address = 0;
    if (!Address(context.text, address))
        return;
    device_.SetGateway(address, true);
    device_.SetGatewayChanged(context.mark);
}

// Reads the state, alters one bit and writes it back, so the three Ethernet elements can come in
// any order without undoing each other. With bit 0x02, state 0x05 becomes 0x07 when on, and 0x07
// becomes 0x05 when off.
void ApplyEthernetBit(CLUMDevice& device, std::uint8_t bit, bool on, bool mark)
{
    const std::uint8_t state = device.GetEthernetState();
    device.SetEthernetState(static_cast<std::uint8_t>(on ? state | bit : state & ~bit), true);
    device.SetEthernetStateChanged(mark);
}

void SetupReader::OnAutoNegotiate(SetupReadContext& context)
{
    // Empty text reads as 0, so entering the element clears the bit and a text of "1" then sets
    // it.
    const long long value = Number(context.text);
    if (value != 0 && value != 1)
        return;
    ApplyEthernetBit(device_, CLUMDevice::kEthAutoNegotiate, value == 1, context.mark);
}

void SetupReader::OnEthernetSpeed(SetupReadContext& context)
{
    const long long value = Number(context.text);
    // The 0 read from empty text is neither speed, so an empty element keeps the current bit.
    if (value != sf::kSpeed10 && value != sf::kSpeed100)
        return;
    ApplyEthernetBit(device_, CLUMDevice::kEthSpeed100, value == sf::kSpeed100, context.mark);
}

void SetupReader::OnEthernetDuplex(SetupReadContext& context)
{
    // Exact comparison: any other text, including the empty one on entry, leaves the duplex bit
    // alone.
    if (context.text == sf::kDuplexFull)
        ApplyEthernetBit(device_, CLUMDevice::kEthFullDuplex, true, context.mark);
    else if (context.text == sf::kDuplexHalf)
        ApplyEthernetBit(device_, CLUMDevice::kEthFullDuplex, false, context.mark);
}

void SetupReader::OnNumChannels(SetupReadContext& context)
{
    long long value = 0;
    // The count becomes 0 on entering the element and stays 0 if the text is above the bound.
    if (UnsignedAtMost(context.text, CLUMDevice::kChannelCount, value))
        device_.SetChannelCount(static_cast<std::uint16_t>(value));
}

void SetupReader::OnNumGpio(SetupReadContext& context)
{
    long long value = 0;
    // kMaxGpio is 8, so "8" is stored, while "9" is refused and leaves the 0 set on entry.
    if (UnsignedAtMost(context.text, sf::kMaxGpio, value))
        device_.SetGPIOCount(static_cast<std::uint16_t>(value));
}

void SetupReader::OnNumPassThroughPorts(SetupReadContext& context)
{
    long long value = 0;
    if (UnsignedAtMost(context.text, CLUMDevice::kPortCount, value))
        device_.SetPortCount(static_cast<std::uint16_t>(value));
}

// The writer numbers ports and channels from 1; other numbers (even ones that wrap to a valid
// index in 8 bits) are no port.
void SetupReader::OnPassThrough(SetupReadContext& context)
{
    const char* id = context.element->Attribute(sf::kAttrId);
    // An element without an ID means the first port. An ID that is present but invalid leaves
    // index at -1, so its children are ignored.
    if (id == nullptr) {
        context.index = 0;
        return;
    }
    long long number = 0;
    // The lower bound matters because 0, also the reading of a text without digits, would give
    // index -1. ID "1" becomes index 0.
    if (UnsignedAtMost(id, CLUMDevice::kPortCount, number) && number >= 1)
        context.index = static_cast<int>(number - 1);
}

void SetupReader::OnCapabilities(SetupReadContext&)
{
    // Starts from no capabilities, so one the file does not list ends up off.
    device_.SetCapabilities(0);
}

void SetupReader::OnChannel(SetupReadContext& context)
{
    const char* id = context.element->Attribute(sf::kAttrId);
    // Without an ID no channel is selected and the children have no effect; there is no default as
    // there is for ports.
    if (id == nullptr)
        return;
    long long number = 0;
    if (UnsignedAtMost(id, CLUMDevice::kChannelCount, number) && number >= 1)
        context.channel = device_.GetChannel(static_cast<std::size_t>(number - 1));
}

void SetupReader::OnAuthentication(SetupReadContext& context)
{
    // Returning before the loop keeps the existing users; OnUser and OnKey make the same test and
    // stay idle too.
    if (!AuthAllowed())
        return;
    // The whole table is reset before any USER is read, so the file's users replace the device's
    // and are not added to them. An AUTHENTICATION element without users therefore resets every
    // entry.
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        CAuthEntry* entry = device_.GetAuthEntry(i);
        if (entry == nullptr)
            continue;
        entry->ResetNoRights();
        entry->GetChangeFlags().SetAll(context.mark ? 1 : 0);
    }
}

// Blanks the whole block first, so settings absent from the file do not survive from the device.
// The host slots must be 0 before the children run, because OnValidHost and OnTrapTarget fill the
// first slot that holds 0.
void SetupReader::OnSnmpConfig(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    device_.SetSysName(std::string(), true);
    device_.SetSysLocation(std::string(), true);
    device_.SetContactInfo(std::string(), true);
    device_.SetReadCommunity(std::string(), true);
    device_.SetWriteCommunity(std::string(), true);
    device_.SetTrapCommunity(std::string(), true);
    device_.SetUseHostList(0, true);
    for (std::size_t slot = 0; slot < CLUMDevice::kHostCount; ++slot) {
        device_.SetValidHost(slot, 0, true);
        device_.SetTrapTarget(slot, 0, true);
    }
    device_.SetSnmpChanged(context.mark);
}

void SetupReader::OnPTIpAddress(SetupReadContext& context)
{
    std::uint32_t address = 0;
    // The index is tested before anything else because -1 converted to std::size_t would be a huge
    // port number.
    if (context.index < 0 || !Address(context.text, address))
        return;
    const auto port = static_cast<std::size_t>(context.index);
    device_.SetPTIPAddress(port, address, true);
    device_.SetPTIPAddressChanged(port, context.mark);
}

void SetupReader::OnPTDestPort(SetupReadContext& context)
{
    if (context.index < 0)
        return;
    const auto port = static_cast<std::size_t>(context.index);
    device_.SetPTDestPort(port, static_cast<std::uint16_t>(Number(context.text)), true);
    device_.SetPTDestPortChanged(port, context.mark);
}

void SetupReader::OnPTBaudRate(SetupReadContext& context)
{
    if (context.index < 0)
        return;
    const auto port = static_cast<std::size_t>(context.index);
    device_.SetPTBaudRate(port, static_cast<std::uint32_t>(Number(context.text)), true);
    device_.SetPTBaudRateChanged(port, context.mark);
}

void SetupReader::OnGpioMode(SetupReadContext& context)
{
    device_.SetGPIOMode(static_cast<std::uint8_t>(Number(context.text)), true);
    device_.SetGPIOModeChanged(context.mark);
}

void SetupReader::OnGpioIpAddress(SetupReadContext& context)
{
    std::uint32_t address = 0;
    if (!Address(context.text, address))
        return;
    device_.SetGPIOIPAddress(address, true);
    device_.SetGPIOIPAddressChanged(context.mark);
}

void SetupReader::OnGpioKeypanel(SetupReadContext& context)
{
    device_.SetGPIOKeypanel(static_cast<std::uint8_t>(Number(context.text)), true);
    device_.SetGPIOKeypanelChanged(context.mark);
}

void SetupReader::OnCapability(SetupReadContext& context)
{
    const long long value = Number(context.text);
    // Other numbers are ignored. Empty text gives 0, so the flag is cleared on entry and set again
    // by "1".
    if (value != 0 && value != 1)
        return;
    std::uint32_t flags = device_.GetCapabilities();
    // The name comes from the element because all the capability rows share this handler. The
    // flags are read, changed and written back so that the other capabilities keep their bits.
    SetCapabilityFlag(context.element->Name(), value == 1 ? sf::kTrue : sf::kFalse, flags);
    device_.SetCapabilities(flags);
}

void SetupReader::OnChDescription(SetupReadContext& context)
{
    if (context.channel == nullptr || !LengthAtMost(context.text, kMaxDescriptionLength))
        return;
    context.channel->SetDescription(std::string(context.text), true);
    context.channel->SetDescriptionChanged(context.mark);
}

void SetupReader::OnChDestIpAddress(SetupReadContext& context)
{
    std::uint32_t address = 0;
    if (context.channel == nullptr || !Address(context.text, address))
        return;
    context.channel->SetDestIPAddress(address, true);
    context.channel->SetDestIPAddressChanged(context.mark);
}

void SetupReader::OnChDestType(SetupReadContext& context)
{
    if (context.channel == nullptr)
        return;
    // A type name that is not in the table is stored as kUnknownDeviceType, with the flag set like
    // any other value.
    context.channel->SetDestType(TypeFromName(context.text), true);
    context.channel->SetDestTypeChanged(context.mark);
}

void SetupReader::OnChDestChannel(SetupReadContext& context)
{
    long long value = 0;
    // Accepts 0 to 15; the check comes before the cast, so the narrowing to 8 bits cannot alter
    // the value.
    if (context.channel == nullptr || !UnsignedAtMost(context.text, sf::kMaxDestChannel, value))
        return;
    context.channel->SetDestChannel(static_cast<std::uint8_t>(value), true);
    context.channel->SetDestChannelChanged(context.mark);
}

void SetupReader::OnChCodingProfile(SetupReadContext& context)
{
    long long value = 0;
    // Profiles run from 0 to 27: "27" is stored, "28" is refused.
    if (context.channel == nullptr || !UnsignedAtMost(context.text, sf::kMaxCodingProfile, value))
        return;
    context.channel->SetCodingProfile(static_cast<std::uint8_t>(value), true);
    context.channel->SetCodingProfileChanged(context.mark);
}

void SetupReader::OnChVadThreshold(SetupReadContext& context)
{
    if (context.channel == nullptr)
        return;
    // Starts at the adaptive value. When the text is ADAPTIVE, the range test below is skipped and
    // this value stands; otherwise SignedWithin overwrites it with the number read.
    long long value = CLUMChannel::kAdaptiveVADThreshold;
    if (context.text != sf::kAdaptive && !SignedWithin(context.text, CLUMChannel::kMinVADThreshold,
                                                       CLUMChannel::kMaxVADThreshold, value))
        return;
    context.channel->SetVADThreshold(static_cast<std::int16_t>(value), true);
    context.channel->SetVADThresholdChanged(context.mark);
}

void SetupReader::OnChInputGain(SetupReadContext& context)
{
    long long value = 0;
    // The channel test comes first and ends the condition early. The range test protects the cast
    // to a signed 8-bit value.
    if (context.channel == nullptr ||
        !SignedWithin(context.text, CLUMChannel::kMinGain, CLUMChannel::kMaxGain, value))
        return;
    context.channel->SetInputGain(static_cast<std::int8_t>(value), true);
    context.channel->SetInputGainChanged(context.mark);
}

void SetupReader::OnChOutputGain(SetupReadContext& context)
{
    long long value = 0;
    if (context.channel == nullptr ||
        !SignedWithin(context.text, CLUMChannel::kMinGain, CLUMChannel::kMaxGain, value))
        return;
    context.channel->SetOutputGain(static_cast<std::int8_t>(value), true);
    context.channel->SetOutputGainChanged(context.mark);
}

void SetupReader::OnChPollingId(SetupReadContext& context)
{
    long long value = 0;
    // Empty text passes as 0, so an element without text sets polling id 0.
    if (context.channel == nullptr || !UnsignedAtMost(context.text, kMaxKeypanelPollingID, value))
        return;
    context.channel->SetKeypanelPollingID(static_cast<std::uint8_t>(value), true);
    context.channel->SetKeypanelPollingIDChanged(context.mark);
}

void SetupReader::OnChPollingBaudRate(SetupReadContext& context)
{
    if (context.channel == nullptr)
        return;
    // The text must be one of the rates as the writer formats them ("09600" is not).
    unsigned long long value = 0;
    // ParseUInt must come first: front() may be called only on non-empty text, and the || reaches
    // it only after a successful parse.
    if (!ParseUInt(context.text, value) || context.text.front() == '0')
        return;
    // A number that is not in the table ends the loop without a change, so the channel keeps its
    // present rate.
    for (const std::uint32_t rate : KeypanelPollingRates) {
        if (value == rate) {
            context.channel->SetKeypanelPollingBaud(rate, true);
            context.channel->SetKeypanelPollingBaudChanged(context.mark);
            return;
        }
    }
}

// Picks the first slot whose in-use bit is clear, relying on OnAuthentication having reset the
// table. The slot goes down to KEY through context.index.
void SetupReader::OnUser(SetupReadContext& context)
{
    if (!AuthAllowed())
        return;
    // Stays -1 when every slot is taken, which makes OnKey drop the surplus user.
    context.index = -1;
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        const CAuthEntry* entry = device_.GetAuthEntry(i);
        if (entry != nullptr && (entry->GetRights() & ACCESS_IN_USE) == 0) {
            context.index = static_cast<int>(i);
            return;
        }
    }
}

void SetupReader::OnKey(SetupReadContext& context)
{
    if (!AuthAllowed() || context.index < 0)
        return;
    CAuthEntry* entry = device_.GetAuthEntry(static_cast<std::size_t>(context.index));
    if (entry == nullptr)
        return;
    // This is the call made on entering the element, so the slot is cleared before the key text is
    // decoded into it. An empty KEY leaves it cleared.
    if (context.text.empty()) {
        entry->Clear();
        return;
    }
    entry->FromHexString(context.text);
    entry->GetChangeFlags().SetAll(1);
}

// The SNMP texts: refused past their limit, else applied.
template <typename Set, typename SetChanged>
void ApplySnmpText(std::string_view text, std::size_t limit, bool mark, Set set,
                   SetChanged setChanged)
{
    // The text was already blanked on entry, so one over the limit leaves the setting blank.
    if (!LengthAtMost(text, limit))
        return;
    set(std::string(text));
    // Goes through a callable because each SNMP text has its own setter and flag in the device;
    // the helper keeps the limit check and the order in one place.
    setChanged(mark);
}

void SetupReader::OnSysName(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    ApplySnmpText(
        context.text, kMaxSnmpTextLength, context.mark,
        [this](const std::string& t) { device_.SetSysName(t, true); },
        [this](bool f) { device_.SetSysNameChanged(f); });
}

void SetupReader::OnSysLocation(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    ApplySnmpText(
        context.text, kMaxSnmpTextLength, context.mark,
        [this](const std::string& t) { device_.SetSysLocation(t, true); },
        [this](bool f) { device_.SetSysLocationChanged(f); });
}

void SetupReader::OnContactInfo(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    ApplySnmpText(
        context.text, kMaxSnmpTextLength, context.mark,
        [this](const std::string& t) { device_.SetContactInfo(t, true); },
        [this](bool f) { device_.SetContactInfoChanged(f); });
}

void SetupReader::OnReadCommunity(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    // The community strings have their own limit, separate from the one for the system texts.
    ApplySnmpText(
        context.text, kMaxCommunityLength, context.mark,
        [this](const std::string& t) { device_.SetReadCommunity(t, true); },
        [this](bool f) { device_.SetReadCommunityChanged(f); });
}

void SetupReader::OnWriteCommunity(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    ApplySnmpText(
        context.text, kMaxCommunityLength, context.mark,
        [this](const std::string& t) { device_.SetWriteCommunity(t, true); },
        [this](bool f) { device_.SetWriteCommunityChanged(f); });
}

void SetupReader::OnTrapCommunity(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    ApplySnmpText(
        context.text, kMaxCommunityLength, context.mark,
        [this](const std::string& t) { device_.SetTrapCommunity(t, true); },
        [this](bool f) { device_.SetTrapCommunityChanged(f); });
}

void SetupReader::OnUseHostList(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    const long long value = Number(context.text);
    // Empty text gives 0, so entering the element turns the list off until a "1" is read.
    if (value != 0 && value != 1)
        return;
    device_.SetUseHostList(static_cast<std::uint32_t>(value), true);
    device_.SetUseHostListChanged(context.mark);
}

void SetupReader::OnValidHost(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    // VALID_HOST repeats without a number, so addresses fill the slots in file order. A stored
    // address of 0 leaves its slot free for the next one.
    std::size_t slot = 0;
    while (slot < CLUMDevice::kHostCount && device_.GetValidHost(slot) != 0)
        ++slot;
    std::uint32_t address = 0;
    // Once all kHostCount slots are filled, further hosts are dropped without failing the load.
    if (slot == CLUMDevice::kHostCount || !Address(context.text, address))
        return;
    device_.SetValidHost(slot, address, true);
    device_.SetValidHostChanged(slot, context.mark);
}

void SetupReader::OnTrapTarget(SetupReadContext& context)
{
    if (!SnmpAllowed())
        return;
    // Searches the trap targets' own slots, so the number of valid hosts has no effect on where a
    // target goes.
    std::size_t slot = 0;
    while (slot < CLUMDevice::kHostCount && device_.GetTrapTarget(slot) != 0)
        ++slot;
    std::uint32_t address = 0;
    if (slot == CLUMDevice::kHostCount || !Address(context.text, address))
        return;
    device_.SetTrapTarget(slot, address, true);
    device_.SetTrapTargetChanged(slot, context.mark);
}

} // namespace

bool ReadSetupText(CLUMDevice& device, std::string_view text, bool mark,
                   const SetupFileOptions& options)
{
    // Whitespace is collapsed: blanks and line breaks around a value are trimmed, so an indented
    // FULL still matches, and runs inside a description become one blank. Entities such as &amp;
    // are decoded.
    tinyxml2::XMLDocument document(true, tinyxml2::COLLAPSE_WHITESPACE);
    // Malformed or empty text ends here, before anything is copied or applied.
    if (document.Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS)
        return false;
    // Applied to a copy first, so a document that turns out not to be a setup file leaves the
    // device as it was.
    CLUMDevice work(device);
    SetupReader reader(work, options);
    if (!reader.Read(document, mark))
        return false;
    // Handlers worked on the copy, so this one assignment is where the caller's device changes.
    device = work;
    return true;
}

// Reads without parsing and returns the exact ReadFileResult, for callers that need to know why a
// read failed. The limit is 4 << 20, that is 4194304 bytes.
ReadFileResult ReadSetupFileText(const std::string& path, std::string& contents)
{
    return ReadWholeFile(path, sf::kMaxFileSize, contents);
}

// Any read result other than Done becomes a plain false, the same as a text that is no setup file;
// in both cases the device is unchanged.
bool LoadSetupFile(CLUMDevice& device, const std::string& path, bool mark,
                   const SetupFileOptions& options)
{
    std::string contents;
    if (ReadSetupFileText(path, contents) != ReadFileResult::Done)
        return false;
    return ReadSetupText(device, contents, mark, options);
}

} // namespace lumo
