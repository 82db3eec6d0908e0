/*
 * Builds the page that edits a device's network settings and shows its status. UpdateFromDevice
 * carries values from a copy of the device into the controls; edits go the other way, from a
 * killFocus or clicked signal through ApplyEdit or ApplyAddressEdit into a setter of CLUMDevice,
 * after which the control takes its changed look from the device. The Ethernet buttons together
 * stand for one value, so m_shownEthernet remembers what they were last set to, and clicks are
 * compared with it. BuildLayout has to run before the other methods, since they use the control
 * pointers it fills.
 */
#include "editing/dlgdev.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "comm/devicechangemask.h"
#include "comm/lumattributeflags.h"
#include "controls/checkbox.h"
#include "controls/editnc.h"
#include "controls/ipedit.h"
#include "controls/radiobutton.h"
#include "controls/sharedcolors.h"
#include "controls/staticex.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "editing/lampstrip.h"
#include "editing/pagelayout.h"
#include "model/devicelogin.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "model/lumsettings.h"
#include "model/textlimits.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// The ids of the buttons in their groups.
constexpr int kDuplexFullButton = 0;
constexpr int kDuplexHalfButton = 1;
constexpr int kSpeed100Button = 0;
constexpr int kSpeed10Button = 1;

// Fills one of two patterns: the rights text of the login while logged in, otherwise the login's
// status text.
QString StatusText(IFrameContext& context)
{
    const CDeviceLogin& login = context.GetLoginState();
    if (context.IsLoggedIn())
        return QString::fromStdString(FillPattern(IDS_CONNECTED_S, login.GetRightsText()));
    return QString::fromStdString(FillPattern(IDS_DISCONNECTED_S, login.GetStatusText()));
}

} // namespace

CDlgDev::CDlgDev(QWidget* parent) : CDlgBase(kTemplateId, parent)
{
    // This sets the control pointers that ShowEthernet dereferences, so the two calls cannot
    // change places.
    BuildLayout();
    // The same value UpdateFromDevice falls back to when there is no device.
    ShowEthernet(CLUMDevice::kEthAll);
}

CDlgDev::~CDlgDev() = default;

