/*
 * Edits the user accounts of a device in a list with one row per account. m_entries is the page's
 * working copy, and row n of the list is element n of it. UpdateFromDevice fills it from a copy of
 * the device, OnGetCellInfo draws from it, and the click, edit and Remove handlers change it and
 * then call CommitUserTable to write it back. A row made by Add reaches the device only when its
 * name edit ends. The handlers that edit test the admin right themselves, besides the disabled
 * buttons.
 */
#include "editing/dlgauth.h"

#include <algorithm>

#include <QEvent>
#include <QGridLayout>
#include <QScrollBar>

#include "comm/devicechangemask.h"
#include "comm/lumattributeflags.h"
#include "controls/buttonex.h"
#include "controls/controlid.h"
#include "controls/listcolumnsmodel.h"
#include "controls/loadqstring.h"
#include "controls/quicklist.h"
#include "controls/sharedcolors.h"
#include "editing/framecontext.h"
#include "editing/pagelist.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Whether the list draws the two entries the same: the user name, the rights and whether
// anything is pending (the password is never shown).
bool ShowsAlike(const CAuthEntry& a, const CAuthEntry& b)
{
    // A changed password shows only through the pending flag, which colours the row, so the flags
    // are compared as well.
    return a.GetUser() == b.GetUser() && a.GetRights() == b.GetRights() &&
           a.GetChangeFlags().IsAnyChanged() == b.GetChangeFlags().IsAnyChanged();
}

// The order has to match the column constants of CDlgAuth, which the cell, click and edit handlers
// compare against.
constexpr CQuickList::ColumnEntry kAuthColumns[] = {
    {static_cast<int>(IDS_COLUMN_USER_NAME), LVCFMT_LEFT},
    {static_cast<int>(IDS_COLUMN_PASSWORD), LVCFMT_LEFT},
    {static_cast<int>(IDS_COLUMN_ADMIN), LVCFMT_CENTER},
    {static_cast<int>(IDS_COLUMN_READ), LVCFMT_CENTER},
    {static_cast<int>(IDS_COLUMN_WRITE), LVCFMT_CENTER},
    {static_cast<int>(IDS_COLUMN_TELNET), LVCFMT_CENTER},
    {static_cast<int>(IDS_COLUMN_DOWNLOAD), LVCFMT_CENTER},
    {-1, 0},
};

// One list row per user entry of the device.
constexpr int kUserRows = static_cast<int>(CLUMDevice::kUserCount);
constexpr int kTypicalTextLength = 12;
constexpr char16_t kWidestTypicalChar = 0x25CF; // how a password cell shows each character

// The right of each check-box column, from the Admin column on.
constexpr AccessRights kColumnRights[] = {ACCESS_ADMIN, ACCESS_READ, ACCESS_WRITE, ACCESS_TELNET,
                                          ACCESS_DOWNLOAD};

// Call only for a column that IsRightsColumn accepts; the index into kColumnRights is not checked
// here.
AccessRights ColumnRight(int column)
{
    return kColumnRights[column - CDlgAuth::kAdminColumn];
}

bool IsRightsColumn(int column)
{
    return column >= CDlgAuth::kAdminColumn && column <= CDlgAuth::kDownloadColumn;
}

// The rights after a click on a right's check box: Admin brings Read and Write, Write brings
// Read; clearing Read takes Admin and Write, clearing Write takes Admin.
AccessRights ToggleRight(AccessRights rights, int column)
{
    // The clicked bit is flipped first, so the cases below test the new state. From Admin, Read
    // and Write, a click on Write clears Write and then Admin and leaves Read; a click on Admin
    // clears Admin alone. Telnet and Download affect no other right.
    rights ^= ColumnRight(column);
    switch (column) {
    case CDlgAuth::kAdminColumn:
        if ((rights & ACCESS_ADMIN) != 0)
            rights |= ACCESS_READ | ACCESS_WRITE;
        break;
    case CDlgAuth::kReadColumn:
        if ((rights & ACCESS_READ) == 0)
            rights &= static_cast<AccessRights>(~ACCESS_ANY_WRITE);
        break;
    case CDlgAuth::kWriteColumn:
        if ((rights & ACCESS_WRITE) != 0)
            rights |= ACCESS_READ;
        else
            rights &= static_cast<AccessRights>(~ACCESS_ADMIN);
        break;
    default:
        break;
    }
    return rights;
}

