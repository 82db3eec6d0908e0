// Filling the attribute grid's value cells from the owner's current device.
#include "editing/editgrid.h"

#include <algorithm>

#include "controls/sharedcolors.h"
#include "editing/editgridchoices.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "grid/gridcheckbox.h"
#include "grid/griddroplist.h"
#include "grid/gridthemes.h"
#include "model/devicetypes.h"
#include "model/lumchannel.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/uwm.h"
#include "res/stringids.h"

namespace lumo {
namespace {

constexpr int kCheckBoxStyle = GCB_SUNKEN | GCB_BOXONLY;
constexpr int kThemedCheckBoxStyle = kCheckBoxStyle | GCB_TICK;

// What a refresh reads of the destination device named by a channel.
struct Destination
{
    // Type 0 is itself a real device type, so only found tells a missing destination from one of
    // type 0.
    bool found = false;
    unsigned type = 0;
    std::string description;
    std::string channelDescription;
};

// owner: the grid's frame, whose device list is looked in; none finds nothing.
Destination LookUpDestination(const IFrameContext* owner, const CLUMChannel& channel)
{
    // Address 0 stands for no destination. The strings are copied into dest, so the caller can use
    // the result once the lock is gone.
    Destination dest;
    if (owner == nullptr || channel.GetDestIPAddress() == 0)
        return dest;
    const CLUMDeviceList& list = owner->GetDeviceList();
    // Held until the return, because device and other point into the list and are read up to the
    // last line.
    CAutoLock lock(list.GetLock());
    const CLUMDevice* device = list.FindByKey(channel.GetDestIPAddress());
    if (!device)
        return dest;
    dest.found = true;
    dest.type = device->GetType();
    dest.description = device->GetDescription();
    // A channel number the device does not have leaves the description empty, while found stays
    // true and the type can still be compared.
    if (const CLUMChannel* other = device->GetChannel(channel.GetDestChannel()))
        dest.channelDescription = other->GetDescription();
    return dest;
}

// Whether two cells carry the same of what a refresh sets, so that one equal to the cell shown
// is neither stored nor drawn again.
bool SameCell(CGridCell& a, CGridCell& b)
{
    // Covers each property that RefreshFromDevice and its helpers set. A new setter there needs
    // its getter here, or a change in that property alone would count as no change and never reach
    // the grid.
    return a.GetPropertyFlags() == b.GetPropertyFlags() && a.GetUseThemes() == b.GetUseThemes() &&
           a.GetText() == b.GetText() && a.GetNumber() == b.GetNumber() &&
           a.GetLabelText() == b.GetLabelText() && a.GetParam() == b.GetParam() &&
           a.GetCellType() == b.GetCellType() && a.GetCellTypeEx() == b.GetCellTypeEx() &&
           a.GetBackColor() == b.GetBackColor() && a.GetBitmap() == b.GetBitmap() &&
           a.GetReadOnly() == b.GetReadOnly() && a.GetThemeElement() == b.GetThemeElement();
}

} // namespace

// Works in two steps: copies the device under the list lock, then builds a fresh cell for each
// selected row and column and compares it with the one in the grid. A bit in groups selects the
// sections of that group, and bit c of channels selects column c.
void CEditGrid::RefreshFromDevice(std::uint16_t groups, std::uint16_t channels)
{
    // With just one mask empty no cell is touched, but the column check below still runs and can
    // ask for a rebuild.
    if (groups == 0 && channels == 0)
        return;
    const bool canWrite = CanOwnerWrite();
    CLUMDevice copy;
    bool haveDevice = false;
    {
        // The lock covers only the copy. The device pointer must not be used after this block, and
        // LookUpDestination takes the list's lock for itself later on.
        CAutoLock lock(DeviceListLock(m_owner));
        if (const CLUMDevice* device = GetDevice()) {
            copy = *device;
            haveDevice = true;
        }
    }
    // Each column stands for one visible channel, so a different count means the grid no longer
    // fits the device. This return has to come before SetPaintMode(0), which would otherwise not
    // be undone. Without a device the check is skipped and the value cells are blanked instead.
    if (haveDevice && m_owner &&
        copy.GetVisibleChannelCount(m_owner->GetSettings().GetHideLUMOWrenAuxChannel()) !=
            GetNumberCols()) {
        RequestRebuild();
        return;
    }

    const bool themes = UseThemes();
    const COLORREF notEditable = SharedSystemColors().light3D;
    const auto& rows = m_layout.Rows();
    CGridCell shown;
    // Paired with SetPaintMode(1) after the loops, so rows and cells are passed over with continue
    // and not with return.
    SetPaintMode(0);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const EditGridRowInfo& info = rows[i];
        const std::uint16_t group = GetEditGridSection(info.section).group;
        if (!(groups & group))
            continue;
        const std::uint32_t attribute = m_layout.AttributeId(info);
        const bool editable = canWrite && info.section == kConfigurationSection && !info.isSection;
        const long row = static_cast<long>(i);
        for (int c = 0; c < GetNumberCols(); ++c) {
            // For example, channels 0x0005 refreshes columns 0 and 2 only.
            if (!(channels & (1u << c)))
                continue;
            CGridCell cell;
            // These are the defaults of a value that cannot be edited. They must be set before
            // FillValueCell, which overrides them only where an attribute needs it.
            cell.SetPropertyFlags(0);
            cell.SetUseThemes(themes ? 1 : 0);
            cell.SetBackColor(notEditable);
            // The param is the row's index in the layout, the same number as its grid row.
            cell.SetParam(static_cast<int>(i));
            cell.SetCellType(kNormalType);
            cell.SetReadOnly(editable ? 0 : 1);
            if (info.isSection) {
                // A section row's value cells look like the top heading.
                cell.SetThemeElement(GTE_TOPHEADING);
            } else if (const CLUMChannel* channel =
                           haveDevice ? copy.GetChannel(static_cast<std::size_t>(c)) : nullptr) {
                FillValueCell(&cell, attribute, copy, *channel, editable);
            } else {
                cell.SetText(QString());
            }
            // Only a cell whose value or look changed is stored and drawn again.
            shown.ClearAll();
            // A cell that GetCell cannot deliver is treated as changed and stored.
            if (GetCell(c, row, &shown) == GRID_SUCCESS && SameCell(cell, shown))
                continue;
            SetCell(c, row, &cell);
            RedrawCell(c, row);
        }
    }
    SetPaintMode(1);
}

