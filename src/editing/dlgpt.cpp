/*
 * Shows one serial port's pass-through settings and counters, and the device's GPIO settings, and
 * sends the user's edits to the device. The constructor creates and connects the controls,
 * InitPage fills the lists, and UpdateFromDevice writes a copy of the device into the controls.
 * Edits run the other way: a field losing focus or a combo choice goes through the base class's
 * apply functions to a device setter, after which the control takes its changed look from the
 * device. m_port selects the port in all of these paths, while the GPIO values belong to the whole
 * device.
 */
#include "editing/dlgpt.h"

#include <array>
#include <utility>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "comm/devicechangemask.h"
#include "comm/lumattributeflags.h"
#include "controls/combo.h"
#include "controls/editnc.h"
#include "controls/ipedit.h"
#include "controls/sharedcolors.h"
#include "editing/editgridformat.h"
#include "editing/framecontext.h"
#include "editing/lampstrip.h"
#include "editing/pagelayout.h"
#include "model/devicetypes.h"
#include "model/ipaddress.h"
#include "model/lumdevice.h"
#include "model/lumdevicelist.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Each rate is both the item's number and its data, so a device rate outside this list has no item
// to match.
constexpr std::array<std::uint32_t, 3> kBaudRates{9600, 19200, 38400};
constexpr unsigned kDestPortCount = 2;
constexpr unsigned kKeypanelCount = 8;

QString Counter(std::uint32_t value)
{
    return QString::number(value);
}

// Takes the number as shown to the user; zero-based values must be raised by one before the call.
QString NumberedItem(std::uint32_t number)
{
    return QString::fromStdString(FillPattern(IDS_COMBO_ITEM_U, static_cast<long long>(number)));
}

} // namespace

CDlgPT::CDlgPT(QWidget* parent) : CDlgBase(kTemplateId, parent)
{
    BuildLayout();
}

CDlgPT::~CDlgPT() = default;

// An index of kPortCount or more falls back to 0, so m_port is always a valid index for the
// per-port calls on the device.
void CDlgPT::SetPort(unsigned port)
{
    m_port = port < CLUMDevice::kPortCount ? port : 0;
}

// The index is zero-based and the title one-based: port 1 gives a title with 2. A page after the
// first keeps the plain numbered title even when the device has GPIO, and no device gives the
// first page the plain title without a number.
QString CDlgPT::GetSectionTitle(const CLUMDevice* device, unsigned port)
{
    const bool gpio = device != nullptr && device->HasGPIO();
    if (port > 0)
        return QString::fromStdString(FillPattern(IDS_PT_INFORMATION_PORT_U, port + 1LL));
    if (device != nullptr && device->GetPortCount() > 1)
        return QString::fromStdString(
            FillPattern(gpio ? IDS_PT_GPIO_INFORMATION_PORT_U : IDS_PT_INFORMATION_PORT_U, 1LL));
    return Text(gpio ? IDS_PT_GPIO_INFORMATION : IDS_PT_INFORMATION);
}