CButtonEx* MakeButton(int id, std::uint32_t textId)
{
    auto* button = new CButtonEx(LoadQString(textId));
    SetControlId(button, id);
    // In a Qt dialog Enter can press an auto-default button, which would add or remove a user
    // unasked.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CDlgAuth::CDlgAuth(QWidget* parent) : CDlgBase(kTemplateId, parent)
{
    // Until the first UpdateFromDevice no element stands for an account.
    for (CAuthEntry& entry : m_entries)
        entry.ResetNoRights();
    m_list = new CQuickList(this);
    SetControlId(m_list, IDC_USERS);
    m_list->setAccessibleName(LoadQString(IDS_USERS_LIST));
    m_add = MakeButton(IDC_ADD_USER, IDS_BUTTON_ADD);
    m_remove = MakeButton(IDC_REMOVE_USER, IDS_BUTTON_REMOVE);
    auto* page = new QGridLayout(this);
    page->addWidget(m_list, 0, 0, 3, 1);
    page->addWidget(m_add, 0, 1);
    page->addWidget(m_remove, 1, 1);
    // The empty third row takes the spare height, which keeps the two buttons at the top beside
    // the list.
    page->setRowStretch(2, 1);
    page->setColumnStretch(0, 1);
    connect(m_add, &QAbstractButton::clicked, this, &CDlgAuth::OnAddUser);
    connect(m_remove, &QAbstractButton::clicked, this, &CDlgAuth::OnRemoveUser);
    connect(m_list, &CListViewBase::rowSelectionChanged, this, &CDlgAuth::UpdateButtons);
}

CDlgAuth::~CDlgAuth()
{
    // The column widths and order the user set survive the window.
    m_list->SaveColumnState();
    // The list is a child widget and is deleted by the base class after this part of the object is
    // gone, so it must not call back into the page by then.
    m_list->SetOwner(nullptr);
}

void CDlgAuth::InitPage()
{
    m_theme.Init(this);
    m_list->SetThemeHelper(&m_theme);
    if (IFrameContext* context = GetContext()) {
        m_list->SetProfile(&context->GetProfile());
        m_list->SetName(context->GetProfileSection(kListSectionSuffix));
        m_list->SetRegistryPrefix(kListPrefix);
    }
    m_list->SetColumns(kAuthColumns);
    // Asked before LoadColumnState, because the wider default widths are meant only for a user who
    // has no stored ones.
    const bool stored = !m_list->GetColumnLayout().Read().widths.empty();
    m_list->LoadColumnState();
    if (!stored) {
        // The list is still empty: the name and password columns get room for typical texts.
        const int width = m_list->fontMetrics().horizontalAdvance(
                              QString(kTypicalTextLength, QChar(kWidestTypicalChar))) +
                          CListViewBase::kFitMargin;
        for (int column : {kUserColumn, kPasswordColumn})
            m_list->SetColumnWidth(column, std::max(m_list->GetColumnWidth(column), width));
    }
    SetUpPageList(*m_list, kUserRows);
    m_list->SetEmptyText(IDS_NO_ITEMS_IN_LIST);
    // Every column of the table shows without scrolling sideways.
    int width = 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width();
    for (int column = kUserColumn; column <= kDownloadColumn; ++column)
        width += m_list->GetColumnWidth(column);
    // Set last, since the sum needs the final widths, whether loaded or default. The filler column
    // is left out.
    m_list->setMinimumWidth(width);
}

void CDlgAuth::changeEvent(QEvent* event)
{
    CDlgBase::changeEvent(event);
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PaletteChange)
        m_theme.Reopen(this);
}

std::uint16_t CDlgAuth::GetChangeGroups() const
{
    return kChangeAuthTable;
}

