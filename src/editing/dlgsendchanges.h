#pragma once
// Send Changes: sends the pending changes of one device or of every device that has some. It
// lists the devices with pending changes with a send mark each, shows the changed attributes of
// the current device with a mark per change, and on Send drives the change-sending engine
// device after device from a worker, showing a status text and picture per device. The changes
// a device confirmed lose their flags on the listed device afterwards; nothing else does. It
// works on copies of the devices and never sends the listed devices themselves.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "comm/lumattributeflags.h"
#include "comm/lumprogressinfo.h"
#include "comm/sendengine.h"
#include "controls/helpdialog.h"
#include "controls/wndtimer.h"
#include "editing/devgrid.h"
#include "model/lumdevicelist.h"
#include "platform/uwm.h"

class QCheckBox;
class QGroupBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QPixmap;

namespace lumo {

class CEngineWorker;
class CFlagGrid;
class CLumSettings;
class Profile;
class QtMessageSink;

class CDlgSendChanges : public CHelpDialog
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 220;
    static constexpr int IDC_REVIEW_GROUP = 1001;
    static constexpr int IDC_DEVICES_LABEL = 1002;
    static constexpr int IDC_ATTRIBUTES_LABEL = 1003;
    static constexpr int IDC_ATTRIBUTES = 1011;
    static constexpr int IDC_DEVICES = 1012;
    static constexpr int kBusyIntervalMs = 150;
    static constexpr int kFirstBusyFrame = 4;
    static constexpr int kStatusColumn = 1;

    // address: the device Send was chosen for (only it starts marked); 0 for Send All (every
    // device with pending changes starts marked). devices: the list of known devices, whose
    // pending changes are copied and whose sent changes are cleared afterwards. profile: the
    // application profile. settings: the program's settings, which decide the channels shown
    // and sent. All three outlive the dialog.
    CDlgSendChanges(std::uint32_t address, CLUMDeviceList& devices, Profile& profile,
                    const CLumSettings& settings, QWidget* parent = nullptr);
    ~CDlgSendChanges() override;

    // False when no device has pending changes in a channel the dialog can show: exec() then
    // ends at once with Rejected.
    bool HasDevices() const { return m_channelColumns > 0; }
    int exec() override;

    // For tests and screenshots.
    CDevGrid* GetDeviceGrid() const { return m_devGrid; }
    CFlagGrid* GetFlagGrid() const { return m_flagGrid; }
    QPushButton* GetSendButton() const { return m_sendButton; }
    QPushButton* GetCancelButton() const { return m_cancelButton; }
    QCheckBox* GetAutoCloseCheck() const { return m_autoCloseCheck; }
    QGroupBox* GetReviewGroup() const { return m_group; }
    const DevGridEntries& GetEntries() const { return m_entries; }
    int GetChannelColumns() const { return m_channelColumns; }
    bool IsSending() const { return m_sending; }
    bool IsSendPressed() const { return m_sendPressed; }
    int GetCurrentRow() const { return m_currentRow; }
    QString GetStatusText(long row) const;
    const QPixmap* GetStatusPicture(long row) const;
    // Advances the busy animation as the timer would.
    void TickBusyAnimation() { m_timer.FireForTest(); }

public slots:
    // Send (the dialog's OK): only in the review state.
    void accept() override;
    // Cancel, Stop while sending, Done at the end.
    void reject() override;

protected:
    bool event(QEvent* event) override;

private:
    struct RowState
    {
        bool completed = false;
        CLUMAttributeFlags sent;
    };

    void CopyChangedDevices();
    void BuildControls();
    int AttributeAreaWidth() const;
    void OnMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    void RebuildAttributeGrid(long row);
    bool IsRow(long row) const;
    void SwitchToStatusView();
    void StartNextDevice();
    void EnsureWorker();
    void StopWorker();
    void OnActivating(long row);
    void OnComplete(long row);
    void OnFailed(long row);
    void FinishDevice();
    void MergeBack();
    void OnBusyTick();
    void SetStatus(long row, const QString& text, int bitmap);
    void SetCancelText(std::uint32_t id);

    CLUMDeviceList& m_devices;
    Profile& m_profile;
    const CLumSettings& m_settings;
    std::uint32_t m_address;
    CDevGrid* m_devGrid = nullptr;
    CFlagGrid* m_flagGrid = nullptr;
    QGroupBox* m_group = nullptr;
    QGridLayout* m_groupLayout = nullptr;
    QLabel* m_devicesLabel = nullptr;
    QLabel* m_attributesLabel = nullptr;
    QWidget* m_attributeArea = nullptr;
    QPushButton* m_sendButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QCheckBox* m_autoCloseCheck = nullptr;
    bool m_sendPressed = false;
    bool m_sending = false;
    bool m_firstBuild = true;
    bool m_failed = false;
    bool m_autoClose = false;
    bool m_stopped = false;
    bool m_someSent = false;
    int m_channelColumns = 0;
    int m_busyFrame = kFirstBusyFrame;
    int m_currentRow = -1;
    CWndTimer m_timer;
    CLUMDeviceList m_workingList;
    DevGridEntries m_entries;
    std::vector<RowState> m_rows;
    CLUMProgressInfo m_progress;
    CSendEngine m_engine{&m_progress, m_settings};
    std::deque<int> m_queue;
    std::unique_ptr<QtMessageSink> m_sink;
    std::unique_ptr<CEngineWorker> m_worker;
};

} // namespace lumo