// Works in three passes: create the controls, put them into layouts, connect their signals. The
// later passes use the pointers set by the first, so a new control has to be made at the top.
void CDlgDev::BuildLayout()
{
    m_description = MakeControl<CEditEx>(IDC_DESCRIPTION);
    m_ipAddress = MakeControl<CIPEdit>(IDC_IP_ADDRESS);
    m_netmask = MakeControl<CIPEdit>(IDC_NETMASK);
    m_gateway = MakeControl<CIPEdit>(IDC_GATEWAY);
    m_version = MakeControl<CEditNC>(IDC_VERSION);
    m_type = MakeControl<CEditNC>(IDC_TYPE);
    m_status = MakeControl<CEditNC>(IDC_STATUS);
    m_sessions = MakeControl<CEditNC>(IDC_SESSIONS);
    for (CEditNC* display : {m_version, m_type, m_status, m_sessions})
        display->setReadOnly(true);
    for (CIPEdit* address : {m_ipAddress, m_netmask, m_gateway})
        SetAddressFieldWidth(address);

    m_ethernetFrame = MakeControl<CStaticEx>(IDC_ETHERNET_FRAME);
    m_disableAutoNegotiation = MakeControl<CCheckBox>(IDC_DISABLE_AUTO_NEGOTIATION);
    m_disableAutoNegotiation->setText(Text(IDS_DISABLE_AUTO_NEGOTIATION));
    m_fullDuplex = MakeControl<CRadioButton>(IDC_FULL_DUPLEX);
    m_fullDuplex->setText(Text(IDS_FULL_DUPLEX));
    m_halfDuplex = MakeControl<CRadioButton>(IDC_HALF_DUPLEX);
    m_halfDuplex->setText(Text(IDS_HALF_DUPLEX));
    m_speed100 = MakeControl<CRadioButton>(IDC_SPEED_100);
    m_speed100->setText(Text(IDS_SPEED_100_MBPS));
    m_speed10 = MakeControl<CRadioButton>(IDC_SPEED_10);
    m_speed10->setText(Text(IDS_SPEED_10_MBPS));
    // The four radio buttons share one parent and would otherwise exclude one another, so choosing
    // a speed would clear the duplex choice. One group per pair keeps the choices independent, and
    // the ids given here are what EthernetFromButtons gets back from checkedId.
    m_duplexGroup = new QButtonGroup(this);
    m_duplexGroup->addButton(m_fullDuplex, kDuplexFullButton);
    m_duplexGroup->addButton(m_halfDuplex, kDuplexHalfButton);
    m_speedGroup = new QButtonGroup(this);
    m_speedGroup->addButton(m_speed100, kSpeed100Button);
    m_speedGroup->addButton(m_speed10, kSpeed10Button);

    auto* ethernet = new QGridLayout(m_ethernetFrame);
    // The frame is a label: its size comes from the buttons it holds, not from its text.
    ethernet->setSizeConstraint(QLayout::SetMinimumSize);
    // The check box spans both columns. Below it the duplex pair stands in column 0 and the speed
    // pair in column 1.
    ethernet->addWidget(m_disableAutoNegotiation, 0, 0, 1, 2);
    ethernet->addWidget(m_fullDuplex, 1, 0);
    ethernet->addWidget(m_speed100, 1, 1);
    ethernet->addWidget(m_halfDuplex, 2, 0);
    ethernet->addWidget(m_speed10, 2, 1);

    QGroupBox* configuration = MakeGroup(IDS_LABEL_CONFIGURATION);
    auto* config = new QGridLayout(configuration);
    AddLabeledField(config, 0, 0, IDS_LABEL_DESCRIPTION, m_description);
    // The span of two columns lets the description run above the Ethernet frame, which takes
    // column 2 in rows 1 to 3.
    config->addWidget(m_description, 0, 1, 1, 2);
    AddLabeledField(config, 1, 0, IDS_LABEL_IP_ADDRESS, m_ipAddress);
    AddLabeledField(config, 2, 0, IDS_LABEL_NETMASK, m_netmask);
    AddLabeledField(config, 3, 0, IDS_LABEL_GATEWAY, m_gateway);
    config->addWidget(m_ethernetFrame, 1, 2, 3, 1, Qt::AlignLeft | Qt::AlignVCenter);
    config->setColumnStretch(2, 1);

    m_channelLamps = MakeControl<CLampStrip>(IDC_CHANNEL_LAMPS);
    m_keypanelLamps = MakeControl<CLampStrip>(IDC_KEYPANEL_LAMPS);
    QGroupBox* statusGroup = MakeGroup(IDS_LABEL_STATUS_GROUP);
    auto* status = new QGridLayout(statusGroup);
    AddLabeledField(status, 0, 0, IDS_LABEL_VERSION, m_version);
    AddLabeledField(status, 0, 2, IDS_LABEL_TYPE, m_type);
    AddLabeledField(status, 1, 0, IDS_LABEL_STATUS, m_status);
    AddLabeledField(status, 1, 2, IDS_LABEL_SESSIONS, m_sessions);
    AddLabeledField(status, 2, 0, IDS_LABEL_CHANNELS, m_channelLamps);
    // Columns 1 to 3 together are as wide as the two label and field pairs above, less the first
    // label.
    status->addWidget(m_channelLamps, 2, 1, 1, 3);
    AddLabeledField(status, 3, 0, IDS_LABEL_KEYPANELS, m_keypanelLamps);
    status->addWidget(m_keypanelLamps, 3, 1, 1, 3);
    status->setColumnStretch(1, 1);
    status->setColumnStretch(3, 1);

    auto* page = new QVBoxLayout(this);
    page->addWidget(configuration);
    page->addWidget(statusGroup);

    connect(m_description, &CEditEx::killFocus, this, &CDlgDev::OnDescriptionKillFocus);
    // Each address field: its setter and its change flag.
    const auto connectAddress = [this](CIPEdit* field, auto set, auto isChanged) {
        // The slot runs long after BuildLayout has returned, so the field and both member pointers
        // are captured by value. A reference to these parameters would dangle.
        connect(field, &CEditEx::killFocus, this, [this, field, set, isChanged] {
            ApplyAddressEdit(field, Right::kAdmin, kChangeNetwork,
                             [field, set, isChanged](CLUMDevice& device, std::uint32_t address) {
                                 // A refused address ends the edit here, before the field's look
                                 // is touched.
                                 if (!(device.*set)(address, true))
                                     return false;
                                 // Read back after the setter has run, so the mark follows the
                                 // device's own view of the value and not the mere fact that the
                                 // field was left.
                                 field->SetStateA((device.*isChanged)());
                                 return true;
                             });
        });
    };
    connectAddress(m_ipAddress, &CLUMDevice::SetConfigIPAddress,
                   &CLUMDevice::IsConfigIPAddressChanged);
    connectAddress(m_netmask, &CLUMDevice::SetNetmask, &CLUMDevice::IsNetmaskChanged);
    connectAddress(m_gateway, &CLUMDevice::SetGateway, &CLUMDevice::IsGatewayChanged);
    // The signal is clicked and not toggled: setChecked emits toggled but not clicked, so
    // ShowEthernet can set the buttons without the change coming back as an edit by the user. The
    // casts give the list a single element type.
    for (QAbstractButton* button :
         {static_cast<QAbstractButton*>(m_disableAutoNegotiation),
          static_cast<QAbstractButton*>(m_fullDuplex), static_cast<QAbstractButton*>(m_halfDuplex),
          static_cast<QAbstractButton*>(m_speed100), static_cast<QAbstractButton*>(m_speed10)})
        connect(button, &QAbstractButton::clicked, this, &CDlgDev::OnEthernetClicked);
}

