/*
 * Pastes the clipboard's device values into the device a grid shows. PasteTo checks content,
 * target and write right, takes an undo snapshot, and lets a Paster go through the device values
 * and then the channels. The Paster writes what is selected and the devices support, and collects
 * change groups and channel bits. Those bits decide whether the paste counts as done: with none
 * the caller gets a reason, otherwise the snapshot is committed and the main window is told.
 */
#include <algorithm>
#include <cstddef>

#include "comm/devicechangemask.h"
#include "editing/clipboard.h"
#include "editing/editgrid.h"
#include "editing/framecontext.h"
#include "model/devicelogin.h"
#include "model/lumdeviceedit.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "res/stringids.h"

namespace lumo {
namespace {

using Flags = CLUMAttributeFlags;

// One paste: the source, the target, and what has been written so far.
class Paster
{
public:
    Paster(const CLUMDevice& source, const Flags& selection, CLUMDevice& target, bool admin,
           const CLumSettings& settings)
        : src_(source), sel_(selection), dst_(target), admin_(admin), settings_(settings)
    {
    }

// Copies one device value that the selection names, marked changed, and notes its change group;
// an indexed value (a port's) takes its index as the last argument.
#define LUMO_PASTE_DEVICE_VALUE(Word, Name, group, ...)                                            \
    if (sel_.Get##Word(__VA_ARGS__)) {                                                             \
        dst_.Set##Name(__VA_ARGS__ __VA_OPT__(, ) src_.Get##Name(__VA_ARGS__), true);              \
        dst_.Set##Name##Changed(__VA_ARGS__ __VA_OPT__(, ) true);                                  \
        groups_ |= group;                                                                          \
    }

    void DeviceInformation()
    {
        // The description comes before the Admin check, as the write right that PasteTo has
        // already tested is enough for it.
        LUMO_PASTE_DEVICE_VALUE(Description, Description, kChangeNetwork)
        if (!admin_) {
            // Noted only when one of these values was really selected, so that a paste without
            // them is not blamed on the missing right.
            adminSkipped_ |= sel_.GetIPAddress() || sel_.GetNetmask() || sel_.GetGateway() ||
                             sel_.GetEthernetState();
            return;
        }
        LUMO_PASTE_DEVICE_VALUE(IPAddress, ConfigIPAddress, kChangeNetwork)
        LUMO_PASTE_DEVICE_VALUE(Netmask, Netmask, kChangeNetwork)
        LUMO_PASTE_DEVICE_VALUE(Gateway, Gateway, kChangeNetwork)
        LUMO_PASTE_DEVICE_VALUE(EthernetState, EthernetState, kChangeNetwork)
    }

    void PassThrough()
    {
        if (!src_.HasPassThrough() || !dst_.HasPassThrough())
            return;
        // The destination port is copied only between two devices that both support multiple
        // pass-through; the address and baud rate don't depend on it.
        const bool destPorts = src_.SupportsMultiplePT() && dst_.SupportsMultiplePT();
        // The smallest count keeps the index valid on both sides: from a device with one port to
        // one with two, only port 0 is written.
        const std::size_t ports = std::min<std::size_t>(
            {src_.GetPortCount(), dst_.GetPortCount(), CLUMDevice::kPortCount});
        for (std::size_t p = 0; p < ports; ++p) {
            LUMO_PASTE_DEVICE_VALUE(PTIPAddress, PTIPAddress, kChangePassThrough, p)
            if (destPorts) {
                LUMO_PASTE_DEVICE_VALUE(PTDestPort, PTDestPort, kChangePassThrough, p)
            }
            LUMO_PASTE_DEVICE_VALUE(PTBaudRate, PTBaudRate, kChangePassThrough, p)
        }
    }

    void Gpio()
    {
        if (!src_.HasGPIO() || !dst_.HasGPIO())
            return;
        LUMO_PASTE_DEVICE_VALUE(GPIOMode, GPIOMode, kChangeGpio)
        LUMO_PASTE_DEVICE_VALUE(GPIOIPAddress, GPIOIPAddress, kChangeGpio)
        LUMO_PASTE_DEVICE_VALUE(GPIOKeypanel, GPIOKeypanel, kChangeGpio)
    }
#undef LUMO_PASTE_DEVICE_VALUE