void CDlgAuth::UpdateFromDevice()
{
    // With no device the loop below is skipped and the list ends up with no rows.
    const std::optional<CLUMDevice> copy = CopyDevice();
    const CLUMDevice* device = copy ? &*copy : nullptr;
    const bool admin = HasAdminRight();
    AllowInPlaceEditing(*m_list, admin);
    // A row being typed in (perhaps one just added) stays until its edit ends.
    if (m_list->GetEditor() == nullptr) {
        decltype(m_entries) entries;
        int count = 0;
        if (device != nullptr) {
            for (std::size_t i = 0; i < CLUMDevice::kUserCount; ++i) {
                const CAuthEntry* entry = device->GetAuthEntry(i);
                // Only slots in use become rows, closed up in slot order: accounts in slots 0 and
                // 3 become rows 0 and 1. A row number is therefore not always the device's slot
                // number.
                if (entry != nullptr && (entry->GetRights() & ACCESS_IN_USE) != 0)
                    entries[static_cast<std::size_t>(count++)] = *entry;
            }
        }
        // The elements past the last account are cleared so that a later commit does not write old
        // accounts back.
        for (std::size_t i = static_cast<std::size_t>(count); i < entries.size(); ++i)
            entries[i].ResetNoRights();
        const bool shownAlike =
            count == m_list->GetItemCount() &&
            std::equal(entries.begin(), entries.end(), m_entries.begin(),
                       [](const CAuthEntry& a, const CAuthEntry& b) { return ShowsAlike(a, b); });
        // The page's edits start from the device's entries, shown or not.
        m_entries = entries;
        // Refilling only on a visible difference leaves the list undisturbed when an update
        // changes nothing on show. Otherwise the focus is noted before the count changes and
        // restored against the new count.
        if (!shownAlike) {
            const ListFocus focus = RememberFocus(*m_list);
            m_list->SetItemCount(count);
            m_list->viewport()->update();
            RestoreFocus(*m_list, focus, count);
        }
    }
    UpdateButtons();
}

void CDlgAuth::UpdateButtons()
{
    const bool admin = HasAdminRight();
    // The count is the list's own, so a row still being typed in counts towards the limit.
    m_add->setEnabled(admin && m_list->GetItemCount() < kUserRows);
    m_remove->setEnabled(admin && m_list->GetSelectedCount() > 0);
}

void CDlgAuth::OnGetCellInfo(CQuickList& /*list*/, QuickListCellInfo& cell)
{
    if (cell.row < 0 || cell.row >= kUserRows)
        return;
    const CAuthEntry& entry = m_entries[static_cast<std::size_t>(cell.row)];
    // The pending colour applies to the whole row, so it is set before the column is looked at.
    if (entry.GetChangeFlags().IsAnyChanged())
        cell.background = kChangedColor;
    if (IsRightsColumn(cell.column)) {
        cell.hasCheckBox = true;
        cell.checkBoxCentred = true;
        cell.checkBoxState =
            DFCS_BUTTONCHECK |
            ((entry.GetRights() & ColumnRight(cell.column)) != 0 ? DFCS_CHECKED : 0);
        return;
    }
    if (cell.column != kUserColumn && cell.column != kPasswordColumn)
        return;
    // Name and password cells can be edited only with the admin right; other columns have returned
    // before this.
    cell.editable = HasAdminRight();
    cell.maxTextLength = CAuthEntry::kMaxTextLength;
    if (cell.column == kUserColumn) {
        cell.text = QString::fromStdString(entry.GetUser());
    } else {
        // Never the password itself.
        cell.text = LoadQString(CAuthEntry::kPasswordPlaceholderId);
        cell.password = true;
    }
}

void CDlgAuth::OnColumnChanging(CQuickList& list, QuickListColumnChange& change)
{
    // The filler column after the table never takes the focus.
    if (change.newColumn >= list.GetColumnCount() - 1)
        change.allow = false;
}