void CDlgDev::InitPage()
{
    SetLampFonts();
    m_description->setMaxLength(kMaxDescriptionLength);
    for (CIPEdit* address : {m_ipAddress, m_netmask, m_gateway})
        address->setMaxLength(kMaxIPAddressTextLength);
}

std::uint16_t CDlgDev::GetChangeGroups() const
{
    return kChangeNetwork | kChangeDescription;
}

// Takes one copy of the device and reads everything from it, so fields, lamps and changed marks
// agree with one another. The display texts start empty and are written on every call, so without
// a device nothing of an earlier one stays on the page.
void CDlgDev::UpdateFromDevice()
{
    const std::optional<CLUMDevice> copy = CopyDevice();
    const CLUMDevice* device = copy ? &*copy : nullptr;
    const bool noWrite = !HasWriteRight();
    const bool noAdmin = !HasAdminRight();

    QString version;
    QString type;
    QString status;
    QString sessions;
    std::uint8_t ethernet = CLUMDevice::kEthAll;
    if (device != nullptr) {
        SetFieldText(m_description, device->GetDescription());
        SetFieldText(m_ipAddress, FormatAddressField(device->GetConfigIPAddress()));
        SetFieldText(m_netmask, FormatAddressField(device->GetNetmask()));
        SetFieldText(m_gateway, FormatAddressField(device->GetGateway()));
        version = QString::fromStdString(device->GetFirmwareVersion());
        type = QString::fromStdString(GetDeviceTypeName(device->GetType()));
        ethernet = device->GetEthernetState();
        // Login state and sessions are shown through the frame context. Without one both texts
        // stay empty, and the type goes without its mode suffix, while the version and type name
        // still appear.
        if (IFrameContext* context = GetContext()) {
            status = StatusText(*context);
            sessions = Text(IDS_SESSIONS_AVAILABLE)
                           .arg(device->GetAvailableSessions())
                           .arg(device->GetTotalSessions());
            if (device->IsType2())
                type += Text(device->IsLocalMode() != 0 ? IDS_LOCAL_MODE_SUFFIX
                                                        : IDS_REMOTE_MODE_SUFFIX);
        }
    } else {
        // The edit fields are not covered by the empty strings above and have to be cleared one by
        // one.
        for (CEditEx* field :
             {static_cast<CEditEx*>(m_description), static_cast<CEditEx*>(m_ipAddress),
              static_cast<CEditEx*>(m_netmask), static_cast<CEditEx*>(m_gateway)})
            SetFieldText(field, QString());
    }
    SetDisplayText(m_version, version);
    SetDisplayText(m_type, type);
    SetDisplayText(m_status, status);
    SetDisplayText(m_sessions, sessions);

    const COLORREF off = LampOffColor(ReadOnlyColor());
    // Without a device the strips are still built, from masks of 0 and the default channel count
    // of kNewDeviceType.
    const ChannelLamps lamps =
        device != nullptr
            ? BuildChannelLamps(device->GetIndicatorMask1(), device->GetIndicatorMask2(),
                                device->GetIndicatorMask3(),
                                device->GetVisibleChannelCount(
                                    GetContext()->GetSettings().GetHideLUMOWrenAuxChannel()),
                                off)
            : BuildChannelLamps(0, 0, 0, GetDefaultChannelCount(kNewDeviceType), off);
    m_channelLamps->SetLamps(lamps.channels);
    m_keypanelLamps->SetLamps(lamps.keypanels);

    const bool has = device != nullptr;
    // The rights match those the edits ask for: write for the description, admin for the addresses
    // and Ethernet. Change one here and the matching ApplyEdit or ApplyAddressEdit call has to
    // follow. Testing has first keeps the null device from being dereferenced.
    SetFieldLook(m_description, has && device->IsDescriptionChanged(), noWrite);
    SetFieldLook(m_ipAddress, has && device->IsConfigIPAddressChanged(), noAdmin);
    SetFieldLook(m_netmask, has && device->IsNetmaskChanged(), noAdmin);
    SetFieldLook(m_gateway, has && device->IsGatewayChanged(), noAdmin);
    // ShowEthernet goes first because the next two calls read the check box it sets.
    ShowEthernet(ethernet);
    SetEthernetLook(has && device->IsEthernetStateChanged(), noAdmin);
    EnableSpeedAndDuplex(noAdmin);
}

