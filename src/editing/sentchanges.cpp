/*
 * Takes back the changed marks of attributes that were sent, leaving the marks of unsent
 * attributes alone. MergeSentChanges finds the device under the list's lock and passes it to
 * ClearSentChanges, which walks the device's own attributes, its ports, its users and then each
 * channel through ClearChannel. ClearSentChanges takes no lock itself, so a caller with a shared
 * device has to hold one.
 */
#include "editing/sentchanges.h"

#include <cstddef>

#include "comm/lumattributeflags.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "platform/autolock.h"

namespace lumo {
namespace {

using Flags = CLUMAttributeFlags;

void ClearChannel(CLUMChannel& channel, const Flags& sent, std::size_t ch)
{
    // Each attribute has one word per channel from base on, so channel 3 is tested at base + 3; a
    // word that is not set leaves the mark as it is.
    auto clear = [&](std::size_t base, auto setter) {
        if (sent.GetWord(base + ch))
            (channel.*setter)(false);
    };
    clear(Flags::kDestIPAddress, &CLUMChannel::SetDestIPAddressChanged);
    clear(Flags::kDestType, &CLUMChannel::SetDestTypeChanged);
    clear(Flags::kDestChannel, &CLUMChannel::SetDestChannelChanged);
    clear(Flags::kCodingProfile, &CLUMChannel::SetCodingProfileChanged);
    clear(Flags::kVADThreshold, &CLUMChannel::SetVADThresholdChanged);
    clear(Flags::kInputGain, &CLUMChannel::SetInputGainChanged);
    clear(Flags::kOutputGain, &CLUMChannel::SetOutputGainChanged);
    clear(Flags::kChannelDescription, &CLUMChannel::SetDescriptionChanged);
    clear(Flags::kKeypanelPollingID, &CLUMChannel::SetKeypanelPollingIDChanged);
    clear(Flags::kKeypanelPollingBaud, &CLUMChannel::SetKeypanelPollingBaudChanged);
}

} // namespace

void ClearSentChanges(CLUMDevice& device, const CLUMAttributeFlags& sent)
{
    auto clear = [&](std::size_t word, auto setter) {
        if (sent.GetWord(word))
            (device.*setter)(false);
    };
    clear(Flags::kIPAddress, &CLUMDevice::SetConfigIPAddressChanged);
    clear(Flags::kNetmask, &CLUMDevice::SetNetmaskChanged);
    clear(Flags::kGateway, &CLUMDevice::SetGatewayChanged);
    clear(Flags::kDescription, &CLUMDevice::SetDescriptionChanged);
    clear(Flags::kGPIOMode, &CLUMDevice::SetGPIOModeChanged);
    clear(Flags::kGPIOIPAddress, &CLUMDevice::SetGPIOIPAddressChanged);
    clear(Flags::kGPIOKeypanel, &CLUMDevice::SetGPIOKeypanelChanged);
    clear(Flags::kEthernetState, &CLUMDevice::SetEthernetStateChanged);
    clear(Flags::kSNMPConfiguration, &CLUMDevice::SetSnmpChanged);
    for (std::size_t port = 0; port < CLUMDevice::kPortCount; ++port) {
        if (sent.GetPTIPAddress(port))
            device.SetPTIPAddressChanged(port, false);
        if (sent.GetPTDestPort(port))
            device.SetPTDestPortChanged(port, false);
        if (sent.GetPTBaudRate(port))
            device.SetPTBaudRateChanged(port, false);
    }
    // One flag covers the whole user table, so every user's change flags are reset together.
    if (sent.GetAuthenticationTable()) {
        for (std::size_t user = 0; user < CLUMDevice::kUserCount; ++user)
            device.GetAuthEntry(user)->GetChangeFlags().SetAll(0);
    }
    for (std::size_t ch = 0; ch < Flags::kChannels; ++ch) {
        // A channel the device returns as null is skipped.
        if (CLUMChannel* channel = device.GetChannel(ch))
            ClearChannel(*channel, sent, ch);
    }
}

bool MergeSentChanges(CLUMDeviceList& list, std::uint32_t address, const CLUMAttributeFlags& sent)
{
    // Held until return, so the device found stays under the lock while it is changed.
    CAutoLock hold(list.GetLock());
    CLUMDevice* device = list.FindByKey(address);
    if (!device)
        return false;
    ClearSentChanges(*device, sent);
    // Both histories are emptied for a device found, even when sent has no flag set.
    device->ClearUndoList();
    device->ClearRedoList();
    return true;
}

} // namespace lumo