// Runs from the constructor, before SetPort can be called. The handlers therefore capture this and
// read m_port when they run; capturing the port's value here would tie every page to port 0.
void CDlgPT::BuildLayout()
{
    m_txIPAddress = MakeControl<CIPEdit>(IDC_TX_IP_ADDRESS);
    m_destPort = MakeControl<CCombo>(IDC_DEST_PORT);
    m_baudRate = MakeControl<CCombo>(IDC_BAUD_RATE);
    m_txBytesTransferred = MakeControl<CEditNC>(IDC_TX_BYTES_TRANSFERRED);
    m_txBytesLost = MakeControl<CEditNC>(IDC_TX_BYTES_LOST);
    m_txErrors = MakeControl<CEditNC>(IDC_TX_ERRORS);
    m_rxIPAddress = MakeControl<CIPEdit>(IDC_RX_IP_ADDRESS);
    m_rxDestPort = MakeControl<CEditNC>(IDC_RX_DEST_PORT);
    m_rxUnexpectedBytes = MakeControl<CEditNC>(IDC_RX_UNEXPECTED_BYTES);
    m_rxBytesTransferred = MakeControl<CEditNC>(IDC_RX_BYTES_TRANSFERRED);
    m_rxBytesLost = MakeControl<CEditNC>(IDC_RX_BYTES_LOST);
    m_rxErrors = MakeControl<CEditNC>(IDC_RX_ERRORS);
    m_gpioMode = MakeControl<CCombo>(IDC_GPIO_MODE);
    m_gpioIPAddress = MakeControl<CIPEdit>(IDC_GPIO_IP_ADDRESS);
    m_gpioKeypanel = MakeControl<CCombo>(IDC_GPIO_KEYPANEL);
    m_inputLamps = MakeControl<CLampStrip>(IDC_INPUT_LAMPS);
    m_outputLamps = MakeControl<CLampStrip>(IDC_OUTPUT_LAMPS);
    // The cast gives the braced list a single element type. Without it the CIPEdit pointer would
    // differ from the CEditNC pointers and the loop would not compile.
    for (CEditNC* display :
         {m_txBytesTransferred, m_txBytesLost, m_txErrors, static_cast<CEditNC*>(m_rxIPAddress),
          m_rxDestPort, m_rxUnexpectedBytes, m_rxBytesTransferred, m_rxBytesLost, m_rxErrors})
        display->setReadOnly(true);
    for (CIPEdit* address : {m_txIPAddress, m_rxIPAddress, m_gpioIPAddress})
        SetAddressFieldWidth(address);

    QGroupBox* serialToEthernet = MakeGroup(IDS_LABEL_SERIAL_TO_ETHERNET);
    LayOutLabeledRows(serialToEthernet,
                      {{IDS_LABEL_TX_IP_ADDRESS, m_txIPAddress},
                       {IDS_LABEL_DESTINATION_PORT, m_destPort},
                       {IDS_LABEL_BAUD_RATE, m_baudRate},
                       {IDS_LABEL_BYTES_TRANSFERRED, m_txBytesTransferred},
                       {IDS_LABEL_BYTES_LOST, m_txBytesLost},
                       {IDS_LABEL_ERRORS, m_txErrors}},
                      true);

    QGroupBox* ethernetToSerial = MakeGroup(IDS_LABEL_ETHERNET_TO_SERIAL);
    LayOutLabeledRows(ethernetToSerial,
                      {{IDS_LABEL_RX_IP_ADDRESS, m_rxIPAddress},
                       {IDS_LABEL_DESTINATION_PORT, m_rxDestPort},
                       {IDS_LABEL_UNEXPECTED_BYTES, m_rxUnexpectedBytes},
                       {IDS_LABEL_BYTES_TRANSFERRED, m_rxBytesTransferred},
                       {IDS_LABEL_BYTES_LOST, m_rxBytesLost},
                       {IDS_LABEL_ERRORS, m_rxErrors}},
                      true);

    m_gpioGroup = MakeGroup(IDS_LABEL_GPIO, IDC_GPIO_GROUP);
    LayOutLabeledRows(m_gpioGroup,
                      {{IDS_LABEL_MODE, m_gpioMode, IDC_GPIO_MODE_LABEL},
                       {IDS_LABEL_IP_ADDRESS, m_gpioIPAddress, IDC_GPIO_ADDRESS_LABEL},
                       {IDS_LABEL_KEYPANEL, m_gpioKeypanel, IDC_GPIO_KEYPANEL_LABEL},
                       {IDS_LABEL_INPUTS, m_inputLamps, IDC_GPIO_INPUTS_LABEL},
                       {IDS_LABEL_OUTPUTS, m_outputLamps, IDC_GPIO_OUTPUTS_LABEL}},
                      true);

    auto* page = new QHBoxLayout(this);
    page->addWidget(serialToEthernet, 1);
    page->addWidget(ethernetToSerial, 1);
    page->addWidget(m_gpioGroup, 1);

    // An address is applied when its field loses focus, not at each key. The inner function
    // returns false when the device setter does, and then leaves the field's look as it was. On
    // success the look is asked of the device, because a setter call that succeeds need not leave
    // the value marked as changed.
    connect(m_txIPAddress, &CEditEx::killFocus, this, [this] {
        ApplyAddressEdit(m_txIPAddress, Right::kWrite, kChangePassThrough,
                         [this](CLUMDevice& device, std::uint32_t address) {
                             if (!device.SetPTIPAddress(m_port, address, true))
                                 return false;
                             m_txIPAddress->SetStateA(device.IsPTIPAddressChanged(m_port));
                             return true;
                         });
    });
    connect(m_gpioIPAddress, &CEditEx::killFocus, this, [this] {
        ApplyAddressEdit(m_gpioIPAddress, Right::kWrite, kChangeGpio,
                         [this](CLUMDevice& device, std::uint32_t address) {
                             if (!device.SetGPIOIPAddress(address, true))
                                 return false;
                             m_gpioIPAddress->SetStateA(device.IsGPIOIPAddressChanged());
                             return true;
                         });
    });

    // These getters serve two purposes: putting the device's value back after a choice that is not
    // permitted, and restoring it when a list closes.
    const auto destPortOf = [this](const CLUMDevice& d) -> std::uint32_t {
        return d.GetPTDestPort(m_port);
    };
    const auto baudRateOf = [this](const CLUMDevice& d) { return d.GetPTBaudRate(m_port); };
    const auto modeOf = [](const CLUMDevice& d) -> std::uint32_t { return d.GetGPIOMode(); };
    const auto keypanelOf = [](const CLUMDevice& d) -> std::uint32_t {
        return d.GetGPIOKeypanel();
    };
    // QComboBox emits activated for a user's choice but not when code sets the index, so filling
    // the page in UpdateFromDevice does not come back here as an edit.
    connect(m_destPort, &QComboBox::activated, this, [this, destPortOf] {
        OnComboChosen(
            m_destPort, kChangePassThrough, destPortOf,
            [this](CLUMDevice& device, std::uint32_t value) {
                if (!device.SetPTDestPort(m_port, static_cast<std::uint16_t>(value), true))
                    return false;
                m_destPort->SetStateA(device.IsPTDestPortChanged(m_port));
                return true;
            });
    });
    connect(m_baudRate, &QComboBox::activated, this, [this, baudRateOf] {
        OnComboChosen(m_baudRate, kChangePassThrough, baudRateOf,
                      [this](CLUMDevice& device, std::uint32_t value) {
                          if (!device.SetPTBaudRate(m_port, value, true))
                              return false;
                          m_baudRate->SetStateA(device.IsPTBaudRateChanged(m_port));
                          return true;
                      });
    });
    connect(m_gpioMode, &QComboBox::activated, this, [this, modeOf] {
        OnComboChosen(m_gpioMode, kChangeGpio, modeOf,
                      [this](CLUMDevice& device, std::uint32_t value) {
                          if (!device.SetGPIOMode(static_cast<std::uint8_t>(value), true))
                              return false;
                          m_gpioMode->SetStateA(device.IsGPIOModeChanged());
                          // The new mode decides how the GPIO address and the keypanel look, so
                          // both follow at once. False can be passed for noWrite because
                          // OnComboChosen has returned early if the write right is missing.
                          SetGpioDependentLooks(&device, false);
                          return true;
                      });
    });
    connect(m_gpioKeypanel, &QComboBox::activated, this, [this, keypanelOf] {
        OnComboChosen(m_gpioKeypanel, kChangeGpio, keypanelOf,
                      [this](CLUMDevice& device, std::uint32_t value) {
                          if (!device.SetGPIOKeypanel(static_cast<std::uint8_t>(value), true))
                              return false;
                          m_gpioKeypanel->SetStateA(device.IsGPIOKeypanelChanged());
                          return true;
                      });
    });
    const std::array<std::pair<CCombo*, std::function<std::uint32_t(const CLUMDevice&)>>, 4> combos{
        {{m_destPort, destPortOf},
         {m_baudRate, baudRateOf},
         {m_gpioMode, modeOf},
         {m_gpioKeypanel, keypanelOf}}};
    // The combo and its getter are captured by value, as the array they come from is gone once
    // BuildLayout returns.
    for (const auto& [combo, get] : combos)
        RestoreOnListClose(
            combo, [combo, get](CLUMDevice& device) { SelectItemData(combo, get(device)); });
}

