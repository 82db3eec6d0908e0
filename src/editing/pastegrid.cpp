/*
 * Shows the clipboard copy's attribute selection as check boxes on two sheets and writes changes
 * straight back into that selection. OnSetup needs the clipboard, device and settings; it works
 * out which rows both devices and the login allow, clears the flags of the others and fills the
 * sheets. Every attribute cell carries its row's identifier, which OnCellTypeNotify and Refresh
 * turn back into a flag word through kAllRows. The cell methods act on the current sheet, so the
 * sheet is selected before cells are read or written. Source channels govern whole-attribute
 * flags, while target channels set the columns.
 */
#include "editing/pastegrid.h"

#include <algorithm>
#include <array>

#include <QApplication>
#include <QFontMetrics>

#include "controls/loadqstring.h"
#include "controls/sharedcolors.h"
#include "editing/clipboard.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridcheckbox.h"
#include "grid/gridinfo.h"
#include "grid/gridtab.h"
#include "model/lumdevice.h"
#include "model/lumsettings.h"
#include "res/stringids.h"

namespace lumo {
namespace {

using Flags = CLUMAttributeFlags;

constexpr std::uint16_t kCaptionAlignment = GA_LEFT | GA_VCENTER;
constexpr std::uint16_t kBoxAlignment = GA_CENTER | GA_VCENTER;
// Room around a caption: the box, the gap after it and the margins.
constexpr int kCaptionExtra = 40;
// Room around the channel number of a channel column.
constexpr int kChannelNumberExtra = 12;
// The least width of the caption column when the grid is narrow.
constexpr int kMinCaptionColumn = 60;

// Ties a row identifier to the flag word it edits; for a channel attribute word is the first of a
// run, and channel n uses word + n.
struct RowDef
{
    std::uint32_t id;
    std::size_t word;
    bool channel;
};

// Several identifiers can share a word: the plain pass-through rows and the port 1 rows edit the
// same one, and port 2 rows edit the word after it. A row added to DeviceRows or ChannelRows needs
// an entry here, because KeepRows uses the lookup's result without a check.
constexpr std::array kAllRows = {
    RowDef{IDS_IP_ADDRESS, Flags::kIPAddress, false},
    RowDef{IDS_NETMASK, Flags::kNetmask, false},
    RowDef{IDS_GATEWAY, Flags::kGateway, false},
    RowDef{IDS_DESCRIPTION, Flags::kDescription, false},
    RowDef{IDS_ETHERNET_SETTINGS, Flags::kEthernetState, false},
    RowDef{IDS_PASS_THROUGH_IP_ADDRESS, Flags::kPTIPAddress, false},
    RowDef{IDS_PASS_THROUGH_DESTINATION_PORT, Flags::kPTDestPort, false},
    RowDef{IDS_PASS_THROUGH_BAUD_RATE, Flags::kPTBaudRate, false},
    RowDef{IDS_PT_IP_ADDRESS_PORT1, Flags::kPTIPAddress, false},
    RowDef{IDS_PT_DESTINATION_PORT_PORT1, Flags::kPTDestPort, false},
    RowDef{IDS_PT_BAUD_RATE_PORT1, Flags::kPTBaudRate, false},
    RowDef{IDS_PT_IP_ADDRESS_PORT2, Flags::kPTIPAddress + 1, false},
    RowDef{IDS_PT_DESTINATION_PORT_PORT2, Flags::kPTDestPort + 1, false},
    RowDef{IDS_PT_BAUD_RATE_PORT2, Flags::kPTBaudRate + 1, false},
    RowDef{IDS_GPIO_MODE, Flags::kGPIOMode, false},
    RowDef{IDS_GPIO_IP_ADDRESS, Flags::kGPIOIPAddress, false},
    RowDef{IDS_GPIO_KEYPANEL, Flags::kGPIOKeypanel, false},
    RowDef{IDS_SNMP_INFORMATION, Flags::kSNMPConfiguration, false},
    RowDef{IDS_AUTHENTICATION_INFORMATION, Flags::kAuthenticationTable, false},
    RowDef{IDS_CHANNEL_DESCRIPTION, Flags::kChannelDescription, true},
    RowDef{IDS_DESTINATION_TYPE, Flags::kDestType, true},
    RowDef{IDS_DESTINATION_IP_ADDRESS, Flags::kDestIPAddress, true},
    RowDef{IDS_DESTINATION_CHANNEL, Flags::kDestChannel, true},
    RowDef{IDS_CODING_PROFILE, Flags::kCodingProfile, true},
    RowDef{IDS_VAD_THRESHOLD, Flags::kVADThreshold, true},
    RowDef{IDS_CHANNEL_INPUT_GAIN, Flags::kInputGain, true},
    RowDef{IDS_CHANNEL_OUTPUT_GAIN, Flags::kOutputGain, true},
    RowDef{IDS_KEYPANEL_POLLING_ID, Flags::kKeypanelPollingID, true},
    RowDef{IDS_KEYPANEL_POLLING_BAUD_RATE, Flags::kKeypanelPollingBaud, true},
};

} // namespace

CPasteGrid::CPasteGrid(QWidget* parent) : CCheckGrid(parent) {}

CPasteGrid::~CPasteGrid() = default;

int CPasteGrid::ChannelColumnWidth()
{
    const QFontMetrics metrics(QApplication::font());
    return std::max(kMinChannelColumnWidth,
                    metrics.horizontalAdvance(QStringLiteral("16")) + kChannelNumberExtra);
}

int CPasteGrid::CaptionColumnWidth()
{
    const QFontMetrics metrics(QApplication::font());
    int widest = 0;
    // Every known caption is measured, shown or not, so the width does not depend on the two
    // devices.
    for (const RowDef& row : kAllRows)
        widest = std::max(widest, metrics.horizontalAdvance(LoadQString(row.id)));
    widest = std::max(widest, metrics.horizontalAdvance(LoadQString(IDS_CHANNEL_CONFIGURATION)));
    return widest + kCaptionExtra;
}

std::optional<CPasteGrid::Row> CPasteGrid::FindRow(std::uint32_t id)
{
    for (const RowDef& row : kAllRows) {
        if (row.id == id)
            return Row{row.id, row.word, row.channel};
    }
    return std::nullopt;
}

// Given flags win; without them the clipboard's selection is used, and null comes back when there
// is no clipboard, which the setters treat as nothing to do.
CLUMAttributeFlags* CPasteGrid::Selection(CLUMAttributeFlags* flags) const
{
    if (flags != nullptr)
        return flags;
    return m_clipboard != nullptr ? m_clipboard->GetSelection() : nullptr;
}

std::size_t CPasteGrid::SourceChannels() const
{
    if (m_clipboard == nullptr || m_settings == nullptr)
        return 0;
    // The cap keeps the channel loops within the kChannels words an attribute has.
    return std::min<std::size_t>(
        m_clipboard->GetDevice().GetVisibleChannelCount(m_settings->GetHideLUMOWrenAuxChannel()),
        Flags::kChannels);
}

bool CPasteGrid::GetAttrFlag(std::uint32_t id, const CLUMAttributeFlags* flags) const
{
    if (id == IDS_DEVICE_CONFIGURATION || id == IDS_CHANNEL_CONFIGURATION)
        return true;
    const CLUMAttributeFlags* selection =
        flags != nullptr ? flags : (m_clipboard ? &m_clipboard->Selection() : nullptr);
    const std::optional<Row> row = FindRow(id);
    if (selection == nullptr || !row)
        return false;
    if (!row->channel)
        return selection->GetWord(row->word);
    // One flagged channel is enough, and the source's channels are counted here even when flags
    // belongs to another set.
    for (std::size_t ch = 0; ch < SourceChannels(); ++ch) {
        if (selection->GetWord(row->word + ch))
            return true;
    }
    return false;
}

bool CPasteGrid::GetChannelAttrFlag(std::uint32_t id, std::size_t channel,
                                    const CLUMAttributeFlags* flags) const
{
    const CLUMAttributeFlags* selection =
        flags != nullptr ? flags : (m_clipboard ? &m_clipboard->Selection() : nullptr);
    const std::optional<Row> row = FindRow(id);
    // channel is zero-based, so column 1 of the channel sheet is channel 0; a device attribute or
    // an out-of-range channel reads as false.
    if (selection == nullptr || !row || !row->channel || channel >= Flags::kChannels)
        return false;
    return selection->GetWord(row->word + channel);
}

void CPasteGrid::SetDeviceAttrFlag(std::uint32_t id, bool value, CLUMAttributeFlags* flags)
{
    CLUMAttributeFlags* selection = Selection(flags);
    const std::optional<Row> row = FindRow(id);
    if (selection == nullptr || !row)
        return;
    if (!row->channel) {
        selection->SetWord(row->word, value);
        return;
    }
    // Only the source's visible channels are written; flags of channels beyond them stay as they
    // were until Refresh drops those without a column.
    for (std::size_t ch = 0; ch < SourceChannels(); ++ch)
        selection->SetWord(row->word + ch, value);
}

void CPasteGrid::SetChannelAttrFlag(std::uint32_t id, std::size_t channel, bool value,
                                    CLUMAttributeFlags* flags)
{
    CLUMAttributeFlags* selection = Selection(flags);
    const std::optional<Row> row = FindRow(id);
    if (selection == nullptr || !row || !row->channel || channel >= Flags::kChannels)
        return;
    selection->SetWord(row->word + channel, value);
}

// Choosing the rows has a side effect: a row that is not kept loses its flags in the selection at
// once, before the sheet's check boxes are read.
std::vector<CPasteGrid::Row> CPasteGrid::KeepRows(std::span<const RowChoice> table)
{
    std::vector<Row> rows;
    for (const RowChoice& entry : table) {
        if (entry.kept)
            rows.push_back(*FindRow(entry.id));
        else
            SetDeviceAttrFlag(entry.id, false);
    }
    return rows;
}

std::vector<CPasteGrid::Row> CPasteGrid::DeviceRows()
{
    const CLUMDevice& src = m_clipboard->GetDevice();
    const CLUMDevice& dst = *m_device;
    const CLUMAttributeFlags& sel = m_clipboard->Selection();
    const bool bothPT = src.HasPassThrough() && dst.HasPassThrough();
    // Needs two ports on both sides; with a one-port device on either side the pass-through rows
    // use the plain captions and port 2 is left out.
    const bool twoPorts = src.GetPortCount() >= 2 && dst.GetPortCount() >= 2;
    const bool type2 = src.IsType2() && dst.IsType2();
    // SNMP and the user table are offered only while the selection already has them, so once
    // unchecked they are missing from the next setup.
    const bool snmp = !m_settings->IsHideSNMPConfig() && m_admin && src.SupportsSNMP() &&
                      dst.SupportsSNMP() && sel.GetSNMPConfiguration();
    const bool auth = !m_settings->IsHideAuthTable() && m_admin && sel.GetAuthenticationTable();
    // Only one of the two port 1 captions enters the table. Listing both would let the dropped one
    // clear the word the kept one edits.
    const RowChoice table[] = {
        {IDS_IP_ADDRESS, m_admin},
        {IDS_NETMASK, m_admin},
        {IDS_GATEWAY, m_admin},
        {IDS_DESCRIPTION, true},
        {IDS_ETHERNET_SETTINGS, m_admin},
        {twoPorts ? IDS_PT_IP_ADDRESS_PORT1 : IDS_PASS_THROUGH_IP_ADDRESS, bothPT},
        {twoPorts ? IDS_PT_DESTINATION_PORT_PORT1 : IDS_PASS_THROUGH_DESTINATION_PORT, bothPT},
        {twoPorts ? IDS_PT_BAUD_RATE_PORT1 : IDS_PASS_THROUGH_BAUD_RATE, bothPT},
        {IDS_PT_IP_ADDRESS_PORT2, twoPorts},
        {IDS_PT_DESTINATION_PORT_PORT2, twoPorts},
        {IDS_PT_BAUD_RATE_PORT2, twoPorts},
        {IDS_GPIO_MODE, type2},
        {IDS_GPIO_IP_ADDRESS, type2},
        {IDS_GPIO_KEYPANEL, type2},
        {IDS_SNMP_INFORMATION, snmp},
        {IDS_AUTHENTICATION_INFORMATION, auth},
    };
    return KeepRows(table);
}

std::vector<CPasteGrid::Row> CPasteGrid::ChannelRows()
{
    const CLUMDevice& src = m_clipboard->GetDevice();
    const CLUMDevice& dst = *m_device;
    const bool gains = src.CanAdjustGains() && dst.CanAdjustGains();
    const bool type2 = src.IsType2() && dst.IsType2();
    const RowChoice table[] = {
        {IDS_CHANNEL_DESCRIPTION, true},    {IDS_DESTINATION_TYPE, true},
        {IDS_DESTINATION_IP_ADDRESS, true}, {IDS_DESTINATION_CHANNEL, true},
        {IDS_CODING_PROFILE, true},         {IDS_VAD_THRESHOLD, true},
        {IDS_CHANNEL_INPUT_GAIN, gains},    {IDS_CHANNEL_OUTPUT_GAIN, gains},
        {IDS_KEYPANEL_POLLING_ID, type2},   {IDS_KEYPANEL_POLLING_BAUD_RATE, type2},
    };
    return KeepRows(table);
}

void CPasteGrid::SetupSheetLook(int sheet)
{
    // Selecting the sheet comes first: the look set here and the columns, rows and cells filled
    // later apply to the current sheet.
    SetSheetNumber(sheet, 0);
    SetupLook(true);
    // The tab strip takes the bottom edge whenever the columns fit.
    SetTabWidth(std::max(1, width()));
}

void CPasteGrid::OnSetup()
{
    // The base setup runs even when something is missing; the grid then gets no sheets or rows
    // here.
    MyGrid::OnSetup();
    if (m_clipboard == nullptr || m_device == nullptr || m_settings == nullptr ||
        GetTab() == nullptr)
        return;
    SetPaintMode(0);
    SetNumberSheets(2);
    AddTab(LoadQString(IDS_DEVICE_CONFIGURATION), kDeviceSheet);
    AddTab(LoadQString(IDS_CHANNEL_CONFIGURATION), kChannelSheet);
    const COLORREF light = Light3DColor();
    GetTab()->SetTabBackColor(kDeviceSheet, light);
    GetTab()->SetTabBackColor(kChannelSheet, light);
    // Columns follow the target, not the source: a source with 8 channels and a target with 4
    // visible ones give 4 channel columns.
    m_channels =
        std::min<int>(m_device->GetVisibleChannelCount(m_settings->GetHideLUMOWrenAuxChannel()),
                      Flags::kChannels);
    // Both marks are gathered by the two builds and read by GetStartSheet, so they are reset
    // before and the tab is chosen after.
    m_anyDeviceAttribute = 0;
    m_anyChannelAttribute = 0;
    BuildDeviceSheet();
    BuildChannelSheet();
    SetTabSelected(GetStartSheet());
    SetPaintMode(1);
    RedrawAll();
}

void CPasteGrid::StartSheet(int sheet, const std::vector<Row>& rows, int cols,
                            std::uint32_t headingId)
{
    SetupSheetLook(sheet);
    m_rowIds[static_cast<std::size_t>(sheet)].clear();
    for (const Row& row : rows)
        m_rowIds[static_cast<std::size_t>(sheet)].push_back(row.id);
    SetNumberCols(cols);
    SetNumberRows(static_cast<long>(rows.size()));
    SetHeadingText(0, LoadQString(headingId));
    CGridCell heading;
    GetCell(0, -1, &heading);
    heading.SetParam(static_cast<int>(headingId));
    SetCell(0, -1, &heading);
}

void CPasteGrid::SetAttributeCell(int col, long row, std::uint32_t id, bool checked)
{
    CGridCell cell;
    GetCell(col, row, &cell);
    // Refresh and OnCellTypeNotify find the attribute through this parameter; without it they
    // would change the wrong flag or none.
    cell.SetParam(static_cast<int>(id));
    cell.SetFont(GetFont(DefFontIndex()));
    cell.SetBackColor(SharedSystemColors().window);
    if (col == 0) {
        MakeCheckCell(&cell, kCheckStyle, checked);
        cell.SetLabelText(LoadQString(id));
        cell.SetAlignment(kCaptionAlignment);
    } else {
        MakeCheckCell(&cell, kBoxOnlyCheckStyle, checked);
        cell.SetAlignment(kBoxAlignment);
    }
    SetCell(col, row, &cell);
}

void CPasteGrid::BuildDeviceSheet()
{
    const std::vector<Row> rows = DeviceRows();
    StartSheet(kDeviceSheet, rows, 1, IDS_DEVICE_CONFIGURATION);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const bool checked = GetAttrFlag(rows[r].id);
        m_anyDeviceAttribute |= checked ? 1 : 0;
        SetAttributeCell(0, static_cast<long>(r), rows[r].id, checked);
    }
    FitColumns();
}