// The check box has the reverse sense of its bit: it is checked when kEthAutoNegotiate is clear. A
// state holding just kEthSpeed100 therefore shows the box checked, half duplex and 100 Mbps.
// Checking one radio button unchecks its partner through the group.
void CDlgDev::ShowEthernet(std::uint8_t state)
{
    // Bits outside kEthAll are dropped. The buttons cannot express them, and keeping them would
    // make the comparison in OnEthernetClicked report a change where there is none.
    m_shownEthernet = state & CLUMDevice::kEthAll;
    m_disableAutoNegotiation->setChecked((state & CLUMDevice::kEthAutoNegotiate) == 0);
    ((state & CLUMDevice::kEthFullDuplex) != 0 ? m_fullDuplex : m_halfDuplex)->setChecked(true);
    ((state & CLUMDevice::kEthSpeed100) != 0 ? m_speed100 : m_speed10)->setChecked(true);
}

// The inverse of ShowEthernet. With the box unchecked, full duplex and 10 Mbps, the result is
// kEthAutoNegotiate | kEthFullDuplex. Duplex and speed are included even while auto-negotiation is
// on, so switching it leaves those two choices as they were.
std::uint8_t CDlgDev::EthernetFromButtons() const
{
    std::uint8_t state = 0;
    if (!m_disableAutoNegotiation->isChecked())
        state |= CLUMDevice::kEthAutoNegotiate;
    if (m_duplexGroup->checkedId() == kDuplexFullButton)
        state |= CLUMDevice::kEthFullDuplex;
    if (m_speedGroup->checkedId() == kSpeed100Button)
        state |= CLUMDevice::kEthSpeed100;
    return state;
}

