// The attribute grid's context menus and their commands, and what can be copied from it.
#include "editing/editgrid.h"

#include <array>

#include <QAction>
#include <QMenu>

#include "comm/enginecommand.h"
#include "comm/lumattributeflags.h"
#include "controls/loadqstring.h"
#include "editing/commandids.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/profile.h"
#include "platform/uwm.h"
#include "res/stringids.h"
#include "res/stringtable.h"

namespace lumo {
namespace {

// Per section: the command for the clicked channel, the command for all channels and the
// statistics kind both clear (0: the configuration section tears channels down).
struct SectionCommands
{
    int channelItem;
    int allItem;
    unsigned kind;
};

// Indexed directly by a row's section number, so the entries must stay in the order of the grid's
// sections. The item numbers also serve as string ids: the menu code passes them to Text() to get
// the captions.
constexpr std::array<SectionCommands, kEditGridSectionCount> kSectionCommands{{
    {CEditGrid::ID_TEAR_DOWN_CHANNEL, CEditGrid::ID_TEAR_DOWN_ALL_CHANNELS, 0},
    {CEditGrid::ID_CLEAR_CONNECTION_STATISTICS_CHANNEL, CEditGrid::ID_CLEAR_CONNECTION_STATISTICS,
     kStatsConnection},
    {CEditGrid::ID_CLEAR_VOIP_STATISTICS_CHANNEL, CEditGrid::ID_CLEAR_VOIP_STATISTICS, kStatsVoip},
    {CEditGrid::ID_CLEAR_NETWORK_STATISTICS_CHANNEL, CEditGrid::ID_CLEAR_NETWORK_STATISTICS,
     kStatsNetwork},
    {CEditGrid::ID_CLEAR_ERROR_COUNTERS_CHANNEL, CEditGrid::ID_CLEAR_ERROR_COUNTERS, kStatsErrors},
}};

// The statistics kind a clear command asks for, and whether it names one channel; 0 for other
// commands.
unsigned StatisticsKind(int item, bool* oneChannel)
{
    *oneChannel = item == CEditGrid::ID_CLEAR_ALL_STATISTICS_CHANNEL;
    if (item == CEditGrid::ID_CLEAR_ALL_STATISTICS || *oneChannel)
        return kStatsAll;
    for (const SectionCommands& commands : kSectionCommands) {
        // Skipping the tear-down entry lets its two items fall through to the final return with
        // *oneChannel still false.
        if (commands.kind == 0)
            continue;
        if (item == commands.channelItem || item == commands.allItem) {
            *oneChannel = item == commands.channelItem;
            return commands.kind;
        }
    }
    return 0;
}

QString Text(std::uint32_t id)
{
    return LoadQString(id);
}

QString Text(std::uint32_t patternId, long long number)
{
    return QString::fromStdString(FillPattern(patternId, number));
}

QString Text(std::uint32_t patternId, std::string_view text)
{
    return QString::fromStdString(FillPattern(patternId, text));
}

} // namespace

// ---- building ----

void CEditGrid::AddItem(int id, const QString& text)
{
    // Counting each item lets AddSeparatorIfNeeded() see whether anything stands above it, and
    // OnMenuStart() whether there is a menu to show.
    AddMenuItem(id, text);
    ++m_menuItems;
}

// Keeps the menu from opening with a separator. The separator itself isn't counted, so a second
// call in a row would add another; callers therefore add an item or sub-menu straight after it.
void CEditGrid::AddSeparatorIfNeeded()
{
    if (m_menuItems > 0)
        AddMenuItem(-1, QString());
}

// Relies on OnMenuStart() having found a popup menu before any Append method runs. The sub-menu
// counts as one item of the main menu; what goes into it through AddSubMenuItem() isn't counted.
QMenu* CEditGrid::AddSubMenu(const QString& title)
{
    ++m_menuItems;
    return GetPopupMenu()->addMenu(title);
}

void CEditGrid::AddSubMenuItem(QMenu* menu, int id, const QString& text)
{
    // The control hands an item of its menu's sub-menus to OnMenuCommand by this id.
    menu->addAction(text)->setData(id);
}

// Decides whether the tear-down and clear-statistics items are offered. Copying, pasting, hiding,
// showing and resizing don't depend on it.
bool CEditGrid::IsAllowed() const
{
    return IsOwnerLoggedIn() && CanOwnerWrite();
}

// Builds the menu afresh for the place clicked and returns false when nothing applies there. For
// example, a click on the corner with no hidden channel and without permission adds no item.
bool CEditGrid::OnMenuStart(int col, long row, int section)
{
    // The count has to restart together with the emptied menu; a count left from the last menu
    // would put a separator on top of this one.
    EmptyMenu();
    m_menuItems = 0;
    if (!GetPopupMenu())
        return false;
    switch (section) {
    case GRID_SECTION_AREA: {
        const EditGridRowInfo* info = GetRowInfo(row);
        if (col < 0 || col >= GetNumberCols() || !info)
            break;
        // On a section's heading row the cell stands for one channel, so the section's
        // single-channel command is offered. Columns count from 0 and channels from 1: column 2 is
        // captioned as channel 3.
        if (info->isSection && IsAllowed()) {
            const int item = kSectionCommands[info->section].channelItem;
            AddItem(item, Text(static_cast<std::uint32_t>(item), col + 1LL));
        }
        // Copy and paste form one group. Paste starts the group with a separator only if copy
        // hasn't already done so.
        bool copyAdded = false;
        // Copy is offered only when the clicked cell is itself selected and at least one selected
        // cell can be copied. Just the count matters here; the collected flags are dropped.
        if (IsSelected(col, row)) {
            CLUMAttributeFlags flags;
            if (GetSelectionFlags(&flags) > 0) {
                AddSeparatorIfNeeded();
                AddItem(static_cast<int>(ID_EDIT_COPY), Text(IDS_COPY_SELECTION));
                copyAdded = true;
            }
        }
        if (m_owner && m_owner->CanPasteIntoGrid()) {
            if (!copyAdded)
                AddSeparatorIfNeeded();
            AddItem(static_cast<int>(ID_EDIT_PASTE), Text(IDS_PASTE_SELECTION_HERE));
        }
        break;
    }
    case GRID_SECTION_TOPHDG:
        if (col < 0 || col >= GetNumberCols())
            break;
        AddItem(ID_HIDE_CHANNEL, Text(IDS_HIDE_CHANNEL_N, col + 1LL));
        AppendShowChannelMenu();
        if (IsAllowed()) {
            AddSeparatorIfNeeded();
            AddItem(ID_CLEAR_ALL_STATISTICS_CHANNEL,
                    Text(IDS_CLEAR_ALL_STATISTICS_CHANNEL_N, col + 1LL));
            AddSeparatorIfNeeded();
            AddItem(ID_TEAR_DOWN_CHANNEL, Text(IDS_TEAR_DOWN_CHANNEL_N, col + 1LL));
        }
        AppendColumnSizeMenu();
        break;
    case GRID_SECTION_SIDEHDG: {
        const EditGridRowInfo* info = GetRowInfo(row);
        if (!info)
            break;
        // A section heading gets its expand or collapse item first and the all-channels command
        // after it. An attribute row starts with its own hide item, followed by the section's list
        // of hidden attributes.
        if (info->isSection) {
            AppendSectionMenu(row);
            if (IsAllowed()) {
                AddSeparatorIfNeeded();
                const int item = kSectionCommands[info->section].allItem;
                AddItem(item, Text(static_cast<std::uint32_t>(item)));
            }
        } else {
            AddItem(ID_HIDE_ATTRIBUTE,
                    Text(IDS_HIDE_ATTRIBUTE_S, LoadStr(m_layout.AttributeId(*info))));
            AppendSectionMenu(row);
        }
        break;
    }
    case GRID_SECTION_CORNER:
        AppendShowChannelMenu();
        if (IsAllowed()) {
            AddSeparatorIfNeeded();
            AddItem(ID_CLEAR_ALL_STATISTICS, Text(IDS_CLEAR_ALL_STATISTICS));
            AddSeparatorIfNeeded();
            AddItem(ID_TEAR_DOWN_ALL_CHANNELS, Text(IDS_TEAR_DOWN_ALL_CHANNELS));
        }
        break;
    default:
        break;
    }
    return m_menuItems > 0;
}

void CEditGrid::AppendShowChannelMenu()
{
    std::vector<int> hidden;
    // Width 0 is what marks a channel as hidden. The limit keeps the ids below within the range
    // that OnMenuCommand() turns back into columns; hidden channels past it can still return
    // through the show-all item.
    for (int c = 0; c < GetNumberCols() && c < kMaxShowChannelItems; ++c) {
        if (GetColWidth(c) == 0)
            hidden.push_back(c);
    }
    if (hidden.empty())
        return;
    AddSeparatorIfNeeded();
    QMenu* menu = AddSubMenu(Text(IDS_SHOW_CHANNEL));
    // The id carries the column: column 4 becomes ID_SHOW_CHANNEL_FIRST + 4 and is captioned as
    // channel 5.
    for (int c : hidden)
        AddSubMenuItem(menu, ID_SHOW_CHANNEL_FIRST + c, Text(IDS_CHANNEL, c + 1LL));
    menu->addSeparator();
    AddSubMenuItem(menu, ID_SHOW_ALL_CHANNELS, Text(IDS_ALL_CHANNELS));
}

void CEditGrid::AppendSectionMenu(long row)
{
    const EditGridRowInfo* info = GetRowInfo(row);
    if (!info)
        return;
    const EditGridSection& section = GetEditGridSection(info->section);
    // Only the heading row can expand or collapse its section; the sub-menu of hidden attributes
    // further down is offered from attribute rows too.
    if (info->isSection) {
        AddSeparatorIfNeeded();
        const std::string_view caption = LoadStr(section.captionId);
        if (m_layout.IsExpanded(info->section))
            AddItem(static_cast<int>(ID_COLLAPSE_SECTION), Text(IDS_COLLAPSE_SECTION_S, caption));
        else
            AddItem(static_cast<int>(ID_EXPAND_SECTION), Text(IDS_EXPAND_SECTION_S, caption));
    }
    const std::vector<std::size_t> hidden = m_layout.HiddenRows(info->section);
    if (hidden.empty())
        return;
    AddSeparatorIfNeeded();
    QMenu* menu = AddSubMenu(Text(IDS_SHOW_ATTRIBUTE));
    // The id carries the index within the section's rows, not the grid row. RunRowHeadingCommand()
    // subtracts the same base and takes the section from the clicked row.
    for (std::size_t r : hidden) {
        AddSubMenuItem(menu, ID_SHOW_ATTRIBUTE_FIRST + static_cast<int>(r),
                       Text(section.rows[r].id));
    }
    menu->addSeparator();
    AddSubMenuItem(menu, ID_SHOW_ALL_ATTRIBUTES, Text(IDS_ALL_ATTRIBUTES));
}

void CEditGrid::AppendColumnSizeMenu()
{
    if (!FrameSettings(m_owner).GetAllowColWidthAdjust())
        return;
    AddSeparatorIfNeeded();
    QMenu* menu = AddSubMenu(Text(IDS_COLUMN_SIZE));
    for (int item : {ID_AUTO_SIZE_COLUMN, ID_AUTO_SIZE_ALL_COLUMNS, ID_FIT_COLUMNS_TO_WINDOW,
                     ID_SAME_SIZE_ALL_COLUMNS})
        AddSubMenuItem(menu, item, Text(static_cast<std::uint32_t>(item)));
}

// ---- commands ----

void CEditGrid::PostToOwner(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam)
{
    if (m_owner)
        m_owner->PostToFrame(message, wParam, lParam);
}

std::uint16_t CEditGrid::AllChannelsMask(int col) const
{
    // The lock is held until the return, so it covers both looking up the device and reading its
    // channel count.
    CAutoLock lock(DeviceListLock(m_owner));
    // One bit per channel: 4 channels give (1 << 4) - 1 = 15. The shift is done in unsigned int
    // before narrowing, so 16 channels still give 0xFFFF.
    if (const CLUMDevice* device = GetDevice())
        return static_cast<std::uint16_t>((1u << device->GetChannelCount()) - 1);
    // Without a device only the clicked column's bit is left, or 0 when no column was clicked,
    // which the callers take as nothing to post.
    return col >= 0 ? static_cast<std::uint16_t>(1u << col) : 0;
}

void CEditGrid::HideColumn(int col)
{
    const int width = GetColWidth(col);
    // A column that is already hidden must stop here, or its kept width would be overwritten with
    // 0.
    if (width <= 0)
        return;
    CGridCell heading;
    GetCell(col, -1, &heading);
    // The heading cell keeps the width while the column is hidden, and ShowColumn() reads it back
    // from there.
    heading.SetParam(width);
    SetCell(col, -1, &heading);
    SetColWidth(col, 0);
}

// Returns whether the column was hidden, so that callers redraw only after a real change.
bool CEditGrid::ShowColumn(int col)
{
    if (GetColWidth(col) >= 1)
        return false;
    CGridCell heading;
    GetCell(col, -1, &heading);
    // A column hidden without a width to return to comes back at the default width.
    const int kept = heading.IsPropertySet(GCP_PARAM) ? heading.GetParam() : 0;
    SetColWidth(col, kept >= 1 ? kept : m_sizes.ColumnWidth());
    return true;
}

// Carries out a row heading command by writing the new state to the profile and requesting a
// rebuild; m_layout is only read here. Without an owner there is no profile, so nothing is written
// and no rebuild is requested.
void CEditGrid::RunRowHeadingCommand(long row, int item)
{
    const EditGridRowInfo* info = GetRowInfo(row);
    if (!info)
        return;
    Profile* profile = m_owner ? &m_owner->GetProfile() : nullptr;
    const std::string prefix = ProfilePrefix();
    bool changed = false;
    if (item == static_cast<int>(ID_EXPAND_SECTION) ||
        item == static_cast<int>(ID_COLLAPSE_SECTION)) {
        if (!info->isSection)
            return;
        // Writes the opposite of the present state, whichever of the two items arrived.
        if (profile)
            CEditGridLayout::WriteSectionExpanded(*profile, prefix, info->section,
                                                  !m_layout.IsExpanded(info->section));
        changed = true;
    } else if (item == ID_HIDE_ATTRIBUTE) {
        if (info->isSection)
            return;
        if (profile)
            CEditGridLayout::WriteRowShown(*profile, prefix, info->section, info->row, false);
        changed = true;
    } else if (item == ID_SHOW_ALL_ATTRIBUTES) {
        // With no hidden rows the loop doesn't run, changed stays false and no rebuild is
        // requested.
        for (std::size_t r : m_layout.HiddenRows(info->section)) {
            if (profile)
                CEditGridLayout::WriteRowShown(*profile, prefix, info->section, r, true);
            changed = true;
        }
    } else {
        // ID_SHOW_ATTRIBUTE_FIRST + 2 means row 2 of the section. OnMenuCommand() admits ids up to
        // the largest section size, so the index must still be checked against this section. An id
        // below the base would wrap to a huge value and be refused as well.
        const auto r = static_cast<std::size_t>(item - ID_SHOW_ATTRIBUTE_FIRST);
        if (r >= GetEditGridSection(info->section).rows.size())
            return;
        if (profile)
            CEditGridLayout::WriteRowShown(*profile, prefix, info->section, r, true);
        changed = true;
    }
    if (changed && profile)
        RequestRebuild();
}

// Sorts a command by its id and, where it matters, by the place clicked. Tear-down, statistics and
// clipboard commands go to the owner; row heading commands go through the profile; column commands
// act on the grid at once. Each group returns, so an id handled early never reaches the column
// cases.
void CEditGrid::OnMenuCommand(int col, long row, int section, int item)
{
    const bool colInGrid = col >= 0 && col < GetNumberCols();
    const bool rowInGrid = row >= 0 && row < GetNumberRows();
    const auto columnBit = [col] { return static_cast<std::uint16_t>(1u << col); };

    if (item == ID_TEAR_DOWN_CHANNEL || item == ID_TEAR_DOWN_ALL_CHANNELS) {
        const bool one = item == ID_TEAR_DOWN_CHANNEL;
        if (one && !colInGrid)
            return;
        // The mask has one bit per channel: column 3 alone gives 8. A command for one channel
        // needs a valid column, while one for all channels also works from the corner or a row
        // heading.
        const std::uint16_t mask = one ? columnBit() : AllChannelsMask(col);
        if (mask != 0)
            PostToOwner(UWM_TEAR_DOWN_CHANNELS, mask, 0);
        return;
    }
    bool oneChannel = false;
    // A kind of 0 means the item isn't a statistics command and the search goes on. Otherwise the
    // message carries the channel mask and the kind.
    if (const unsigned kind = StatisticsKind(item, &oneChannel)) {
        if (oneChannel && !colInGrid)
            return;
        const std::uint16_t mask = oneChannel ? columnBit() : AllChannelsMask(col);
        if (mask != 0)
            PostToOwner(UWM_CLEAR_STATISTICS, mask, static_cast<LPARAM>(kind));
        return;
    }
    if (item == static_cast<int>(ID_EDIT_COPY) || item == static_cast<int>(ID_EDIT_PASTE)) {
        if (m_owner)
            m_owner->PostCommand(static_cast<std::uint32_t>(item));
        return;
    }

    const bool onRowHeading = section == GRID_SECTION_SIDEHDG && rowInGrid && col < 0;
    if (item == static_cast<int>(ID_EXPAND_SECTION) ||
        item == static_cast<int>(ID_COLLAPSE_SECTION) || item == ID_HIDE_ATTRIBUTE ||
        item == ID_SHOW_ALL_ATTRIBUTES ||
        (item >= ID_SHOW_ATTRIBUTE_FIRST &&
         item < ID_SHOW_ATTRIBUTE_FIRST + static_cast<int>(CEditGridLayout::kMaxSectionRows))) {
        // These commands are dropped when they didn't come from a row heading, since the row tells
        // which section or attribute is meant.
        if (onRowHeading)
            RunRowHeadingCommand(row, item);
        return;
    }

    const bool onColumnHeading = section == GRID_SECTION_TOPHDG && colInGrid && row < 0;
    switch (item) {
    case ID_HIDE_CHANNEL:
        if (onColumnHeading) {
            HideColumn(col);
            RedrawAll();
        }
        return;
    case ID_SHOW_ALL_CHANNELS: {
        bool shown = false;
        // ShowColumn() must stand on the left: with shown first, the || would skip the call once
        // one column had been shown, and the rest would stay hidden.
        for (int c = 0; c < GetNumberCols(); ++c)
            shown = ShowColumn(c) || shown;
        if (shown)
            RedrawAll();
        return;
    }
    case ID_AUTO_SIZE_COLUMN:
        if (onColumnHeading)
            BestFit(col, col, static_cast<int>(GetNumberRows()), 1);
        return;
    case ID_AUTO_SIZE_ALL_COLUMNS:
        // Hidden channels stay hidden.
        for (int c = 0; c < GetNumberCols(); ++c) {
            if (GetColWidth(c) > 0)
                BestFit(c, c, static_cast<int>(GetNumberRows()), 1);
        }
        return;
    case ID_FIT_COLUMNS_TO_WINDOW: {
        // Hidden columns keep width 0; the last shown column takes what rounding leaves.
        int last = GetNumberCols() - 1;
        // With widths 80, 0, 90, 0 this stops at column 2. If every column is hidden it ends at -1
        // and nothing is fitted.
        while (last >= 0 && GetColWidth(last) == 0)
            --last;
        if (last >= 0)
            FitToWindow(0, last);
        return;
    }
    case ID_SAME_SIZE_ALL_COLUMNS: {
        // The clicked column supplies the width for the others, so the command needs a column
        // heading and at least one other column. Hidden columns are left out, as a width would
        // make them visible.
        if (!onColumnHeading || GetNumberCols() < 2)
            return;
        const int width = GetColWidth(col);
        for (int c = 0; c < GetNumberCols(); ++c) {
            if (c != col && GetColWidth(c) > 0)
                SetColWidth(c, width);
        }
        RedrawAll();
        return;
    }
    default:
        break;
    }
    // Ids below the base give a negative column and are ignored. The upper limit matches the one
    // used in building the sub-menu, which is offered on column headings and the corner.
    const int showCol = item - ID_SHOW_CHANNEL_FIRST;
    if (showCol >= 0 && showCol < kMaxShowChannelItems && showCol < GetNumberCols() &&
        (section == GRID_SECTION_TOPHDG || section == GRID_SECTION_CORNER)) {
        if (ShowColumn(showCol))
            RedrawAll();
    }
}

void CEditGrid::OnPassOnCommand(int id)
{
    // The main window's router decides, as for the same command from its own menus.
    if (m_owner && id > 0)
        m_owner->PostCommand(static_cast<std::uint32_t>(id));
}

void CEditGrid::OnSH_DClicked(int /*col*/, long row, GridRect*, QPoint*, int)
{
    const EditGridRowInfo* info = GetRowInfo(row);
    if (!info || !info->isSection)
        return;
    // Double-clicking takes the same path as the menu item. The column is -1 because
    // OnMenuCommand() accepts a row heading only with a negative column.
    OnMenuCommand(-1, row, GRID_SECTION_SIDEHDG,
                  static_cast<int>(m_layout.IsExpanded(info->section) ? ID_COLLAPSE_SECTION
                                                                      : ID_EXPAND_SECTION));
}

// ---- copying ----

int CEditGrid::GetSelectionFlags(CLUMAttributeFlags* flags)
{
    // Counts the selected cells that can be copied and sets the matching flag for each one's
    // channel. The count is of cells, not flags: two coding rows selected in one channel count as
    // 2 but set one flag.
    int count = 0;
    for (long row = 0; row < GetNumberRows(); ++row) {
        const std::uint32_t attribute = GetRowAttributeId(row);
        for (int c = 0; c < GetNumberCols(); ++c) {
            if (!IsSelected(c, row))
                continue;
            const auto ch = static_cast<std::size_t>(c);
            bool copyable = true;
            switch (attribute) {
            case IDS_CHANNEL_DESCRIPTION:
                flags->SetChannelDescription(ch, true);
                break;
            case IDS_DESTINATION_TYPE:
                flags->SetDestType(ch, true);
                break;
            case IDS_DESTINATION_IP_ADDRESS:
                flags->SetDestIPAddress(ch, true);
                break;
            case IDS_DESTINATION_CHANNEL:
                flags->SetDestChannel(ch, true);
                break;
            // These three rows share a single flag, so selecting any of them marks the channel's
            // whole coding profile.
            case IDS_CODING_ALGORITHM:
            case IDS_AUDIO_PACKET:
            case IDS_VAD_STATE:
                flags->SetCodingProfile(ch, true);
                break;
            case IDS_VAD_THRESHOLD:
                flags->SetVADThreshold(ch, true);
                break;
            case IDS_CHANNEL_INPUT_GAIN:
            case IDS_CHANNEL_OUTPUT_GAIN: {
                CGridCell cell;
                GetCell(c, row, &cell);
                // A gain counts only where its cell can be edited, so the same row may be copyable
                // for one channel and not for another.
                copyable = !cell.GetReadOnly();
                if (copyable && attribute == IDS_CHANNEL_INPUT_GAIN)
                    flags->SetInputGain(ch, true);
                else if (copyable)
                    flags->SetOutputGain(ch, true);
                break;
            }
            case IDS_KEYPANEL_POLLING_ID:
                flags->SetKeypanelPollingID(ch, true);
                break;
            case IDS_KEYPANEL_POLLING_BAUD_RATE:
                flags->SetKeypanelPollingBaud(ch, true);
                break;
            // Rows of other attributes, and whatever else has no case here, add nothing; a
            // selection made up only of them returns 0 and gets no copy item.
            default:
                copyable = false;
                break;
            }
            if (copyable)
                ++count;
        }
    }
    return count;
}

} // namespace lumo
