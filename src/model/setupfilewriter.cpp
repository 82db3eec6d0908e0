/*
 * Builds a device's configuration as an XML tree in memory and prints it to text, which is then
 * handed to the atomic file writer. FormatSetupFile creates the document with its declaration and
 * leading comments and passes it to WriteDeviceXml, which appends the root element and calls one
 * writer per section. Each helper appends at the end of its parent, so the order of the calls is
 * the order in the file. The device is only read, through const references.
 */
#include "model/setupfilewriter.h"

#include <algorithm>
#include <string_view>

#include <tinyxml2.h>

#include "model/authentry.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/setupfileformat.h"
#include "platform/atomicfile.h"
#include "platform/numtext.h"

namespace lumo {
namespace {

namespace sf = setupfile;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// The node comes from the document that parent belongs to, since tinyxml2 links only nodes of one
// document. That document also owns and frees it, so the returned pointer must not be deleted or
// used after the document is gone.
XMLElement* AppendElement(XMLNode& parent, const char* name)
{
    XMLElement* element = parent.GetDocument()->NewElement(name);
    parent.InsertEndChild(element);
    return element;
}

void AppendComment(XMLNode& parent, const char* text)
{
    parent.InsertEndChild(parent.GetDocument()->NewComment(text));
}

// Every value element holds exactly one text node, also an empty one.
void AppendValue(XMLNode& parent, const char* name, std::string_view text)
{
    XMLElement* element = AppendElement(parent, name);
    // The view need not end in a null character, so the copy supplies one. tinyxml2 copies the
    // text into the node, which lets the temporary string go right after the call.
    element->InsertEndChild(parent.GetDocument()->NewText(std::string(text).c_str()));
}

void AppendUnsigned(XMLNode& parent, const char* name, unsigned long long value)
{
    AppendValue(parent, name, FormatUInt(value));
}

void AppendSigned(XMLNode& parent, const char* name, long long value)
{
    AppendValue(parent, name, FormatInt(value));
}

void AppendAddress(XMLNode& parent, const char* name, std::uint32_t address)
{
    AppendValue(parent, name, FormatIPAddress(address));
}

void AppendBool(XMLNode& parent, const char* name, bool value)
{
    AppendValue(parent, name, value ? sf::kTrue : sf::kFalse);
}

int BoundedPortCount(const CLUMDevice& device)
{
    // The result is both the written port count and the limit of the port loop in WriteDeviceXml,
    // so a larger reported count can't lead to an index past kPortCount - 1.
    return std::min<int>(device.GetPortCount(), CLUMDevice::kPortCount);
}

int BoundedGpioCount(const CLUMDevice& device)
{
    // Bounds only the number written to the file; WriteGpioXml writes a single section and doesn't
    // loop over it.
    return std::min<int>(device.GetGPIOCount(), sf::kMaxGpio);
}

void WritePassThroughXml(XMLNode& parent, const CLUMDevice& device, int port)
{
    XMLElement* section = AppendElement(parent, sf::kPassThrough);
    // Ids in the file start at 1 while ports are indexed from 0: port 0 gets id 1.
    section->SetAttribute(sf::kAttrId, FormatUInt(static_cast<unsigned>(port) + 1).c_str());
    AppendComment(*section, sf::kPassThroughComment);
    AppendAddress(*section, sf::kIpAddress, device.GetPTIPAddress(port));
    AppendUnsigned(*section, sf::kDestPort, device.GetPTDestPort(port));
    AppendUnsigned(*section, sf::kBaudRate, device.GetPTBaudRate(port));
}

void WriteGpioXml(XMLNode& parent, const CLUMDevice& device)
{
    XMLElement* section = AppendElement(parent, sf::kGpio);
    AppendComment(*section, sf::kGpioComment);
    AppendUnsigned(*section, sf::kMode, device.GetGPIOMode());
    AppendAddress(*section, sf::kIpAddress, device.GetGPIOIPAddress());
    AppendUnsigned(*section, sf::kKeypanel, device.GetGPIOKeypanel());
}

void WriteChannelXml(XMLNode& parent, const CLUMChannel* channel, int index)
{
    // A missing record is skipped without renumbering, because the id comes from the index: with
    // four channels and no record at index 2, the ids are 1, 2 and 4.
    if (channel == nullptr)
        return;
    XMLElement* section = AppendElement(parent, sf::kChannel);
    section->SetAttribute(sf::kAttrId, FormatUInt(static_cast<unsigned>(index) + 1).c_str());
    AppendComment(*section, sf::kChannelComment);
    AppendValue(*section, sf::kDescription, channel->GetDescription());
    AppendAddress(*section, sf::kDestIpAddress, channel->GetDestIPAddress());
    AppendValue(*section, sf::kDestType, GetDeviceTypeName(channel->GetDestType()));
    AppendUnsigned(*section, sf::kDestChannel, channel->GetDestChannel());
    AppendUnsigned(*section, sf::kCodingProfile, channel->GetCodingProfile());
    // The adaptive setting is held as one special threshold value. It is written as a word, so
    // that the number doesn't pass for a real level; other thresholds are written signed.
    if (channel->GetVADThreshold() == CLUMChannel::kAdaptiveVADThreshold)
        AppendValue(*section, sf::kVadThreshold, sf::kAdaptive);
    else
        AppendSigned(*section, sf::kVadThreshold, channel->GetVADThreshold());
    AppendSigned(*section, sf::kInputGain, channel->GetInputGain());
    AppendSigned(*section, sf::kOutputGain, channel->GetOutputGain());
    AppendUnsigned(*section, sf::kPollingId, channel->GetKeypanelPollingID());
    AppendUnsigned(*section, sf::kPollingBaudRate, channel->GetKeypanelPollingBaud());
}

void WriteUserXml(XMLNode& parent, const CAuthEntry* entry)
{
    if (entry == nullptr)
        return;
    XMLElement* user = AppendElement(parent, sf::kUser);
    AppendComment(*user, sf::kUserComment);
    AppendValue(*user, sf::kKey, entry->ToHexString());
}

void WriteAuthenticationXml(XMLNode& parent, const CLUMDevice& device)
{
    XMLElement* section = AppendElement(parent, sf::kAuthentication);
    AppendComment(*section, sf::kAuthenticationComment);
    for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
        const CAuthEntry* entry = device.GetAuthEntry(i);
        // Slots without a record or without the in-use right are left out. The USER element gets
        // no id, so the file keeps the order of the used slots but not their positions.
        if (entry != nullptr && (entry->GetRights() & ACCESS_IN_USE) != 0)
            WriteUserXml(*section, entry);
    }
}

void WriteSnmpXml(XMLNode& parent, const CLUMDevice& device)
{
    XMLElement* section = AppendElement(parent, sf::kSnmpConfig);
    AppendComment(*section, sf::kSnmpComment);
    AppendValue(*section, sf::kSysName, device.GetSysName());
    AppendValue(*section, sf::kSysLocation, device.GetSysLocation());
    AppendValue(*section, sf::kContactInfo, device.GetContactInfo());
    AppendValue(*section, sf::kReadCommunity, device.GetReadCommunity());
    AppendValue(*section, sf::kWriteCommunity, device.GetWriteCommunity());
    AppendValue(*section, sf::kTrapCommunity, device.GetTrapCommunity());
    AppendBool(*section, sf::kUseHostList, device.GetUseHostList() != 0);
    // Address 0 marks an empty slot. Gaps close up in the file: hosts in slots 0 and 3 become two
    // neighbouring elements. The trap targets below are handled the same way.
    for (std::size_t slot = 0; slot < CLUMDevice::kHostCount; ++slot) {
        if (device.GetValidHost(slot) != 0)
            AppendAddress(*section, sf::kValidHost, device.GetValidHost(slot));
    }
    for (std::size_t slot = 0; slot < CLUMDevice::kHostCount; ++slot) {
        if (device.GetTrapTarget(slot) != 0)
            AppendAddress(*section, sf::kTrapTarget, device.GetTrapTarget(slot));
    }
}

} // namespace

