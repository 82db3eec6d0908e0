/*
 * Shows and edits the SNMP settings of a device: six texts, two address lists and a check box for
 * the use of the host list. UpdateFromDevice() fills the controls from a copy of the device, and
 * edits go back through ApplyEdit() with the admin right and the SNMP change group. Both lists
 * share their code, which reaches the device through the functions held in a HostList.
 * OnGetCellInfo() supplies the cells from the entries and changed arrays, so an edit first alters
 * the entries, then CommitList() writes them to the device, and UpdateFromDevice() reads them
 * back.
 */
#include "editing/dlgsnmp.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "comm/devicechangemask.h"
#include "comm/lumattributeflags.h"
#include "controls/buttonex.h"
#include "controls/checkbox.h"
#include "controls/editex.h"
#include "controls/listcolumnsmodel.h"
#include "controls/loadqstring.h"
#include "controls/quicklist.h"
#include "controls/sharedcolors.h"
#include "controls/staticex.h"
#include "editing/pagelayout.h"
#include "editing/pagelist.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/textlimits.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// One list row per host or trap target slot of the device.
constexpr int kHostRows = static_cast<int>(CLUMDevice::kHostCount);

constexpr CQuickList::ColumnEntry kAddressColumns[] = {
    {static_cast<int>(IDS_IP_ADDRESS), LVCFMT_LEFT},
    {-1, 0},
};

// Keeps the address column as wide as the list.
class FillWidth final : public QObject
{
public:
    // With the list as its parent, the filter is deleted along with it and needs no other owner.
    explicit FillWidth(CQuickList* list) : QObject(list), list_(list)
    {
        list->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            list_->SetColumnWidth(0, list_->viewport()->width());
        return QObject::eventFilter(watched, event);
    }

private:
    CQuickList* list_;
};