void CPasteGrid::BuildChannelSheet()
{
    const std::vector<Row> rows = ChannelRows();
    // One column more than the channels, since column 0 holds the caption and the row's own box.
    StartSheet(kChannelSheet, rows, m_channels + 1, IDS_CHANNEL_CONFIGURATION);
    for (int c = 1; c <= m_channels; ++c)
        SetHeadingText(c, QString::number(c));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const long row = static_cast<long>(r);
        // The caption's first state counts all visible source channels; Refresh later takes it
        // from the shown boxes alone.
        const bool any = GetAttrFlag(rows[r].id);
        m_anyChannelAttribute |= any ? 1 : 0;
        SetAttributeCell(0, row, rows[r].id, any);
        for (int c = 1; c <= m_channels; ++c) {
            SetAttributeCell(c, row, rows[r].id,
                             GetChannelAttrFlag(rows[r].id, static_cast<std::size_t>(c - 1)));
        }
    }
    FitColumns();
}

void CPasteGrid::FitColumns()
{
    if (GetNumberCols() == 0)
        return;
    const int clientWidth = IsCreated() ? GetArea()->width() : GetGridInfo()->gridWidth;
    if (GetSheetNumber() == kDeviceSheet || GetNumberCols() == 1) {
        SetColWidth(0, std::max(kMinCaptionColumn, clientWidth));
        return;
    }
    const int channelWidth = ChannelColumnWidth();
    for (int c = 1; c < GetNumberCols(); ++c)
        SetColWidth(c, channelWidth);
    // The caption takes what the channels leave: 500 wide with 16 channels of 27 gives 500 - 432 =
    // 68, while 480 would give 48 and is raised to 60.
    SetColWidth(0, std::max(kMinCaptionColumn, clientWidth - (GetNumberCols() - 1) * channelWidth));
}