// The text counts from 1 and the data from firstData: eight keypanels with firstData 0 give the
// items 1 to 8 with data 0 to 7, the values the device uses.
void CDlgPT::FillNumbered(CCombo* combo, unsigned count, std::uint32_t firstData)
{
    combo->clear();
    for (unsigned i = 0; i < count; ++i)
        combo->addItem(NumberedItem(i + 1), firstData + i);
}

// A remote-mode list has one item and the full list three. UpdateFromDevice recognises the current
// list by that count, so a change to the number of items must be matched there. Clearing also
// drops the selection, which the caller has to set again.
void CDlgPT::FillModeList(bool remoteMode)
{
    m_gpioMode->clear();
    m_gpioMode->addItem(Text(IDS_GPIO_MODE_PASS_THROUGH), kGpioModePassThrough);
    if (remoteMode)
        return;
    m_gpioMode->addItem(Text(IDS_GPIO_MODE_ONE_KEYPANEL), kGpioModeOneKeypanel);
    m_gpioMode->addItem(Text(IDS_GPIO_MODE_ALL_KEYPANELS), kGpioModeAllKeypanels);
}

// Fills the lists without selecting a device value; UpdateFromDevice does that later and can
// shorten the mode list, which starts in full here.
void CDlgPT::InitPage()
{
    SetLampFonts();
    FillModeList(false);
    FillNumbered(m_destPort, kDestPortCount, 0);
    m_baudRate->clear();
    for (const std::uint32_t rate : kBaudRates)
        m_baudRate->addItem(NumberedItem(rate), rate);
    FillNumbered(m_gpioKeypanel, kKeypanelCount, 0);
    m_txIPAddress->setMaxLength(kMaxIPAddressTextLength);
    m_gpioIPAddress->setMaxLength(kMaxIPAddressTextLength);
}