    // The whole block, empty entries too.
    void Snmp()
    {
        // These cases end quietly, before the Admin check, so a hidden, unsupported or unselected
        // block never leads to the message about the Admin right.
        if (settings_.IsHideSNMPConfig() || !src_.SupportsSNMP() || !dst_.SupportsSNMP() ||
            !sel_.GetSNMPConfiguration()) {
            return;
        }
        if (!admin_) {
            adminSkipped_ = true;
            return;
        }
        dst_.SetSysName(src_.GetSysName(), true);
        dst_.SetSysLocation(src_.GetSysLocation(), true);
        dst_.SetContactInfo(src_.GetContactInfo(), true);
        dst_.SetReadCommunity(src_.GetReadCommunity(), true);
        dst_.SetWriteCommunity(src_.GetWriteCommunity(), true);
        dst_.SetTrapCommunity(src_.GetTrapCommunity(), true);
        dst_.SetUseHostList(src_.GetUseHostList(), true);
        for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i) {
            dst_.SetValidHost(i, src_.GetValidHost(i), true);
            dst_.SetTrapTarget(i, src_.GetTrapTarget(i), true);
        }
        // One change flag covers the whole block, unlike the device values above, which are
        // flagged one by one.
        dst_.SetSnmpChanged(true);
        groups_ |= kChangeSnmp;
    }

    void AuthTable()
    {
        if (settings_.IsHideAuthTable() || !sel_.GetAuthenticationTable())
            return;
        if (!admin_) {
            adminSkipped_ = true;
            return;
        }
        for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
            const CAuthEntry* from = src_.GetAuthEntry(i);
            CAuthEntry* to = dst_.GetAuthEntry(i);
            // An entry missing on either side is passed over and the rest of the table still goes
            // on.
            if (from == nullptr || to == nullptr)
                continue;
            *to = *from;
            // Set after the assignment, so the three marks hold whatever the source entry carried.
            to->SetUserChanged(true);
            to->SetPasswordChanged(true);
            to->SetRightsChanged(true);
        }
        groups_ |= kChangeAuthTable;
    }

    // Walks the source channels with i and the target channels with d. In a cell copy d moves only
    // after a write: source channels 1 and 3 pasted from column 2 land in 2 and 3, and the channel
    // bits become 0xC. In a whole-device copy d moves every time, so starting at 0 channel i meets
    // channel i even where nothing was written.
    void Channels(std::size_t firstTarget, bool allAttributes)
    {
        const bool hideAux = settings_.GetHideLUMOWrenAuxChannel();
        const std::size_t sourceCount = src_.GetVisibleChannelCount(hideAux);
        const std::size_t targetCount = dst_.GetVisibleChannelCount(hideAux);
        std::size_t d = firstTarget;
        for (std::size_t i = 0; i < sourceCount; ++i) {
            // Source channels that no longer fit are dropped; the paste doesn't wrap round to the
            // first column.
            if (d >= targetCount)
                break;
            const CLUMChannel* from = src_.GetChannel(i);
            CLUMChannel* to = dst_.GetChannel(d);
            if (from == nullptr || to == nullptr)
                break;
            // False also covers a channel whose selected values the target can't take, so in a
            // cell copy it leaves no gap.
            if (Channel(i, *from, *to)) {
                groups_ |= kChangeChannelConfig;
                channels_ |= static_cast<std::uint16_t>(1u << d);
                ++d;
            } else if (allAttributes) {
                ++d;
            }
        }
    }