// Read-only wins over changed: a user without the right sees no changed mark. The plain state set
// on the frame is also what OnEthernetClicked tests before it accepts a click.
void CDlgDev::SetEthernetLook(bool changed, bool readOnly)
{
    const bool shownChanged = changed && !readOnly;
    m_ethernetFrame->SetChanged(shownChanged);
    m_ethernetFrame->SetPlain(readOnly);
    SetButtonLook(m_disableAutoNegotiation, shownChanged, readOnly);
    // Speed and duplex look read-only during auto-negotiation too, under the same condition that
    // makes EnableSpeedAndDuplex disable them.
    const bool autoNegotiation = !m_disableAutoNegotiation->isChecked();
    for (CRadioButton* radio : {m_fullDuplex, m_halfDuplex, m_speed100, m_speed10})
        SetButtonLook(radio, shownChanged, readOnly || autoNegotiation);
}

// The radio buttons need both the admin right and a checked box; the box itself needs just the
// right. Call this after the box has its final state.
void CDlgDev::EnableSpeedAndDuplex(bool noAdmin)
{
    m_disableAutoNegotiation->setEnabled(!noAdmin);
    const bool radios = !noAdmin && m_disableAutoNegotiation->isChecked();
    for (CRadioButton* radio : {m_fullDuplex, m_halfDuplex, m_speed100, m_speed10})
        radio->setEnabled(radios);
}

void CDlgDev::OnDescriptionKillFocus()
{
    const std::string text = m_description->text().toStdString();
    // Every edit of this page is announced in the network group; the page refreshes on both.
    ApplyEdit(Right::kWrite, kChangeNetwork, [this, &text](CLUMDevice& device) {
        if (!device.SetDescription(text, true))
            return false;
        m_description->SetStateA(device.IsDescriptionChanged());
        return true;
    });
}

// By the time this runs, Qt has already changed the clicked button. The new state is therefore
// either undone or read from the buttons and applied.
void CDlgDev::OnEthernetClicked()
{
    if (m_ethernetFrame->IsPlain() || !HasAdminRight()) {
        // Puts the buttons back to the last accepted value, since the click has already altered
        // them.
        ShowEthernet(m_shownEthernet);
        return;
    }
    const std::uint8_t state = EthernetFromButtons();
    // Clicking a radio button that is already checked still emits clicked, but leaves the value as
    // it was.
    if (state == m_shownEthernet)
        return;
    m_shownEthernet = state;
    ApplyEdit(Right::kAdmin, kChangeNetwork, [this, state](CLUMDevice& device) {
        if (!device.SetEthernetState(state, true))
            return false;
        SetEthernetLook(device.IsEthernetStateChanged(), false);
        return true;
    });
    // Needed even when the lambda has not refreshed the look: the click may have switched
    // auto-negotiation, which decides how the radio buttons appear. The changed mark is passed
    // through as the frame has it.
    SetEthernetLook(m_ethernetFrame->IsChanged(), false);
    EnableSpeedAndDuplex(false);
}

// The result is the number of groups switched on here, five with 0, 1, 2, 3 and 13. Adding or
// removing a group means changing it too.
int CDlgDev::GetAttrGroups(CLUMAttributeFlags* flags)
{
    flags->SetGroup0(true);
    flags->SetGroup1(true);
    flags->SetGroup2(true);
    flags->SetGroup3(true);
    flags->SetGroup13(true);
    return 5;
}

// Pairs the id of an address field with its own message; other ids are ignored.
void CDlgDev::OnControlError(int ctrlId, LPARAM /*lParam*/)
{
    switch (ctrlId) {
    case IDC_IP_ADDRESS:
        ReportFieldError(m_ipAddress, IDS_INVALID_IP_ADDRESS);
        break;
    case IDC_NETMASK:
        ReportFieldError(m_netmask, IDS_INVALID_NETMASK);
        break;
    case IDC_GATEWAY:
        ReportFieldError(m_gateway, IDS_INVALID_GATEWAY);
        break;
    default:
        break;
    }
}

} // namespace lumo
