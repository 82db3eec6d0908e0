/*
 * Lets the user review the changed devices and choose which attributes to send. The constructor
 * copies the changed devices into a working list and makes one entry for each, holding the device
 * and its selected attributes. Both grids work on these entries: choosing a device row sends a
 * message that rebuilds the attribute grid for that row. Messages about the sending arrive through
 * event and go by row number to their handlers. A row number therefore means the same thing in
 * m_entries, in m_rows and in the messages.
 */
#include "editing/dlgsendchanges.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "comm/engineworker.h"
#include "controls/accessiblenames.h"
#include "controls/controlid.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/enginedialogfooter.h"
#include "editing/flaggrid.h"
#include "editing/flaggridtables.h"
#include "grid/gridtab.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "platform/profile.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

// Names the profile value that the constructor reads and the destructor writes.
constexpr char kAutoCloseValue[] = "AutoCloseSendChangesDialog";
// The device list shows this many characters of a name, both lists this many rows.
constexpr int kDeviceNameChars = 26;
constexpr int kVisibleRows = 13;
// Room around the caption of an attribute row besides its check box.
constexpr int kCaptionPadding = 16;
constexpr int kCaptionGapChars = 3;

} // namespace

// The order matters: the auto-close choice is read before the footer is built with it, and the
// devices are copied before the controls because the device grid shows the entries and the
// attribute area's width depends on m_channelColumns.
CDlgSendChanges::CDlgSendChanges(std::uint32_t address, CLUMDeviceList& devices, Profile& profile,
                                 const CLumSettings& settings, QWidget* parent)
    : CHelpDialog(kTemplateId, parent), m_devices(devices), m_profile(profile),
      m_settings(settings), m_address(address)
{
    m_autoClose = m_profile.GetInt(kSettingsApplicationSection, kAutoCloseValue, 0) != 0;
    m_sink = std::make_unique<QtMessageSink>(this);
    CopyChangedDevices();
    BuildControls();
    m_timer.Setup(this, kBusyIntervalMs, kBusyIntervalMs, 0, false, false,
                  [this](int) { OnBusyTick(); });
}

CDlgSendChanges::~CDlgSendChanges()
{
    // The worker and the timer stop before anything is torn down, as the timer's callback runs on
    // this object.
    StopWorker();
    m_timer.Stop();
    m_queue.clear();
    // The grids read the entries: they go first.
    delete m_flagGrid;
    m_flagGrid = nullptr;
    delete m_devGrid;
    m_devGrid = nullptr;
    // Written however the dialog was closed, so the choice is also kept after Cancel.
    m_profile.WriteInt(kSettingsApplicationSection, kAutoCloseValue, m_autoClose ? 1 : 0);
}

void CDlgSendChanges::CopyChangedDevices()
{
    {
        // The working list's lock before the device-list lock.
        CAutoLock hold(m_workingList.GetLock());
        m_devices.CopyChangedTo(m_workingList);
        const bool hideAux = m_settings.GetHideLUMOWrenAuxChannel();
        for (std::size_t i = 0; i < m_workingList.GetCount(); ++i) {
            const CLUMDevice* device = m_workingList.GetAt(i);
            auto entry = std::make_unique<CClipBoard>();
            entry->SetDevice(device);
            entry->SelectFromRecord(hideAux);
            // Address 0 keeps the content of every entry. Another address keeps it for the
            // matching device and marks the rest as having none; those still get an entry, so rows
            // stay in step with the working list.
            if (m_address != 0 && m_address != device->GetIPAddress())
                entry->SetHasContent(false);
            // Keeps the largest channel count of all devices, so the attribute area has one width
            // that fits each of them.
            m_channelColumns =
                std::max<int>(m_channelColumns, device->GetVisibleChannelCount(hideAux));
            m_entries.push_back(std::move(entry));
        }
    }
    // One row state per entry, in the same order.
    m_rows.resize(m_entries.size());
}