CButtonEx* MakeButton(int id, std::uint32_t textId)
{
    auto* button = MakeControl<CButtonEx>(id);
    button->setText(LoadQString(textId));
    // Push buttons in a Qt dialog are auto-default, so without this Enter in a field could press
    // Add or Remove.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Ties each HostList to its own device accessors, so that the shared list code need not know which
// list it works on. BuildLayout() then adds the widgets to the same structures.
CDlgSNMP::CDlgSNMP(QWidget* parent) : CDlgBase(kTemplateId, parent)
{
    m_validHosts.duplicateMessage = IDS_HOST_EXISTS;
    m_validHosts.get = [](const CLUMDevice& d, std::size_t i) { return d.GetValidHost(i); };
    m_validHosts.isChanged = [](const CLUMDevice& d, std::size_t i) {
        return d.IsValidHostChanged(i);
    };
    m_validHosts.set = [](CLUMDevice& d, std::size_t i, std::uint32_t address) {
        return d.SetValidHost(i, address, true);
    };
    m_trapTargets.duplicateMessage = IDS_TRAP_TARGET_EXISTS;
    m_trapTargets.get = [](const CLUMDevice& d, std::size_t i) { return d.GetTrapTarget(i); };
    m_trapTargets.isChanged = [](const CLUMDevice& d, std::size_t i) {
        return d.IsTrapTargetChanged(i);
    };
    m_trapTargets.set = [](CLUMDevice& d, std::size_t i, std::uint32_t address) {
        return d.SetTrapTarget(i, address, true);
    };
    BuildLayout();
}

CDlgSNMP::~CDlgSNMP()
{
    // The lists ask their owner while they go; this page is no owner any more.
    m_validHosts.list->SetOwner(nullptr);
    m_trapTargets.list->SetOwner(nullptr);
}

void CDlgSNMP::BuildLayout()
{
    // This order is the index into m_texts everywhere: the ConnectText() calls, the arrays in
    // UpdateFromDevice() and the length limits in InitPage() (below 3 a system text, from 3 on a
    // community) rely on it.
    const int textIds[] = {IDC_NAME,           IDC_LOCATION,        IDC_CONTACT,
                           IDC_READ_COMMUNITY, IDC_WRITE_COMMUNITY, IDC_TRAP_COMMUNITY};
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        m_texts[i] = MakeControl<CEditEx>(textIds[i]);

    QGroupBox* system = MakeGroup(IDS_LABEL_SYSTEM_INFORMATION);
    LayOutLabeledRows(system,
                      {{IDS_LABEL_NAME, m_texts[0]},
                       {IDS_LABEL_LOCATION, m_texts[1]},
                       {IDS_LABEL_CONTACT, m_texts[2]}},
                      false);

    QGroupBox* communities = MakeGroup(IDS_LABEL_COMMUNITY_STRINGS);
    LayOutLabeledRows(communities,
                      {{IDS_LABEL_READ_ONLY, m_texts[3]},
                       {IDS_LABEL_READ_WRITE, m_texts[4]},
                       {IDS_LABEL_TRAPS, m_texts[5]}},
                      false);

    m_useHostsFrame = MakeControl<CStaticEx>(IDC_USE_HOSTS_FRAME);
    m_useHosts = MakeControl<CCheckBox>(IDC_USE_HOSTS);
    m_useHosts->setText(Text(IDS_USE_HOSTS));
    auto* useHostsLayout = new QHBoxLayout(m_useHostsFrame);
    useHostsLayout->setSizeConstraint(QLayout::SetMinimumSize);
    useHostsLayout->addWidget(m_useHosts);

    const auto makeList = [this](HostList& hosts, int listId, int addId, int removeId,
                                 std::uint32_t titleId) {
        hosts.list = new CQuickList(this);
        SetControlId(hosts.list, listId);
        hosts.add = MakeButton(addId, IDS_BUTTON_ADD);
        hosts.remove = MakeButton(removeId, IDS_BUTTON_REMOVE);
        QGroupBox* group = MakeGroup(titleId);
        auto* grid = new QGridLayout(group);
        // The list spans rows 0 to 2 beside the buttons in rows 0 and 1. Row 2 takes the spare
        // height, which keeps the buttons at the top, and row 3 stays free for the check box of
        // the valid hosts.
        grid->addWidget(hosts.list, 0, 0, 3, 1, Qt::AlignTop);
        grid->addWidget(hosts.add, 0, 1);
        grid->addWidget(hosts.remove, 1, 1);
        grid->setRowStretch(2, 1);
        grid->setColumnStretch(0, 1);
        connect(hosts.list, &CListViewBase::rowSelectionChanged, this, &CDlgSNMP::UpdateButtons);
        return std::pair{group, grid};
    };
    auto [validGroup, validGrid] = makeList(m_validHosts, IDC_VALID_HOSTS, IDC_ADD_VALID_HOST,
                                            IDC_REMOVE_VALID_HOST, IDS_LABEL_VALID_HOSTS);
    validGrid->addWidget(m_useHostsFrame, 3, 0, 1, 2, Qt::AlignLeft);
    auto [trapGroup, trapGrid] = makeList(m_trapTargets, IDC_TRAP_TARGETS, IDC_ADD_TRAP_TARGET,
                                          IDC_REMOVE_TRAP_TARGET, IDS_LABEL_TRAP_TARGETS);
    static_cast<void>(trapGrid);

    auto* page = new QGridLayout(this);
    page->addWidget(system, 0, 0);
    page->addWidget(communities, 0, 1);
    page->addWidget(validGroup, 1, 0);
    page->addWidget(trapGroup, 1, 1);
    page->setColumnStretch(0, 1);
    page->setColumnStretch(1, 1);

    ConnectText(m_texts[0], &CLUMDevice::SetSysName, &CLUMDevice::IsSysNameChanged);
    ConnectText(m_texts[1], &CLUMDevice::SetSysLocation, &CLUMDevice::IsSysLocationChanged);
    ConnectText(m_texts[2], &CLUMDevice::SetContactInfo, &CLUMDevice::IsContactInfoChanged);
    ConnectText(m_texts[3], &CLUMDevice::SetReadCommunity, &CLUMDevice::IsReadCommunityChanged);
    ConnectText(m_texts[4], &CLUMDevice::SetWriteCommunity, &CLUMDevice::IsWriteCommunityChanged);
    ConnectText(m_texts[5], &CLUMDevice::SetTrapCommunity, &CLUMDevice::IsTrapCommunityChanged);
    // Unlike toggled, clicked is not emitted by setChecked(), so filling the page from the device
    // does not count as an edit.
    connect(m_useHosts, &QAbstractButton::clicked, this, &CDlgSNMP::OnUseHostsClicked);
    connect(m_validHosts.add, &QAbstractButton::clicked, this, &CDlgSNMP::OnAddValidHost);
    connect(m_validHosts.remove, &QAbstractButton::clicked, this, &CDlgSNMP::OnRemoveValidHost);
    connect(m_trapTargets.add, &QAbstractButton::clicked, this, &CDlgSNMP::OnAddTrapTarget);
    connect(m_trapTargets.remove, &QAbstractButton::clicked, this, &CDlgSNMP::OnRemoveTrapTarget);
}

// Stores the text when the field loses focus, not at each keystroke. The member pointers are
// captured by value because the connection outlives this call. When the setter returns false the
// field keeps its look, and the false is passed on to ApplyEdit().
void CDlgSNMP::ConnectText(CEditEx* field, bool (CLUMDevice::*set)(const std::string&, bool),
                           bool (CLUMDevice::*isChanged)() const)
{
    connect(field, &CEditEx::killFocus, this, [this, field, set, isChanged] {
        const std::string text = field->text().toStdString();
        ApplyEdit(Right::kAdmin, kChangeSnmp, [&](CLUMDevice& device) {
            if (!(device.*set)(text, true))
                return false;
            field->SetStateA((device.*isChanged)());
            return true;
        });
    });
}

void CDlgSNMP::InitPage()
{
    for (HostList* hosts : {&m_validHosts, &m_trapTargets}) {
        hosts->list->SetColumns(kAddressColumns);
        SetUpPageList(*hosts->list, kHostRows);
        hosts->list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        new FillWidth(hosts->list);
        // The filter acts on later resizes only, so the first width is set by hand.
        hosts->list->SetColumnWidth(0, hosts->list->viewport()->width());
    }
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        m_texts[i]->setMaxLength(i < 3 ? kMaxSnmpTextLength : kMaxCommunityLength);
}

std::uint16_t CDlgSNMP::GetChangeGroups() const
{
    return kChangeSnmp;
}

CDlgSNMP::HostList* CDlgSNMP::ListOf(const CQuickList& list)
{
    if (&list == m_validHosts.list)
        return &m_validHosts;
    if (&list == m_trapTargets.list)
        return &m_trapTargets;
    return nullptr;
}

void CDlgSNMP::RefreshList(HostList& hosts, const CLUMDevice* device)
{
    // A row being typed in (perhaps one just added) stays until its edit ends.
    if (hosts.list->GetEditor() != nullptr)
        return;
    // All slots start as zero, so those past the last address compare equal from one refresh to
    // the next. Without a device they stay that way and the list is emptied.
    decltype(hosts.entries) entries{};
    decltype(hosts.changed) changed{};
    // Empty slots are skipped, so row and slot numbers can differ: slots A, 0, B become rows A, B
    // with a count of 2, and each changed flag moves along with its address.
    int count = 0;
    if (device != nullptr) {
        for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i) {
            const std::uint32_t address = hosts.get(*device, i);
            if (address == 0)
                continue;
            entries[static_cast<std::size_t>(count)] = address;
            changed[static_cast<std::size_t>(count)] = hosts.isChanged(*device, i);
            ++count;
        }
    }
    // The list draws from the entries: the same entries need no drawing.
    if (entries == hosts.entries && changed == hosts.changed && count == hosts.list->GetItemCount())
        return;
    // Also reached when only the row count differs, as when OnAdd() appended a row that got no
    // address; SetItemCount() then takes that row away again.
    const ListFocus focus = RememberFocus(*hosts.list);
    hosts.entries = entries;
    hosts.changed = changed;
    hosts.list->SetItemCount(count);
    hosts.list->viewport()->update();
    RestoreFocus(*hosts.list, focus, count);
}

