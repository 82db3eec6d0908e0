/*
 * Shows the changed attributes of a device as check boxes and records which of them are selected.
 * SetSource must come before OnSetup: it takes a snapshot of the changed flags, from which OnSetup
 * builds a device sheet, a channel sheet or both. Each attribute cell carries its identifier as
 * parameter; when a box is toggled, OnCellTypeNotify uses it to write to the caller's selection
 * flags and updates the cells to match. The channel sheet has the caption in column 0 and channel
 * n, counted from 0, in column n + 1.
 */
#include "editing/flaggrid.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>

#include "controls/loadqstring.h"
#include "controls/sharedcolors.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridcheckbox.h"
#include "grid/gridinfo.h"
#include "grid/gridtab.h"
#include "grid/gridtypes.h"
#include "model/lumdevice.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Starting sizes for the sheets; SetNumberRows later sets them to the count FillTable returns.
constexpr long kDeviceRows = 17;
constexpr long kChannelRows = 11;
constexpr std::uint16_t kCenteredAlignment = GA_CENTER | GA_VCENTER;
constexpr std::uint16_t kCaptionAlignment = GA_LEFT | GA_VCENTER;
// What a channel column needs around its number at larger fonts.
constexpr int kChannelPadding = 14;
constexpr int kMinTabStripHeight = 16;
constexpr int kTabPadding = 4;

} // namespace

CFlagGrid::CFlagGrid(QWidget* parent) : CCheckGrid(parent) {}

CFlagGrid::~CFlagGrid() = default;

void CFlagGrid::SetSource(const CLUMDevice* device, CLUMAttributeFlags* selection,
                          bool hideKeypanelAux)
{
    // Both pointers are kept, not copied, so device and selection must outlive their use here.
    // m_changed is filled once, so later edits of the device show up after another SetSource.
    m_device = device;
    m_selection = selection;
    m_hideKeypanelAux = hideKeypanelAux;
    m_changed.Reset();
    m_portCount = 0;
    if (device) {
        m_changed.FromDevice(*device, hideKeypanelAux);
        m_portCount = device->GetPortCount();
    }
}

int CFlagGrid::VisibleChannels() const
{
    // m_device must not be null; the callers test it first.
    return m_device->GetVisibleChannelCount(m_hideKeypanelAux);
}

bool CFlagGrid::IsAttributeChanged(std::uint32_t attribute) const
{
    if (!m_device)
        return false;
    // Headings count as changed so that FillTable does not skip them.
    if (IsFlagGridHeading(attribute))
        return true;
    if (const FlagGridAttribute* entry = FindFlagGridDeviceAttribute(attribute))
        return m_changed.GetWord(entry->word);
    if (FindFlagGridChannelAttribute(attribute)) {
        for (int ch = 0; ch < VisibleChannels(); ++ch) {
            if (IsChannelChanged(attribute, ch))
                return true;
        }
    }
    return false;
}

bool CFlagGrid::IsChannelChanged(std::uint32_t attribute, int channel) const
{
    if (!m_device)
        return false;
    if (IsFlagGridHeading(attribute))
        return true;
    const FlagGridAttribute* entry = FindFlagGridChannelAttribute(attribute);
    if (!entry || channel < 0 || channel >= VisibleChannels())
        return false;
    // An attribute's channel flags lie in consecutive words: channel 3 is at entry->word + 3.
    return m_changed.GetWord(entry->word + static_cast<std::size_t>(channel));
}

bool CFlagGrid::GetAttributeSelection(std::uint32_t attribute) const
{
    if (!m_device || !m_selection)
        return false;
    if (const FlagGridAttribute* entry = FindFlagGridDeviceAttribute(attribute))
        return !IsFlagGridHeading(attribute) && m_selection->GetWord(entry->word);
    if (FindFlagGridChannelAttribute(attribute)) {
        for (int ch = 0; ch < VisibleChannels(); ++ch) {
            if (GetChannelSelection(attribute, ch))
                return true;
        }
    }
    return false;
}