// The union of the groups that the edits on this page pass on when they are applied; an edit with
// a new group must be added here too.
std::uint16_t CDlgPT::GetChangeGroups() const
{
    return kChangePassThrough | kChangeGpio;
}

void CDlgPT::ShowGPIOControls(bool show)
{
    m_gpioGroup->setVisible(show);
    m_gpioGroup->setEnabled(show);
}

void CDlgPT::UpdateFromDevice()
{
    // One copy serves the whole update, so all fields show the same state of the device. Without a
    // device the pointer is null and each read below is guarded by has.
    const std::optional<CLUMDevice> copy = CopyDevice();
    const CLUMDevice* device = copy ? &*copy : nullptr;
    const bool noWrite = !HasWriteRight();
    const bool has = device != nullptr;

    ShowGPIOControls(has && device->HasGPIO());
    // The short mode list applies to a type 2 device that is not in local mode; no device counts
    // as not remote.
    const bool remote = has && device->IsType2() && device->IsLocalMode() == 0;
    // Refills the list just when its kind changes. With remote true and three items, true differs
    // from false and the short list is made; on the next update the count is 1 and nothing
    // happens. This must come before the mode is selected below.
    if (remote != (m_gpioMode->count() == 1))
        FillModeList(remote);
    // Also true without a device. It makes the destination port combo look read-only even for a
    // user who may write.
    const bool singlePort = !has || !device->SupportsMultiplePT();

    // The display fields and the values they show; empty without device.
    const std::pair<CEditNC*, std::uint32_t> displays[] = {
        {m_txBytesTransferred, has ? device->GetPTTxBytesTransferred(m_port) : 0},
        {m_txBytesLost, has ? device->GetPTTxBytesLost(m_port) : 0},
        {m_txErrors, has ? device->GetPTTxErrors(m_port) : 0},
        {m_rxDestPort, has ? device->GetPTRxDestPort(m_port) : 0},
        {m_rxUnexpectedBytes, has ? device->GetPTRxUnexpectedBytes(m_port) : 0},
        {m_rxBytesTransferred, has ? device->GetPTRxBytesTransferred(m_port) : 0},
        {m_rxBytesLost, has ? device->GetPTRxBytesLost(m_port) : 0},
        {m_rxErrors, has ? device->GetPTRxErrors(m_port) : 0},
    };
    for (const auto& [display, value] : displays)
        SetDisplayText(display, has ? Counter(value) : QString());
    if (has) {
        SetFieldText(m_txIPAddress, FormatAddressField(device->GetPTIPAddress(m_port)));
        SetFieldText(m_gpioIPAddress, FormatAddressField(device->GetGPIOIPAddress()));
        SetDisplayText(m_rxIPAddress, FormatAddressField(device->GetPTRxIPAddress(m_port)));
    } else {
        SetFieldText(m_txIPAddress, QString());
        SetFieldText(m_gpioIPAddress, QString());
        SetDisplayText(m_rxIPAddress, QString());
    }

    // Items are found by their data, not by their position, so these values must match the data
    // given when the lists were filled. Without a device the baud rate shows its default and the
    // others show data 0.
    SelectItemData(m_destPort, has ? device->GetPTDestPort(m_port) : 0);
    SelectItemData(m_baudRate,
                   has ? device->GetPTBaudRate(m_port) : CLUMDevice::kDefaultPTBaudRate);
    SelectItemData(m_gpioMode, has ? device->GetGPIOMode() : 0);
    SelectItemData(m_gpioKeypanel, has ? device->GetGPIOKeypanel() : 0);

    // Unlit lamps take a colour derived from the read-only colour. Without a device the strips
    // still show the default number of lamps for a new device, with both state words zero.
    const COLORREF off = LampOffColor(ReadOnlyColor());
    const GpioLamps lamps = has ? BuildGpioLamps(device->GetGPIOInputs(), device->GetGPIOOutputs(),
                                                 device->GetGPIOCount(), off)
                                : BuildGpioLamps(0, 0, GetDefaultGPIOCount(kNewDeviceType), off);
    m_inputLamps->SetLamps(lamps.inputs);
    m_outputLamps->SetLamps(lamps.outputs);

    // A look combines the device's changed mark with the missing write right. The GPIO address and
    // the keypanel are left to SetGpioDependentLooks, which also needs the mode.
    SetFieldLook(m_txIPAddress, has && device->IsPTIPAddressChanged(m_port), noWrite);
    SetComboLook(m_destPort, has && device->IsPTDestPortChanged(m_port), noWrite || singlePort);
    SetComboLook(m_baudRate, has && device->IsPTBaudRateChanged(m_port), noWrite);
    SetComboLook(m_gpioMode, has && device->IsGPIOModeChanged(), noWrite);
    SetGpioDependentLooks(device, noWrite);
}

