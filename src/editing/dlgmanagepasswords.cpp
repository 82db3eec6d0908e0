/*
 * Edits one user name and password and writes them to the profile, either under the address of
 * each checked device or under address 0 for the default. Both store actions take the same path:
 * PrepareLogin fills m_login from the fields, SaveToRegistry writes it, and AfterStore passes the
 * result on to the catalogued devices and resets the fields. m_editCommitted links the field
 * messages with the check boxes: while it is set, changing the checks leaves the typed text alone.
 * UpdateButtons derives the button states from the text copies, the checks and the fields' change
 * marks.
 */
#include "editing/dlgmanagepasswords.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/controlid.h"
#include "controls/editex.h"
#include "controls/loadqstring.h"
#include "editing/dlgdevicelogin.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// The device list shows this many rows before it scrolls.
constexpr int kVisibleDeviceRows = 8;

} // namespace

CDlgManagePasswords::CDlgManagePasswords(CLUMDeviceList* devices, CLUMDeviceList& catalogued,
                                         std::string_view valueName, Profile& profile,
                                         const CLumSettings& settings, QWidget* parent)
    : CHelpDialog(kTemplateId, parent), m_pDevices(devices), m_catalogued(catalogued),
      m_valueName(valueName), m_profile(profile)
{
    setWindowTitle(LoadQString(IDS_MANAGE_LOGINS));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    auto* group = new QGroupBox(LoadQString(IDS_SET_LOGIN_FOR_DEVICES));
    SetControlId(group, IDC_GROUP);
    auto* devicesLabel = new QLabel(LoadQString(IDS_SELECT_DEVICES_TO_MANAGE));
    SetControlId(devicesLabel, IDC_DEVICES_LABEL);
    // Marks the place of the device grid, which is attached further down through this control id.
    auto* placeholder = new QWidget;
    SetControlId(placeholder, IDC_GRID);
    m_userField = MakeLoginField<CEditEx>(IDC_USER_NAME, false);
    m_passwordField = MakeLoginField<CEditEx>(IDC_PASSWORD, true);
    auto* userLabel = new QLabel(LoadQString(IDS_USER_NAME_LABEL));
    userLabel->setBuddy(m_userField);
    auto* passwordLabel = new QLabel(LoadQString(IDS_PASSWORD_LABEL));
    passwordLabel->setBuddy(m_passwordField);
    m_store = new QPushButton(LoadQString(IDS_STORE_FOR_SELECTED_DEVICES));
    SetControlId(m_store, IDC_STORE);
    m_setDefault = new QPushButton(LoadQString(IDS_SET_AS_APPLICATION_DEFAULT));
    SetControlId(m_setDefault, IDC_SET_DEFAULT);
    auto* note = new QLabel(LoadQString(IDS_DEFAULT_LOGIN_NOTE));
    note->setWordWrap(true);

    auto* fields = new QGridLayout;
    fields->addWidget(userLabel, 0, 0);
    fields->addWidget(m_userField, 1, 0);
    fields->addWidget(passwordLabel, 2, 0);
    fields->addWidget(m_passwordField, 3, 0);
    // An empty row half a text line high separates the fields from the buttons.
    fields->setRowMinimumHeight(4, fontMetrics().height() / 2);
    fields->addWidget(m_store, 5, 0);
    fields->addWidget(m_setDefault, 6, 0);
    // The empty last row takes up spare height, so the fields stay at the top.
    fields->setRowStretch(7, 1);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(devicesLabel);
    left->addWidget(placeholder, 1);
    columns->addLayout(left, 1);
    columns->addLayout(fields);

    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(columns, 1);
    groupLayout->addWidget(note);

    m_done = new QPushButton(LoadQString(IDS_DONE));
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_done);

    auto* top = new QVBoxLayout(this);
    top->addWidget(group, 1);
    top->addLayout(bottom);

    connect(m_store, &QPushButton::clicked, this, &CDlgManagePasswords::OnStoreForSelected);
    connect(m_setDefault, &QPushButton::clicked, this, &CDlgManagePasswords::OnSetAsDefault);
    // The button closes with reject under either caption, Done or Cancel. Logins already stored
    // stay stored, because the store buttons write at once.
    connect(m_done, &QPushButton::clicked, this, &CDlgManagePasswords::reject);
    connect(m_userField, &QLineEdit::textChanged, this, &CDlgManagePasswords::OnEditChange);
    connect(m_passwordField, &QLineEdit::textChanged, this, &CDlgManagePasswords::OnEditChange);

    // Without devices the grid is never attached; exec then returns without showing the dialog.
    if (!HasDevices())
        return;
    m_grid.SetDeviceList(m_pDevices);
    m_grid.SetUseDescriptions(settings.IsUseDescriptions());
    // The placeholder has the group box as its parent only now that the layouts are installed, so
    // this must come after them.
    m_grid.AttachGrid(placeholder->parentWidget(), IDC_GRID);
    m_grid.setMinimumSize(m_userField->minimumWidth(),
                          CCheckGrid::HeadingHeight() +
                              kVisibleDeviceRows * CCheckGrid::RowHeight());
    RefreshFields();
    UpdateButtons();
}

