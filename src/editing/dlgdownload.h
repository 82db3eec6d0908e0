#pragma once
// Download Firmware: one firmware image file to one or more devices of one type. The user picks
// the type, selects devices in a list of the known devices of that type and the image file from
// a history per type (or a file dialog), and presses Begin. A worker drives the firmware
// download engine device after device; the list shows each device's status text and progress.
// A device that refuses the login gets a Change User dialog and is tried again with the login
// typed there. The dialog works on its own copies of the devices.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QPixmap>

#include "comm/firmwaredownloader.h"
#include "comm/lumprogressinfo.h"
#include "controls/helpdialog.h"
#include "controls/quicklistowner.h"
#include "model/loginentry.h"
#include "model/lumdevicelist.h"
#include "platform/uwm.h"

class QCheckBox;
class QPushButton;

namespace lumo {

class CComboEx;
class CEngineWorker;
class CHistoryCombo;
class CQuickList;
class CLumSettings;
class Profile;
class QtMessageSink;

class CDlgDownload : public CHelpDialog, public QuickListOwner
{
    Q_OBJECT

public:
    static constexpr std::uint32_t kTemplateId = 212;
    static constexpr int IDC_DEVICE_TYPE = 1021;
    static constexpr int IDC_FILE = 1022;
    static constexpr int IDC_BEGIN = 1043;
    static constexpr int IDC_DEVICE_LIST = 1200;
    static constexpr int kMaxHistory = 8;
    enum Column : int
    {
        kColumnAddress = 0,
        kColumnDescription = 1,
        kColumnVersion = 2,
        kColumnStatus = 3,
    };

    // address: the device the dialog is opened for (its type is preselected and its row
    // selected); 0 for none. devices: the list of known devices, copied by type into the
    // dialog's own list. profile: the application profile (auto-close, the file histories, the
    // list layout, the default login). settings: the program's settings (the firmware
    // directory). All three outlive the dialog.
    CDlgDownload(std::uint32_t address, const CLUMDeviceList& devices, Profile& profile,
                 const CLumSettings& settings, QWidget* parent = nullptr);
    ~CDlgDownload() override;

    // For tests and screenshots.
    CComboEx* GetTypeCombo() const { return m_typeCombo; }
    CQuickList* GetDeviceList() const { return m_list; }
    CHistoryCombo* GetFileCombo() const { return m_fileCombo; }
    QPushButton* GetBeginButton() const { return m_beginButton; }
    QPushButton* GetCancelButton() const { return m_cancelButton; }
    QCheckBox* GetAutoCloseCheck() const { return m_autoCloseCheck; }
    int GetDeviceType() const { return m_deviceType; }
    bool IsRunning() const { return m_running; }
    bool IsEmpty() const;
    std::size_t GetQueueLength() const { return m_queue.size(); }
    const CLoginEntry& GetLogin() const { return m_login; }
    // The dialog's own copies of the listed devices (under their lock).
    CLUMDeviceList& GetWorkingList() { return m_workingList; }
    // The data index of a working copy by address, -1 when not listed.
    int FindDevice(std::uint32_t address) const;

    // QuickListOwner.
    void OnGetCellInfo(CQuickList& list, QuickListCellInfo& cell) override;
    bool OnCompare(CQuickList& list, QuickListCompare& compare) override;

public slots:
    void OnBegin();
    void reject() override;

protected:
    bool event(QEvent* event) override;
    void done(int result) override;

private:
    void BuildControls();
    void InitList();
    void OnDeviceTypeChanged();
    void UpdateControls(bool enableCancel);
    bool IsFileUsable() const;
    QString FilePath() const;
    std::string HistoryName(int type) const;
    // Reads the image the way the engine will; 0 or the refusal's string id.
    std::uint32_t CheckImage() const;
    void StartNextDevice(bool takeOwnLogin);
    void EnsureWorker();
    void StopWorker();
    void OnWorkerMessage(std::uint32_t message, WPARAM wParam, LPARAM lParam);
    void OnProgress(int index, std::uint32_t address);
    void OnDone();
    void OnFailed(int index, std::uint32_t address);
    // Change User for the device that refused the login; true on OK.
    bool AskForLogin(std::uint32_t address);
    void SetCancelText(std::uint32_t id);

    const CLUMDeviceList& m_devices;
    Profile& m_profile;
    const CLumSettings& m_settings;
    CComboEx* m_typeCombo = nullptr;
    CQuickList* m_list = nullptr;
    CHistoryCombo* m_fileCombo = nullptr;
    QPushButton* m_beginButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QCheckBox* m_autoCloseCheck = nullptr;
    bool m_autoClose = false;
    int m_deviceType = 0;
    int m_historyType = -1;
    std::uint32_t m_address = 0;
    bool m_running = false;
    bool m_beginEnabled = true;
    bool m_controlsEnabled = true;
    std::vector<QPixmap> m_images;
    CLUMDeviceList m_workingList;
    CLoginEntry m_login;
    CLUMProgressInfo m_progress;
    CFirmwareDownloader m_engine{&m_progress};
    std::deque<int> m_queue;
    std::unique_ptr<QtMessageSink> m_sink;
    std::unique_ptr<CEngineWorker> m_worker;
};

} // namespace lumo