// Expects a cell that already holds the caller's defaults. The colour set last wins, so each case
// applies the pending-change colour first and the inconsistency colour after it.
void CEditGrid::FillValueCell(CGridCell* cell, std::uint32_t attribute, const CLUMDevice& device,
                              const CLUMChannel& ch, bool editable)
{
    const SystemColors& colors = SharedSystemColors();
    // Configuration values: pending changes stand out while the user may edit them.
    const auto byFlag = [&](bool changed) {
        // When the user may not edit, the caller's background stays, even if the value has a
        // pending change.
        if (editable)
            cell->SetBackColor(changed ? kChangedColor : colors.window);
    };
    // Set ahead of the switch so that cases with another source can replace it. For the two
    // destination descriptions and the VAD state the formatter gives an empty text.
    cell->SetText(QString::fromStdString(FormatChannelAttribute(attribute, ch)));
    const bool connected = ch.GetConnectionState() == kConnectedState;
    switch (attribute) {
    case IDS_CHANNEL_DESCRIPTION:
        cell->SetCellTypeEx(GCTEX_SINGLELINE | GCTEX_ELLIPSIS);
        byFlag(ch.IsDescriptionChanged());
        break;
    case IDS_DESTINATION_TYPE: {
        if (editable)
            MakeDropList(cell, attribute, device, ch);
        // The picture does not depend on editable, so read-only cells show it too. A type without
        // a picture leaves the cell with its text alone.
        if (const QPixmap* picture = DeviceTypePicture(ch.GetDestType()))
            cell->SetBitmap(picture);
        byFlag(ch.IsDestTypeChanged());
        const Destination dest = LookUpDestination(m_owner, ch);
        // A destination that is not in the list is not marked, as there is no type to compare
        // with. The mark appears in read-only cells as well.
        if (dest.found && dest.type != ch.GetDestType())
            cell->SetBackColor(kInconsistentColor);
        break;
    }
    case IDS_DESTINATION_IP_ADDRESS:
        cell->SetCellTypeEx(GCTEX_SINGLELINE);
        byFlag(ch.IsDestIPAddressChanged());
        break;
    case IDS_DESTINATION_DESCRIPTION:
        // The text belongs to the destination device and not to this channel, so it stays
        // read-only even in an editable row. It takes the change colour of the address that
        // selects that device.
        cell->SetReadOnly(1);
        cell->SetCellTypeEx(GCTEX_SINGLELINE | GCTEX_ELLIPSIS);
        cell->SetText(QString::fromStdString(LookUpDestination(m_owner, ch).description));
        byFlag(ch.IsDestIPAddressChanged());
        break;
    case IDS_DESTINATION_CHANNEL:
        if (editable)
            MakeDropList(cell, attribute, device, ch);
        byFlag(ch.IsDestChannelChanged());
        // Channels count from 0: if the type has 8 channels, 7 passes and 8 is marked.
        if (ch.GetDestChannel() >= GetDefaultChannelCount(ch.GetDestType()))
            cell->SetBackColor(kInconsistentColor);
        break;
    case IDS_DESTINATION_CHANNEL_DESCRIPTION:
        cell->SetReadOnly(1);
        cell->SetCellTypeEx(GCTEX_SINGLELINE | GCTEX_ELLIPSIS);
        cell->SetText(QString::fromStdString(LookUpDestination(m_owner, ch).channelDescription));
        byFlag(ch.IsDestChannelChanged());
        break;
    case IDS_CODING_ALGORITHM:
    case IDS_AUDIO_PACKET:
        if (editable)
            MakeDropList(cell, attribute, device, ch);
        // Codec, packet time and VAD state share one flag, so a change to one of them colours all
        // three rows.
        byFlag(ch.IsCodingProfileChanged());
        break;
    case IDS_VAD_STATE:
        MakeCheckBox(cell, ch.GetVADState() != 0);
        byFlag(ch.IsCodingProfileChanged());
        break;
    case IDS_VAD_THRESHOLD:
        if (editable) {
            cell->SetCellType(m_spinIndex);
            cell->SetCellTypeEx(GSPIN_CURRENTONLY);
        }
        byFlag(ch.IsVADThresholdChanged());
        break;
    case IDS_CHANNEL_INPUT_GAIN:
    case IDS_CHANNEL_OUTPUT_GAIN: {
        // On a device that cannot adjust gains the cell turns read-only and keeps the default
        // background, since byFlag is not reached.
        const bool adjustable = editable && device.CanAdjustGains();
        if (adjustable) {
            cell->SetCellType(m_spinIndex);
            cell->SetCellTypeEx(GSPIN_CURRENTONLY);
            byFlag(attribute == IDS_CHANNEL_INPUT_GAIN ? ch.IsInputGainChanged()
                                                       : ch.IsOutputGainChanged());
        } else {
            cell->SetReadOnly(1);
        }
        break;
    }
    case IDS_KEYPANEL_POLLING_ID:
        if (editable)
            MakeDropList(cell, attribute, device, ch);
        byFlag(ch.IsKeypanelPollingIDChanged());
        break;
    case IDS_KEYPANEL_POLLING_BAUD_RATE:
        if (editable)
            MakeDropList(cell, attribute, device, ch);
        byFlag(ch.IsKeypanelPollingBaudChanged());
        break;
    case IDS_CODING_ALGORITHM_ACTUAL:
        // Without a connection the text is "-", so there is nothing to compare with the configured
        // codec.
        if (connected && ch.GetActualCodecText() != ch.GetCodecText())
            cell->SetBackColor(kInconsistentColor);
        break;
    case IDS_AUDIO_PACKET_ACTUAL:
        if (connected && ch.GetActualPacketTimeText() != ch.GetPacketTimeText())
            cell->SetBackColor(kInconsistentColor);
        break;
    case IDS_VAD_STATE_ACTUAL:
        // Without a connection the cell keeps the formatter's "-" and gets no box.
        if (connected) {
            MakeCheckBox(cell, ch.GetActualVADState() != 0);
            // Both states are reduced to on or off first, so two different nonzero values count as
            // equal.
            if ((ch.GetActualVADState() != 0) != (ch.GetVADState() != 0))
                cell->SetBackColor(kInconsistentColor);
        }
        break;
    default:
        break;
    }
}