int CPasteGrid::GetStartSheet() const
{
    // Meaningful once both sheets are built, as the builds fill these marks; later clicks do not
    // change them.
    if (m_anyChannelAttribute)
        return kChannelSheet;
    return m_anyDeviceAttribute ? kDeviceSheet : kChannelSheet;
}

const std::vector<std::uint32_t>& CPasteGrid::RowIds(int sheet) const
{
    return m_rowIds[sheet == kDeviceSheet ? kDeviceSheet : kChannelSheet];
}

void CPasteGrid::SetCheck(int col, long row, bool checked)
{
    // The cell is read, changed and written back so that its type, caption and parameter survive.
    // The selection is not touched; callers set the flag themselves.
    CGridCell cell;
    GetCell(col, row, &cell);
    cell.SetNumber(checked ? 1 : 0);
    SetCell(col, row, &cell);
}

bool CPasteGrid::CheckOf(int col, long row)
{
    CGridCell cell;
    GetCell(col, row, &cell);
    return cell.GetNumber() != 0;
}

void CPasteGrid::UpdateRowCheck(long row)
{
    bool any = false;
    for (int c = 1; c < GetNumberCols() && !any; ++c)
        any = CheckOf(c, row);
    SetCheck(0, row, any);
}

void CPasteGrid::Refresh()
{
    if (m_clipboard == nullptr || !IsCreated() || GetNumberSheets() < 2)
        return;
    const int shown = GetSheetNumber();
    SetPaintMode(0);
    // A mask, not a copy: each box shown sets its flag here whether checked or not, so the final
    // intersection removes only what has no box.
    CLUMAttributeFlags visible;
    SetSheetNumber(kDeviceSheet, 0);
    for (long r = 0; r < GetNumberRows(); ++r) {
        CGridCell cell;
        GetCell(0, r, &cell);
        const auto id = static_cast<std::uint32_t>(cell.GetParam());
        SetCheck(0, r, GetAttrFlag(id));
        SetDeviceAttrFlag(id, true, &visible);
    }
    SetSheetNumber(kChannelSheet, 0);
    for (long r = 0; r < GetNumberRows(); ++r) {
        CGridCell cell;
        GetCell(0, r, &cell);
        const auto id = static_cast<std::uint32_t>(cell.GetParam());
        for (int c = 1; c < GetNumberCols(); ++c) {
            const auto channel = static_cast<std::size_t>(c - 1);
            SetCheck(c, r, GetChannelAttrFlag(id, channel));
            SetChannelAttrFlag(id, channel, true, &visible);
        }
        // Comes after the loop because it reads the channel boxes just set.
        UpdateRowCheck(r);
    }
    SetSheetNumber(shown, 0);
    SetPaintMode(1);
    RedrawAll();
    m_clipboard->GetSelection()->IntersectWith(visible);
}