    std::uint16_t Groups() const
    {
        return groups_;
    }
    std::uint16_t ChannelBits() const
    {
        return channels_;
    }
    // Something selected was left out for want of the Admin right.
    bool AdminSkipped() const
    {
        return adminSkipped_;
    }

private:
    // Writes the selected values of one channel and returns whether there were any. The index i is
    // the source channel and serves only to ask the selection; the target channel may have another
    // number.
    bool Channel(std::size_t i, const CLUMChannel& from, CLUMChannel& to)
    {
        bool any = false;
#define LUMO_PASTE_CHANNEL_VALUE(Word, Name)                                                       \
    if (sel_.Get##Word(i)) {                                                                       \
        to.Set##Name(from.Get##Name(), true);                                                      \
        to.Set##Name##Changed(true);                                                               \
        any = true;                                                                                \
    }
        LUMO_PASTE_CHANNEL_VALUE(ChannelDescription, Description)
        LUMO_PASTE_CHANNEL_VALUE(DestType, DestType)
        LUMO_PASTE_CHANNEL_VALUE(DestIPAddress, DestIPAddress)
        LUMO_PASTE_CHANNEL_VALUE(DestChannel, DestChannel)
        LUMO_PASTE_CHANNEL_VALUE(CodingProfile, CodingProfile)
        LUMO_PASTE_CHANNEL_VALUE(VADThreshold, VADThreshold)
        if (dst_.CanAdjustGains()) {
            // Inside the check on the target, so a selected gain alone doesn't count as a write on
            // a device that can't adjust gains.
            LUMO_PASTE_CHANNEL_VALUE(InputGain, InputGain)
            LUMO_PASTE_CHANNEL_VALUE(OutputGain, OutputGain)
        }
        if (dst_.IsType2()) {
            LUMO_PASTE_CHANNEL_VALUE(KeypanelPollingID, KeypanelPollingID)
            LUMO_PASTE_CHANNEL_VALUE(KeypanelPollingBaud, KeypanelPollingBaud)
        }
#undef LUMO_PASTE_CHANNEL_VALUE
        return any;
    }

    // References only: the Paster must not outlive the clipboard, the target or the device-list
    // lock that PasteTo holds around it.
    const CLUMDevice& src_;
    const Flags& sel_;
    CLUMDevice& dst_;
    bool admin_;
    const CLumSettings& settings_;
    std::uint16_t groups_ = 0;
    std::uint16_t channels_ = 0;
    bool adminSkipped_ = false;
};

} // namespace

bool CClipBoard::PasteTo(CEditGrid* grid, PasteOutcome* outcome)
{
    PasteOutcome result;
    // Every exit goes through here, so the caller's outcome is filled in on refusals too. With no
    // grid it reports no groups and no refusal id.
    const auto finish = [&](bool pasted) {
        if (outcome != nullptr)
            *outcome = result;
        return pasted;
    };
    if (grid == nullptr)
        return finish(false);
    if (!m_hasContent) {
        result.refusalId = IDS_PASTE_CLIPBOARD_EMPTY;
        return finish(false);
    }
    // Held until return, so finding the target, writing it, committing the undo step and telling
    // the main window are one unit for other users of the list.
    CAutoLock lock(DeviceListLock(grid->GetOwner()));
    CLUMDevice* target = grid->GetDevice();
    if (target == nullptr) {
        result.refusalId = IDS_PASTE_NO_DEVICE;
        return finish(false);
    }
    if (!grid->CanOwnerWrite()) {
        result.refusalId = IDS_PASTE_NEEDS_WRITE_RIGHT;
        return finish(false);
    }
    // A grid shows a device only while it has an owner.
    IFrameContext& owner = *grid->GetOwner();
    const bool admin = owner.GetLoginState().IsAdmin();

    // Made before the first write, since it has to hold the values that undo brings back.
    CLUMDeviceEdit snapshot(target);
    Paster paster(m_device, m_selection, *target, admin, owner.GetSettings());
    paster.DeviceInformation();
    paster.PassThrough();
    paster.Gpio();
    paster.Snmp();
    paster.AuthTable();
    const int current = grid->GetCurrentCol();
    // A cell copy starts at the grid's current column, a whole-device copy at 0. A current column
    // of -1 also gives 0, which keeps the cast from turning it into a huge index.
    const std::size_t first =
        m_allAttributes || current < 0 ? 0 : static_cast<std::size_t>(current);
    paster.Channels(first, m_allAttributes != 0);

    result.groups = paster.Groups();
    result.channels = paster.ChannelBits();
    // The missing right is reported only when nothing at all was written. If the description went
    // through and the addresses were skipped, the paste succeeds and refusalId stays 0.
    if (result.groups == 0) {
        result.refusalId =
            paster.AdminSkipped() ? IDS_PASTE_NEEDS_ADMIN_RIGHT : IDS_PASTE_NOTHING_APPLIES;
        return finish(false);
    }
    // Committed only once something was written, so a refused paste adds no undo step, and before
    // the notice, so listeners find the step complete.
    snapshot.Commit();
    grid->NotifyMainWnd(result.groups, result.channels);
    return finish(true);
}

} // namespace lumo