CDlgManagePasswords::~CDlgManagePasswords() = default;

// A null list and an empty one count the same.
bool CDlgManagePasswords::HasDevices() const
{
    return m_pDevices != nullptr && m_pDevices->GetCount() > 0;
}

// The result is set as well as returned, so that result() agrees with the return value when no
// event loop ran.
int CDlgManagePasswords::exec()
{
    if (!HasDevices()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return CHelpDialog::exec();
}

// Events that DispatchMessageEvent does not handle go on to the base class.
bool CDlgManagePasswords::event(QEvent* event)
{
    const bool handled = DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM, LPARAM) {
        switch (message) {
        case UWM_EDIT_UPDATE:
            OnEditUpdate();
            break;
        case UWM_EDIT_KILLFOCUS:
            OnEditKillFocus();
            break;
        case UWM_EDIT_CHANGED:
            OnEditChanged();
            break;
        case UWM_GRID_CHECK_CHANGED:
            OnGridCheckChanged();
            break;
        default:
            break;
        }
    });
    return handled || CHelpDialog::event(event);
}

void CDlgManagePasswords::ReadFields()
{
    m_userName = m_userField->text().toStdString();
    m_password = m_passwordField->text().toStdString();
}

// Connected to textChanged, so it also runs when RefreshFields sets the text from code.
void CDlgManagePasswords::OnEditChange()
{
    ReadFields();
    UpdateButtons();
}

void CDlgManagePasswords::OnEditUpdate()
{
    SetFieldsChanged(true);
    UpdateButtons();
}

// Only AfterStore clears this flag again. Until then RefreshFields returns early and OnEditChanged
// leaves the change marks alone.
void CDlgManagePasswords::OnEditKillFocus()
{
    m_editCommitted = 1;
    UpdateButtons();
}

// Before a commit this takes the change marks back; after one they stay, and so does the Cancel
// caption.
void CDlgManagePasswords::OnEditChanged()
{
    if (!m_editCommitted)
        SetFieldsChanged(false);
    UpdateButtons();
}

void CDlgManagePasswords::OnGridCheckChanged()
{
    RefreshFields();
    UpdateButtons();
}

// Both fields are always marked together.
void CDlgManagePasswords::SetFieldsChanged(bool changed)
{
    m_userField->SetStateA(changed);
    m_passwordField->SetStateA(changed);
}

// Shows the user name that the checked devices share. Checked devices with "anna" and "anna" give
// "anna"; "anna" and "bob" give an empty field, and the loop stops at the first difference. With
// nothing checked the field is empty too.
void CDlgManagePasswords::RefreshFields()
{
    // A typed user name survives changes of the check boxes.
    if (m_editCommitted || !HasDevices())
        return;
    m_userName.clear();
    m_password.clear();
    // Tells "no device seen yet" from a first device with an empty name. Without it, an empty name
    // followed by "bob" would show "bob" as the shared name.
    bool first = true;
    for (std::size_t i = 0; i < m_pDevices->GetCount(); ++i) {
        const CLUMDevice* device = m_pDevices->GetAt(i);
        if (device == nullptr || !m_grid.GetChecked(static_cast<long>(i)))
            continue;
        // m_login is only scratch space here; PrepareLogin sets user and password anew before each
        // save.
        m_login.LoadFromRegistry(m_profile, device->GetIPAddress(), m_valueName);
        const std::string user = m_login.GetUser();
        if (first) {
            m_userName = user;
            first = false;
        } else if (user != m_userName) {
            m_userName.clear();
            break;
        }
    }
    m_userField->setText(QString::fromStdString(m_userName));
    m_passwordField->setText(QString());
    // setText sends no signal when the text stays the same, so the copies are read back
    // explicitly.
    ReadFields();
}