int SetupChannelCount(const CLUMDevice& device, const SetupFileOptions& options)
{
    // The bound is applied while the count is still unsigned, so a very large count becomes
    // kChannelCount instead of turning negative in the cast.
    const unsigned visible =
        GetVisibleChannelCount(device.GetChannelCount(), device.GetType(), options.hideAuxChannel);
    return static_cast<int>(std::min<unsigned>(visible, CLUMDevice::kChannelCount));
}

void WriteDeviceXml(XMLNode& parent, const CLUMDevice& device, const SetupFileOptions& options)
{
    XMLElement* root = AppendElement(parent, sf::kDevice);
    AppendComment(*root, sf::kDeviceComment);

    const std::uint8_t ethernet = device.GetEthernetState();
    // Taken once and used for both the count element and the loop below, so the two share one
    // limit.
    const int channels = SetupChannelCount(device, options);
    const int ports = BoundedPortCount(device);
    AppendValue(*root, sf::kDevType, GetDeviceTypeName(device.GetType()));
    AppendValue(*root, sf::kDescription, device.GetDescription());
    AppendAddress(*root, sf::kIpAddress, device.GetConfigIPAddress());
    AppendAddress(*root, sf::kNetmask, device.GetNetmask());
    AppendAddress(*root, sf::kGateway, device.GetGateway());
    // Auto-negotiation, speed and duplex are separate bits of the one state byte. A clear speed
    // bit is written as kSpeed10 and a clear duplex bit as kDuplexHalf.
    AppendBool(*root, sf::kAutoNegotiate, (ethernet & CLUMDevice::kEthAutoNegotiate) != 0);
    AppendSigned(*root, sf::kEthernetSpeed,
                 (ethernet & CLUMDevice::kEthSpeed100) != 0 ? sf::kSpeed100 : sf::kSpeed10);
    AppendValue(*root, sf::kEthernetDuplex,
                (ethernet & CLUMDevice::kEthFullDuplex) != 0 ? sf::kDuplexFull : sf::kDuplexHalf);
    // The three counts are written in every case, even when the device has no pass-through or GPIO
    // section to follow.
    AppendUnsigned(*root, sf::kNumChannels, static_cast<unsigned>(channels));
    AppendUnsigned(*root, sf::kNumGpio, static_cast<unsigned>(BoundedGpioCount(device)));
    AppendUnsigned(*root, sf::kNumPassThroughPorts, static_cast<unsigned>(ports));

    if (device.HasPassThrough()) {
        // Runs from the highest port down, so two ports appear with ids 2 and then 1. The counter
        // must stay signed, or the test against 0 would never end the loop.
        for (int port = ports - 1; port >= 0; --port)
            WritePassThroughXml(*root, device, port);
    }
    if (device.HasGPIO())
        WriteGpioXml(*root, device);
    WriteCapabilitiesXml(root, device.GetCapabilities());
    for (int index = 0; index < channels; ++index)
        WriteChannelXml(*root, device.GetChannel(index), index);
    // User keys, and below them the SNMP communities, go out only under an administrator login. A
    // file saved under another login simply lacks these sections, whatever the options say.
    if (!options.hideAuthTable && device.IsLoginAdmin())
        WriteAuthenticationXml(*root, device);
    if (!options.hideSnmpConfig && device.IsLoginAdmin() && device.SupportsSNMP())
        WriteSnmpXml(*root, device);
}

