#pragma once
// The Pass-Through and GPIO page of one serial port: where the port's serial data goes over
// Ethernet (destination address, destination port, baud rate) with its counters, what
// arrives from Ethernet for the port, and on devices with GPIO the GPIO settings (mode,
// address, keypanel) with the lamps of the inputs and outputs.
#include <cstdint>
#include <functional>

#include <QString>

#include "editing/dlgbase.h"

class QGroupBox;

namespace lumo {

class CCombo;
class CEditNC;
class CIPEdit;
class CLampStrip;

class CDlgPT : public CDlgBase
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 203;

    enum ControlIds : int
    {
        IDC_GPIO_GROUP = 1001,
        IDC_GPIO_MODE_LABEL = 1002,
        IDC_GPIO_ADDRESS_LABEL = 1003,
        IDC_GPIO_KEYPANEL_LABEL = 1004,
        IDC_GPIO_INPUTS_LABEL = 1005,
        IDC_GPIO_OUTPUTS_LABEL = 1006,
        IDC_BAUD_RATE = 1021,
        IDC_GPIO_MODE = 1022,
        IDC_GPIO_KEYPANEL = 1023,
        IDC_DEST_PORT = 1024,
        IDC_TX_BYTES_TRANSFERRED = 1031,
        IDC_TX_BYTES_LOST = 1032,
        IDC_TX_ERRORS = 1033,
        IDC_TX_IP_ADDRESS = 1034,
        IDC_RX_BYTES_TRANSFERRED = 1035,
        IDC_RX_BYTES_LOST = 1036,
        IDC_RX_ERRORS = 1037,
        IDC_RX_IP_ADDRESS = 1038,
        IDC_RX_UNEXPECTED_BYTES = 1039,
        IDC_GPIO_IP_ADDRESS = 1040,
        IDC_RX_DEST_PORT = 1041,
        IDC_INPUT_LAMPS = IDC_LAMPS_FIRST,
        IDC_OUTPUT_LAMPS = IDC_LAMPS_SECOND,
    };

    static constexpr std::uint8_t kGpioModePassThrough = 0;
    static constexpr std::uint8_t kGpioModeOneKeypanel = 1;
    static constexpr std::uint8_t kGpioModeAllKeypanels = 2;

    explicit CDlgPT(QWidget* parent = nullptr);
    ~CDlgPT() override;

    // The port this page shows (0 or 1); set once, before SetContext.
    void SetPort(unsigned port);
    unsigned GetPort() const { return m_port; }

    // The section title of the page of that port for the device (or none): the first port's
    // page names the port only on a device with several, and GPIO when the device has it.
    static QString GetSectionTitle(const CLUMDevice* device, unsigned port);

    std::uint16_t GetChangeGroups() const override;
    void UpdateFromDevice() override;
    int GetAttrGroups(CLUMAttributeFlags* flags) override;
    bool BuildContextMenu(QMenu* menu, bool separatorFirst) override;
    void InitPage() override;
    void OnControlError(int ctrlId, LPARAM lParam) override;

    // Shows and enables, or hides and disables, the GPIO group with all its controls.
    void ShowGPIOControls(bool show);

private:
    void BuildLayout();
    void FillModeList(bool remoteMode);
    // A choice in a combo: a read-only combo shows the device's value again; otherwise the
    // selected value goes to the device.
    // set calls the device's setter with the mark on and gives the combo its changed look.
    void OnComboChosen(CCombo* combo, std::uint16_t group,
                       const std::function<std::uint32_t(const CLUMDevice&)>& get,
                       const std::function<bool(CLUMDevice&, std::uint32_t)>& set);
    // Fills a combo whose items are numbered " 1", " 2" ... with the data first, first + 1 ...
    static void FillNumbered(CCombo* combo, unsigned count, std::uint32_t firstData);
    void SetGpioDependentLooks(const CLUMDevice* device, bool noWrite);

    unsigned m_port = 0;
    CIPEdit* m_txIPAddress;
    CCombo* m_destPort;
    CCombo* m_baudRate;
    CEditNC* m_txBytesTransferred;
    CEditNC* m_txBytesLost;
    CEditNC* m_txErrors;
    CIPEdit* m_rxIPAddress;
    CEditNC* m_rxDestPort;
    CEditNC* m_rxUnexpectedBytes;
    CEditNC* m_rxBytesTransferred;
    CEditNC* m_rxBytesLost;
    CEditNC* m_rxErrors;
    QGroupBox* m_gpioGroup;
    CCombo* m_gpioMode;
    CIPEdit* m_gpioIPAddress;
    CCombo* m_gpioKeypanel;
    CLampStrip* m_inputLamps;
    CLampStrip* m_outputLamps;
};

} // namespace lumo
