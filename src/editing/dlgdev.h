#pragma once
// The Device Information page: the device's network configuration (description, IPv4
// address, netmask, gateway, Ethernet negotiation, duplex and speed) and its status (firmware
// version, type, connection state with the login's rights, free sessions, and the lamps of
// the audio channels and their keypanels).
#include <cstdint>

#include "editing/dlgbase.h"

class QButtonGroup;

namespace lumo {

class CCheckBox;
class CEditEx;
class CEditNC;
class CIPEdit;
class CLampStrip;
class CRadioButton;
class CStaticEx;

class CDlgDev : public CDlgBase
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 202;

    enum ControlIds : int
    {
        IDC_ETHERNET_FRAME = 1001,
        IDC_DESCRIPTION = 1031,
        IDC_IP_ADDRESS = 1032,
        IDC_NETMASK = 1033,
        IDC_GATEWAY = 1034,
        IDC_VERSION = 1035,
        IDC_TYPE = 1036,
        IDC_STATUS = 1037,
        IDC_SESSIONS = 1038,
        IDC_FULL_DUPLEX = 1202,
        IDC_HALF_DUPLEX = 1203,
        IDC_SPEED_100 = 1204,
        IDC_SPEED_10 = 1205,
        IDC_DISABLE_AUTO_NEGOTIATION = 1208,
        IDC_CHANNEL_LAMPS = IDC_LAMPS_FIRST,
        IDC_KEYPANEL_LAMPS = IDC_LAMPS_SECOND,
    };

    explicit CDlgDev(QWidget* parent = nullptr);
    ~CDlgDev() override;

    std::uint16_t GetChangeGroups() const override;
    void UpdateFromDevice() override;
    int GetAttrGroups(CLUMAttributeFlags* flags) override;
    void InitPage() override;
    void OnControlError(int ctrlId, LPARAM lParam) override;

private:
    void BuildLayout();
    void OnDescriptionKillFocus();
    void OnEthernetClicked();
    // The Ethernet value the buttons show, and the buttons for a value.
    std::uint8_t EthernetFromButtons() const;
    void ShowEthernet(std::uint8_t state);
    void SetEthernetLook(bool changed, bool readOnly);
    void EnableSpeedAndDuplex(bool noAdmin);

    CEditEx* m_description;
    CIPEdit* m_ipAddress;
    CIPEdit* m_netmask;
    CIPEdit* m_gateway;
    CEditNC* m_version;
    CStaticEx* m_ethernetFrame;
    CCheckBox* m_disableAutoNegotiation;
    CRadioButton* m_fullDuplex;
    CRadioButton* m_halfDuplex;
    CRadioButton* m_speed100;
    CRadioButton* m_speed10;
    QButtonGroup* m_duplexGroup;
    QButtonGroup* m_speedGroup;
    CEditNC* m_type;
    CEditNC* m_status;
    CEditNC* m_sessions;
    CLampStrip* m_channelLamps;
    CLampStrip* m_keypanelLamps;
    // The Ethernet value the buttons were last given; a click is measured against it.
    std::uint8_t m_shownEthernet = 0;
};

} // namespace lumo
