/*
 * Runs the dialog that picks a device type, devices of that type and a firmware file for a
 * download. Choosing a type refills m_workingList from the device catalog, resets the list's rows
 * and exchanges the file history for that of the new type. Changes of file text or selection lead
 * to UpdateControls, which works out from m_running, the selection and the path whether Begin can
 * be pressed. Messages from the worker arrive as Qt events, and event() hands them to
 * OnWorkerMessage.
 */
#include "editing/dlgdownload.h"

#include <filesystem>

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

#include "comm/engineworker.h"
#include "controls/appimages.h"
#include "controls/columnlayout.h"
#include "controls/comboex.h"
#include "controls/controlid.h"
#include "controls/devicetypecombo.h"
#include "controls/historycombo.h"
#include "controls/loadqstring.h"
#include "controls/quicklist.h"
#include "editing/enginedialogfooter.h"
#include "model/devicetypes.h"
#include "model/lumsettings.h"
#include "model/storedlogin.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

namespace fs = std::filesystem;

constexpr char kAutoCloseValue[] = "AutoCloseDownloadDialog";
constexpr char kListSection[] = "Windows\\Lists";
constexpr char kListPrefix[] = "Download";
// OFN_FILEMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_ENABLESIZING.
constexpr std::uint32_t kFileDialogFlags = 0x881004;
// Room for the file combo's tool bar, which stands beside the combo.
constexpr int kToolbarGap = 4;
constexpr int kListRows = 8;
constexpr int kColumnPadding = 16;
constexpr int kDescriptionChars = 20;
constexpr int kStatusChars = 34;

// The order has to match the kColumn constants with which InitList sets the widths.
const CQuickList::ColumnEntry kColumns[] = {
    {static_cast<int>(IDS_IP_ADDRESS), 0},
    {static_cast<int>(IDS_DESCRIPTION), 0},
    {static_cast<int>(IDS_FIRMWARE_VERSION), 0},
    {static_cast<int>(IDS_DOWNLOAD_STATUS), 0},
    {-1, 0},
};

} // namespace

CDlgDownload::CDlgDownload(std::uint32_t address, const CLUMDeviceList& devices, Profile& profile,
                           const CLumSettings& settings, QWidget* parent)
    : CHelpDialog(kTemplateId, parent), m_devices(devices), m_profile(profile), m_settings(settings)
{
    {
        // FindByKey gives a pointer into the shared catalog, so the lock is held until the type
        // has been read. The inner scope releases it before the profile and the controls are dealt
        // with.
        CAutoLock hold(m_devices.GetLock());
        if (const CLUMDevice* device = address ? m_devices.FindByKey(address) : nullptr) {
            m_address = address;
            const unsigned type = device->GetType();
            // A type outside the table becomes 0, which keeps later lookups by type within range.
            m_deviceType = type < kDeviceTypeCount ? static_cast<int>(type) : 0;
        }
    }
    m_autoClose = m_profile.GetInt(kSettingsApplicationSection, kAutoCloseValue, 0) != 0;
    m_login.LoadFromRegistry(m_profile, 0, kStoredLoginValueName);
    m_sink = std::make_unique<QtMessageSink>(this);
    // The images must exist before InitList, which hands them to the list and measures the first
    // one.
    for (int i = 0; i < kImageCount; ++i)
        m_images.push_back(ListImageList().Pixmap(i, kNoOverlay, devicePixelRatioF()));
    BuildControls();
    InitList();
}

// The auto-close choice is stored here, so it is kept however the dialog was left. The worker is
// stopped before the queue is cleared, so that no entry is dropped while it may still be running.
CDlgDownload::~CDlgDownload()
{
    m_profile.WriteInt(kSettingsApplicationSection, kAutoCloseValue, m_autoClose ? 1 : 0);
    StopWorker();
    m_queue.clear();
}