void CDlgAuth::OnCellClick(CQuickList& list, const QuickListHit& hit)
{
    if (!HasAdminRight() || !hit.onCheckBox || !IsRightsColumn(hit.column) || hit.row < 0 ||
        hit.row >= std::min(list.GetItemCount(), kUserRows))
        return;
    CAuthEntry& entry = m_entries[static_cast<std::size_t>(hit.row)];
    // The new rights go into the working copy first; when SetRights reports no change, nothing is
    // written to the device.
    if (!entry.SetRights(ToggleRight(entry.GetRights(), hit.column), true))
        return;
    CommitUserTable();
    // The whole row is redrawn, as one click can change several boxes: setting Admin may also tick
    // Read and Write.
    list.RedrawItems(hit.row, hit.row);
}

void CDlgAuth::OnAddUser()
{
    const int count = m_list->GetItemCount();
    if (!HasAdminRight() || count >= kUserRows)
        return;
    m_list->SetItemCount(count + 1);
    // Rows are closed up, so the old count is the index of the first free element. It gets its
    // starting rights here but is not committed; OnEndLabelEdit does that once a name has been
    // entered.
    m_entries[static_cast<std::size_t>(count)].ResetReadOnly();
    m_list->EditSubItem(count, kUserColumn, QString());
    UpdateButtons();
}

void CDlgAuth::OnEndLabelEdit(CQuickList& list, const QuickListLabelEdit& edit)
{
    // An edit without text was cancelled. Rereading the device restores the list, and a new row
    // that was never committed is not among the device's accounts.
    if (!edit.text || !HasAdminRight() || edit.row < 0 || edit.row >= kUserRows) {
        UpdateFromDevice();
        return;
    }
    CAuthEntry& entry = m_entries[static_cast<std::size_t>(edit.row)];
    const std::string text = edit.text->toStdString();
    bool changed = false;
    bool duplicate = false;
    switch (edit.column) {
    case kPasswordColumn:
        changed = entry.SetPassword(text, true);
        break;
    case kUserColumn:
        // An empty name is not stored as a name: it deletes the account.
        if (text.empty()) {
            entry.ResetNoRights(); // removes the account
            changed = true;
            break;
        }
        // The comparison is exact, so names that differ only in case count as different. The
        // edited row is skipped, which lets a user confirm an unchanged name.
        for (int other = 0; other < std::min(list.GetItemCount(), kUserRows); ++other)
            if (other != edit.row && m_entries[static_cast<std::size_t>(other)].GetUser() == text)
                duplicate = true;
        if (duplicate)
            break;
        // Without the in-use bit UpdateFromDevice would skip the account when it rereads the
        // device. Whether to commit depends on SetUser alone.
        entry.SetRights(static_cast<AccessRights>(entry.GetRights() | ACCESS_IN_USE), true);
        changed = entry.SetUser(text, true);
        break;
    default:
        return;
    }
    if (changed)
        CommitUserTable();
    // Runs after a refused duplicate too: the entry was not touched, and the list goes back to the
    // device's accounts before the message appears.
    UpdateFromDevice();
    if (duplicate)
        ShowErrorMessage(IDS_USER_EXISTS);
}

void CDlgAuth::OnRemoveUser()
{
    if (!HasAdminRight())
        return;
    for (const int row : m_list->GetSelectedRows())
        if (row >= 0 && row < kUserRows)
            m_entries[static_cast<std::size_t>(row)].ResetNoRights();
    CommitUserTable();
    // Rereading closes the gaps. With A, B and C in rows 0 to 2, removing B writes A, an empty
    // entry and C; the page then holds A and C in rows 0 and 1, and the next commit writes them in
    // that order.
    UpdateFromDevice();
}

void CDlgAuth::CommitUserTable()
{
    // The entries are compacted and those without an account reset, so this rewrites the
    // whole table: accounts move up over gaps.
    ApplyEdit(Right::kAdmin, kChangeAuthTable, [this](CLUMDevice& device) {
        // Element i goes to slot i as a whole entry, change flags and password included. A slot
        // the device does not have is skipped.
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (CAuthEntry* target = device.GetAuthEntry(i))
                *target = m_entries[i];
        return true;
    });
}

int CDlgAuth::GetAttrGroups(CLUMAttributeFlags* flags)
{
    // The caller must pass a real object; flags is used without a null test.
    flags->SetAuthTable(true);
    return 1;
}

} // namespace lumo