// A password without a user name blocks both store buttons. Two empty fields are allowed: that is
// how a stored login is taken away.
void CDlgManagePasswords::UpdateButtons()
{
    const bool passwordWithoutUser = m_userName.empty() && !m_password.empty();
    m_store->setEnabled(m_grid.AnyChecked() && !passwordWithoutUser);
    m_setDefault->setEnabled(!passwordWithoutUser);
    const bool changed = m_userField->GetStateA() || m_passwordField->GetStateA();
    m_done->setText(LoadQString(changed ? IDS_CANCEL : IDS_DONE));
}

void CDlgManagePasswords::PrepareLogin()
{
    ReadFields();
    m_login.SetUser(m_userName, true);
    m_login.SetPassword(m_password, true);
    // Without a user name neither part is kept: the device falls back to the default.
    const bool stored = !m_userName.empty();
    m_login.SetStoredUser(stored);
    m_login.SetStoredPassword(stored);
}

// Saves the same login once for each checked device, under that device's address.
void CDlgManagePasswords::OnStoreForSelected()
{
    if (!HasDevices())
        return;
    PrepareLogin();
    // Repeats the rule of UpdateButtons, because this public slot can be called without the
    // button. It must follow PrepareLogin, which refreshes both copies.
    if (m_userName.empty() && !m_password.empty())
        return;
    for (std::size_t i = 0; i < m_pDevices->GetCount(); ++i) {
        const CLUMDevice* device = m_pDevices->GetAt(i);
        // Grid row i stands for device i of the list, so both must keep the same order.
        if (device != nullptr && m_grid.GetChecked(static_cast<long>(i)))
            m_login.SaveToRegistry(m_profile, device->GetIPAddress(), m_valueName);
    }
    AfterStore(false);
}

// Needs no devices, since the default is saved under address 0.
void CDlgManagePasswords::OnSetAsDefault()
{
    PrepareLogin();
    if (m_userName.empty() && !m_password.empty())
        return;
    m_login.SaveToRegistry(m_profile, 0, m_valueName);
    AfterStore(true);
}

// The order matters: m_editCommitted must be 0 before RefreshFields, which otherwise returns at
// once and leaves the password in its field. UpdateButtons comes last, to see the cleared marks
// and the new text.
void CDlgManagePasswords::AfterStore(bool asDefault)
{
    ReloadLogins(asDefault);
    SetFieldsChanged(false);
    m_editCommitted = 0;
    RefreshFields();
    UpdateButtons();
}

// Reads the logins back from the profile instead of copying m_login, so the catalogue matches what
// was saved. The list's lock is held through both branches.
void CDlgManagePasswords::ReloadLogins(bool asDefault)
{
    CLoginEntry fallback;
    fallback.LoadFromRegistry(m_profile, 0, m_valueName);
    // A device keeps the rights it granted; only the credentials are the stored ones.
    const auto take = [](CLUMDevice* device, const CLoginEntry& stored) {
        CLoginEntry* login = device->GetLogin();
        // The rights must be read before the assignment, which replaces the whole entry.
        const AccessRights rights = login->GetRights();
        *login = stored;
        login->SetRights(rights, false);
    };
    CLUMDeviceList& listed = m_catalogued;
    CAutoLock lock(listed.GetLock());
    if (!asDefault) {
        for (std::size_t i = 0; i < m_pDevices->GetCount(); ++i) {
            const CLUMDevice* device = m_pDevices->GetAt(i);
            if (device == nullptr || !m_grid.GetChecked(static_cast<long>(i)))
                continue;
            // m_pDevices holds copies, so the catalogue's own device is looked up by address; one
            // that is not found there is skipped.
            if (CLUMDevice* catalogued = listed.FindByKey(device->GetIPAddress())) {
                CLoginEntry stored;
                stored.LoadFromRegistry(m_profile, device->GetIPAddress(), m_valueName);
                take(catalogued, stored);
            }
        }
        return;
    }
    // The new default reaches the devices that have no login of their own; the others keep
    // theirs, also one typed for this session only.
    for (std::size_t i = 0; i < listed.GetCount(); ++i) {
        CLUMDevice* device = listed.GetAt(i);
        if (device == nullptr)
            continue;
        // A device counts as using the default when both user and password loaded for it equal the
        // fallback read above.
        CLoginEntry stored;
        stored.LoadFromRegistry(m_profile, device->GetIPAddress(), m_valueName);
        if (stored.GetUser() == fallback.GetUser() &&
            stored.GetPassword() == fallback.GetPassword())
            take(device, stored);
    }
}

} // namespace lumo