void CDlgDownload::BuildControls()
{
    setWindowTitle(LoadQString(IDS_DOWNLOAD_FIRMWARE));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout();
    layout->addLayout(top);

    m_typeCombo = new CComboEx(this);
    SetControlId(m_typeCombo, IDC_DEVICE_TYPE);
    auto* typeLabel = new QLabel(LoadQString(IDS_LABEL_DEVICE_TYPE), this);
    typeLabel->setBuddy(m_typeCombo);
    top->addWidget(typeLabel, 0, 0);
    top->addWidget(m_typeCombo, 0, 1);
    top->setColumnStretch(2, 1);

    auto* listLabel = new QLabel(LoadQString(IDS_LABEL_DEVICES), this);
    layout->addWidget(listLabel);
    m_list = new CQuickList(this, this);
    SetControlId(m_list, IDC_DEVICE_LIST);
    listLabel->setBuddy(m_list);
    layout->addWidget(m_list, 1);

    auto* fileRow = new QHBoxLayout();
    layout->addLayout(fileRow);
    m_fileCombo = new CHistoryCombo(HTB_RIGHT_CENTRE, 0, CHistoryCombo::kToolbarResource, this);
    SetControlId(m_fileCombo, IDC_FILE);
    auto* fileLabel = new QLabel(LoadQString(IDS_LABEL_FIRMWARE_FILE), this);
    fileLabel->setBuddy(m_fileCombo);
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_fileCombo, 1);
    m_fileCombo->SetMaxHistoryCount(kMaxHistory);
    m_fileCombo->ShowButton(CHistoryCombo::kButtonAdd, false);
    m_fileCombo->ShowButton(CHistoryCombo::kButtonDelete, false);
    m_fileCombo->InitToolbar(this);
    m_fileCombo->RefreshToolbar();
    if (QToolBar* bar = m_fileCombo->GetToolbar())
        fileRow->addSpacing(bar->sizeHint().width() + kToolbarGap);

    const EngineDialogFooter footer = AddEngineDialogFooter(
        this, layout, IDS_AUTO_CLOSE_AFTER_DOWNLOAD, m_autoClose, IDS_BEGIN_BUTTON, IDC_BEGIN);
    m_autoCloseCheck = footer.autoClose;
    m_beginButton = footer.action;
    m_cancelButton = footer.cancel;

    connect(m_beginButton, &QPushButton::clicked, this, &CDlgDownload::OnBegin);
    connect(m_cancelButton, &QPushButton::clicked, this, &CDlgDownload::reject);
    connect(m_autoCloseCheck, &QCheckBox::clicked, this,
            [this](bool checked) { m_autoClose = checked; });
    // The activated signal comes from the user's choice and not from setCurrentIndex, which is why
    // InitList calls OnDeviceTypeChanged itself.
    connect(m_typeCombo, &QComboBox::activated, this, [this] { OnDeviceTypeChanged(); });
    // A chosen entry reaches the edit field only after the signal: check it afterwards.
    connect(m_fileCombo, &CHistoryCombo::historySelectionChanged, this, [this] {
        // With the dialog as context, a queued call is dropped if the dialog is destroyed first.
        QMetaObject::invokeMethod(
            this, [this] { UpdateControls(true); }, Qt::QueuedConnection);
    });
    connect(m_fileCombo, &QComboBox::editTextChanged, this, [this] { UpdateControls(true); });
    // A change of selection leaves the Cancel button as it is, hence false.
    connect(m_list, &CListViewBase::rowSelectionChanged, this, [this] { UpdateControls(false); });
}