bool CFlagGrid::GetChannelSelection(std::uint32_t attribute, int channel) const
{
    if (!m_device || !m_selection || IsFlagGridHeading(attribute) || channel < 0)
        return false;
    const FlagGridAttribute* entry = FindFlagGridChannelAttribute(attribute);
    return entry && m_selection->GetWord(entry->word + static_cast<std::size_t>(channel));
}

void CFlagGrid::SetAttributeSelection(std::uint32_t attribute, bool value)
{
    if (!m_device || !m_selection || IsFlagGridHeading(attribute))
        return;
    // A device attribute has one word; a channel attribute is set for all visible channels,
    // changed or not.
    if (const FlagGridAttribute* entry = FindFlagGridDeviceAttribute(attribute)) {
        m_selection->SetWord(entry->word, value);
        return;
    }
    for (int ch = 0; ch < VisibleChannels(); ++ch)
        SetChannelSelection(attribute, ch, value);
}

void CFlagGrid::SetChannelSelection(std::uint32_t attribute, int channel, bool value)
{
    // The limit is kChannels rather than the visible count, which keeps the write within the
    // attribute's own words.
    if (!m_device || !m_selection || IsFlagGridHeading(attribute) || channel < 0 ||
        channel >= static_cast<int>(CLUMAttributeFlags::kChannels))
        return;
    if (const FlagGridAttribute* entry = FindFlagGridChannelAttribute(attribute))
        m_selection->SetWord(entry->word + static_cast<std::size_t>(channel), value);
}

void CFlagGrid::OnSetup()
{
    MyGrid::OnSetup();
    if (!m_device || !m_selection || !GetTab())
        return;
    const int visible = VisibleChannels();
    // A count of 0 means none was set, so the visible channels decide. A larger m_columnCount adds
    // filler columns: with 8 visible channels and a count of 16, columns 1 to 8 are real and 9 to
    // 16 show dashes.
    if (m_columnCount == 0)
        m_columnCount = visible;
    // Every sheet needs it, also one with device rows only.
    m_ownColumnCount = visible + 1;

    EnableUpdate(0);
    CGridCellType::SetHeadingEdges(false);
    SetSheetNumber(0);
    SetupSheet(1, kDeviceRows);
    GetTab()->ShowArrowBar(false);
    GetTab()->Update(GetFont(DefFontIndex()));
    const long deviceRows = FillTable(FlagGridDeviceTable(), 1);
    SetNumberRows(deviceRows);
    FitColumns();
    const int clientWidth = GetArea()->width();

    bool anyChannel = false;
    // The first entry is the heading, which IsAttributeChanged reports as changed; counting it
    // would produce a channel tab even with no channel changes.
    for (const FlagGridAttribute& entry : FlagGridChannelTable().subspan(1))
        anyChannel = anyChannel || IsAttributeChanged(entry.id);

    if (deviceRows > 0) {
        m_deviceSheet = 0;
        AddTab(LoadQString(IDS_DEVICE_CONFIGURATION), kDeviceTab);
        GetTab()->SetTabBackColor(kDeviceTab, Light3DColor());
        if (anyChannel) {
            SetNumberSheets(2);
            SetSheetNumber(1);
        }
    }
    if (anyChannel) {
        // The sheet number is 1 after a device sheet and 0 without one, when the empty first sheet
        // is reused. It has to be stored before FitColumns, which asks IsChannelSheet.
        m_channelSheet = GetSheetNumber();
        AddTab(LoadQString(IDS_CHANNEL_CONFIGURATION), kChannelTab);
        GetTab()->SetTabBackColor(kChannelTab, Light3DColor());
        SetupSheet(m_columnCount + 1, kChannelRows);
        SetNumberRows(FillTable(FlagGridChannelTable(), m_columnCount + 1));
        FitColumns();
    }
    SetTabWidth(clientWidth);
    EnableUpdate(1);
    SetTabSelected(kDeviceTab);
}