void CEditGrid::MakeDropList(CGridCell* cell, std::uint32_t attribute, const CLUMDevice& device,
                             const CLUMChannel& channel)
{
    // The list is built for this one channel, so neighbouring columns can offer different choices.
    // The text already in the cell is kept.
    cell->SetCellType(m_dropListIndex);
    cell->SetCellTypeEx(GDL_CURRENTONLY);
    cell->SetLabelText(QString::fromStdString(BuildEditGridChoices(attribute, device, channel)));
}

void CEditGrid::MakeCheckBox(CGridCell* cell, bool checked)
{
    // The state lives in the cell's number and the text is cleared, so SameCell notices a toggled
    // box by the number.
    cell->SetCellType(kCheckBoxType);
    cell->SetCellTypeEx(UseThemes() ? kThemedCheckBoxStyle : kCheckBoxStyle);
    cell->SetText(QString());
    cell->SetNumber(checked ? 1 : 0);
}

const QPixmap* CEditGrid::DeviceTypePicture(unsigned type) const
{
    // Slot 0 holds the picture for the unknown type and the known types follow shifted by one, so
    // type 3 uses slot 4.
    if (type < kDeviceTypeCount)
        return GetBitmap(m_bitmapIndex[type + 1]);
    if (type == kUnknownDeviceType)
        return GetBitmap(m_bitmapIndex[0]);
    return nullptr;
}

void CEditGrid::RequestRebuild()
{
    // The rebuild is left to the owner, and RefreshFromDevice returns without having changed a
    // cell.
    PostToOwner(UWM_GRID_REFRESH, 0, 0);
}

} // namespace lumo