bool CPasteGrid::OnCellTypeNotify(long typeId, int col, long row, long message, long param)
{
    if (typeId != kCheckBoxType || message != CTN_CHECKBOX_CHANGED)
        return false;
    SetPaintMode(0);
    const int sheet = GetSheetNumber();
    // A negative state means toggle: the first writable marked cell, in row order, decides. If it
    // is checked, state becomes 0 and every later marked cell is cleared too, rather than each
    // flipping by itself.
    long state = param;
    for (long r = 0; r < GetNumberRows(); ++r) {
        bool visited = false;
        for (int c = 0; c < GetNumberCols(); ++c) {
            // The notified cell, the current cell and the selection count together, so one click
            // sets a whole selection.
            const bool marked = (c == col && r == row) ||
                                (c == GetCurrentCol() && r == GetCurrentRow()) || IsSelected(c, r);
            if (!marked)
                continue;
            CGridCell cell;
            GetCell(c, r, &cell);
            if (cell.GetReadOnly())
                continue;
            if (state < 0)
                state = cell.GetNumber() != 0 ? 0 : 1;
            visited = true;
            const auto id = static_cast<std::uint32_t>(cell.GetParam());
            if (c >= 1) {
                SetChannelAttrFlag(id, static_cast<std::size_t>(c - 1), state != 0);
                SetCheck(c, r, state != 0);
                continue;
            }
            SetCheck(0, r, state != 0);
            if (sheet == kDeviceSheet) {
                SetDeviceAttrFlag(id, state != 0);
                continue;
            }
            // The caption's box stands for the whole row.
            for (int cc = 1; cc < GetNumberCols(); ++cc) {
                CGridCell channelCell;
                GetCell(cc, r, &channelCell);
                // Read-only channel cells keep their box and flag even when the whole row is set.
                if (channelCell.GetReadOnly())
                    continue;
                SetChannelAttrFlag(id, static_cast<std::size_t>(cc - 1), state != 0);
                SetCheck(cc, r, state != 0);
            }
            // Column 0 is met first and has handled the row, so separately marked channel cells
            // need no further visit.
            break;
        }
        // The caption is recomputed from its channels: clearing the row while a read-only channel
        // stays checked leaves the caption checked.
        if (sheet == kChannelSheet && visited)
            UpdateRowCheck(r);
    }
    SetPaintMode(1);
    RedrawAll();
    return true;
}

} // namespace lumo