void CFlagGrid::SetupSheet(int columns, long rows)
{
    SetupLook(true);
    // The tab strip shares the scroll bar's height: enough for its labels at any font.
    GetGridInfo()->hScrollHeight =
        std::max(kMinTabStripHeight, QFontMetrics(QApplication::font()).height() + kTabPadding);
    SetNumberRows(rows);
    SetNumberCols(columns);
    EnableTextOverflow(0);
}

long CFlagGrid::FillTable(std::span<const FlagGridAttribute> table, int columns)
{
    // The table is recognised by its address, so callers must pass the span as
    // FlagGridChannelTable() returns it.
    const bool channels = table.data() == FlagGridChannelTable().data();
    long row = 0;
    for (const FlagGridAttribute& entry : table) {
        if (!IsAttributeChanged(entry.id))
            continue;
        const QString caption = LoadQString(FlagGridCaption(entry.id, m_portCount));
        if (IsFlagGridHeading(entry.id)) {
            // Headings go to row -1 and do not advance row, so with a heading and three changed
            // attributes rows 0 to 2 are filled and 3 is returned.
            FillHeading(0, entry, caption);
            for (int c = 1; c < columns; ++c) {
                FillHeading(c, entry, c < m_ownColumnCount ? QString::number(c) : QString());
                SetColWidth(c, ChannelWidth());
            }
            continue;
        }
        CGridCell cell;
        GetCell(0, row, &cell);
        // On a channel row this box is ticked when at least one visible channel is selected.
        MakeCheckCell(&cell, kCheckStyle, GetAttributeSelection(entry.id));
        cell.SetBackColor(SharedSystemColors().window);
        cell.SetParam(static_cast<int>(entry.id));
        cell.SetLabelText(caption);
        cell.SetAlignment(kCaptionAlignment);
        SetCell(0, row, &cell);
        if (channels) {
            for (int c = 1; c < columns; ++c)
                FillChannelCell(c, row, entry);
        }
        ++row;
    }
    return row;
}

void CFlagGrid::FillHeading(int col, const FlagGridAttribute& entry, const QString& text)
{
    CGridCell cell;
    GetCell(col, -1, &cell);
    cell.SetCellTypeEx(GCTEX_SINGLELINE);
    cell.SetText(text);
    cell.SetParam(static_cast<int>(entry.id));
    cell.SetAlignment(col == 0 ? kCaptionAlignment : kCenteredAlignment);
    SetCell(col, -1, &cell);
}

void CFlagGrid::FillChannelCell(int col, long row, const FlagGridAttribute& entry)
{
    const int channel = col - 1;
    CGridCell cell;
    GetCell(col, row, &cell);
    if (col < m_ownColumnCount && IsChannelChanged(entry.id, channel)) {
        MakeCheckCell(&cell, kBoxOnlyCheckStyle, GetChannelSelection(entry.id, channel));
        cell.SetBackColor(SharedSystemColors().window);
    } else {
        cell.SetText(QStringLiteral("-"));
        cell.SetCellTypeEx(GCTEX_SINGLELINE);
        // Read-only is also the mark by which OnCellTypeNotify and UpdateAnyChannelMark pass over
        // a dash cell.
        cell.SetReadOnly(1);
        cell.SetBackColor(Light3DColor());
    }
    cell.SetParam(static_cast<int>(entry.id));
    cell.SetAlignment(kCenteredAlignment);
    SetCell(col, row, &cell);
}

int CFlagGrid::ChannelWidth()
{
    const QFontMetrics metrics(QApplication::font());
    // If "16" measures 40 pixels, the column needs 40 + 14 = 54, which is used when it exceeds
    // kChannelColumnWidth.
    return std::max(kChannelColumnWidth,
                    metrics.horizontalAdvance(QStringLiteral("16")) + kChannelPadding);
}