std::string FormatSetupFile(const CLUMDevice& device, const SetupFileOptions& options,
                            const SetupFileStamp& stamp)
{
    XMLDocument document;
    document.InsertEndChild(document.NewDeclaration(sf::kDeclaration));
    AppendComment(document, sf::kFileComment);
    // The stamp's texts are joined into a std::string first, which gives the comment the
    // terminated text it needs.
    AppendComment(document,
                  (std::string(sf::kCreatedWithPrefix) + std::string(stamp.versionText)).c_str());
    AppendComment(document,
                  (std::string(sf::kBuildDatePrefix) + std::string(stamp.buildDate)).c_str());
    WriteDeviceXml(document, device, options);

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the terminating null, so one is taken off to get the length of the text. The
    // string copies the buffer before the printer that owns it is destroyed.
    return std::string(printer.CStr(), static_cast<std::size_t>(printer.CStrSize() - 1));
}

bool SaveSetupFile(const CLUMDevice& device, const std::string& path,
                   const SetupFileOptions& options, const SetupFileStamp& stamp,
                   FileSaveFailure* failure)
{
    // The whole text exists before the writer is called, so the file system isn't touched while
    // the device is being read.
    return WriteFileAtomically(path, FormatSetupFile(device, options, stamp), failure);
}

} // namespace lumo