// Selects the type first, then sets up the list, and then calls OnDeviceTypeChanged to fill it
// from that type. The preselection comes last because it needs the filled rows.
void CDlgDownload::InitList()
{
    FillDeviceTypeCombo(*m_typeCombo);
    const int selected = m_typeCombo->findData(static_cast<std::uint32_t>(m_deviceType));
    // findData gives -1 for a type the combo does not offer; the first entry is taken then.
    m_typeCombo->setCurrentIndex(selected < 0 ? 0 : selected);

    m_list->SetColumns(kColumns);
    m_list->SetImageList(m_images);
    m_list->SetProfile(&m_profile);
    m_list->SetName(kListSection);
    m_list->SetRegistryPrefix(kListPrefix);
    m_list->SetFullRowSelect(true);
    m_list->SetEditOnEnter(false);
    m_list->SetEditOnF2(false);
    m_list->SetEditOnDoubleClick(false);
    m_list->SetSortable(true);
    // Whole rows are chosen here; no cell of a row stands out.
    m_list->SetCellNavigation(false);
    m_list->setMinimumHeight(m_list->verticalHeader()->defaultSectionSize() * kListRows);
    // Widths for the texts the columns hold; a saved layout replaces them.
    const QFontMetrics metrics(m_list->font());
    const int image =
        m_images.empty() ? 0 : m_images.front().deviceIndependentSize().toSize().width();
    m_list->SetColumnWidth(kColumnAddress,
                           metrics.horizontalAdvance(QStringLiteral("255.255.255.255")) + image +
                               kColumnPadding);
    m_list->SetColumnWidth(kColumnDescription, metrics.averageCharWidth() * kDescriptionChars);
    m_list->SetColumnWidth(kColumnVersion,
                           metrics.horizontalAdvance(LoadQString(IDS_FIRMWARE_VERSION)) +
                               kColumnPadding);
    m_list->SetColumnWidth(kColumnStatus, metrics.averageCharWidth() * kStatusChars);
    // The column after the status gets no width and is left out of the total below.
    m_list->SetColumnWidth(kColumnStatus + 1, 0);
    // The minimum width is the frame on both sides, a vertical scroll bar and the columns from
    // address to status, so at the computed widths they fit without scrolling sideways.
    int total = 2 * m_list->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = kColumnAddress; c <= kColumnStatus; ++c)
        total += m_list->GetColumnWidth(c);
    m_list->setMinimumWidth(total);

    UpdateControls(true);
    OnDeviceTypeChanged();
    // Without saved widths the ones computed above stay in force.
    if (m_profile.HasValue(kListSection,
                           std::string(kListPrefix).append(ColumnLayout::kWidthsSuffix)))
        m_list->LoadColumnState();

    // FindDevice gives a position in m_workingList, while the list selects by displayed row.
    // Sorting can make the two differ, so the index is translated first.
    if (m_address != 0) {
        const int index = FindDevice(m_address);
        if (index >= 0)
            m_list->SetRowSelected(m_list->GetDisplayPosition(index), true);
    }
}

std::string CDlgDownload::HistoryName(int type) const
{
    return GetDeviceTypeName(static_cast<unsigned>(type));
}