// With nothing to send no window appears. The result is set as well as returned, so result()
// agrees with what the caller gets.
int CDlgSendChanges::exec()
{
    if (!HasDevices()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return CHelpDialog::exec();
}

// Measures every caption in its one-port and its two-port form, so the area need not grow when
// another device is chosen. RowHeight stands in for the width of the check box. A caption of 150,
// row height 18, padding 16, four columns of 30, scroll bar 16 and frame 2 give 322.
int CDlgSendChanges::AttributeAreaWidth() const
{
    const QFontMetrics metrics(QApplication::font());
    int caption = 0;
    for (auto table : {FlagGridDeviceTable(), FlagGridChannelTable()}) {
        for (const FlagGridAttribute& entry : table) {
            for (std::size_t ports : {1u, 2u}) {
                caption = std::max(caption, metrics.horizontalAdvance(
                                                LoadQString(FlagGridCaption(entry.id, ports))));
            }
        }
    }
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int frame = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    return caption + CCheckGrid::RowHeight() + kCaptionPadding +
           m_channelColumns * CFlagGrid::ChannelWidth() + scrollBar + frame;
}

void CDlgSendChanges::BuildControls()
{
    setWindowTitle(LoadQString(IDS_SEND_CHANGES_TITLE));
    auto* layout = new QVBoxLayout(this);
    m_group = new QGroupBox(LoadQString(IDS_REVIEW_CHANGES), this);
    SetControlId(m_group, IDC_REVIEW_GROUP);
    layout->addWidget(m_group, 1);
    m_groupLayout = new QGridLayout(m_group);

    m_devicesLabel = new QLabel(LoadQString(IDS_SELECT_DEVICES_TO_SEND), m_group);
    SetControlId(m_devicesLabel, IDC_DEVICES_LABEL);
    m_attributesLabel = new QLabel(LoadQString(IDS_SELECT_ATTRIBUTES_TO_SEND), m_group);
    SetControlId(m_attributesLabel, IDC_ATTRIBUTES_LABEL);
    m_groupLayout->addWidget(m_devicesLabel, 0, 0);
    m_groupLayout->addWidget(m_attributesLabel, 0, 1);

    const QFontMetrics metrics(QApplication::font());
    // The two lists' captions must not read as one line.
    m_groupLayout->setHorizontalSpacing(std::max(m_groupLayout->horizontalSpacing(),
                                                 metrics.averageCharWidth() * kCaptionGapChars));
    const int height = kVisibleRows * CCheckGrid::RowHeight();
    auto* placeholder = new QWidget(m_group);
    SetControlId(placeholder, IDC_DEVICES);
    placeholder->setMinimumSize(
        std::max(metrics.averageCharWidth() * kDeviceNameChars, m_devicesLabel->sizeHint().width()),
        height);
    m_groupLayout->addWidget(placeholder, 1, 0);
    // The attribute grid of the current device is made anew in this area for each device.
    m_attributeArea = new QWidget(m_group);
    m_attributeArea->setMinimumSize(AttributeAreaWidth(), height);
    m_attributeArea->setLayout(new QVBoxLayout());
    m_attributeArea->layout()->setContentsMargins(0, 0, 0, 0);
    m_groupLayout->addWidget(m_attributeArea, 1, 1);
    m_groupLayout->setColumnStretch(1, 1);

    const EngineDialogFooter footer = AddEngineDialogFooter(this, layout, IDS_AUTO_CLOSE_AFTER_SEND,
                                                            m_autoClose, IDS_SEND_BUTTON, 1);
    m_autoCloseCheck = footer.autoClose;
    m_sendButton = footer.action;
    m_cancelButton = footer.cancel;
    // The dialog keeps the size its contents give it, also when the review turns into the
    // status view.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_sendButton, &QPushButton::clicked, this, &CDlgSendChanges::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &CDlgSendChanges::reject);
    // clicked comes from the user and not from setChecked, so m_autoClose changes by a real
    // choice; it reaches the profile in the destructor.
    connect(m_autoCloseCheck, &QCheckBox::clicked, this,
            [this](bool checked) { m_autoClose = checked; });

    m_devGrid = new CDevGrid();
    // Named by the captions above them, which stand apart from the grids in the group.
    m_devGrid->setAccessibleName(LabelName(m_devicesLabel->text()));
    m_devGrid->SetItems(&m_entries);
    m_devGrid->SetUseDescriptions(m_settings.IsUseDescriptions());
    // Without entries the grid is not attached but still gets the group as its parent, which then
    // owns it.
    if (HasDevices())
        m_devGrid->AttachGrid(m_group, IDC_DEVICES);
    else
        m_devGrid->setParent(m_group);
}

bool CDlgSendChanges::IsRow(long row) const
{
    // The sign is tested before the cast, because -1 would become a huge unsigned number.
    return row >= 0 && static_cast<std::size_t>(row) < m_entries.size();
}

bool CDlgSendChanges::event(QEvent* event)
{
    if (DispatchMessageEvent(event, [this](std::uint32_t message, WPARAM wParam, LPARAM lParam) {
            OnMessage(message, wParam, lParam);
        }))
        return true;
    return CHelpDialog::event(event);
}

void CDlgSendChanges::OnMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // The sending messages carry the row in wParam, but UWM_GRID_CHECK_CHANGED carries it in
    // lParam and so does not use this value.
    const auto row = static_cast<long>(wParam);
    switch (message) {
    case UWM_GRID_CHECK_CHANGED:
        RebuildAttributeGrid(static_cast<long>(lParam));
        break;
    case UWM_SEND_ACTIVATING:
        OnActivating(row);
        break;
    case UWM_SEND_COMPLETE:
        OnComplete(row);
        break;
    case UWM_SEND_FAILED:
        OnFailed(row);
        break;
    default:
        break;
    }
}

