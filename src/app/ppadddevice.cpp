/*
 * Keeps what the user typed together with the discovery record for that address, and hands the
 * record to the sheet on Add. Every edit of the address runs through OnAddressChanged, which
 * parses it into m_typed; while that is 0, Find and Add are disabled, replies are dropped and
 * OnApply adds nothing. An accepted reply fills the record and locks description and type until
 * the address text changes again. OnApply merges the fields into the record, so what a reply
 * reported beyond them is kept.
 */
#include "app/ppadddevice.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/psadddevices.h"
#include "controls/comboex.h"
#include "controls/controlid.h"
#include "controls/devicetypecombo.h"
#include "controls/editnc.h"
#include "controls/loadqstring.h"
#include "controls/pasterule.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/textlimits.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Only the end is trimmed: " Hall 2  " becomes " Hall 2", and a text of blanks alone becomes
// empty.
QString WithoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

CPPAddDevice::CPPAddDevice(CPSAddDevices* sheet)
    : CPPBasePage(kTemplateId, IDS_ADD_DEVICE_PAGE, sheet), m_addressEdit(new CEditNC),
      m_descriptionEdit(new CEditNC), m_typeBox(new CComboEx),
      m_find(new QPushButton(LoadQString(IDS_FIND_BUTTON)))
{
    SetControlId(m_addressEdit, IDC_ADDRESS);
    SetControlId(m_descriptionEdit, IDC_DESCRIPTION);
    SetControlId(m_typeBox, IDC_DEVICE_TYPE);
    SetControlId(m_find, IDC_FIND);
    // In a dialog a push button is an auto-default one, so without this Enter could press Find
    // instead of the sheet's own default button.
    m_find->setAutoDefault(false);

    auto* specify = new QGroupBox(LoadQString(IDS_SPECIFY_DEVICE));
    auto* fields = new QGridLayout(specify);
    const std::pair<std::uint32_t, QWidget*> rows[] = {
        {IDS_LABEL_IP_ADDRESS, m_addressEdit},
        {IDS_LABEL_DESCRIPTION, m_descriptionEdit},
        {IDS_LABEL_TYPE, m_typeBox},
    };
    int row = 0;
    for (const auto& [text, field] : rows) {
        auto* label = new QLabel(LoadQString(text));
        label->setBuddy(field);
        fields->addWidget(label, row, 0);
        fields->addWidget(field, row, 1);
        ++row;
    }
    fields->setColumnStretch(1, 1);
    // After the loop row is 3, the empty row below the fields; it takes the spare height and keeps
    // them together at the top.
    fields->setRowStretch(row, 1);

    auto* findColumn = new QVBoxLayout;
    findColumn->addStretch();
    findColumn->addWidget(m_find);
    findColumn->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(specify, 1);
    layout->addLayout(findColumn);
    layout->addWidget(GetDeviceInfoGroup(), 1);

    FillDeviceTypeCombo(*m_typeBox);
    m_typeBox->setCurrentIndex(0);
    m_addressEdit->setMaxLength(kMaxIPAddressTextLength);
    UseAddressPasteRule(m_addressEdit);
    m_descriptionEdit->setMaxLength(kMaxDescriptionLength);
    connect(m_addressEdit, &QLineEdit::textChanged, this, &CPPAddDevice::OnAddressChanged);
    connect(m_find, &QPushButton::clicked, this, &CPPAddDevice::OnFind);
    // No textChanged has arrived yet, so the state for an empty address is set here. This reaches
    // the sheet's Add button, which must therefore exist before the page is constructed.
    Refresh();
}

CPPAddDevice::~CPPAddDevice() = default;

std::uint32_t CPPAddDevice::AcceptAddress(const QString& text)
{
    // The strict parser refuses 255.255.255.255 along with everything that is no address.
    const std::uint32_t address = ParseIPAddress(std::string_view(text.toStdString()));
    // A value whose top byte is 0 is refused too: 0x00010203 gives 0, while 0x0A000001 has 10
    // there and passes. As 0 itself is never accepted, it can stand for "no address" in m_typed.
    if (address == kInvalidIPAddress || (address >> 24) == 0)
        return 0;
    return address;
}