// Brings everything that depends on the type into line with the combo. The order matters: the old
// history is saved while m_historyType still names its type, and the working list is refilled
// before its count is given to the list control.
void CDlgDownload::OnDeviceTypeChanged()
{
    // A negative m_historyType means that no type's history is loaded yet, so there is nothing to
    // save.
    if (m_historyType >= 0)
        m_fileCombo->SaveContents(m_profile, HistoryName(m_historyType), false);
    const QVariant data = m_typeCombo->currentData();
    m_deviceType = data.isValid() ? static_cast<int>(data.toUInt()) : 0;
    m_historyType = m_deviceType;
    {
        CAutoLock hold(m_workingList.GetLock());
        m_workingList.DeleteAll();
        // The copies keep the catalog's picture: their own presence is never polled, so a
        // picture worked out from it would show every device absent.
        m_devices.CopyOfTypeTo(m_workingList, m_deviceType);
    }
    m_list->StopEditHelper(false);
    // The count goes to 0 and the row order is cleared before the new count is set. Going straight
    // from 5 devices to 3 would leave an order that still refers to rows 3 and 4.
    m_list->SetItemCount(0);
    m_list->ClearRowOrder();
    m_list->SetItemCount(static_cast<int>(m_workingList.GetCount()));
    m_list->viewport()->update();

    const auto type = static_cast<unsigned>(m_deviceType);
    const fs::path base = m_settings.GetFirmwareFilesDirectory();
    fs::path directory = base / GetDeviceTypeName(type);
    std::error_code error;
    // The error_code overload returns false for a missing or unreadable folder instead of
    // throwing, and the file dialog then starts in the common firmware folder.
    if (!fs::is_directory(directory, error))
        directory = base;
    m_fileCombo->SetFileDialogParams(true, QStringLiteral(".bib"),
                                     QString::fromStdString(GetFirmwareFileName(type)),
                                     kFileDialogFlags, LoadQString(IDS_FIRMWARE_FILE_FILTER), this,
                                     QString::fromStdString(directory.string()));
    m_fileCombo->RestoreContents(m_profile, HistoryName(m_deviceType), false);
    // The history is offered but no file is preselected. With an empty path IsFileUsable is false,
    // so Begin stays disabled until the user picks a file for this type.
    m_fileCombo->setEditText(QString());
    UpdateControls(true);
}

QString CDlgDownload::FilePath() const
{
    return m_fileCombo->currentText().trimmed();
}

// Accepts an existing path that is not a directory, and looks at nothing inside the file. Errors
// from the file system count as not existing, so typing an odd path does not throw.
bool CDlgDownload::IsFileUsable() const
{
    const QString path = FilePath();
    if (path.isEmpty())
        return false;
    std::error_code error;
    const fs::path file = path.toStdString();
    return fs::exists(file, error) && !fs::is_directory(file, error);
}

// Runs on every change of the file text, so the last states are remembered and the widgets are
// touched just when a state flips. While m_running is set, Begin is off whatever the selection and
// file are. Passing true enables Cancel; passing false leaves it alone and does not disable it.
void CDlgDownload::UpdateControls(bool enableCancel)
{
    const bool controls = !m_running;
    // The file system is asked last, and not at all while a download runs or no row is selected.
    const bool begin = controls && m_list->GetSelectedCount() > 0 && IsFileUsable();
    if (begin != m_beginEnabled) {
        m_beginEnabled = begin;
        m_beginButton->setEnabled(begin);
    }
    if (controls != m_controlsEnabled) {
        m_controlsEnabled = controls;
        m_typeCombo->setEnabled(controls);
        m_fileCombo->setEnabled(controls);
        m_fileCombo->OnToolbarNotify(0);
        m_list->viewport()->update();
    }
    if (enableCancel)
        m_cancelButton->setEnabled(true);
}

bool CDlgDownload::IsEmpty() const
{
    CAutoLock hold(m_workingList.GetLock());
    return m_workingList.GetCount() == 0;
}

// Returns the index in m_workingList, not the displayed row, or -1 if no device has the address.
// The index holds until the list is refilled for another type.
int CDlgDownload::FindDevice(std::uint32_t address) const
{
    CAutoLock hold(m_workingList.GetLock());
    for (std::size_t i = 0; i < m_workingList.GetCount(); ++i) {
        if (m_workingList.GetAt(i)->GetIPAddress() == address)
            return static_cast<int>(i);
    }
    return -1;
}

// A worker message is used up here; other events go on to the base class, without which the dialog
// would stop painting and reacting.
bool CDlgDownload::event(QEvent* event)
{
    if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            OnWorkerMessage(message, wParam, lParam);
        }))
        return true;
    return CHelpDialog::event(event);
}

// Accepting and rejecting a dialog both end in done, so the column layout is saved either way.
void CDlgDownload::done(int result)
{
    m_list->SaveColumnState();
    CHelpDialog::done(result);
}

} // namespace lumo