void CDlgSendChanges::RebuildAttributeGrid(long row)
{
    // Once Send is pressed the review is over and a late grid message must not bring the attribute
    // grid back. A row outside the entries is ignored too.
    if (m_sendPressed || !IsRow(row))
        return;
    // Painting is held back while one grid replaces the other, so the empty area does not flash.
    // The first build has no old grid to replace.
    if (!m_firstBuild)
        m_attributeArea->setUpdatesEnabled(false);
    delete m_flagGrid;
    CClipBoard& entry = *m_entries[static_cast<std::size_t>(row)];
    m_flagGrid = new CFlagGrid();
    m_flagGrid->setAccessibleName(LabelName(m_attributesLabel->text()));
    // The grid works directly on the entry's selection, so the user's choices outlast the grid
    // when it is deleted for another row.
    m_flagGrid->SetSource(&entry.GetDevice(), entry.GetSelection(),
                          m_settings.GetHideLUMOWrenAuxChannel());
    // The same column count for each device keeps the columns in place when the row changes.
    m_flagGrid->SetColumnCount(m_channelColumns);
    m_flagGrid->CreateGrid(m_attributeArea, IDC_ATTRIBUTES, m_attributeArea->rect());
    m_attributeArea->layout()->addWidget(m_flagGrid);
    // With fewer than two tabs the device tab is selected, otherwise the channel tab.
    if (m_flagGrid->GetTab())
        m_flagGrid->SetTabSelected(m_flagGrid->GetTab()->GetTabCount() < 2
                                       ? CFlagGrid::kDeviceTab
                                       : CFlagGrid::kChannelTab);
    // The focus returns to the device list, so the user can go on through the devices with the
    // keyboard.
    m_devGrid->setFocus();
    if (!m_firstBuild)
        m_attributeArea->setUpdatesEnabled(true);
    m_flagGrid->update();
    m_firstBuild = false;
}

} // namespace lumo