void CPPAddDevice::Refresh()
{
    m_find->setEnabled(m_typed != 0);
    ClearDeviceInfo();
    EnableDeviceInfo(m_typed != 0);
}

void CPPAddDevice::OnAddressChanged(const QString& text)
{
    m_addressText = text;
    m_typed = AcceptAddress(text);
    // An edit that leaves the parsed address the same keeps the record, and with it what the
    // device reported. Otherwise the record is reset, so OnApply cannot add one device with
    // another's data.
    if (m_record.GetResponderAddress() != m_typed) {
        // The description a forgotten reply filled in is another device's.
        if (m_record.GetResponderAddress() != kInvalidIPAddress)
            m_descriptionEdit->clear();
        m_record.SetData(DiscoveryData{});
    }
    m_descriptionEdit->setEnabled(true);
    m_typeBox->setEnabled(true);
    // A reply of unknown type left the box without a selection. Choosing the first entry again
    // keeps TakeFields from carrying that type over to the next address.
    if (m_typeBox->currentIndex() < 0)
        m_typeBox->setCurrentIndex(0);
    Refresh();
}

void CPPAddDevice::OnFind()
{
    if (m_typed != 0)
        GetAddSheet()->SendIdentify(m_typed);
}

void CPPAddDevice::OnIdentifyReply(const CLUMDiscoveryInfo& record)
{
    const DiscoveryData data = record.GetData();
    if (m_typed == 0 || data.responderAddress != m_typed)
        return;
    m_record = record;
    m_descriptionText = QString::fromStdString(data.name);
    m_descriptionEdit->setText(m_descriptionText);
    // A type the program does not know leaves the box empty and is kept as it is.
    m_chosenType = data.deviceType;
    m_typeBox->setCurrentIndex(m_typeBox->FindItemData(data.deviceType));
    ShowDeviceInfo(record);
    // The device described itself.
    m_descriptionEdit->setEnabled(false);
    m_typeBox->setEnabled(false);
}

void CPPAddDevice::TakeFields()
{
    m_addressText = m_addressEdit->text();
    m_descriptionText = m_descriptionEdit->text();
    // With nothing selected m_chosenType stays as the reply set it, so a type missing from the
    // list still reaches OnApply.
    if (const int index = m_typeBox->currentIndex(); index >= 0)
        m_chosenType = static_cast<DeviceType>(m_typeBox->itemData(index).toUInt());
}

void CPPAddDevice::OnSetActive()
{
    CPSAddDevices::SetLastPage(kPageIndex);
    // The Add button is the sheet's: it follows the page shown.
    EnableDeviceInfo(m_typed != 0);
    CPPBasePage::OnSetActive();
}

bool CPPAddDevice::OnApply()
{
    if (m_typed != 0) {
        TakeFields();
        const DeviceType chosen = m_chosenType;
        DiscoveryData data = m_record.GetData();
        // The defaults apply only when the chosen type differs from the record's. After a reply
        // the two agree, so the capabilities and counts the device reported stay.
        if (data.deviceType != chosen) {
            data.capabilities = GetDefaultCapabilities(chosen);
            data.channelCount = static_cast<std::uint16_t>(GetDefaultChannelCount(chosen));
            data.gpioCount = static_cast<std::uint16_t>(GetDefaultGPIOCount(chosen));
        }
        data.responderAddress = m_typed;
        data.name = WithoutTrailingBlanks(m_descriptionText).toStdString();
        data.deviceType = chosen;
        m_record.SetData(data);
        GetAddSheet()->AddDevice(m_record);
    }
    // The base page is called even when there was no address to add.
    return CPPBasePage::OnApply();
}

} // namespace lumo
