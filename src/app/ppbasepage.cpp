/*
 * Builds the group of device values once and lets the derived pages fill, clear and enable it. One
 * table drives it all: an entry's position is its grid row and its index in the label and value
 * arrays, while texts are set and read by control id, translated through FieldOf. The group is
 * created without a place in the page, so each derived page must put it into its own layout.
 * Enabling it also switches the sheet's Add button, which ties that button to the page's state.
 */
#include "app/ppbasepage.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "app/psadddevices.h"
#include "comm/lumdiscoveryinfo.h"
#include "controls/controlid.h"
#include "controls/loadqstring.h"
#include "controls/valuelabel.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// The table's order must match enum Field, because FieldOf turns an entry's index straight into a
// Field.
struct InfoField
{
    int valueId;
    int labelId;
    std::uint32_t labelText;
};

// In the order the group shows them.
constexpr std::array<InfoField, 4> kInfoFields = {{
    {CPPBasePage::IDC_INFO_ADDRESS, CPPBasePage::IDC_INFO_ADDRESS_LABEL, IDS_LABEL_IP_ADDRESS},
    {CPPBasePage::IDC_INFO_DESCRIPTION, CPPBasePage::IDC_INFO_DESCRIPTION_LABEL,
     IDS_LABEL_DESCRIPTION},
    {CPPBasePage::IDC_INFO_TYPE, CPPBasePage::IDC_INFO_TYPE_LABEL, IDS_LABEL_TYPE},
    {CPPBasePage::IDC_INFO_SESSIONS, CPPBasePage::IDC_INFO_SESSIONS_LABEL, IDS_LABEL_SESSIONS},
}};

// The values begin with a blank, as the device lists' texts do.
QString Padded(const QString& text)
{
    return QLatin1Char(' ') + text;
}

} // namespace

CPPBasePage::CPPBasePage(std::uint32_t templateId, std::uint32_t captionId, CPSAddDevices* sheet)
    : CHelpPage(templateId, captionId), m_addSheet(sheet),
      m_group(new QGroupBox(LoadQString(IDS_DEVICE_INFORMATION)))
{
    SetControlId(m_group, IDC_DEVICE_INFO);
    auto* grid = new QGridLayout(m_group);
    // Wide enough for the longest value that is not a description, with room to spare.
    constexpr int kSpareCharacters = 4;
    const int valueWidth =
        fontMetrics().horizontalAdvance(Padded(LoadQString(IDS_MULTIPLE_SELECTION))) +
        kSpareCharacters * fontMetrics().averageCharWidth();
    for (std::size_t i = 0; i < kInfoFields.size(); ++i) {
        const InfoField& field = kInfoFields[i];
        auto* label = new QLabel(LoadQString(field.labelText));
        SetControlId(label, field.labelId);
        auto* value = new CValueLabel;
        SetControlId(value, field.valueId);
        value->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        value->setMinimumWidth(valueWidth);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A description can be longer than the minimum width, so it wraps instead of forcing the
        // group wider.
        value->setWordWrap(field.valueId == IDC_INFO_DESCRIPTION);
        label->setBuddy(value);
        const int row = static_cast<int>(i);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        m_labels[i] = label;
        m_values[i] = value;
    }
    grid->setColumnStretch(1, 1);
    // The row after the last field, 4 here, takes the spare height, so the fields stay together at
    // the top.
    grid->setRowStretch(static_cast<int>(kInfoFields.size()), 1);
}

CPPBasePage::~CPPBasePage() = default;

// IDC_INFO_TYPE is found at index 2 and gives kType. An id outside the table gives kFieldCount,
// one past the last index, so callers must test for it before indexing.
CPPBasePage::Field CPPBasePage::FieldOf(int id)
{
    for (std::size_t i = 0; i < kInfoFields.size(); ++i) {
        if (kInfoFields[i].valueId == id)
            return static_cast<Field>(i);
    }
    return kFieldCount;
}

void CPPBasePage::SetInfoText(int id, const QString& text)
{
    if (const Field field = FieldOf(id); field != kFieldCount)
        m_values[field]->setText(text);
}

QString CPPBasePage::GetInfoText(int id) const
{
    const Field field = FieldOf(id);
    return field != kFieldCount ? m_values[field]->text() : QString();
}

void CPPBasePage::ShowDeviceInfo(const CLUMDiscoveryInfo& record)
{
    const DiscoveryData data = record.GetData();
    SetInfoText(IDC_INFO_ADDRESS,
                Padded(QString::fromStdString(FormatIPAddress(data.responderAddress))));
    SetInfoText(IDC_INFO_TYPE, Padded(QString::fromStdString(GetDeviceTypeName(data.deviceType))));
    // Each arg fills the lowest-numbered marker still left, so the available sessions must come
    // before the total.
    SetInfoText(IDC_INFO_SESSIONS, Padded(LoadQString(IDS_SESSIONS_AVAILABLE)
                                              .arg(static_cast<unsigned>(data.availableSessions))
                                              .arg(static_cast<unsigned>(data.totalSessions))));
    SetInfoText(IDC_INFO_DESCRIPTION, Padded(QString::fromStdString(data.name)));
}

void CPPBasePage::ClearDeviceInfo()
{
    // Emptied by its text, which tells a screen reader the value went.
    for (QLabel* value : m_values)
        value->setText(QString());
}

void CPPBasePage::EnableDeviceInfo(bool on)
{
    m_group->setEnabled(on);
    for (std::size_t i = 0; i < kInfoFields.size(); ++i) {
        // Labels and values are disabled in their own right, not just through the group, so
        // enabling the group alone would not bring them back.
        m_labels[i]->setEnabled(on);
        m_values[i]->setEnabled(on);
    }
    // Without a sheet only the group is switched.
    if (m_addSheet != nullptr)
        m_addSheet->GetOkButton()->setEnabled(on);
}

} // namespace lumo
