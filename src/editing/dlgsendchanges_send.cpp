// Sending: the status view, the worker and its messages, Stop, and the merge afterwards.
#include "editing/dlgsendchanges.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "comm/engineworker.h"
#include "controls/loadqstring.h"
#include "editing/clipboard.h"
#include "editing/flaggrid.h"
#include "editing/sentchanges.h"
#include "grid/gridarea.h"
#include "grid/gridcell.h"
#include "grid/gridtypes.h"
#include "model/lumsettings.h"
#include "platform/autolock.h"
#include "qtplatform/qtmessagesink.h"
#include "res/stringids.h"

namespace lumo {
namespace {

constexpr std::uint16_t kStatusAlignment = GA_LEFT | GA_VCENTER;

} // namespace

QString CDlgSendChanges::GetStatusText(long row) const
{
    return m_devGrid->GetNumberCols() > kStatusColumn ? m_devGrid->QuickGetText(kStatusColumn, row)
                                                      : QString();
}

const QPixmap* CDlgSendChanges::GetStatusPicture(long row) const
{
    if (m_devGrid->GetNumberCols() <= kStatusColumn)
        return nullptr;
    CGridCell cell;
    m_devGrid->GetCell(kStatusColumn, row, &cell);
    return cell.GetBitmap();
}

// Freezes the send marks, queues the rows to send in list order and starts the first one. From
// there OnComplete() and OnFailed() carry the run on through FinishDevice().
void CDlgSendChanges::accept()
{
    // Send acts once, and only on a device whose changes were shown.
    if (m_sendPressed || !m_flagGrid)
        return;
    m_sendPressed = true;
    SwitchToStatusView();
    m_queue.clear();
    // One index serves the grid row, m_entries, m_rows and the device in m_workingList, so none of
    // them may be reordered or shortened during a run.
    for (std::size_t r = 0; r < m_entries.size(); ++r) {
        const long row = static_cast<long>(r);
        CGridCell cell;
        m_devGrid->GetCell(0, row, &cell);
        // The send marks are final now.
        cell.SetCellType(CGridCtrl::kNormalType);
        cell.SetCellTypeEx(GCTEX_LABEL);
        cell.SetReadOnly(1);
        m_devGrid->SetCell(0, row, &cell);
        m_devGrid->QuickSetAlignment(kStatusColumn, row, kStatusAlignment);
        if (m_entries[r]->HasContent()) {
            m_queue.push_back(static_cast<int>(r));
            SetStatus(row, LoadQString(IDS_SEND_READY), m_devGrid->GetStartBitmap());
        }
    }
    m_devGrid->RedrawAll();
    if (!m_queue.empty())
        m_timer.Start();
    StartNextDevice();
}

void CDlgSendChanges::SwitchToStatusView()
{
    m_group->setTitle(LoadQString(IDS_SENDING_CHANGES));
    m_attributesLabel->hide();
    m_devicesLabel->hide();
    m_sendButton->setEnabled(false);
    m_flagGrid->setEnabled(false);
    m_flagGrid->hide();

    // The device list takes the attribute area's place as well; the new column gets what it
    // gains.
    const int gained = m_attributeArea->geometry().right() - m_devGrid->geometry().right();
    // Measured before the attribute area is hidden and the grid moves in the layout. With the grid
    // ending at x 200, the attribute area at 600, a first column of 180 and a drawing area of 198,
    // the status column gets 198 + 400 - 180 = 418. It is never made narrower than the first
    // column.
    const int column0 = m_devGrid->GetColWidth(0);
    const int area = m_devGrid->GetArea() ? m_devGrid->GetArea()->width() : m_devGrid->width();
    // The dialog keeps its size: the group keeps what it has, the list fills it.
    m_group->setMinimumSize(m_group->size());
    m_devGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_attributeArea->hide();
    m_groupLayout->removeWidget(m_devGrid);
    m_groupLayout->addWidget(m_devGrid, 0, 0, 2, 2);
    m_devGrid->SetNumberCols(2);
    m_devGrid->SetColWidth(0, column0);
    m_devGrid->SetColWidth(kStatusColumn, std::max(column0, area + gained - column0));
    m_devGrid->QuickSetText(0, -1, LoadQString(IDS_DEVICE_LIST));
    m_devGrid->QuickSetText(kStatusColumn, -1, LoadQString(IDS_SEND_STATUS));
    m_devGrid->QuickSetAlignment(kStatusColumn, -1, kStatusAlignment);
}

void CDlgSendChanges::SetStatus(long row, const QString& text, int bitmap)
{
    m_devGrid->QuickSetText(kStatusColumn, row, text);
    if (bitmap >= 0)
        m_devGrid->QuickSetBitmap(kStatusColumn, row, m_devGrid->GetBitmap(bitmap));
    m_devGrid->RedrawCell(kStatusColumn, row);
}

void CDlgSendChanges::SetCancelText(std::uint32_t id)
{
    m_cancelButton->setText(LoadQString(id));
}

// Prepares and starts the device at the front of the queue. Its row stays there while it is being
// sent; FinishDevice() removes it. Rows that have no device are dropped on the way.
void CDlgSendChanges::StartNextDevice()
{
    while (!m_queue.empty()) {
        const int row = m_queue.front();
        if (row < 0) {
            m_queue.pop_front();
            continue;
        }
        {
            // The lock covers finding the copy, changing it and handing it to the engine, since
            // the worker is given the same list. The block ends before the worker is created or
            // signalled.
            CAutoLock hold(m_workingList.GetLock());
            CLUMDevice* device = m_workingList.GetAt(static_cast<std::size_t>(row));
            if (!device || !IsRow(row)) {
                m_queue.pop_front();
                continue;
            }
            // Exactly the chosen changes are pending on the copy the engine sends.
            CClipBoard& entry = *m_entries[static_cast<std::size_t>(row)];
            const bool hideAux = m_settings.GetHideLUMOWrenAuxChannel();
            entry.SelectionToRecord(hideAux);
            entry.SelectionToRecord(hideAux, device);
            // Taken after the selection was written to the copy, so it records what this run
            // sends; MergeBack() passes on these flags.
            m_rows[static_cast<std::size_t>(row)].sent.FromDevice(*device, hideAux);
            m_currentRow = row;
            m_engine.SetDevice(device, static_cast<std::uint32_t>(row));
        }
        SetStatus(row, LoadQString(IDS_CONNECTING), m_devGrid->GetBusyBitmap(m_busyFrame));
        m_sending = true;
        SetCancelText(IDS_STOP_BUTTON);
        EnsureWorker();
        // The command is posted before the signal, so that the woken worker finds it waiting.
        m_engine.PostCommand(EngineCommand(kEngineStart));
        m_worker->Signal();
        return;
    }
}

// The first device creates the worker and later ones reuse it. It is handed the engine, the
// progress, the sink and the working list; m_worker is declared after all of them and so is
// destroyed before them.
void CDlgSendChanges::EnsureWorker()
{
    if (m_worker)
        return;
    m_worker = std::make_unique<CEngineWorker>(m_engine, m_progress, *m_sink, kSendEngineMessages,
                                               &m_workingList);
    m_worker->Start();
}

void CDlgSendChanges::StopWorker()
{
    if (m_worker)
        m_worker->Stop();
    m_worker.reset();
}

void CDlgSendChanges::OnActivating(long row)
{
    if (!IsRow(row))
        return;
    m_devGrid->QuickSetText(kStatusColumn, row, LoadQString(IDS_SEND_ACTIVATING));
    m_devGrid->RedrawCell(kStatusColumn, row);
}

void CDlgSendChanges::OnComplete(long row)
{
    // With -1 here OnBusyTick() leaves the row alone and cannot paint a busy frame over the final
    // picture.
    m_currentRow = -1;
    if (IsRow(row)) {
        SetStatus(row, LoadQString(IDS_COMPLETE), m_devGrid->GetSentBitmap());
        m_rows[static_cast<std::size_t>(row)].completed = true;
        m_someSent = true;
    }
    FinishDevice();
}

void CDlgSendChanges::OnFailed(long row)
{
    // One failure keeps the dialog open at the end despite auto-close. The row's completed flag
    // stays false, so MergeBack() passes over it.
    m_failed = true;
    m_currentRow = -1;
    if (IsRow(row)) {
        SetStatus(row, QString::fromStdString(m_progress.GetData().text),
                  m_devGrid->GetFailedBitmap());
        m_entries[static_cast<std::size_t>(row)]->SetHasContent(false);
    }
    FinishDevice();
}

// Ends one device, sent or failed, and starts the next or closes the run. If Stop is pressed while
// row 0 is being sent and the queue is 0, 2, 5, row 0 is popped and rows 2 and 5 are marked as not
// sent.
void CDlgSendChanges::FinishDevice()
{
    if (!m_queue.empty())
        m_queue.pop_front();
    if (!m_queue.empty() && !m_stopped) {
        StartNextDevice();
        return;
    }
    for (const int row : m_queue) {
        if (row >= 0 && IsRow(row)) {
            SetStatus(row, LoadQString(IDS_SEND_NOT_SENT), m_devGrid->GetNotSentBitmap());
            m_entries[static_cast<std::size_t>(row)]->SetHasContent(false);
        }
    }
    m_queue.clear();
    m_sending = false;
    m_timer.Stop();
    SetCancelText(IDS_DONE_BUTTON);
    m_cancelButton->setEnabled(true);
    m_cancelButton->setFocus();
    // Runs at the end of a stopped or partly failed run too, because devices completed before that
    // have confirmed their changes.
    if (m_someSent)
        MergeBack();
    if (m_autoClose && !m_stopped && !m_failed)
        done(QDialog::Accepted);
}

void CDlgSendChanges::MergeBack()
{
    // Only what a device confirmed: a row's completed flag and the changes it was sent with.
    for (std::size_t r = 0; r < m_entries.size(); ++r) {
        if (m_rows[r].completed)
            MergeSentChanges(m_devices, m_entries[r]->GetDevice().GetIPAddress(), m_rows[r].sent);
    }
}

// The frame number carries over from one device to the next, so the animation continues instead of
// starting over.
void CDlgSendChanges::OnBusyTick()
{
    if (m_currentRow < 0)
        return;
    m_busyFrame = (m_busyFrame + 1) % CDevGrid::kBusyFrameCount;
    m_devGrid->QuickSetBitmap(kStatusColumn, m_currentRow,
                              m_devGrid->GetBitmap(m_devGrid->GetBusyBitmap(m_busyFrame)));
    m_devGrid->RedrawCell(kStatusColumn, m_currentRow);
}

// While sending, this only asks for a stop and keeps the dialog open; FinishDevice() enables the
// button again, as Done, once the current device has ended.
void CDlgSendChanges::reject()
{
    m_autoClose = m_autoCloseCheck->isChecked();
    if (m_sending) {
        // The engine refuses once the device has begun to adopt the changes.
        if (m_engine.RequestAbort()) {
            m_engine.PostCommand(EngineCommand(kEngineAbort));
            if (m_worker)
                m_worker->Signal();
        }
        // Set even when the engine refused: the current device then runs to its end, but
        // FinishDevice() starts no further one.
        m_stopped = true;
        m_cancelButton->setEnabled(false);
        return;
    }
    CHelpDialog::reject();
}

} // namespace lumo