// Used by the full update and right after a mode choice. Mode 0 leaves the address open and the
// keypanel read-only, mode 1 the reverse, and in mode 2 both look read-only. Without a device the
// mode plays no part and noWrite alone decides.
void CDlgPT::SetGpioDependentLooks(const CLUMDevice* device, bool noWrite)
{
    const bool has = device != nullptr;
    const std::uint8_t mode = has ? device->GetGPIOMode() : kGpioModePassThrough;
    // The GPIO address keeps taking typing in the keypanel modes; it only looks read-only.
    m_gpioIPAddress->SetStateA(!noWrite && has && device->IsGPIOIPAddressChanged());
    m_gpioIPAddress->SetStateC(noWrite || (has && mode != kGpioModePassThrough));
    m_gpioIPAddress->setReadOnly(noWrite);
    SetComboLook(m_gpioKeypanel, has && device->IsGPIOKeypanelChanged(),
                 noWrite || (has && mode != kGpioModeOneKeypanel));
}

void CDlgPT::OnComboChosen(CCombo* combo, std::uint16_t group,
                           const std::function<std::uint32_t(const CLUMDevice&)>& get,
                           const std::function<bool(CLUMDevice&, std::uint32_t)>& set)
{
    // A combo with the read-only look can still deliver a choice, so it is undone here. The lock
    // is held while the device pointer from the list is in use; with no device the combo keeps
    // what was chosen.
    if (combo->IsReadOnlyLook() || !HasWriteRight()) {
        CAutoLock lock(DeviceListLock(GetContext()));
        if (const CLUMDevice* device = GetDevice())
            SelectItemData(combo, get(*device));
        return;
    }
    std::uint32_t value = 0;
    // With no item selected there is no value to send, and the device stays as it is.
    if (!SelectedItemData(combo, value))
        return;
    // set is captured by reference and is valid just for the duration of this call, so the
    // function given to ApplyEdit must not be stored for later.
    ApplyEdit(Right::kWrite, group,
              [&set, value](CLUMDevice& device) { return set(device, value); });
}