// The device pointer refers into the local copy and is null without a device; texts are then empty
// and change marks off. The lists come first and UpdateButtons() last, because the buttons depend
// on the refreshed row counts.
void CDlgSNMP::UpdateFromDevice()
{
    const std::optional<CLUMDevice> copy = CopyDevice();
    const CLUMDevice* device = copy ? &*copy : nullptr;
    RefreshList(m_validHosts, device);
    RefreshList(m_trapTargets, device);
    const bool noAdmin = !HasAdminRight();
    const bool has = device != nullptr;

    const std::string texts[] = {
        has ? device->GetSysName() : std::string(),
        has ? device->GetSysLocation() : std::string(),
        has ? device->GetContactInfo() : std::string(),
        has ? device->GetReadCommunity() : std::string(),
        has ? device->GetWriteCommunity() : std::string(),
        has ? device->GetTrapCommunity() : std::string(),
    };
    const bool changed[] = {
        has && device->IsSysNameChanged(),        has && device->IsSysLocationChanged(),
        has && device->IsContactInfoChanged(),    has && device->IsReadCommunityChanged(),
        has && device->IsWriteCommunityChanged(), has && device->IsTrapCommunityChanged(),
    };
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        SetFieldText(m_texts[i], texts[i]);
        SetFieldLook(m_texts[i], changed[i], noAdmin);
    }

    // Remembered so that OnUseHostsClicked() can undo a click that is not allowed.
    m_shownUseHosts = has && device->GetUseHostList() != 0;
    m_useHosts->setChecked(m_shownUseHosts);
    const bool useHostsChanged = !noAdmin && has && device->IsUseHostListChanged();
    m_useHostsFrame->SetChanged(useHostsChanged);
    m_useHostsFrame->SetPlain(noAdmin);
    SetButtonLook(m_useHosts, useHostsChanged, noAdmin);

    AllowInPlaceEditing(*m_validHosts.list, !noAdmin);
    AllowInPlaceEditing(*m_trapTargets.list, !noAdmin);
    UpdateButtons();
}

