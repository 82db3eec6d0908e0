#pragma once
// The Add page of Add Devices: an address typed by the user, asked directly with "Find >" or
// added as it is with the typed description and type. A paste into the address takes one whole
// address, as in every address field.
#include <cstdint>

#include <QString>

#include "app/ppbasepage.h"
#include "comm/lumdiscoveryinfo.h"
#include "model/devicetypes.h"

class QPushButton;

namespace lumo {

class CComboEx;
class CEditNC;

class CPPAddDevice final : public CPPBasePage
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 208;
    static constexpr int IDC_DEVICE_TYPE = 1021;
    static constexpr int IDC_ADDRESS = 1031;
    static constexpr int IDC_DESCRIPTION = 1032;
    static constexpr int IDC_FIND = 1041;
    static constexpr int kPageIndex = 0;

    explicit CPPAddDevice(CPSAddDevices* sheet);
    ~CPPAddDevice() override;

    // The address the typed text stands for: 0 while it is no address a device can have.
    static std::uint32_t AcceptAddress(const QString& text);

    // A reply to "Find >": taken only from the address typed now.
    void OnIdentifyReply(const CLUMDiscoveryInfo& record);
    std::uint32_t GetTypedAddress() const { return m_typed; }

    void OnSetActive() override;
    bool OnApply() override;

private:
    void OnAddressChanged(const QString& text);
    void OnFind();
    void Refresh();
    void TakeFields();

    CEditNC* m_addressEdit;
    CEditNC* m_descriptionEdit;
    CComboEx* m_typeBox;
    QPushButton* m_find;
    std::uint32_t m_typed = 0;
    QString m_addressText;
    QString m_descriptionText;
    DeviceType m_chosenType = 0;
    CLUMDiscoveryInfo m_record;
};

} // namespace lumo