void CFlagGrid::FitColumns()
{
    if (!IsChannelSheet()) {
        CCheckGrid::FitColumns();
        return;
    }
    const int channels = GetNumberCols() - 1;
    // Column 0 takes what the channels leave: 600 pixels less 8 columns of 40 gives 280. The floor
    // is one channel width; once it applies, the columns together can exceed the area.
    SetColWidth(0, std::max(ChannelWidth(), GetArea()->width() - channels * ChannelWidth()));
}

bool CFlagGrid::IsChannelSheet() const
{
    return m_channelSheet >= 0 && GetSheetNumber() == m_channelSheet;
}

bool CFlagGrid::OnCellTypeNotify(long typeId, int /*col*/, long /*row*/, long message, long param)
{
    if (typeId != kCheckBoxType)
        return false;
    if (message != CTN_CHECKBOX_CHANGED)
        return false;
    EnableUpdate(0);
    const bool channelSheet = IsChannelSheet();
    const int columns = channelSheet ? m_ownColumnCount : 1;
    long value = param;
    bool first = true;
    const long rows = GetNumberRows();
    for (long row = 0; row < rows; ++row) {
        for (int col = 0; col < columns; ++col) {
            // The current cell takes part even when it lies outside the selection.
            const bool current = col == GetCurrentCol() && row == GetCurrentRow();
            if (!current && !IsSelected(col, row))
                continue;
            CGridCell cell;
            GetCell(col, row, &cell);
            if (cell.GetReadOnly())
                continue;
            if (first) {
                // A negative param asks for a toggle. The first editable cell, top row first and
                // then left to right, decides for all: if it is on, value becomes 0 and the whole
                // selection is switched off, including cells that differ from it.
                if (value < 0)
                    value = cell.GetNumber() == 0 ? 1 : 0;
                first = false;
            }
            const bool on = value != 0;
            const auto attribute = static_cast<std::uint32_t>(cell.GetParam());
            SetChecked(col, row, on);
            if (!channelSheet) {
                SetAttributeSelection(attribute, on);
            } else if (col > 0) {
                SetChannelSelection(attribute, col - 1, on);
            } else {
                // A box in column 0 stands for the row, so its value goes to each editable
                // channel; the flags behind dash cells are left alone.
                for (int other = 1; other < m_ownColumnCount; ++other) {
                    CGridCell channelCell;
                    GetCell(other, row, &channelCell);
                    if (channelCell.GetReadOnly())
                        continue;
                    SetChannelSelection(attribute, other - 1, on);
                    SetChecked(other, row, on);
                }
            }
        }
        // Runs after the row's cells are done, because column 0 must show whether any channel is
        // now on, whatever was written to it above.
        if (channelSheet)
            UpdateAnyChannelMark(row);
    }
    EnableUpdate(1);
    RedrawAll();
    return true;
}

void CFlagGrid::SetChecked(int col, long row, bool value)
{
    CGridCell cell;
    // Reading the cell first keeps its label, type and parameter; m_selection is not touched here.
    GetCell(col, row, &cell);
    cell.SetNumber(value ? 1 : 0);
    SetCell(col, row, &cell);
}

void CFlagGrid::UpdateAnyChannelMark(long row)
{
    bool any = false;
    for (int col = 1; col < m_ownColumnCount && !any; ++col) {
        CGridCell cell;
        GetCell(col, row, &cell);
        any = !cell.GetReadOnly() && cell.GetNumber() != 0;
    }
    SetChecked(0, row, any);
}

void CFlagGrid::OnTabSelected(long tabId)
{
    const int sheet = tabId == kDeviceTab    ? m_deviceSheet
                      : tabId == kChannelTab ? m_channelSheet
                                             : -1;
    // An identifier of neither tab gives -1; a negative sheet number is ignored and the current
    // sheet stays.
    if (sheet < 0)
        return;
    SetSheetNumber(sheet);
    RedrawAll();
}

} // namespace lumo