void CDlgSNMP::UpdateButtons()
{
    const bool admin = HasAdminRight();
    for (HostList* hosts : {&m_validHosts, &m_trapTargets}) {
        hosts->add->setEnabled(admin && hosts->list->GetItemCount() < kHostRows);
        hosts->remove->setEnabled(admin && hosts->list->GetSelectedCount() > 0);
    }
}

void CDlgSNMP::OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell)
{
    const HostList* hosts = ListOf(list);
    if (hosts == nullptr || cell.row < 0 || cell.row >= kHostRows)
        return;
    const auto row = static_cast<std::size_t>(cell.row);
    // Stands before the column test, so a changed row is coloured whatever the column.
    if (hosts->changed[row])
        cell.background = kChangedColor;
    if (cell.column != 0)
        return;
    cell.editable = HasAdminRight();
    cell.maxTextLength = kMaxIPAddressTextLength;
    cell.address = true;
    // A row just added has entry 0 and shows blank instead of a zero address.
    if (hosts->entries[row] != 0)
        cell.text = FormatAddressField(hosts->entries[row]);
}

// Appends a blank row and opens its editor. Nothing reaches the device yet: OnEndLabelEdit()
// stores the address, and RefreshList() leaves the list alone while the editor is open.
void CDlgSNMP::OnAdd(HostList& hosts)
{
    const int count = hosts.list->GetItemCount();
    if (!HasAdminRight() || count >= kHostRows)
        return;
    hosts.list->SetItemCount(count + 1);
    hosts.list->EditSubItem(count, 0, QString());
    UpdateButtons();
}

void CDlgSNMP::OnAddValidHost()
{
    OnAdd(m_validHosts);
}

void CDlgSNMP::OnAddTrapTarget()
{
    OnAdd(m_trapTargets);
}