// Puts the clear-counters command after the base class's items, with a separator if there were
// any. The result is true in every case, since this page always adds its own item.
bool CDlgPT::BuildContextMenu(QMenu* menu, bool separatorFirst)
{
    const bool appended = CDlgBase::BuildContextMenu(menu, separatorFirst);
    if (appended)
        menu->addSeparator();
    int item = ID_CLEAR_PT_COUNTERS;
    {
        // The lock covers just the reading of the port count and is released before the menu is
        // extended. A device with several ports gets the command that names this page's port;
        // otherwise the plain one stays.
        CAutoLock lock(DeviceListLock(GetContext()));
        const CLUMDevice* device = GetDevice();
        if (device != nullptr && device->GetPortCount() > 1)
            item = m_port == 0 ? ID_CLEAR_PT_COUNTERS_PORT1 : ID_CLEAR_PT_COUNTERS_PORT2;
    }
    // The same number is the text's resource id and the command stored in the action.
    menu->addAction(Text(static_cast<std::uint32_t>(item)))->setData(item);
    return true;
}

// Returns how many groups it switched on: three for the port, or six when the device also has
// GPIO. A group added here must raise the result as well.
int CDlgPT::GetAttrGroups(CLUMAttributeFlags* flags)
{
    flags->SetPortGroupA(m_port, true);
    flags->SetPortGroupB(m_port, true);
    flags->SetPortGroupC(m_port, true);
    CAutoLock lock(DeviceListLock(GetContext()));
    const CLUMDevice* device = GetDevice();
    if (device == nullptr || !device->HasGPIO())
        return 3;
    flags->SetGroup10(true);
    flags->SetGroup11(true);
    flags->SetGroup12(true);
    return 6;
}

// Just the two addresses that can be typed have a message here; an error from another control is
// ignored.
void CDlgPT::OnControlError(int ctrlId, LPARAM /*lParam*/)
{
    if (ctrlId == IDC_TX_IP_ADDRESS)
        ReportFieldError(m_txIPAddress, IDS_INVALID_PT_IP_ADDRESS);
    else if (ctrlId == IDC_GPIO_IP_ADDRESS)
        ReportFieldError(m_gpioIPAddress, IDS_INVALID_GPIO_PT_IP_ADDRESS);
}

} // namespace lumo
