#pragma once
// What the two pages of Add Devices share: the group "Device Information" with the address,
// description, type and sessions of the device chosen or found, enabled together with the
// sheet's Add button.
#include <array>
#include <cstdint>

#include "controls/helppage.h"

class QGroupBox;
class QLabel;

namespace lumo {

class CLUMDiscoveryInfo;
class CPSAddDevices;

class CPPBasePage : public CHelpPage
{
    Q_OBJECT

public:
    static constexpr int IDC_DEVICE_INFO = 1100;
    static constexpr int IDC_INFO_TYPE = 1101;
    static constexpr int IDC_INFO_SESSIONS = 1103;
    static constexpr int IDC_INFO_DESCRIPTION = 1104;
    static constexpr int IDC_INFO_ADDRESS = 1105;
    static constexpr int IDC_INFO_TYPE_LABEL = 1106;
    static constexpr int IDC_INFO_SESSIONS_LABEL = 1108;
    static constexpr int IDC_INFO_DESCRIPTION_LABEL = 1109;
    static constexpr int IDC_INFO_ADDRESS_LABEL = 1110;

    CPPBasePage(std::uint32_t templateId, std::uint32_t captionId, CPSAddDevices* sheet);
    ~CPPBasePage() override;

    void ShowDeviceInfo(const CLUMDiscoveryInfo& record);
    void ClearDeviceInfo();
    // The group, its labels and values, and the sheet's Add button.
    void EnableDeviceInfo(bool on);
    // The shown value of one of the four fields (IDC_INFO_...).
    QString GetInfoText(int id) const;

protected:
    CPSAddDevices* GetAddSheet() const { return m_addSheet; }
    QGroupBox* GetDeviceInfoGroup() const { return m_group; }
    void SetInfoText(int id, const QString& text);

private:
    enum Field
    {
        kAddress,
        kDescription,
        kType,
        kSessions,
        kFieldCount
    };
    static Field FieldOf(int id);

    CPSAddDevices* m_addSheet;
    QGroupBox* m_group;
    std::array<QLabel*, kFieldCount> m_labels{};
    std::array<QLabel*, kFieldCount> m_values{};
};

} // namespace lumo