void CDlgSNMP::OnEndLabelEdit(CQuickList& list, const QuickListLabelEdit& edit)
{
    HostList* hosts = ListOf(list);
    if (hosts == nullptr)
        return;
    // Without a text there is nothing to store; the refresh goes back to what the device holds,
    // without the row OnAdd() may have appended.
    if (!edit.text || !HasAdminRight()) {
        UpdateFromDevice();
        return;
    }
    if (edit.column != 0 || edit.row < 0 || edit.row >= kHostRows)
        return;
    const auto row = static_cast<std::size_t>(edit.row);
    // An invalid address counts as 0, the mark of an empty slot. In a filled row this removes the
    // entry. In a row just added it equals the entry already there, so nothing is stored and the
    // refresh drops the row.
    std::uint32_t address = ParseAddressField(edit.text->trimmed());
    if (address == kInvalidIPAddress)
        address = 0;
    bool stored = false;
    bool duplicate = false;
    if (address != hosts->entries[row]) {
        // Zero is left out of the comparison, since several slots may be empty at once.
        for (int other = 0; other < hosts->list->GetItemCount() && other < kHostRows; ++other)
            if (other != edit.row && address != 0 &&
                hosts->entries[static_cast<std::size_t>(other)] == address)
                duplicate = true;
        if (!duplicate) {
            // CommitList() writes the entries array, so the new address has to be in it first. A
            // duplicate never gets there, and the row keeps its old address.
            hosts->entries[row] = address;
            hosts->changed[row] = true;
            stored = true;
        }
    }
    if (stored)
        CommitList(*hosts);
    UpdateFromDevice();
    if (duplicate)
        ShowErrorMessage(hosts->duplicateMessage);
}

void CDlgSNMP::OnRemove(HostList& hosts)
{
    if (!HasAdminRight())
        return;
    // Removing a row means writing 0: with rows A, B, C and B selected, the device is given A, 0,
    // C, and the refresh shows A, C.
    for (const int row : hosts.list->GetSelectedRows())
        if (row >= 0 && row < kHostRows)
            hosts.entries[static_cast<std::size_t>(row)] = 0;
    CommitList(hosts);
    UpdateFromDevice();
}

void CDlgSNMP::OnRemoveValidHost()
{
    OnRemove(m_validHosts);
}

void CDlgSNMP::OnRemoveTrapTarget()
{
    OnRemove(m_trapTargets);
}

// Writes all slots, since a row number need not be the slot number. With slots A, 0, B shown as
// rows A, B, changing row 1 to C writes A, C, 0; writing slot 1 alone would leave B in slot 2.
void CDlgSNMP::CommitList(HostList& hosts)
{
    // The entries are compacted, so this also moves the device's entries up over any gaps.
    ApplyEdit(Right::kAdmin, kChangeSnmp, [&hosts](CLUMDevice& device) {
        bool changed = false;
        // The setter stands to the left of || so that it is called for every slot; the other way
        // round, the first change would skip the rest.
        for (std::size_t i = 0; i < CLUMDevice::kHostCount; ++i)
            changed = hosts.set(device, i, hosts.entries[i]) || changed;
        return changed;
    });
}

void CDlgSNMP::OnUseHostsClicked()
{
    // Qt has already switched the box when clicked arrives, so a refused click must be undone
    // here.
    if (m_useHostsFrame->IsPlain() || !HasAdminRight()) {
        m_useHosts->setChecked(m_shownUseHosts);
        return;
    }
    m_shownUseHosts = m_useHosts->isChecked();
    const std::uint32_t value = m_shownUseHosts ? 1 : 0;
    ApplyEdit(Right::kAdmin, kChangeSnmp, [this, value](CLUMDevice& device) {
        if (!device.SetUseHostList(value, true))
            return false;
        // The marks follow what the device reports after the change, not the mere fact of a click.
        m_useHostsFrame->SetChanged(device.IsUseHostListChanged());
        m_useHosts->SetStateA(device.IsUseHostListChanged());
        return true;
    });
}

// The page stands for the SNMP attribute group alone; flags must point to an existing object.
int CDlgSNMP::GetAttrGroups(CLUMAttributeFlags* flags)
{
    flags->SetSNMP(true);
    return 1;
}

} // namespace lumo
